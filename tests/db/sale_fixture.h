#pragma once
// Saving a sale in the database tests as the sale form saves it: the form's stock marks drawn,
// the save's checks, a cash sale paid through a stand-in for the payment form.
#include <optional>
#include <string>

#include "gateway_fixture.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/databarang/cari_barang.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/simpan_penjualan.h"
#include "screens/transaksi/tambah_penjualan.h"

namespace gatewaytest {

// Rice at 10,000 a kg (barcode "111"), 100 in the shop and 20 in the warehouse, the same at outlet
// C01.
inline const std::string kBerasC01 =
    "insert into barang (kode,kode_barcode,nama,satuan,hpp,harga_toko,harga_partai,harga_cabang,harga_lain,toko,gudang,"
    "sudah_ppn,paket) values ('B1','111','Beras','KG',6000,10000,9000,8000,7000,100,20,'True','False');"
    "insert into cabang (kode,nama) values ('C01','Pusat');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('B1C01','B1','C01',100,20);";

// A sale form's cart for `kode` ("[baru]" or a stored invoice), once it has loaded.
inline std::unique_ptr<TambahPenjualanChangeNotifier> buka_penjualan(const std::string& kode) {
  auto m = std::make_unique<TambahPenjualanChangeNotifier>(kode);
  EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading; }, std::chrono::seconds(20)));
  EXPECT_FALSE(m->is_error) << m->pesan_error;
  return m;
}

// An item entered by its barcode in unit `satuan_ke` (1: the base unit), as the sale form enters
// it (priced and stocked by the item search's own query).
inline void pindai(TambahPenjualanChangeNotifier& m, layar_penjualan::Layar& l, const std::string& barcode,
                   int satuan_ke = 1) {
  namespace lp = layar_penjualan;
  std::optional<cari_barang::HasilBarcode> hasil;
  cari_barang::CariBarcode cari(
      {barcode, m.penjualan.lokasi_cabang, m.kdgrouphrg, m.jenis_penjualan(), lp::barang_inputed(m)},
      [&](cari_barang::HasilBarcode h) { hasil = std::move(h); });
  ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
  ASSERT_TRUE(hasil->barang.has_value()) << barcode << " " << hasil->error;
  lp::tambah_barang(m, l, *hasil->barang, m.jenis_penjualan(), satuan_ke);
}

// Item `kode` as the item search hands it over: its stored name, unit, shop price, cost, tax flag
// and shop stock.
inline Barang barang_tersimpan(const std::string& kode) {
  const auto r = vrtest::query_sql("select nama,satuan,harga_toko,hpp,sudah_ppn,toko from barang where kode='" + kode + "'");
  Barang b;
  b.kode = kode, b.nama = r[0][0], b.satuan = r[0][1], b.harga_toko = std::stod(r[0][2]);
  b.hpp = std::stod(r[0][3]), b.sudah_ppn = r[0][4] == "True", b.toko = std::stod(r[0][5]);
  return b;
}

// The sale settings of a test: the branch of mode "web" (C01), negative stock forbidden as the demo
// shop has it, no price protection, the delivery address typed; put back when it goes.
struct SetelanPenjualan {
  explicit SetelanPenjualan(bool web) {
    kode_cabang = web ? "C01" : "";
    stok_boleh_minus = false;
    proteksi_harga_jual = "Non Aktiv";
    deteksi_ongkir_otomatis = false;
  }
  ~SetelanPenjualan() {
    kode_cabang = "";
    stok_boleh_minus = minus;
    deteksi_ongkir_otomatis = ongkir;
  }
  bool minus = stok_boleh_minus, ongkir = deteksi_ongkir_otomatis;
};

// A test in the mode of its parameter ("mysql5" or "web") on a fresh database with `fixture`, the
// sale settings of SetelanPenjualan and the shop's and the warehouse's stock kept apart.
class UjiModePenjualan : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  explicit UjiModePenjualan(const char* fixture) : fixture_(fixture) {}
  bool web() const { return std::string(GetParam()) == "web"; }
  void SetUp() override {
    start(GetParam(), fixture_);
    setelan.emplace(web());
    dual_stok = true;
  }
  void TearDown() override {
    dual_stok = saved_dual;
    setelan.reset();
    GatewayTest::TearDown();
  }
  const char* fixture_;
  std::optional<SetelanPenjualan> setelan;
  bool saved_dual = dual_stok;
};

// Starts the save of `m` ("Simpan", or "Checkout") through `sender`, a cash sale paid exactly;
// `hasil` gets "sukses" or the message shown ("title: text"). The save lives as long as what it
// returns.
inline std::unique_ptr<SimpanPenjualan> mulai_simpan(TambahPenjualanChangeNotifier& m, bool checkout,
                                                     std::optional<std::string>& hasil,
                                                     EditorSender sender = gateway_sender()) {
  auto s = std::make_unique<SimpanPenjualan>(AksiSimpanPenjualan{
      [&hasil](const std::string& judul, const std::string& pesan) { hasil = judul + ": " + pesan; },
      [](double total, double, double, const std::string&, SimpanPembayaranOnline, auto done) {
        done("<status>sukses</status><bayar>" + double_to_string_english(total) +
             "</bayar><kembali>0</kembali><visa>UANG PAS</visa>");
      },
      [&hasil](const std::string&) { hasil = "sukses"; },
      [] {},
      std::move(sender),
  });
  s->simpan(m, checkout, {"Budi", "", ""});
  return s;
}

// Saves `m`; a cash sale pays `bayar`, or the total as shown when it is absent. Returns "sukses"
// or the message shown ("title: text"). `form_shown` tells whether the payment form was asked for.
inline std::string simpan_penjualan(TambahPenjualanChangeNotifier& m, const IsianLayarPenjualan& isian,
                                    std::optional<double> bayar = std::nullopt, bool* form_shown = nullptr) {
  std::optional<std::string> hasil;
  SimpanPenjualan s({
      [&](const std::string& judul, const std::string& pesan) { hasil = judul + ": " + pesan; },
      [&](double total, double, double, const std::string&, SimpanPembayaranOnline, auto done) {
        if (form_shown) *form_shown = true;
        const double b = bayar.value_or(angka_teks(double_to_string_english(total)));
        done("<status>sukses</status><bayar>" + double_to_string_english(b) + "</bayar><kembali>" +
             double_to_string_english(b - total) + "</kembali><visa>UANG PAS</visa>");
      },
      [&](const std::string&) { hasil = "sukses"; },
      [] {},
  });
  s.simpan(m, false, isian);
  EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
  return hasil.value_or("<no answer>");
}

}  // namespace gatewaytest

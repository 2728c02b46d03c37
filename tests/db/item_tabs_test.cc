// The item editor's tab rows in the save batch, through the relay on MariaDB: price groups
// written by change with this item's group prices (with and without the fourth level), tier rows
// with their unit, factor and NULL dates, size-and-colour rows with new colours, serials stored
// exactly and deleted with their row, and an untouched item that writes nothing.
#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "global/config.h"
#include "global/login_values.h"
#include "global/pergerakan.h"
#include "global/server.h"
#include "relay_fixture.h"
#include "screens/databarang/barang_harga_bertingkat.h"
#include "screens/databarang/barang_harga_group.h"
#include "screens/databarang/barang_serial.h"
#include "screens/databarang/barang_ukuran_warna.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "support/mode_guard.h"
#include "support/test_env.h"

namespace {

using relaytest::pump_until;
using vrtest::query_sql;
using vrtest::Rows;

const char* kSeed = R"SQL(
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (1, 'Umum'), (2, 'Grosir'), (4, 'VIP'), (-1, 'Agen A');
INSERT INTO pelanggan (kode, nama, kdgrouphrg) VALUES ('P1', 'Budi', '4');
INSERT INTO barang (kode, nama, satuan, satuan2, isi2, toko, sn, stok_by_ukuran_warna) VALUES
  ('K1', 'Teh', 'PCS', 'DUS', 12, 0, 'False', 'False'), ('K2', 'Kopi', 'PCS', '', 0, 0, 'False', 'False'),
  ('K3', 'Kaos', 'PCS', '', 0, 2, 'True', 'True');
INSERT INTO hrgpergroup (kdgrouphrg, kodebarang, hrg_toko_1, hrg_partai_1) VALUES (1, 'K1', 2900, 2700), (4, 'K2', 10, 9);
INSERT INTO barang_diskon (kode, operator, jum1, jum2, pilihan, nilai, satuan, isi, no) VALUES
  ('K1', 'Antara', 10, 20, 'Harga', 2800, 'PCS', 1, 0);
INSERT INTO ukuran (kode) VALUES ('M'), ('L');
INSERT INTO warna (kode) VALUES ('Merah');
INSERT INTO stok_per_ukuran_warna (kode_barang, ukuran, warna, toko, gudang, harga) VALUES ('K3', 'M', 'Merah', 2, 0, 55000);
INSERT INTO serialnumber (kd_barang, sn, status, lokasi, ukuran, warna) VALUES
  ('K3', 'SN-M1', 'READY STOK', 'TOKO', 'M', 'Merah'), ('K3', 'SN-M3', 'TERJUAL', 'TOKO', 'M', 'Merah');
)SQL";

class ItemTabs : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;

  void SetUp() override {
    kode_api = relaytest::kApi;
    schema_serial_size_colour = true;
    start(vr::relay::Variant::Mysql5, kSeed);
  }
  void TearDown() override {
    kode_api = saved_api;
    RelayTest::TearDown();
  }

  // The item list as the editor's opener holds it, one page of everything.
  std::unique_ptr<DataBarangChangeNotifier> muat() {
    auto n = std::make_unique<DataBarangChangeNotifier>("", "", std::vector<BarangInputed>{}, "SEMUA", "toko",
                                                        "barang", "masterbarang", DataBarangOpsi{"masterbarang", false});
    std::string hasil = "<pending>";
    n->generateEmployeeList(n->keycari_by, "", "", "", 1, 100, [&](const std::string& h) { hasil = h; });
    pump_until([&] { return hasil != "<pending>"; });
    EXPECT_EQ(hasil, "OK");
    return n;
  }

  static std::string kirim(const std::vector<std::string>& perintah) {
    std::string batch;
    for (const auto& p : perintah) batch += (batch.empty() ? "" : ";") + p;
    std::string hasil = "<pending>";
    sendtoServer(batch, true, [&](const Reply& r) { hasil = r.ok ? "OK" : r.text; });
    pump_until([&] { return hasil != "<pending>"; });
    return hasil;
  }
};

class ItemTabsGroups : public ItemTabs, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(PriceLevels, ItemTabsGroups, ::testing::Bool());

TEST_P(ItemTabsGroups, GroupsAreWrittenByChangeAndPricesPerGroup) {
  {
    const bool level4 = GetParam();
    schema_price_level4 = level4;
    auto n = muat();
    HargaGroupBarang h;
    h.muat(n->list_grouphrgpelanggan, n->list_hrgpergroup, "K1");
    ASSERT_EQ(h.daftar(HargaGroupBarang::kPelanggan).size(), 3u);
    EXPECT_EQ(h.daftar(HargaGroupBarang::kPelanggan)[0].harga[0], "2,900");

    // another workstation adds a group while this editor is open
    vrtest::exec_sql("insert into grouphrgpelanggan (kode,nama) values (5,'Lain')");

    std::string reply = "<pending>";
    sendtoServer(HargaGroupBarang::pemakaian_envelope("4"), false, [&](const Reply& r) { reply = r.text; });
    pump_until([&] { return reply != "<pending>"; });
    EXPECT_EQ(HargaGroupBarang::pertanyaan_hapus("VIP", reply),
              "Hapus group \"VIP\"?\r\nGroup ini dipakai oleh 1 barang dan 1 pelanggan.");

    EXPECT_EQ(h.tambah(HargaGroupBarang::kPelanggan, "Member"), "3");
    h.ganti_nama(HargaGroupBarang::kPelanggan, "2", "Grosir'; --");
    h.hapus(HargaGroupBarang::kPelanggan, 2);  // VIP (4)
    h.set_harga(HargaGroupBarang::kPelanggan, 0, 0, "3,100.5");
    h.set_harga(HargaGroupBarang::kPelanggan, 2, 4, "700");  // the new group's wholesale price
    h.set_harga(HargaGroupBarang::kPelanggan, 2, 3, "9");    // unit 4: only with the fourth level
    std::vector<std::string> perintah;
    h.tulis(perintah, "K1", level4);
    // VIP is still named by another item's prices and a customer: the whole save is refused
    EXPECT_NE(kirim(perintah), "OK");
    EXPECT_EQ(vrtest::query_value("select count(*) from grouphrgpelanggan where kode in (3,4)"), "1");
    // once nothing else names it, it goes with the save
    vrtest::exec_sql("delete from hrgpergroup where kodebarang='K2';update pelanggan set kdgrouphrg='' where kdgrouphrg='4'");
    ASSERT_EQ(kirim(perintah), "OK");

    EXPECT_EQ(query_sql("select kode,nama from grouphrgpelanggan order by kode"),
              (Rows{{"-1", "Agen A"}, {"1", "Umum"}, {"2", "Grosir'; --"}, {"3", "Member"}, {"5", "Lain"}}));
    EXPECT_EQ(query_sql("select kdgrouphrg,hrg_toko_1,hrg_toko_4,hrg_partai_1 from hrgpergroup where kodebarang='K1' "
                        "order by id"),
              (Rows{{"1", "3100.50", "0.00", "2700.00"},
                    {"2", "0.00", "0.00", "0.00"},
                    {"3", "0.00", level4 ? "9.00" : "0.00", "700.00"},
                    {"-1", "0.00", "0.00", "0.00"}}));

    h.perbarui_daftar(n->list_grouphrgpelanggan, n->list_hrgpergroup, "K1");
    EXPECT_EQ(n->list_grouphrgpelanggan.size(), 4u);
  }
}

TEST_F(ItemTabs, TierRowsKeepUnitFactorAndNullDates) {
  auto n = muat();
  SatuanItem satuan{{{"PCS", 1}, {"DUS", 12}, {"", 1}, {"", 1}}};
  HargaBertingkat t;
  t.muat(n->list_barang_diskon, "K1");
  ASSERT_EQ(t.baris.size(), 1u);
  auto& dus = t.baris[t.tambah(1, satuan, "K1")];
  dus.jum1 = "1", dus.jum2 = "10", dus.nilai = "60,000", dus.mulai = "2026-01-01";
  t.tambah(1, satuan, "K1");  // both Jum empty: not written
  satuan[1].isi = 10;
  auto& basi = t.baris[t.tambah(1, satuan, "K1")];  // made while DUS held 10, then 12 again: dropped
  basi.jum1 = "5";
  satuan[1].isi = 12;
  ASSERT_EQ(t.periksa(satuan), "");
  std::vector<std::string> perintah;
  t.tulis(perintah, "K1", satuan);
  ASSERT_EQ(kirim(perintah), "OK");
  EXPECT_EQ(query_sql("select operator,jum1,jum2,pilihan,nilai,satuan,isi,periode_mulai,periode_sampai,no from "
                      "barang_diskon where kode='K1' order by no"),
            (Rows{{"Antara", "10.00", "20.00", "Harga", "2800.00", "PCS", "1.00", "<NULL>", "<NULL>", "0"},
                  {"Antara", "1.00", "10.00", "Harga", "60000.00", "DUS", "12.00", "2026-01-01", "<NULL>", "1"}}));
  EXPECT_EQ(t.baris.size(), 3u);  // the empty row stays visible, the stale one is gone
}

TEST_F(ItemTabs, SizesColoursAndSerialsLandAsEntered) {
  auto n = muat();
  UkuranWarnaBarang uw;
  uw.muat(n->list_stok_per_ukuran_warna, "K3", n->list_ukuran, n->list_warna, true);
  SerialBarang sn;
  sn.muat(n->list_serialnumber, "K3", true);
  ASSERT_EQ(uw.baris.size(), 1u);
  ASSERT_EQ(sn.list.size(), 2u);

  uw.warna_baru("Biru");
  uw.ukuran_input = "L";
  uw.toko_input = "4";
  uw.harga_input = "60000";
  ASSERT_EQ(uw.tambah("K3", false), "");
  uw.hapus(0, sn.list, sn.diubah);  // M/Merah goes with its ready serial; the sold one stays
  EXPECT_TRUE(sn.diubah);

  const KonteksSerial k{false, &uw, "K3", "", "", nullptr};
  sn.filter_lokasi = "TOKO", sn.filter_ukuran = "L", sn.filter_warna = "Biru";
  const std::string aneh = "A'1\";\\x -- ";
  for (const std::string& s : {aneh, std::string("L-2"), std::string("L-3"), std::string("L-4")})
    ASSERT_EQ(sn.tambah(s, k, "2026-12-14"), "");
  EXPECT_EQ(sn.kurang(k), "");

  std::vector<std::string> perintah;
  uw.tulis(perintah, "K3", false);
  sn.periksa_di_tempat(perintah, "K3");
  sn.tulis(perintah, "K3", false, true);
  ASSERT_EQ(kirim(perintah), "OK");

  EXPECT_EQ(query_sql("select ukuran,warna,toko,harga from stok_per_ukuran_warna where kode_barang='K3'"),
            (Rows{{"L", "Biru", "4.00", "60000.00"}}));
  EXPECT_EQ(query_sql("select kode from warna order by kode"), (Rows{{"Biru"}, {"Merah"}}));
  EXPECT_EQ(query_sql("select sn,status,lokasi,ukuran,warna,jenistrx,update_terakhir,sn_plus_kd_brg from serialnumber "
                      "where kd_barang='K3' order by id"),
            (Rows{{"SN-M3", "TERJUAL", "TOKO", "M", "Merah", "", "<NULL>", ""},
                  {aneh, "READY STOK", "TOKO", "L", "Biru", "INPUT LANGSUNG", "2026-12-14", aneh + "K3"},
                  {"L-2", "READY STOK", "TOKO", "L", "Biru", "INPUT LANGSUNG", "2026-12-14", "L-2K3"},
                  {"L-3", "READY STOK", "TOKO", "L", "Biru", "INPUT LANGSUNG", "2026-12-14", "L-3K3"},
                  {"L-4", "READY STOK", "TOKO", "L", "Biru", "INPUT LANGSUNG", "2026-12-14", "L-4K3"}}));

  // opened again; a serial sold by a till while the editor is open is not put back in stock
  n = muat();
  sn.muat(n->list_serialnumber, "K3", true);
  vrtest::exec_sql("update serialnumber set status='TERJUAL' where sn='L-2'");
  ASSERT_EQ(sn.list.size(), 5u);
  for (std::size_t i = 0; i < sn.list.size(); ++i)
    if (sn.list[i].sn == "L-4") sn.hapus(i);
  perintah.clear();
  sn.periksa_di_tempat(perintah, "K3");
  sn.tulis(perintah, "K3", false, true);
  ASSERT_EQ(kirim(perintah), "OK");
  EXPECT_EQ(query_sql("select sn,status from serialnumber where kd_barang='K3' and sn like 'L-%' order by id"),
            (Rows{{"L-2", "TERJUAL"}, {"L-3", "READY STOK"}}));
}

// A size and colour that a stored sale names stays: the save that drops it is refused whole, and
// reading its check again says which.
TEST_F(ItemTabs, ASizeAndColourAStoredSaleNamesStays) {
  vrtest::exec_sql("insert into itempenjualan (kode,kode_barang,ukuran,warna,qty) values ('PJ-1','K3','M','Merah',1)");
  auto n = muat();
  UkuranWarnaBarang uw;
  uw.muat(n->list_stok_per_ukuran_warna, "K3", n->list_ukuran, n->list_warna, true);
  std::vector<SerialNumber> serial;
  bool serial_diubah = false;
  uw.hapus(0, serial, serial_diubah);
  std::vector<std::string> perintah;
  uw.tulis(perintah, "K3", false);
  EXPECT_NE(kirim(perintah), "OK");
  EXPECT_EQ(query_sql("select ukuran,warna,toko from stok_per_ukuran_warna where kode_barang='K3'"),
            (Rows{{"M", "Merah", "2.00"}}));
  std::optional<std::string> pesan;
  pergerakan::baca_pemeriksaan([](const std::string& e, ServerReply d) { sendtoServer(e, false, std::move(d)); },
                               uw.pemeriksaan("K3", false), [&](const std::string& p) { pesan = p; });
  pump_until([&] { return pesan.has_value(); });
  EXPECT_EQ(pesan, "Ukuran M warna Merah barang K3 masih dipakai transaksi, data tidak bisa dihapus");
  // once no document names it, the same save deletes it
  vrtest::exec_sql("delete from itempenjualan");
  EXPECT_EQ(kirim(perintah), "OK");
  EXPECT_EQ(query_sql("select count(*) from stok_per_ukuran_warna where kode_barang='K3'"), (Rows{{"0"}}));
}

// A ready serial that a stored purchase brought in stays: the purchase's delete looks for it.
TEST_F(ItemTabs, AReadySerialAStoredPurchaseNamesStays) {
  vrtest::exec_sql("insert into item_beli_serial (kd_jual,kd_barang,nomor_seri) values ('PB-1','K3','SN-M1')");
  auto n = muat();
  SerialBarang sn;
  sn.muat(n->list_serialnumber, "K3", true);
  for (std::size_t i = 0; i < sn.list.size(); ++i)
    if (sn.list[i].sn == "SN-M1") sn.hapus(i);
  std::vector<std::string> perintah;
  sn.periksa_di_tempat(perintah, "K3");
  sn.tulis(perintah, "K3", false, true);
  EXPECT_NE(kirim(perintah), "OK");
  EXPECT_EQ(query_sql("select sn,status from serialnumber where kd_barang='K3' order by id"),
            (Rows{{"SN-M1", "READY STOK"}, {"SN-M3", "TERJUAL"}}));
  std::optional<std::string> pesan;
  pergerakan::baca_pemeriksaan([](const std::string& e, ServerReply d) { sendtoServer(e, false, std::move(d)); },
                               sn.pemeriksaan("K3"), [&](const std::string& p) { pesan = p; });
  pump_until([&] { return pesan.has_value(); });
  EXPECT_EQ(pesan, "Serial number SN-M1 barang K3 masih dipakai transaksi (dibawa pembelian, penjualan atau mutasi), "
                   "data tidak bisa dihapus");
}

// The demo shop's items, among them some with sizes and colours and serials: loaded into the tabs
// and left alone, they add nothing to the save batch and miss no serial.
TEST_F(ItemTabs, UntouchedItemsWriteNothing) {
  std::ifstream in(vrtest::source_dir() + "/db/demo.sql");
  std::stringstream demo;
  demo << in.rdbuf();
  vrtest::fresh_database(demo.str());
  auto n = muat();
  ASSERT_FALSE(n->list_barang->empty());
  for (const auto& b : *n->list_barang) {
    HargaGroupBarang h;
    h.muat(n->list_grouphrgpelanggan, n->list_hrgpergroup, b.kode);
    HargaBertingkat t;
    t.muat(n->list_barang_diskon, b.kode);
    UkuranWarnaBarang uw;
    uw.muat(n->list_stok_per_ukuran_warna, b.kode, n->list_ukuran, n->list_warna, b.stok_by_ukuran_warna);
    SerialBarang sn;
    sn.muat(n->list_serialnumber, b.kode, b.sn);
    std::vector<std::string> perintah;
    h.tulis(perintah, b.kode, true);
    t.tulis(perintah, b.kode, {});
    uw.tulis(perintah, b.kode, false);
    sn.periksa_di_tempat(perintah, b.kode);
    sn.tulis(perintah, b.kode, false, true);
    EXPECT_TRUE(perintah.empty()) << b.kode;
    const KonteksSerial k{false, &uw, b.kode, double_to_string_formatted(b.toko), double_to_string_formatted(b.gudang),
                          nullptr};
    if (b.kode == "00000027" || b.kode == "00000028") {
      EXPECT_EQ(sn.kurang(k), "") << b.kode;
    }
  }
}

}  // namespace

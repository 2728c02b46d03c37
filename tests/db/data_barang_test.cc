// The item master's logic against the real MariaDB: the page batch of every mode through the relay
// and, for the web mode's statements, run directly; the search texts that must not bend the SQL;
// the guarded deletion; the package save; the export read back; the item search's completion and
// its two pickers.
#include <glib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "global/login_values.h"
#include "relay_fixture.h"
#include "screens/databarang/cari_barang.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/databarang/data_barang_ops.h"
#include "import-data/kolom_import.h"
#include "support/mode_guard.h"
#include "support/xlsx_fixture.h"

namespace {

using relaytest::pump_until;
using vrtest::query_sql;
using vrtest::query_value;

const char* kSeed = R"SQL(
INSERT INTO kategori (kode) VALUES ('MAKANAN'), ('PAKAIAN'), ('KOSONG');
INSERT INTO golongan (kategori, kode) VALUES ('MAKANAN', 'MIE');
INSERT INTO supplier (kode, nama) VALUES ('S1', 'CV Pangan'), ('S2', 'UD O''Brien 100%');
INSERT INTO grouphrgpelanggan (kode, nama) VALUES (1, 'Grosir');
INSERT INTO cabang (kode, nama) VALUES ('C1', 'Pusat'), ('C2', 'Timur');
INSERT INTO barang (kode, kode_barcode, nama, kategori, golongan, supplier, satuan, hpp, harga_toko, harga_partai,
  toko, gudang, paket, sn, stok_by_ukuran_warna) VALUES
  ('B01', '899001', 'Mie Goreng', 'MAKANAN', 'MIE', 'S1', 'PCS', 2000, 3000, 2800, 10, 5, 'False', 'False', 'False'),
  ('B02', '', 'Mie 100% Kuah', 'MAKANAN', 'MIE', 'S1', 'PCS', 1500, 2500, 0, 0, 0, 'False', 'False', 'False'),
  ('B03', '', 'Kaos D''Arta', 'PAKAIAN', '', 'S2', 'PCS', 30000, 50000, 0, 0, 0, 'False', 'False', 'True'),
  ('B04', '', 'Kabel_USB', 'PAKAIAN', '', 'S2', 'PCS', 10000, 15000, 0, 0, 0, 'False', 'True', 'False'),
  ('A/1#', '', 'Baut a\\b; drop', '', '', '', 'PCS', 0, 100, 0, 0, 0, 'False', 'False', 'False'),
  ('12', '', 'Gula', 'MAKANAN', '', '', 'KG', 0, 14000, 0, 0, 0, 'False', 'False', 'False'),
  ('P01', '', 'Paket Hemat', '', '', '', 'PAKET', 0, 5000, 0, 0, 0, 'True', 'False', 'False');
INSERT INTO item_barang (kode, kode_barang, nama_barang, satuan, qty) VALUES
  ('P01', 'B01', 'Mie Goreng', 'PCS', 1), ('P01', 'B02', 'Mie 100% Kuah', 'PCS', 2);
INSERT INTO hrgpergroup (kdgrouphrg, kodebarang, hrg_toko_1, hrg_partai_1) VALUES (1, 'B01', 2900, 2700);
INSERT INTO barang_diskon (kode, operator, jum1, jum2, nilai, satuan, isi, no) VALUES
  ('B01', 'Antara', 10, 20, 2800, 'PCS', 1, 1);
INSERT INTO stok_per_ukuran_warna (kode_barang, ukuran, warna, toko, gudang, harga) VALUES
  ('B03', 'M', 'Merah', 2, 0, 55000), ('B03', 'L', 'Merah', 1, 3, 56000), ('B03', 'XL', 'Biru', 0, 4, 57000);
INSERT INTO serialnumber (kd_barang, sn, status, lokasi, ukuran, warna) VALUES
  ('B04', 'SN-001', 'READY STOK', 'TOKO', '', ''), ('B04', 'SN-002', 'READY STOK', 'TOKO', '', ''),
  ('B04', 'SN-003', 'TERJUAL', 'TOKO', '', ''), ('B04', 'SN-004', 'READY STOK', 'GUDANG', '', ''),
  ('B03', 'SN-M1', 'READY STOK', 'TOKO', 'M', 'Merah'), ('B03', 'SN-M2', 'READY STOK', 'TOKO', 'M', 'Merah'),
  ('B03', 'SN-M3', 'TERJUAL', 'TOKO', 'M', 'Merah'), ('B03', 'SN-L1', 'READY STOK', 'TOKO', 'L', 'Merah');
)SQL";

std::vector<std::string> kode_dari(const std::vector<Barang>& list) {
  std::vector<std::string> out;
  for (const auto& b : list) out.push_back(b.kode);
  return out;
}

std::vector<std::string> kolom0(const vrtest::Rows& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.at(0));
  return out;
}

// Statements of a batch, split at the ";" that join them (no statement here holds one of its own
// outside a quoted text, and the seed's texts with ";" are never in a statement).
std::vector<std::string> pisah(const std::string& perintah) {
  std::vector<std::string> out;
  std::string cur;
  bool kutip = false;
  for (size_t i = 0; i < perintah.size(); ++i) {
    const char c = perintah[i];
    if (c == '\\' && kutip && i + 1 < perintah.size()) {
      cur += c;
      cur += perintah[++i];
      continue;
    }
    if (c == '\'') kutip = !kutip;
    if (c == ';' && !kutip) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

class DataBarang : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  bool saved_dual = dual_stok;

  void SetUp() override {
    kode_api = relaytest::kApi;
    start(vr::relay::Variant::Mysql5, kSeed);
  }
  void TearDown() override {
    kode_api = saved_api;
    dual_stok = saved_dual;
    RelayTest::TearDown();
  }

  static std::string muat(DataBarangChangeNotifier& n, int page = 1) {
    std::string hasil = "<pending>";
    n.halaman = page;
    n.generateEmployeeList(n.keycari_by, n.filter_kategori, n.filter_golongan, n.filter_supplier, page,
                           n.per_halaman, [&](const std::string& h) { hasil = h; });
    pump_until([&] { return hasil != "<pending>"; });
    return hasil;
  }

  static std::unique_ptr<DataBarangChangeNotifier> model(const std::string& mode, const std::string& grup = "",
                                                         std::vector<BarangInputed> inputed = {}) {
    return std::make_unique<DataBarangChangeNotifier>(grup, "", std::move(inputed), "SEMUA", "toko", "barang", mode,
                                                      DataBarangOpsi{mode, false});
  }
};

// Every mode's batch runs on MariaDB, with and without the fourth price level, and decodes to what
// SQL written here finds; the web mode's statements (branch joins and branch columns) run directly.
TEST_F(DataBarang, EveryModeBatchRunsAndDecodesThePage) {
  for (bool level4 : {false, true}) {
    schema_price_level4 = level4;
    for (const std::string mode : {"masterbarang", "PENJUALAN TOKO", "PENJUALAN PARTAI", "PEMBELIAN"}) {
      SCOPED_TRACE(mode + (level4 ? " level4" : ""));
      auto n = model(mode, "1");
      n->per_halaman = 3;
      ASSERT_EQ(muat(*n, 2), "OK") << n->pesan_error;
      const auto all = kolom0(query_sql("select kode from barang where kode<>'' and paket='False' order by nama"));
      EXPECT_EQ(n->recordsTotal, static_cast<long long>(all.size()));
      EXPECT_EQ(n->jumlah_halaman, 2);
      EXPECT_EQ(kode_dari(*n->list_barang), std::vector<std::string>(all.begin() + 3, all.end()));
      EXPECT_EQ(n->list_kategori, (std::vector<std::string>{"KOSONG", "MAKANAN", "PAKAIAN"}));
      EXPECT_EQ(n->list_cabang.size(), 2u);
      EXPECT_EQ(n->barangDataSource()->rows().size(), n->list_barang->size());
      if (mode == "masterbarang") {
        // page 2 holds B03 with its sizes and serials (not B04, on page 1): the page's rows only
        EXPECT_EQ(n->list_serialnumber.size(), 4u);
        EXPECT_EQ(n->list_stok_per_ukuran_warna.size(), 3u);
        const auto sums = query_sql("select sum((toko+gudang)*hpp),sum(toko+gudang) from (select toko,gudang,hpp "
                                    "from barang where paket='False' order by nama limit 3,3) x");
        EXPECT_DOUBLE_EQ(n->jumlah_saldo, std::stod(sums[0][0]));
        EXPECT_DOUBLE_EQ(n->jumlah_stok, std::stod(sums[0][1]));
        EXPECT_EQ(n->list_golongan.size(), 1u);
        EXPECT_EQ(n->list_supplier.size(), 2u);
      } else {
        EXPECT_TRUE(n->list_serialnumber.empty());
      }
      // every sale kind sells a package as its components
      EXPECT_EQ(n->list_item_barang.size(), mode.rfind("PENJUALAN ", 0) == 0 ? 2u : 0u);
    }
  }
  // web mode: the statements that differ run as they are, branch by branch
  for (const std::string cabang : {"SEMUA", "C1"}) {
    vrtest::ModeGuard web("web", cabang);
    harga_jual_beda_cabang = harga_beli_beda_cabang = true;
    schema_price_level4 = true;
    auto n = std::make_unique<DataBarangChangeNotifier>("1", "", std::vector<BarangInputed>{}, cabang, "toko",
                                                        "barang", "masterbarang", DataBarangOpsi{});
    n->keycari = "Mie";
    EXPECT_EQ(kolom0(query_sql(n->sql_kode_halaman("nama", "MAKANAN", "", "Pangan", 1, 100))),
              (std::vector<std::string>{"B02", "B01"}));
    const BatchBarang b = n->buat_batch({"B01", "B02"});
    for (const auto& s : pisah(b.perintah)) EXPECT_NO_THROW(query_sql(s)) << s;
  }
}

// Search and filter texts that hold SQL's own characters find exactly what they say.
TEST_F(DataBarang, SearchTextsFindWhatTheySay) {
  struct Case {
    const char* by;
    std::string text;
    std::vector<std::string> kode;
  };
  const std::vector<Case> cases = {
      {"nama", "D'Arta", {"B03"}},
      {"nama", "100%", {"B02"}},
      {"nama", "%", {"B02"}},
      {"nama", "_", {"B04"}},
      {"nama", "a\\b; drop", {"A/1#"}},
      {"nama", "12", {"12"}},  // the name holds no 12: only the code matches
      {"kode", "A/1#", {"A/1#"}},
      {"kode_barcode", std::string(500, '9'), {}},
      {"supplier", "O'Brien 100%", {"B04", "B03"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.by) + " " + c.text.substr(0, 20));
    auto n = model("masterbarang");
    n->keycari_by = c.by;
    n->keycari = c.text;
    ASSERT_EQ(muat(*n), "OK");
    auto got = kode_dari(*n->list_barang);
    std::sort(got.begin(), got.end());
    auto want = c.kode;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  auto n = model("masterbarang");
  n->filter_kategori = "MAKANAN";
  n->filter_golongan = "MIE";
  n->filter_supplier = "Pangan";
  ASSERT_EQ(muat(*n), "OK");
  EXPECT_EQ(kode_dari(*n->list_barang), (std::vector<std::string>{"B02", "B01"}));
  n->set_jenisbarang("PAKET");
  n->filter_kategori = n->filter_golongan = n->filter_supplier = "";
  ASSERT_EQ(muat(*n), "OK");
  EXPECT_EQ(kode_dari(*n->list_barang), (std::vector<std::string>{"P01"}));
}

// Items that share a name are paged by code: walking the pages, with and without a filter that
// needs the supplier, shows every match exactly once, and the count covers them all, also on a
// page past the last.
TEST_F(DataBarang, PagesNeverRepeatOrSkipItemsOfTheSameName) {
  vrtest::exec_sql(
      "INSERT INTO barang (kode, nama, kategori, supplier, paket) VALUES ('S05', 'Sabun', 'MAKANAN', 'S1', 'False'),"
      "('S01', 'Sabun', 'MAKANAN', 'S2', 'False'), ('S04', 'Sabun', 'MAKANAN', 'S1', 'False'),"
      "('S02', 'Sabun', 'MAKANAN', 'S1', 'False'), ('S03', 'Sabun', 'MAKANAN', 'S2', 'False')");
  struct Case {
    const char* kategori;
    const char* supplier;
  };
  for (const Case c : {Case{"", ""}, Case{"MAKANAN", ""}, Case{"", "Pangan"}}) {
    SCOPED_TRACE(std::string(c.kategori) + "/" + c.supplier);
    auto n = model("masterbarang");
    n->per_halaman = 2;
    n->filter_kategori = c.kategori;
    n->filter_supplier = c.supplier;
    std::string where = "barang.paket='False'";
    if (*c.kategori) where += std::string(" and barang.kategori='") + c.kategori + "'";
    if (*c.supplier) where += std::string(" and supplier.nama like '%") + c.supplier + "%'";
    const auto want = kolom0(query_sql("select barang.kode from barang left join supplier on "
                                       "supplier.kode=barang.supplier where " + where + " order by barang.nama,barang.kode"));
    std::vector<std::string> got;
    for (int page = 1; page == 1 || page <= n->jumlah_halaman; ++page) {
      ASSERT_EQ(muat(*n, page), "OK") << n->pesan_error;
      for (const auto& k : kode_dari(*n->list_barang)) got.push_back(k);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(n->recordsTotal, static_cast<long long>(want.size()));
    // past the last page: no rows, and still the count of every match
    ASSERT_EQ(muat(*n, n->jumlah_halaman + 1), "OK") << n->pesan_error;
    EXPECT_TRUE(n->list_barang->empty());
    EXPECT_EQ(n->recordsTotal, static_cast<long long>(want.size()));
  }
}

TEST_F(DataBarang, PackageSaveWritesTheRowAndItsComponents) {
  auto kirim = [](const std::string& perintah) {
    std::string hasil = "<pending>";
    sendtoServer(perintah, true, [&](const Reply& r) { hasil = r.ok ? "OK" : r.text; });
    pump_until([&] { return hasil != "<pending>"; });
    return hasil;
  };
  Barang b1, b2;
  b1.kode = "B01";
  b1.nama = "Mie Goreng";
  b1.harga_toko = 3000;
  b2.kode = "A/1#";
  b2.nama = "Baut";
  auto k1 = paket_barang::komponen_dari(b1), k2 = paket_barang::komponen_dari(b2);
  k2.qty = 0;  // a cleared quantity field
  indonesian_number_format = true;
  const Barang pid = paket_barang::record_paket("P02", "Paket O'Hemat", "15.000,5");
  indonesian_number_format = false;
  EXPECT_DOUBLE_EQ(pid.harga_toko, 15000.5);
  ASSERT_EQ(kirim(paket_barang::perintah_simpan(true, "", pid, {k1, k2}).teks()), "OK");
  EXPECT_EQ(query_sql("select paket,satuan,nama,harga_toko from barang where kode='P02'"),
            (vrtest::Rows{{"True", "PAKET", "Paket O'Hemat", "15000.50"}}));
  EXPECT_EQ(query_sql("select kode_barang,satuan,qty from item_barang where kode='P02' order by id"),
            (vrtest::Rows{{"B01", "PCS", "1.00"}, {"A/1#", "PCS", "0.00"}}));

  // the editor reads them back; a new code leaves nothing under the old one
  paket_barang::TambahBarangPaketChangeNotifier n("P02", gateway_sender());
  pump_until([&] { return !n.isloading; });
  ASSERT_EQ(n.komponen.size(), 2u) << n.pesan_error;
  EXPECT_EQ(n.komponen[1].kode_barang, "A/1#");
  const Barang baru = paket_barang::record_paket("P03", "Paket O'Hemat", "1");
  ASSERT_EQ(kirim(paket_barang::perintah_simpan(false, "P02", baru, {n.komponen[0]}, n.sidik).teks()), "OK");
  EXPECT_EQ(query_value("select count(*) from item_barang where kode='P02'"), "0");
  EXPECT_EQ(query_value("select count(*) from item_barang where kode='P03'"), "1");
  EXPECT_EQ(query_value("select count(*) from barang where kode in ('P02','P03')"), "1");
}

TEST_F(DataBarang, ExportRowsCarryTheSupplierCodeAndNumbers) {
  auto n = model("masterbarang");
  n->keycari = "Mie";
  ASSERT_EQ(muat(*n), "OK");
  std::string reply = "<pending>";
  sendtoServer(export_barang::envelope(n->sql_utama.teks()), false, [&](const Reply& r) { reply = r.text; });
  pump_until([&] { return reply != "<pending>"; });
  const auto rows = export_barang::baca_reply(reply, "");
  ASSERT_EQ(rows.size(), 2u);  // B02 "Mie 100% Kuah", then B01 "Mie Goreng"
  ASSERT_EQ(rows[1].size(), 60u);
  EXPECT_EQ(rows[1][0].teks, "B01");
  EXPECT_EQ(rows[1][4].teks, "S1");  // SUPPLIER: the code the import reads back
  EXPECT_TRUE(rows[1][13].numerik);
  EXPECT_DOUBLE_EQ(rows[1][13].angka, 10);
  EXPECT_TRUE(rows[0][20].numerik);  // a zero price is the number 0
  EXPECT_DOUBLE_EQ(rows[0][20].angka, 0);
  EXPECT_EQ(rows[1][49].teks, "false");

  // the whole export as the user gets it, read back by LibreOffice: the 60 captions, then the rows
  const std::string file = vrtest::temp_dir() + "/ImportData.xlsx";
  export_master::set_simpan([&](const std::string& bytes, std::function<void(const std::string&)> done) {
    std::ofstream(file, std::ios::binary) << bytes;
    done("");
  });
  export_barang::jalankan(*n);
  pump_until([&] { return !n->sedang_export; });
  export_master::set_simpan(nullptr);
  ASSERT_FALSE(n->ada_error) << n->pesan_error;
  const auto lines = vrtest::csv_lines(file);
  ASSERT_EQ(lines.size(), 3u);
  std::string captions;
  for (const auto& c : kolom_import::caption_export_barang()) captions += (captions.empty() ? "\"" : ",\"") + c + "\"";
  EXPECT_EQ(lines[0], captions);
  EXPECT_EQ(lines[2].substr(0, 52), "\"B01\",\"Mie Goreng\",\"MAKANAN\",\"MIE\",\"S1\",,0,0,0,\"PCS\"");
}

// The item search completes the picked item for its caller; its pickers list what may be taken.
TEST_F(DataBarang, ItemSearchReducesStockAndPickersOfferWhatIsLeft) {
  cari_barang::Argumen a;
  a.kode_cabang = "SEMUA";
  a.jenis = "PENJUALAN TOKO";
  a.kdgrouphrg = "1";
  a.barang_inputed = {BarangInputed{"B01", "TOKO", "", "", 3}};
  a.keycari = "Mie Goreng";
  auto n = cari_barang::buat_model(a);
  pump_until([&] { return !n->isLoading(); });
  ASSERT_FALSE(n->ada_error) << n->pesan_error;
  ASSERT_EQ(n->list_barang->size(), 1u);
  const Barang& b = n->list_barang->at(0);
  EXPECT_DOUBLE_EQ(b.toko, 7);
  EXPECT_TRUE(b.sudah_diinput);
  EXPECT_DOUBLE_EQ(b.harga_pelanggan_satuan_1, 2900);
  EXPECT_TRUE(n->barangDataSource()->rows()[0].selected);
  const Barang hasil = cari_barang::lengkapi(b, "GUDANG", n->list_barang_diskon, a.jenis, nullptr, nullptr);
  EXPECT_EQ(hasil.lokasi_stok, "GUDANG");
  ASSERT_EQ(hasil.barang_diskon.size(), 1u);
  EXPECT_DOUBLE_EQ(hasil.barang_diskon[0].nilai, 2800);

  // sizes and colours: in a shop sale M/Merah with 2 of 2 on the lines is gone, L/Merah stays
  cari_barang::CariBarang_UkuranWarnaChangeNotifier uw("PENJUALAN TOKO", "toko", "SEMUA", "B03",
                                                      {BarangInputed{"B03", "TOKO", "M", "Merah", 2}});
  pump_until([&] { return !uw.isLoading; });
  ASSERT_EQ(uw.list.size(), 1u) << uw.pesan_error;
  EXPECT_EQ(uw.list[0].ukuran, "L");
  cari_barang::CariBarang_UkuranWarnaChangeNotifier beli("PEMBELIAN", "toko", "SEMUA", "B03", {});
  pump_until([&] { return !beli.isLoading; });
  EXPECT_EQ(beli.list.size(), 3u);
  beli.keycari = "X";
  beli.generateEmployeeList();
  pump_until([&] { return !beli.isLoading; });
  ASSERT_EQ(beli.list.size(), 1u);
  Barang kaos;
  kaos.kode = "B03";
  kaos.harga_toko = 50000;
  EXPECT_DOUBLE_EQ(cari_barang::lengkapi(kaos, "toko", {}, "PENJUALAN TOKO", &beli.list[0], nullptr).harga_toko, 57000);
  EXPECT_DOUBLE_EQ(cari_barang::lengkapi(kaos, "toko", {}, "PEMBELIAN", &beli.list[0], nullptr).harga_toko, 50000);

  // serials of M/Merah: only READY STOK at TOKO, without the one already entered
  cari_barang::CariBarang_SerialNumberChangeNotifier sn("B03", "M", "Merah", "TOKO", "SEMUA",
                                                       {SnInputed{"SN-M1", "toko", "B03"}});
  pump_until([&] { return !sn.isLoading; });
  ASSERT_FALSE(sn.ada_error) << sn.pesan_error;
  ASSERT_EQ(sn.list.size(), 1u);
  EXPECT_EQ(sn.list[0].sn, "SN-M2");
  EXPECT_FALSE(cari_barang::pilih_sn(sn.list, {}).has_value());  // nothing ticked is no choice
  const auto dipilih = cari_barang::pilih_sn(sn.list, {0});
  ASSERT_TRUE(dipilih.has_value());
  EXPECT_EQ(dipilih->at(0).sn, "SN-M2");
  EXPECT_EQ(dipilih->at(0).lokasi, "TOKO");
}

}  // namespace

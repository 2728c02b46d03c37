// What the spreadsheet import stores beside the records, through the relay (mode "mysql5") and the
// web gateway stand-in (mode "web"): a customer's or supplier's opening balance stands on the
// opening document its editor writes, which a receipt or payment settles and whose delete takes the
// balance back; an item's stock in mode "web" is the stock of the workstation's outlet, which a
// sale there takes from. A refused import stores nothing, counted over every table it writes.
#include <optional>
#include <string>

#include "gateway_fixture.h"
#include "global/global.h"
#include "global/relay/perintah/pembelian.h"
#include "global/relay/perintah/penjualan.h"
#include "global/relay/statement_runner.h"
#include "import-data/import_xls_change_notifier.h"
#include "relay_fixture.h"
#include "sale_fixture.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_penjualan.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/master_list.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/transaksi_penjualan.h"
#include "support/proksi.h"
#include "support/simpan_dokumen.h"
#include "support/xlsx_fixture.h"

namespace gatewaytest {
namespace {

namespace dm = daftar_master;
namespace lp = layar_penjualan;

const char* kFixture = "update kas set saldo=1000000 where kode='KAS';insert into cabang (kode,nama) values ('C01','Pusat');";

// Every table the imports write, with the balances and stock, as one text.
std::string semua() {
  return potret({"select kode,nama,saldo_piutang,saldo_tabungan from pelanggan order by kode",
                 "select kode,nama,saldo_piutang,saldo_deposit from supplier order by kode",
                 "select kode,pelanggan,jumlah,piutang,lunas from penjualan order by kode",
                 "select kode,supplier,jumlah,hutang,lunas from pembelian order by kode",
                 "select kode,pelanggan,jumlah from tabungan order by kode", "select kode,toko,gudang from barang order by kode",
                 "select kd_barang,kd_cabang,toko,gudang from stok_di_cabang order by 1,2",
                 "select kode,saldo from kas order by kode", "select count(*) from piutang", "select count(*) from hutang"},
                " ", "| ");
}

class ImportSaldo : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool web() const { return std::string(GetParam()) == "web"; }
  void SetUp() override {
    start(GetParam(), kFixture);
    kode_cabang = web() ? "C01" : "";
  }
  void TearDown() override {
    kode_cabang = "";
    GatewayTest::TearDown();
  }

  // The import of `lembar` into `kind` as its screen runs it (the list's own settings; number
  // columns `angka`): "title: text" of the dialog it ends with. `ubah` runs once the sheet is
  // read, `selagi` once the import has gone out.
  std::string impor(const std::string& kind, const vrtest::Lembar& lembar, const std::vector<std::size_t>& angka = {},
                    const std::function<void(Import_XlsChangeNotifier&)>& ubah = nullptr,
                    const std::function<void()>& selagi = nullptr) {
    Import_XlsChangeNotifier n(kind);
    std::string error = "<pending>";
    n.baca_file(vrtest::tulis_xlsx(dir, lembar, kind + std::to_string(++nomor) + ".xlsx", angka),
                [&](const std::string& e) { error = e; });
    EXPECT_TRUE(vrtest::loop_until([&] { return !n.isLoading; }, std::chrono::seconds(20)));
    EXPECT_TRUE(n.fileopened) << error;
    if (ubah) ubah(n);
    std::string pesan;
    n.importdata([&](const std::string& t, const std::string& x) { pesan = t + ": " + x; });
    if (selagi) selagi();
    EXPECT_TRUE(vrtest::loop_until([&] { return !pesan.empty(); }, std::chrono::seconds(30)));
    return pesan;
  }

  std::string dir = vrtest::temp_dir();
  int nomor = 0;
};

const vrtest::Lembar kPelanggan = {{"KODE", "NAMA", "ALAMAT", "SALDO_PIUTANG", "SALDO_TABUNGAN"},
                                   {"P1", "Toko 'Ani'; --", "Jl. Mawar \\ 1", "500000", "25000"},
                                   {"P2", "Budi", "", "0", ""},
                                   {"P3", "Sari", "", "100000", ""}};
const vrtest::Lembar kSupplier = {{"KODE", "NAMA", "SALDO_PIUTANG", "SALDO_DEPOSIT"},
                                  {"S1", "CV \"Maju\"", "750000", "10000"},
                                  {"S2", "UD Bumi", "", ""},
                                  {"S3", "PT Sumber", "200000", ""}};

TEST_P(ImportSaldo, OpeningBalancesStandOnTheDocumentsTheEditorsWrite) {
  ASSERT_EQ(impor("pelanggan", kPelanggan, {3, 4}), "Sukses: Import data sukses");
  ASSERT_EQ(impor("supplier", kSupplier, {2, 3}), "Sukses: Import data sukses");
  EXPECT_EQ(potret({"select kode,nama,saldo_piutang,saldo_tabungan from pelanggan order by kode"}, " ", "| "),
            "P1 Toko 'Ani'; -- 500000.00 25000.00 | P2 Budi 0.00 0.00 | P3 Sari 100000.00 0.00 | ");
  EXPECT_EQ(potret({"select kode,nama,saldo_piutang,saldo_deposit from supplier order by kode"}, " ", "| "),
            "S1 CV \"Maju\" 750000.00 10000.00 | S2 UD Bumi 0.00 0.00 | S3 PT Sumber 200000.00 0.00 | ");
  // the opening receivable as an open credit sale, the savings as their entry, the payable as an
  // unpaid purchase: dated today, booked by the signed-in user, as the editors book them
  // (in mode "web" at the workstation's outlet, whose lists show them)
  const std::string di = web() ? "C01" : "";
  EXPECT_EQ(potret({"select kode,tanggal=curdate(),pelanggan,nama_pelanggan,alamat_pelanggan,keterangan,jumlah,"
                    "piutang,jt,lunas,jenis,operator,lokasi_cabang from penjualan order by kode"},
                   "|", "\n"),
            "papP1|1|P1|Toko 'Ani'; --|Jl. Mawar \\ 1|PITUANG AWAL PELANGGAN|500000.00|500000.00|-1|False|"
            "PENJUALAN TOKO|kasir|" + di + "|\n"
            "papP3|1|P3|Sari||PITUANG AWAL PELANGGAN|100000.00|100000.00|-1|False|PENJUALAN TOKO|kasir|" + di + "|\n");
  EXPECT_EQ(potret({"select kode,tanggal=curdate(),pelanggan,jenis,keterangan,jumlah from tabungan"}, "|", "\n"),
            "TAP-P1|1|P1|DEBET|Tabungan Awal Pelanggan|25000.00|\n");
  EXPECT_EQ(potret({"select kode,tanggal=curdate(),supplier,jumlah,hutang,jt,lunas,receive,operator,lokasi_cabang "
                    "from pembelian order by kode"},
                   "|", "\n"),
            "hasS1|1|S1|750000.00|750000.00|-1|False|True|kasir|" + di + "|\n"
            "hasS3|1|S3|200000.00|200000.00|-1|False|True|kasir|" + di + "|\n");

  // the receipt's invoice search offers the opening receivable, and a receipt settles it
  MasterDataChangeNotifier cari("penjualan", {.pelanggan_supplier = "P1",
                                               .status_lunas = "False",
                                               .tgl_mulai = transaksi_penjualan::tanpa_batas(),
                                               .tgl_akhir = transaksi_penjualan::tanpa_batas()});
  std::string hasil;
  cari.generateEmployeeList(cari.keycari_by, 1, 100, [&](const std::string& h) { hasil = h; });
  ASSERT_TRUE(vrtest::loop_until([&] { return !hasil.empty(); }, std::chrono::seconds(20)));
  ASSERT_EQ(hasil, "OK");
  ASSERT_EQ(cari.jenis<JenisDokumenOf<Penjualan>>().sumber->rows().size(), 1u);
  EXPECT_EQ(cari.jenis<JenisDokumenOf<Penjualan>>().sumber->rows()[0].cells.at(0).value, "papP1");
  for (const char* mode : {"piutang", "hutang"}) {
    SCOPED_TRACE(mode);
    TambahHutangChangeNotifier m(mode, "[baru]");
    ASSERT_TRUE(vrtest::loop_until([&] { return !m.isLoading(); }, std::chrono::seconds(20)));
    if (m.mode_hutang()) {
      m.pilih_pihak({"S1", "", "", "", ""});
      Pembelian p;
      p.kode = "hasS1", p.tanggal = tanggal_sekarang(), p.hutang = 750000;
      m.input_ke_itemhutang(p);
      EXPECT_EQ(m.ganti_jumlah(0, "750000"), "");
    } else {
      m.pilih_pihak({"P1", "", "", "", ""});
      Penjualan p;
      p.kode = "papP1", p.tanggal = tanggal_sekarang(), p.piutang = 500000;
      m.input_ke_itempiutang(p);
      EXPECT_EQ(m.ganti_jumlah(0, "500000"), "");
    }
    m.kode_kas = "KAS";
    EXPECT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()), "");
  }
  // 1,000,000 + 500,000 received - 750,000 paid
  EXPECT_EQ(vrtest::query_value("select concat_ws(' ',(select saldo from kas where kode='KAS'),"
                                "(select saldo_piutang from pelanggan where kode='P1'),"
                                "(select concat(piutang,lunas) from penjualan where kode='papP1'),"
                                "(select saldo_piutang from supplier where kode='S1'),"
                                "(select concat(hutang,lunas) from pembelian where kode='hasS1'))"),
            "750000.00 0.00 0.00True 0.00 0.00True");

  // an opening balance entered in error: its document deleted from its list takes the balance back,
  // and the record can go
  EXPECT_EQ(dm::pesan_saldo("piutang", "pelanggan", "Sari", double_to_string_formatted_nol(100000)),
            [&] {
              std::optional<dm::HasilHapus> h;
              dm::hapus(dm::aturan_pelanggan(), {"P3"}, gateway_sender(), [&](dm::HasilHapus r) { h = std::move(r); });
              EXPECT_TRUE(vrtest::loop_until([&] { return h.has_value(); }, std::chrono::seconds(20)));
              return h ? h->alasan : "<no reply>";
            }());
  ASSERT_EQ(send(vr::relay::perintah_hapus_penjualan("papP3") + ";" + vr::relay::perintah_hapus_pembelian("hasS3"), true), "OK");
  for (auto [aturan, kode] : {std::pair{&dm::aturan_pelanggan(), "P3"}, std::pair{&dm::aturan_supplier(), "S3"}}) {
    std::optional<dm::HasilHapus> h;
    dm::hapus(*aturan, {kode}, gateway_sender(), [&](dm::HasilHapus r) { h = std::move(r); });
    ASSERT_TRUE(vrtest::loop_until([&] { return h.has_value(); }, std::chrono::seconds(20)));
    EXPECT_EQ(h->alasan, "") << kode;
  }
  EXPECT_EQ(vrtest::query_value("select concat((select count(*) from pelanggan where kode='P3'),"
                                "(select count(*) from supplier where kode='S3'))"),
            "00");
}

// A second import of a customer already stored does not book its opening balance again, and a
// sheet the database refuses stores nothing of any row: no record, no opening document.
TEST_P(ImportSaldo, ARefusedImportStoresNoRecordAndNoDocument) {
  ASSERT_EQ(impor("pelanggan", kPelanggan, {3, 4}), "Sukses: Import data sukses");
  ASSERT_EQ(impor("supplier", kSupplier, {2, 3}), "Sukses: Import data sukses");
  const std::string sebelum = semua();
  struct Kasus {
    const char* nama;
    const char* kind;
    vrtest::Lembar lembar;
    std::vector<std::size_t> angka;
    const char* pesan;  // nullptr: the long name's refusal
  } kasus[] = {
      {"the same customers again", "pelanggan", kPelanggan, {3, 4},
       "Error: Tidak ada yang diimport: Kode 'P1' sudah ada di tabel pelanggan; tidak ada yang disimpan"},
      {"a new customer after one stored", "pelanggan",
       {{"KODE", "NAMA", "SALDO_PIUTANG"}, {"P9", "Baru", "300000"}, {"p3 ", "Sari lagi", "100000"}}, {2},
       "Error: Tidak ada yang diimport: Kode 'p3 ' sudah ada di tabel pelanggan; tidak ada yang disimpan"},
      {"a supplier stored, then a new one", "supplier",
       {{"KODE", "NAMA", "SALDO_PIUTANG"}, {"S3", "PT Sumber", "200000"}, {"S9", "Baru", "1"}}, {2},
       "Error: Tidak ada yang diimport: Kode 'S3' sudah ada di tabel supplier; tidak ada yang disimpan"},
      // codes the editors refuse: their records and opening documents could not be deleted
      {"a customer code holding \"#\", after a good row", "pelanggan",
       {{"KODE", "NAMA", "SALDO_PIUTANG"}, {"P8", "Baru", "300000"}, {"P#9", "Lain", "1"}}, {2},
       "Error: Baris 3, kolom KODE: kode \"P#9\" tidak boleh memuat ; # ' \" ` atau \\. Tidak ada yang diimport."},
      {"a supplier code holding \";\"", "supplier", {{"KODE", "NAMA", "SALDO_PIUTANG"}, {"S8;1", "Baru", "1"}}, {2},
       "Error: Baris 2, kolom KODE: kode \"S8;1\" tidak boleh memuat ; # ' \" ` atau \\. Tidak ada yang diimport."},
      {"a name as long as a cell holds, after a good row", "pelanggan",
       {{"KODE", "NAMA", "SALDO_PIUTANG"}, {"P8", "Baru", "300000"}, {"P9", std::string(32767, 'x'), "1"}}, {2},
       nullptr},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    EXPECT_EQ(impor(k.kind, k.lembar, k.angka),
              k.pesan ? k.pesan
                      : "Error: Baris 3, kolom NAMA: \"" + std::string(200, 'x') +
                            "…\" lebih dari 150 huruf. Tidak ada yang diimport.");
    EXPECT_EQ(semua(), sebelum);
  }
}

// Mode "web": an imported item's stock is the stock of the workstation's outlet, which a sale there
// takes from; in mode "mysql5" it is the item's own. An item without stock gets no outlet row.
TEST_P(ImportSaldo, AnImportedItemsStockIsSoldAtTheWorkstationsOutlet) {
  const std::vector<std::string> kepala = {"KODE_BARANG", "NAMA_BARANG", "KODE_BARCODE_SAT_1", "SATUAN_1",
                                           "HARGA_JUAL_TOKO_SAT_1", "STOK_TOKO", "STOK_GUDANG"};
  ASSERT_EQ(impor("barang", {kepala, {"B1", "Beras 'Rojo'", "111", "KG", "10000", "10", "4"},
                             {"B2", "Gula", "222", "KG", "15000", "", ""}},
                  {4, 5, 6}),
            "Sukses: Import data sukses");
  EXPECT_EQ(potret({"select kode,toko,gudang from barang order by kode"}, " ", "| "), "B1 10.00 4.00 | B2 0.00 0.00 | ");
  EXPECT_EQ(potret({"select kode,kd_barang,kd_cabang,toko,gudang from stok_di_cabang"}, " ", "| "),
            web() ? "B1C01 B1 C01 10.00 4.00 | " : "");

  SetelanPenjualan setelan(web());
  auto m = buka_penjualan("[baru]");
  lp::Layar l;
  pindai(*m, l, "111");
  lp::ganti_qty(*m, l, 0, "3");
  EXPECT_EQ(simpan_penjualan(*m, {"", "", ""}), "sukses");
  EXPECT_EQ(potret({"select toko from barang where kode='B1'",
                    "select toko from stok_di_cabang where kd_barang='B1' and kd_cabang='C01'"},
                   " ", "| "),
            web() ? "7.00 | 7.00 | " : "7.00 | ");
}

// Two workstations: the customer editor of one saves P1 with its opening receivable while the other
// imports P1 too; the import waits for the editor's row, then is refused whole. P1 is owed once.
TEST_P(ImportSaldo, ACustomerSavedElsewhereWhileTheImportWaitsIsOwedOnce) {
  auto holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
  Pelanggan p;
  p.kode = "P1", p.nama = "Ani", p.saldo_piutang = 500000;
  relaytest::hold(holder, "START TRANSACTION");
  for (const auto& perintah : vr::relay::split_statements(
           batch_simpan_pelanggan(p, {true, "", false, false, tanggal_sekarang(), "10:00:00", "kasir", web() ? "C01" : ""})
               .teks()))
    relaytest::hold(holder, perintah);
  const std::string pesan = impor("pelanggan", kPelanggan, {3, 4}, nullptr, [&] {
    EXPECT_TRUE(relaytest::lock_waits(1));
    relaytest::hold(holder, "COMMIT");
  });
  EXPECT_EQ(pesan, "Error: Tidak ada yang diimport: Kode 'P1' sudah ada di tabel pelanggan; tidak ada yang disimpan");
  EXPECT_EQ(potret({"select kode,saldo_piutang from pelanggan", "select kode,piutang,operator from penjualan",
                    "select count(*) from tabungan"},
                   " ", "| "),
            "P1 500000.00 | papP1 500000.00 kasir | 0 | ");
}

INSTANTIATE_TEST_SUITE_P(Modes, ImportSaldo, ::testing::Values("mysql5", "web"));

// The workstation's database connection cut while the import commits, its answer lost: the import
// says the rows may be stored, and imported again it stores nothing twice.
class ImportSaldoPutus : public ImportSaldo {
 protected:
  void SetUp() override {
    standin_args = proksi_db.argumen_standin();
    ImportSaldo::SetUp();
  }
  vrtest::ProksiDatabase proksi_db{std::string(GetParam()) == "web"};
};

TEST_P(ImportSaldoPutus, AnImportWhoseAnswerWasLostIsStoredOnce) {
  proksi_db->putus_sesudah_commit();
  const std::string pesan = impor("pelanggan", kPelanggan, {3, 4});
  EXPECT_EQ(proksi_db->putus(), 1);
  EXPECT_EQ(pesan.rfind("Error: Belum diketahui apakah baris 1 - 3 tersimpan: ", 0), 0u) << pesan;
  const std::string tersimpan = semua();
  EXPECT_EQ(vrtest::query_value("select concat((select count(*) from pelanggan),' ',(select sum(piutang) from penjualan))"),
            "3 600000.00");
  EXPECT_EQ(impor("pelanggan", kPelanggan, {3, 4}),
            "Error: Tidak ada yang diimport: Kode 'P1' sudah ada di tabel pelanggan; tidak ada yang disimpan");
  EXPECT_EQ(semua(), tersimpan);
}

INSTANTIATE_TEST_SUITE_P(Modes, ImportSaldoPutus, ::testing::Values("mysql5", "web"));

// Mode "web": an item's stock goes nowhere while the workstation has no outlet, nor into an outlet
// deleted after the import screen opened: refused, nothing stored.
class ImportSaldoWeb : public ImportSaldo {};

TEST_P(ImportSaldoWeb, AnItemsStockWithoutItsOutletIsRefused) {
  const vrtest::Lembar lembar = {{"KODE_BARANG", "NAMA_BARANG", "STOK_TOKO"}, {"B1", "Beras", "10"}};
  const std::string sebelum = semua();
  kode_cabang = "";
  EXPECT_EQ(impor("barang", lembar, {2}),
            "Error: Outlet komputer ini belum dipilih, jadi stok barang tidak punya outlet. Pilih outlet lalu import "
            "lagi. Tidak ada yang diimport.");
  EXPECT_EQ(semua(), sebelum);
  // the outlet deleted on another workstation while the import waits for its row
  kode_cabang = "C01";
  auto holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
  relaytest::hold(holder, "START TRANSACTION");
  relaytest::hold(holder, "delete from cabang where kode='C01'");
  EXPECT_EQ(impor("barang", lembar, {2}, nullptr,
                  [&] {
                    EXPECT_TRUE(relaytest::lock_waits(1));
                    relaytest::hold(holder, "COMMIT");
                  }),
            "Error: Tidak ada yang diimport: Baris 2, kolom STOK_TOKO: Cabang C01 sudah dihapus dari Master Cabang "
            "atau belum pernah ada\r\nTidak ada yang disimpan");
  EXPECT_EQ(semua(), sebelum);
}

INSTANTIATE_TEST_SUITE_P(Web, ImportSaldoWeb, ::testing::Values("web"));

}  // namespace
}  // namespace gatewaytest

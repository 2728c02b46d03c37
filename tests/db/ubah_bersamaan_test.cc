// A stored record edited on two workstations, through the relay (mode "mysql5") and the web
// gateway stand-in (mode "web"): both load it, A saves, B's save is refused with the message and
// stores nothing; B opened again saves, and so does A's form saving a second time. Each record is
// loaded as its form gets it (the list the editor is opened from, the sale form's own load) and
// saved as its form saves it.
#include <optional>

#include "editor_barang.h"
#include "global/config.h"
#include "global/sidik.h"
#include "sale_fixture.h"
#include "screens/datamaster/ChangeNotifier/jenis_biaya.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/jenis_kas.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/tambah_biaya.h"
#include "screens/datamaster/ModalRoute/tambah_kas.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"
#include "screens/databarang/data_barang_ops.h"
#include "screens/databarang/tambah_barang.h"
#include "screens/dataroom/data_room_change_notifier.h"
#include "screens/dataroom/tambah_room.h"
#include "screens/transaksi/pengiriman/input_resi.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

const std::string kFixture =
    kBerasC01 +
    "insert into pelanggan (kode,nama,saldo_piutang) values ('P1','Budi',0);"
    "insert into supplier (kode,nama) values ('S1','Sumber');"
    "insert into kas (kode,nama,saldo) values ('K1','Laci',1000),('K2','Bank',0);"
    "insert into biaya (kode,nama,saldo) values ('B1','Listrik',500);"
    "insert into room (kode,lokasi_cabang,jenis,tipe,nomor) values ('C01_TABLE_1','C01','TABLE','VIP','1');"
    "insert into mutasikas (kode,tanggal,debet,kredit,rupiah,operator) values ('MK1',curdate(),'K2','K1',100,'ani');"
    "insert into pemasukan (kode,tanggal,kode_kas,jumlah,operator) values ('PM1',curdate(),'K1',10,'ani');"
    "insert into pengeluaran (kode,tanggal,kode_kas,kd_biaya,jumlah,operator) values "
    "('PG1',curdate(),'K1','B1',20,'ani');"
    "update kas set saldo=saldo-100-20+10 where kode='K1';update kas set saldo=saldo+100 where kode='K2';"
    "insert into barang (kode,nama,harga_toko,paket,satuan) values ('PK1','Paket Hemat',15000,'True','PAKET');"
    "insert into item_barang (kode,kode_barang,nama_barang,satuan,qty) values ('PK1','B1','Beras','PCS',2);"
    "insert into grouphrgpelanggan (kode,nama) values (1,'Grosir'),(-1,'Agen Kota');"
    "insert into penjualan (kode,tanggal,no_resi,operator) values ('PJ1',curdate(),'JNE-1','ani');"
    "insert into karyawan (kode,nama,level) values ('budi','Budi','ADMIN'),('ani','Ani','ADMIN');";

// The record `kode` of list `jenis` as the list hands it to its editor, with the fingerprint the
// list read with it.
template <class J>
auto dari_daftar(const std::string& jenis, const std::string& kode) {
  MasterDataChangeNotifier m(jenis);
  std::optional<std::string> hasil;
  m.generateEmployeeList(m.keycari_by, 1, 100, [&](const std::string& h) { hasil = h; });
  EXPECT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
  EXPECT_EQ(hasil.value_or(""), "OK") << m.pesan_error;
  auto& j = m.template jenis<J>();
  using T = typename std::decay_t<decltype(*j.list)>::value_type;
  for (const T& r : *j.list)
    if (r.kode == kode) return std::make_pair(r, (*j.peta_sidik)[kode]);
  ADD_FAILURE() << kode << " not in list " << jenis;
  return std::make_pair(T{}, std::string());
}

using gatewaytest::kirim;

// A batch sent as the master editors send it: "" or the message they show.
std::string kirim(sql::Batch b) {
  std::optional<std::string> pesan;
  sidik::kirim_batch(gateway_sender(), std::move(b), [&](const std::string& p) { pesan = p; });
  EXPECT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }, std::chrono::seconds(20)));
  return pesan.value_or("<no answer>");
}

// A master record's edit as its editor sends it: the check, its writes `tulis`, the check's end.
std::string simpan_master(const sidik::Rekam& r, const std::string& kode, const char* nama, const std::string& s,
                          bool lagi, const std::string& tulis) {
  sql::Batch b;
  sidik::harus_sama(b, r, kode, s, nama, true, lagi);
  b.tambah(tulis);
  sidik::harus_sama_akhir(b, r, kode, kode, s, nama, lagi);
  return kirim(std::move(b));
}

// The item editor's save of `kode` with `teks` as its note, on fingerprint `s`.
std::string simpan_barang(const std::string& kode, const std::string& s, const std::string& teks, bool lagi) {
  auto e = buka_barang(kode);
  if (!e) return "<no editor>";
  e->sidik = s;
  e->jawaban_hilang = lagi;
  e->t("ket") = teks;
  const BatchSimpan b = e->simpandata();
  return kirim(b.teks(), b.pemeriksaan);
}

// The package editor of PK1 once it has loaded its components.
std::unique_ptr<paket_barang::TambahBarangPaketChangeNotifier> buka_paket() {
  auto n = std::make_unique<paket_barang::TambahBarangPaketChangeNotifier>("PK1", gateway_sender());
  EXPECT_TRUE(vrtest::loop_until([&] { return n->komponen_dimuat; }, std::chrono::seconds(20))) << n->pesan_error;
  return n;
}

// The item editor's save of the price groups' table with the customer group 1 renamed `teks`,
// where the editor loaded it as `dimuat` (the group's name is what the check compares).
std::string simpan_nama_grup(const std::string& dimuat, const std::string& teks, bool lagi) {
  Grouphrgpelanggan g;
  g.kode = "1", g.nama = dimuat;
  HargaGroupBarang grup;
  grup.muat({g}, {}, "B1");
  grup.ganti_nama(HargaGroupBarang::kPelanggan, "1", teks);
  grup.dikirim_lagi = lagi;
  std::vector<std::string> perintah;
  grup.tulis_grup(perintah, "B1");
  std::string batch;
  for (const auto& p : perintah) batch += (batch.empty() ? "" : ";") + p;
  return kirim(batch, grup.pemeriksaan("B1"));
}
// The receipt number form's save of sale PJ1, opened from the sales list with number `dimuat`.
std::string simpan_resi(const std::string& dimuat, const std::string& teks, bool) {
  InputResiChangeNotifier n(true, gateway_sender());
  std::optional<Reply> r;
  n.simpan("PJ1", dimuat, teks, [&](const Reply& x) { r = x; });
  EXPECT_TRUE(vrtest::loop_until([&] { return r.has_value(); }, std::chrono::seconds(20)));
  return !r ? "<no answer>" : r->ok ? "" : r->text;
}

std::string nama_grup_dimuat() { return buka_barang("B1")->tabs.grup.nama(HargaGroupBarang::kPelanggan, "1"); }

std::string baca_sidik(const sidik::Rekam& r, const std::string& kode) {
  std::optional<std::optional<std::string>> s;
  sidik::baca(gateway_sender(), r, kode, [&](std::optional<std::string> v) { s = v; });
  EXPECT_TRUE(vrtest::loop_until([&] { return s.has_value(); }, std::chrono::seconds(20)));
  return s && *s ? **s : "";
}

// Everything a save of these records may write, to compare before and after a refusal.
std::string semua() {
  std::string out = keadaan();
  for (const char* sql : {"select kode,nama,alamat,saldo_piutang from pelanggan order by kode",
                          "select kode,nama,alamat from supplier order by kode",
                          "select kode,nama,ket,harga_toko,toko,gudang from barang order by kode",
                          "select kode,kode_barang,qty from item_barang order by kode,kode_barang",
                          "select kode,nama from grouphrgpelanggan order by kode",
                          "select kode,no_resi from penjualan order by kode",
                          "select kode,nama,saldo,default_toko from kas order by kode",
                          "select kode,nama,saldo,keterangan from biaya order by kode",
                          "select kode,nomor,keterangan from room order by kode",
                          "select kode,keterangan,rupiah,debet,kredit from mutasikas order by kode",
                          "select kode,keterangan,jumlah,kode_kas from pemasukan order by kode",
                          "select kode,keterangan,jumlah,kode_kas from pengeluaran order by kode"})
    for (const auto& row : vrtest::query_sql(sql)) {
      for (const auto& c : row) out += c + "|";
      out += "\n";
    }
  return out;
}

class UbahBersamaan : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool web() const { return std::string(GetParam()) == "web"; }
  void SetUp() override { start(GetParam(), kFixture); }
};

// One record of the inventory: how its form gets it (its fingerprint), how the form saves it with
// a text typed into one of its fields (`lagi`: sent again after its answer was lost), and where
// that text lands.
struct Kasus {
  const char* nama;
  std::function<std::string()> muat;
  std::function<std::string(const std::string& sidik, const std::string& teks, bool lagi)> simpan;
  const char* tersimpan;  // the SQL reading the text back
  bool nilai = false;     // the form compares a value it loaded ("" is such a value), not a fingerprint
};

template <class T>
std::string simpan_kas_dokumen(T r, const std::string& sidik, const std::string& teks, bool lagi) {
  r.keterangan = teks;
  dokumen::Konteks k;
  k.operator_ = "budi";
  k.cabang = r.lokasi_cabang;
  buku_kas::DokumenKas d = buku_kas::dokumen_kas(r, {false, r.kode, "", sidik});
  d.dikirim_lagi = lagi;
  return vrtest::simpan_dokumen(d, k, gateway_sender());
}

std::vector<Kasus> inventaris() {
  return {
      {"customer", [] { return dari_daftar<JenisPelanggan>("pelanggan", "P1").second; },
       [](const std::string& s, const std::string& teks, bool lagi) {
         Pelanggan p = dari_daftar<JenisPelanggan>("pelanggan", "P1").first;
         p.alamat = teks;
         return simpan_master(rekam_pelanggan(schema_customer_address2), "P1", "Pelanggan", s, lagi,
                              batch_simpan_pelanggan(p, {false, "P1", false, schema_customer_address2, "", "", "kasir"}).teks());
       },
       "select alamat from pelanggan where kode='P1'"},
      {"supplier", [] { return dari_daftar<JenisSupplier>("supplier", "S1").second; },
       [](const std::string& s, const std::string& teks, bool lagi) {
         Supplier r = dari_daftar<JenisSupplier>("supplier", "S1").first;
         r.alamat = teks;
         return simpan_master(rekam_supplier(), "S1", "Supplier", s, lagi,
                              batch_simpan_supplier(r, false, "S1", "", "kasir").teks());
       },
       "select alamat from supplier where kode='S1'"},
      {"cash account", [] { return dari_daftar<JenisKas>("kas", "K2").second; },
       [](const std::string& s, const std::string& teks, bool lagi) {
         Kas r = dari_daftar<JenisKas>("kas", "K2").first;
         r.nama = teks;
         return simpan_master(rekam_kas(), "K2", "Kas", s, lagi, batch_simpan_kas(r, false, "K2", r.saldo).teks());
       },
       "select nama from kas where kode='K2'"},
      {"cost type", [] { return dari_daftar<JenisBiaya>("biaya", "B1").second; },
       [](const std::string& s, const std::string& teks, bool lagi) {
         Biaya r = dari_daftar<JenisBiaya>("biaya", "B1").first;
         r.keterangan = teks;
         return simpan_master(rekam_biaya(), "B1", "Biaya", s, lagi, sql_simpan_biaya(r, false, "B1"));
       },
       "select keterangan from biaya where kode='B1'"},
      {"table of the floor plan",
       [] {
         DataRoomChangeNotifier n;
         EXPECT_TRUE(vrtest::loop_until([&] { return !n.isLoading; }, std::chrono::seconds(20)));
         return (*n.peta_sidik)["C01_TABLE_1"];
       },
       [](const std::string& s, const std::string& teks, bool lagi) {
         Room r;
         r.kode = "C01_TABLE_1";
         return simpan_master(rekam_room(), r.kode, "Table", s, lagi,
                              siapkan_simpan_room(r, {"TABLE", "VIP", false, "1", teks}, false, r.kode, "C01").batch.teks());
       },
       "select keterangan from room where kode='C01_TABLE_1'"},
      {"cash transfer", [] { return dari_daftar<JenisMutasiKas>("mutasikas", "MK1").second; },
       [](const std::string& s, const std::string& teks, bool lagi) {
         return simpan_kas_dokumen(dari_daftar<JenisMutasiKas>("mutasikas", "MK1").first, s, teks, lagi);
       },
       "select keterangan from mutasikas where kode='MK1'"},
      {"other income", [] { return dari_daftar<JenisPemasukan>("pemasukan", "PM1").second; },
       [](const std::string& s, const std::string& teks, bool lagi) {
         return simpan_kas_dokumen(dari_daftar<JenisPemasukan>("pemasukan", "PM1").first, s, teks, lagi);
       },
       "select keterangan from pemasukan where kode='PM1'"},
      {"expense", [] { return dari_daftar<JenisPengeluaran>("pengeluaran", "PG1").second; },
       [](const std::string& s, const std::string& teks, bool lagi) {
         return simpan_kas_dokumen(dari_daftar<JenisPengeluaran>("pengeluaran", "PG1").first, s, teks, lagi);
       },
       "select keterangan from pengeluaran where kode='PG1'"},
      {"item", [] { return buka_barang("B1")->sidik; },
       [](const std::string& s, const std::string& teks, bool lagi) { return simpan_barang("B1", s, teks, lagi); },
       "select ket from barang where kode='B1'"},
      {"package", [] { return buka_paket()->sidik; },
       [](const std::string& s, const std::string& teks, bool lagi) {
         auto n = buka_paket();
         return kirim(paket_barang::perintah_simpan(false, "PK1", paket_barang::record_paket("PK1", teks, "15000"),
                                                    n->komponen, s, lagi));
       },
       "select nama from barang where kode='PK1'"},
      {"price group name", nama_grup_dimuat, simpan_nama_grup, "select nama from grouphrgpelanggan where kode=1", true},
      {"shipping receipt number", [] { return vrtest::query_value("select no_resi from penjualan where kode='PJ1'"); },
       simpan_resi, "select no_resi from penjualan where kode='PJ1'", true},
  };
}

TEST_P(UbahBersamaan, TheSecondSaveOfARecordChangedMeanwhileStoresNothingAndSaysSo) {
  for (const Kasus& k : inventaris()) {
    SCOPED_TRACE(k.nama);
    const std::string a = k.muat(), b = k.muat();
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a, b);
    ASSERT_EQ(k.simpan(a, "dari A 'x'; --", false), "");
    const std::string sesudah_a = semua();
    const std::string pesan = k.simpan(b, "dari B", false);
    EXPECT_NE(pesan.find("sudah diubah di komputer lain"), std::string::npos) << pesan;
    EXPECT_NE(pesan.find("Tutup form ini dan buka lagi"), std::string::npos) << pesan;
    EXPECT_NE(pesan.find("Tidak ada yang disimpan"), std::string::npos) << pesan;
    EXPECT_EQ(semua(), sesudah_a);
    EXPECT_EQ(vrtest::query_value(k.tersimpan), "dari A 'x'; --");
    // B opened again sees A's change and saves over it
    ASSERT_EQ(k.simpan(k.muat(), "dari B", false), "");
    EXPECT_EQ(vrtest::query_value(k.tersimpan), "dari B");
  }
}

TEST_P(UbahBersamaan, AFormSavesAgainOnTheFingerprintItsOwnSaveLeft) {
  // what the editors read after their save (MasterEditor::tersimpan)
  struct Ulang {
    const char* nama;
    const sidik::Rekam* rekam;  // none: the form compares what it loaded itself
    const char* kode;
  };
  const std::vector<Kasus> semua_kasus = inventaris();
  const Ulang ulang[] = {{"customer", &rekam_pelanggan(schema_customer_address2), "P1"},
                         {"supplier", &rekam_supplier(), "S1"},
                         {"cash account", &rekam_kas(), "K2"},
                         {"cost type", &rekam_biaya(), "B1"},
                         {"table of the floor plan", &rekam_room(), "C01_TABLE_1"},
                         {"cash transfer", &buku_kas::rekam(buku_kas::mutasikas()), "MK1"},
                         {"other income", &buku_kas::rekam(buku_kas::pemasukan()), "PM1"},
                         {"expense", &buku_kas::rekam(buku_kas::pengeluaran()), "PG1"},
                         {"item", &rekam_barang(false), "B1"},
                         {"package", &paket_barang::rekam_paket(), "PK1"},
                         {"price group name", nullptr, "1"},
                         {"shipping receipt number", nullptr, "PJ1"}};
  ASSERT_EQ(std::size(ulang), semua_kasus.size());
  for (std::size_t i = 0; i < semua_kasus.size(); ++i) {
    const Kasus& k = semua_kasus[i];
    SCOPED_TRACE(k.nama);
    ASSERT_EQ(k.simpan(k.muat(), "pertama", false), "");
    const std::string s = ulang[i].rekam ? baca_sidik(*ulang[i].rekam, ulang[i].kode) : k.muat();
    ASSERT_EQ(k.simpan(s, "kedua", false), "");
    EXPECT_EQ(vrtest::query_value(k.tersimpan), "kedua");
  }
}

// A save whose answer was lost is sent again with the fingerprint the form loaded: it goes through
// where the record is stored as loaded (the first never arrived) or as this very edit (it was
// committed), storing nothing twice; a change another workstation made meanwhile refuses it.
TEST_P(UbahBersamaan, AnEditSentAgainAfterALostAnswerTakesItsOwnCommittedEditOnly) {
  for (const Kasus& k : inventaris()) {
    SCOPED_TRACE(k.nama);
    // never arrived
    ASSERT_EQ(k.simpan(k.muat(), "pertama", true), "");
    EXPECT_EQ(vrtest::query_value(k.tersimpan), "pertama");
    // committed, its answer lost: sent again, the same is stored once
    const std::string a = k.muat();
    ASSERT_EQ(k.simpan(a, "dari A", false), "");
    const std::string sesudah_a = semua();
    ASSERT_EQ(k.simpan(a, "dari A", true), "");
    EXPECT_EQ(semua(), sesudah_a);
    // committed, then changed on another workstation: sent again, refused and nothing stored
    ASSERT_EQ(k.simpan(k.muat(), "dari C", false), "");
    const std::string sesudah_c = semua();
    const std::string pesan = k.simpan(a, "dari A", true);
    EXPECT_NE(pesan.find("sudah diubah di komputer lain"), std::string::npos) << pesan;
    EXPECT_NE(pesan.find("Tidak ada yang disimpan"), std::string::npos) << pesan;
    EXPECT_EQ(semua(), sesudah_c);
  }
}

// An edit whose form holds no fingerprint of its record (none came with it, or the form could not
// read it again after its own save) cannot tell another workstation's change from none: refused,
// also when sent again after a lost answer, and nothing stored.
TEST_P(UbahBersamaan, AnEditWithoutAFingerprintStoresNothingAndSaysSo) {
  for (const Kasus& k : inventaris()) {
    if (k.nilai) continue;
    SCOPED_TRACE(k.nama);
    const std::string sebelum = semua();
    for (const bool lagi : {false, true}) {
      const std::string pesan = k.simpan("", "tanpa sidik", lagi);
      EXPECT_NE(pesan.find(" tidak dapat diperiksa: form ini tidak tahu isinya yang tersimpan sekarang"),
                std::string::npos)
          << pesan;
      EXPECT_NE(pesan.find("Tutup form ini dan buka lagi"), std::string::npos) << pesan;
      EXPECT_NE(pesan.find("Tidak ada yang disimpan"), std::string::npos) << pesan;
      EXPECT_EQ(semua(), sebelum);
    }
  }
}

TEST_P(UbahBersamaan, WhatOtherSavesMoveMeanwhileDoesNotRefuseAnEdit) {
  // a sale on credit raised the customer's balance, a cash document moved the account's, an
  // expense was booked on the cost type: none of them is what the editors write
  const std::string pelanggan = dari_daftar<JenisPelanggan>("pelanggan", "P1").second;
  const std::string kas = dari_daftar<JenisKas>("kas", "K1").second;
  vrtest::exec_sql("update pelanggan set saldo_piutang=saldo_piutang+5000 where kode='P1';"
                   "update kas set saldo=saldo+77 where kode='K1'");
  sql::Batch b;
  sidik::harus_sama(b, rekam_pelanggan(schema_customer_address2), "P1", pelanggan, "Pelanggan");
  b.tambah("update pelanggan set alamat='baru' where kode='P1'");
  sidik::harus_sama(b, rekam_kas(), "K1", kas, "Kas");
  EXPECT_EQ(kirim(std::move(b)), "");
  EXPECT_EQ(vrtest::query_value("select concat(alamat,'|',saldo_piutang) from pelanggan where kode='P1'"),
            "baru|5000.00");
}

// What another workstation changes on an item while its editor is open: what the editor writes as
// it stands (the item's columns, its group, tier and branch prices) refuses its save; the stock, size
// rows and serial numbers documents move and make, which it writes by difference, do not.
TEST_P(UbahBersamaan, AnItemEditIsRefusedByWhatItWouldOverwriteOnly) {
  vrtest::exec_sql("insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,harga,kd_cabang) values "
                   "('B1','L','Merah',5,10000,'C01')");
  const struct {
    const char* nama;
    const char* sql;
    bool ditolak;
  } kasus[] = {
      {"name", "update barang set nama='Beras Pulen' where kode='B1'", true},
      {"price", "update barang set harga_toko=harga_toko+1 where kode='B1'", true},
      {"group price", "insert into hrgpergroup (kdgrouphrg,kodebarang,hrg_toko_1) values ('1','B1',9500)", true},
      {"tier price", "insert into barang_diskon (kode,kode_barang,jum1,nilai,no) values ('B1','B1',10,500,0)", true},
      {"branch price", "insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko) values ('B1','C01',11000)",
       true},
      {"a sale's stock", "update barang set toko=toko-2,gudang=gudang-1 where kode='B1';"
                         "update stok_per_ukuran_warna set toko=toko-1 where kode_barang='B1';"
                         "update stok_di_cabang set toko=toko-2 where kd_barang='B1'", false},
      {"a serial brought in", "insert into serialnumber (kd_barang,sn) values ('B1','SN-9')", false},
      {"a size brought in", "insert into stok_per_ukuran_warna (kode_barang,ukuran,warna,toko,kd_cabang) values "
                            "('B1','M','Merah',3,'C01')", false},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    auto e = buka_barang("B1");
    ASSERT_TRUE(e);
    ASSERT_FALSE(e->sidik.empty());
    vrtest::exec_sql(k.sql);
    const std::string sebelum = semua();
    e->t("ket") = "dari editor";
    const BatchSimpan b = e->simpandata();
    const std::string pesan = kirim(b.teks(), b.pemeriksaan);
    if (k.ditolak) {
      EXPECT_EQ(pesan,
                "Barang B1 sudah diubah di komputer lain setelah form ini membukanya. Tutup form ini dan buka lagi "
                "untuk melihat isinya yang terbaru\r\nTidak ada yang disimpan");
      EXPECT_EQ(semua(), sebelum);
    } else {
      EXPECT_EQ(pesan, "");
      EXPECT_EQ(vrtest::query_value("select ket from barang where kode='B1'"), "dari editor");
    }
  }
}

// The item editor saves again on the fingerprint it read after its own save, which a change of a
// tab's rows made with it is part of.
TEST_P(UbahBersamaan, TheItemEditorSavesTwiceOnItsOwnFingerprint) {
  auto e = buka_barang("B1");
  ASSERT_TRUE(e);
  for (const char* teks : {"pertama", "kedua"}) {
    const std::string awal = e->sidik;
    e->t("ket") = teks;
    e->t("harga_toko") = teks == std::string("pertama") ? "10500" : "11000";
    BatchSimpan b = e->simpandata();
    ASSERT_EQ(kirim(b.teks(), b.pemeriksaan), "");
    e->terapkan_sesudah_ok(b);
    ASSERT_TRUE(vrtest::loop_until([&] { return e->sidik != awal; }, std::chrono::seconds(20)));
  }
  EXPECT_EQ(vrtest::query_value("select concat(ket,'|',harga_toko) from barang where kode='B1'"), "kedua|11000.00");
}

TEST_P(UbahBersamaan, AnEditOfARecordDeletedMeanwhileSaysItIsGone) {
  const std::string s = dari_daftar<JenisSupplier>("supplier", "S1").second;
  vrtest::exec_sql("delete from supplier where kode='S1'");
  Supplier r;
  r.kode = "S1", r.nama = "lagi";
  sql::Batch b;
  sidik::harus_sama(b, rekam_supplier(), "S1", s, "Supplier");
  b.tambah(batch_simpan_supplier(r, false, "S1", "", "kasir"));
  EXPECT_EQ(kirim(std::move(b)), "Supplier S1 sudah dihapus di komputer lain\r\nTidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select count(*) from supplier"), "0");
}

// The sale of the lead's report: opened on A and B, A saves quantity 2, B saves quantity 3.
TEST_P(UbahBersamaan, ASaleEditedOnTwoWorkstationsKeepsTheFirstAndRefusesTheSecond) {
  SetelanPenjualan setelan(web());
  auto baru = buka_penjualan("[baru]");
  lp::Layar l;
  pindai(*baru, l, "111");
  ASSERT_EQ(simpan_penjualan(*baru, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman}), "sukses");
  const std::string K = baru->penjualan.kode;

  auto buka = [](const std::string& kode, lp::Layar& l) {
    auto m = buka_penjualan(kode);
    BiayaPengirimanChangeNotifier ongkir;
    lp::siapkan(*m, l, ongkir, false, std::nullopt, {});
    return m;
  };
  auto qty = [&] { return vrtest::query_value("select qty from itempenjualan where kode='" + K + "'"); };
  lp::Layar la, lb;
  auto a = buka(K, la);
  auto b = buka(K, lb);
  EXPECT_FALSE(a->sidik.empty());
  lp::ganti_qty(*a, la, 0, "2");
  ASSERT_EQ(simpan_penjualan(*a, {la.nama_pelanggan, la.biaya_kirim, la.alamat_pengiriman}), "sukses");
  const std::string sesudah_a = keadaan();
  lp::ganti_qty(*b, lb, 0, "3");
  const std::string pesan = simpan_penjualan(*b, {lb.nama_pelanggan, lb.biaya_kirim, lb.alamat_pengiriman});
  EXPECT_EQ(pesan.rfind("Error: Penjualan " + K + " sudah diubah di komputer lain setelah form ini membukanya. ", 0), 0u)
      << pesan;
  EXPECT_NE(pesan.find("Tutup form ini dan buka lagi"), std::string::npos) << pesan;
  EXPECT_EQ(qty(), "2.00");
  EXPECT_EQ(keadaan(), sesudah_a);
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "98.00");

  // a shipping receipt number typed on another workstation is a change too
  lp::Layar lc;
  auto c = buka(K, lc);
  vrtest::exec_sql("update penjualan set no_resi='RESI-1' where kode='" + K + "'");
  EXPECT_NE(simpan_penjualan(*c, {lc.nama_pelanggan, lc.biaya_kirim, lc.alamat_pengiriman}).find("sudah diubah"),
            std::string::npos);
  EXPECT_EQ(vrtest::query_value("select no_resi from penjualan where kode='" + K + "'"), "RESI-1");

  // B opened again saves quantity 3
  lp::Layar ld;
  auto d = buka(K, ld);
  lp::ganti_qty(*d, ld, 0, "3");
  EXPECT_EQ(simpan_penjualan(*d, {ld.nama_pelanggan, ld.biaya_kirim, ld.alamat_pengiriman}), "sukses");
  EXPECT_EQ(qty(), "3.00");
  EXPECT_EQ(vrtest::query_value("select toko from barang where kode='B1'"), "97.00");
}

// The sale form stored its sale (the online payment stores it before the customer pays) and could
// not read the stored sale's fingerprint again: after that save's answer, or after its lost answer
// was found stored. Another workstation then edits the sale; this form's next save is refused
// before the payment form, says to open the sale again, and stores nothing.
TEST_P(UbahBersamaan, ASaleFormThatCouldNotReadItsStoredSaleAgainIsRefused) {
  SetelanPenjualan setelan(web());
  for (const bool hilang : {false, true}) {
    SCOPED_TRACE(hilang ? "its lost answer found stored" : "after its stored save");
    auto m = buka_penjualan("[baru]");
    lp::Layar l;
    pindai(*m, l, "111");
    const std::string K = m->penjualan.kode;
    // the workstation's connection: reads of the sale's fingerprint fail while `buta`; the answer
    // of the next execute request is lost after it committed while `putus`
    bool buta = true, putus = hilang;
    EditorSender kirim = [&](const std::string& t, bool execute, ServerReply done) {
      if (!execute && buta && t.find(R"("tabel":"sidik")") != std::string::npos)
        return run_later([done] { done(Reply::failed("Koneksi terputus")); });
      gateway_sender()(t, execute, [&putus, execute, done](const Reply& r) {
        if (execute && putus && r.ok) return putus = false, done(Reply::lost("Jawaban server tidak datang"));
        done(r);
      });
    };
    std::optional<std::string> hasil;
    int dibayar = 0;
    SimpanPenjualan s({[&](const std::string& judul, const std::string& pesan) { hasil = judul + ": " + pesan; },
                       [&](double, double, double, const std::string&, SimpanPembayaranOnline online, auto done) {
                         ++dibayar;
                         // the online attempt stores the sale, sent again after a lost answer
                         for (int kali = 0; kali < (hilang ? 2 : 1); ++kali) {
                           std::optional<Reply> r;
                           online.simpan_belum_lunas([&](const Reply& x) { r = x; });
                           ASSERT_TRUE(vrtest::loop_until([&] { return r.has_value(); }, std::chrono::seconds(20)));
                           EXPECT_EQ(r->ok, !hilang || kali == 1) << r->text;
                         }
                         done("<status>batal</status>");  // the cashier goes back to the form
                       },
                       [&](const std::string&) { hasil = "sukses"; }, [&] { hasil = "kembali"; }, kirim});
    s.simpan(*m, false, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman});
    ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    ASSERT_EQ(*hasil, "kembali");
    ASSERT_FALSE(m->is_baru);  // the stored sale is this form's from now on
    EXPECT_EQ(vrtest::query_value("select count(*) from penjualan where kode='" + K + "'"), "1");
    buta = false;

    // another workstation opens the sale and saves quantity 2
    lp::Layar lb;
    auto b = buka_penjualan(K);
    BiayaPengirimanChangeNotifier ongkir;
    lp::siapkan(*b, lb, ongkir, false, std::nullopt, {});
    lp::ganti_qty(*b, lb, 0, "2");
    ASSERT_EQ(simpan_penjualan(*b, {lb.nama_pelanggan, lb.biaya_kirim, lb.alamat_pengiriman}), "sukses");
    const std::string sesudah_b = keadaan();

    hasil.reset();
    s.simpan(*m, false, {l.nama_pelanggan, l.biaya_kirim, l.alamat_pengiriman});
    ASSERT_TRUE(vrtest::loop_until([&] { return hasil.has_value(); }, std::chrono::seconds(20)));
    EXPECT_EQ(*hasil, "Error: Penjualan " + K +
                          " tidak dapat diperiksa: form ini tidak tahu isinya yang tersimpan sekarang, jadi perubahan "
                          "dari komputer lain tidak terlihat. Tutup form ini dan buka lagi untuk melihat isinya yang "
                          "terbaru");
    EXPECT_EQ(dibayar, 1);  // refused before the payment form
    EXPECT_EQ(keadaan(), sesudah_b);
    EXPECT_EQ(vrtest::query_value("select qty from itempenjualan where kode='" + K + "'"), "2.00");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, UbahBersamaan, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest

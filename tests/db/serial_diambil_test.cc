// A serial number is stock: one that another form or workstation sold, moved or dropped after a
// form took it is not sold, moved or dropped again. Through the relay (mode "mysql5") and the web
// gateway stand-in (mode "web"); where two saves run at once, each on a connection of its own. A
// refused save stores nothing and names the serial and what became of it; after every case the
// phone's stock at each place equals its serials in stock there.
#include <optional>

#include "editor_barang_fixture.h"
#include "relay_fixture.h"
#include "sale_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

// A phone at 1,000,000 with two serials in the shop (of outlet C01 in mode "web"), the second with
// a quote and a ";" that every statement must carry as text; two outlets.
const char* kFixture =
    "insert into barang (kode,nama,satuan,hpp,harga_toko,toko,gudang,sn) values "
    "('H1','HP','PCS',800000,1000000,2,0,'True');"
    "insert into serialnumber (kd_barang,sn,status,lokasi,lokasi_before,no_faktur,jenistrx,kd_cabang) values "
    "('H1','SN1','READY STOK','TOKO','[none]','[BARU]','INPUT LANGSUNG','C01'),"
    "('H1','SN\\'2;--','READY STOK','TOKO','[none]','[BARU]','INPUT LANGSUNG','C01');"
    "insert into cabang (kode,nama) values ('C01','Pusat'),('C02','Timur');"
    "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values ('H1C01','H1','C01',2,0),"
    "('H1C02','H1','C02',0,0);"
    "insert into pelanggan (kode,nama) values ('P1','Budi');";
const std::string kSN2 = "SN'2;--";

class SerialDiambil : public UjiModePenjualan {
 protected:
  SerialDiambil() : UjiModePenjualan(kFixture) {}

  // The phone's places, each as its stock / its serials in stock there: A the shop (of outlet C01
  // in mode "web"), B the warehouse (outlet C02's shop in mode "web"), T the item's own stock.
  std::string tempat() const {
    auto n = [](const std::string& sql) { return std::to_string(std::stoi(vrtest::query_value(sql))); };
    auto serial = [&](const std::string& syarat) {
      return n("select count(*) from serialnumber where kd_barang='H1' and status='READY STOK'" + syarat);
    };
    const std::string T = " T=" + n("select toko+gudang from barang where kode='H1'") + "/" + serial("");
    if (web())
      return "A=" + n("select toko from stok_di_cabang where kd_cabang='C01'") + "/" +
             serial(" and lokasi='TOKO' and kd_cabang='C01'") +
             " B=" + n("select toko from stok_di_cabang where kd_cabang='C02'") + "/" +
             serial(" and lokasi='TOKO' and kd_cabang='C02'") + T;
    return "A=" + n("select toko from barang where kode='H1'") + "/" + serial(" and lokasi='TOKO'") +
           " B=" + n("select gudang from barang where kode='H1'") + "/" + serial(" and lokasi='GUDANG'") + T;
  }
  // Everything a sale, a transfer or the item editor writes, to compare before and after.
  static std::string semua() {
    return keadaan() + potret({"select count(*) from mutasibarang", "select count(*) from item_mutasi_serial"});
  }
  static std::string kas() { return vrtest::query_value("select saldo from kas where kode='KAS'"); }

 public:  // the cases of a test drive these

  // A sale form holding the phone with serials `sn`, picked from the shop.
  static std::unique_ptr<TambahPenjualanChangeNotifier> form_jual(const std::vector<std::string>& sn) {
    auto m = buka_penjualan("[baru]");
    Barang hp;
    hp.kode = "H1", hp.nama = "HP", hp.satuan = "PCS", hp.harga_toko = 1000000, hp.hpp = 800000;
    hp.sn = true, hp.toko = 2;
    for (const std::string& s : sn) hp.sn_terpilih.push_back({s, "TOKO"});
    m->input_item_penjualan(hp, {}, kPenjualanToko);
    m->kalkulasikan(0);
    return m;
  }
  static std::string jual(const std::string& sn) {
    auto m = form_jual({sn});
    EXPECT_EQ(simpan_penjualan(*m, {"Budi", "", ""}), "sukses");
    return m->penjualan.kode;
  }

  // A transfer form moving serial `sn` from A to B.
  std::unique_ptr<TambahMutasiBarangChangeNotifier> form_pindah(const std::string& sn) const {
    auto m = std::make_unique<TambahMutasiBarangChangeNotifier>();
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }, std::chrono::seconds(20)));
    Cabang a, b;
    a.kode = "C01", b.kode = "C02";
    if (web()) m->pilih_cabang_dari(a), m->pilih_cabang_ke(b);
    m->pilih_dari("TOKO");
    m->pilih_ke(web() ? "TOKO" : "GUDANG");
    Barang hp;
    hp.kode = "H1", hp.nama = "HP", hp.satuan = "PCS", hp.sn = true, hp.toko = 2;
    hp.sn_terpilih = {{sn, "TOKO"}};
    m->tambah_barang(hp);
    return m;
  }

  // The item editor's save of its phone with serial `sn` dropped and the shop's stock typed one
  // lower: "OK", or the message a refused save shows.
  std::string buang(TambahBarangChangeNotifier& s, const std::string& sn) {
    std::optional<BatchSimpan> b = batch_buang(s, sn);
    if (!b) return s.periksa_simpan();
    if (send(b->teks(), true) == "OK") return "OK";
    return alasan_buang(s, *b);
  }
  // The batch of that save; none when the editor refuses it as it stands.
  std::optional<BatchSimpan> batch_buang(TambahBarangChangeNotifier& s, const std::string& sn) {
    auto& tab = s.tabs.sn;
    for (std::size_t i = 0; i < tab.list.size(); ++i)
      if (tab.list[i].sn == sn) tab.hapus(i);
    if (web())
      s.set_nilai_cabang("toko", "C01", s.ambil_stok_cabang("toko", "C01", "H1") - 1);
    else
      s.t("toko") = std::to_string(std::stoi(s.t("toko")) - 1);
    if (!s.periksa_simpan().empty()) return std::nullopt;
    return s.simpandata();
  }
  // Why the database refused batch `b`, read again as the editor reads it: its serials first,
  // then the batch's stock checks.
  static std::string alasan_buang(TambahBarangChangeNotifier& s, const BatchSimpan& b) {
    std::vector<sql::Batch::Pemeriksaan> cek = s.tabs.sn.pemeriksaan("H1");
    for (auto& p : b.pemeriksaan) cek.push_back(p);
    return alasan_ditolak(cek);
  }
};

TEST_P(SerialDiambil, OneSerialPickedOnTwoSaleFormsIsSoldOnce) {
  auto a = form_jual({"SN1"}), b = form_jual({"SN1"});
  ASSERT_EQ(simpan_penjualan(*a, {"Budi", "", ""}), "sukses");
  const std::string sebelum = semua();
  EXPECT_EQ(simpan_penjualan(*b, {"Budi", "", ""}),
            "Error: Serial number dibawah ini sudah tidak ada di stok\r\nHP: SN1, sudah terjual (" + a->penjualan.kode +
                ")\r\nTidak ada yang disimpan");
  EXPECT_EQ(semua(), sebelum);
  EXPECT_EQ(kas(), "1000000.00");
  EXPECT_EQ(tempat(), "A=1/1 B=0/0 T=1/1");

  // the other phone is still on the shelf, and sells
  const std::string C = jual(kSN2);
  EXPECT_EQ(kas(), "2000000.00");
  EXPECT_EQ(tempat(), "A=0/0 B=0/0 T=0/0");
  EXPECT_EQ(vrtest::query_sql("select kd_jual,nomor_seri from item_jual_serial order by id"),
            (vrtest::Rows{{a->penjualan.kode, "SN1"}, {C, kSN2}}));
}

// Each save on a connection of its own; a third holds the serial's row until both wait for it.
TEST_P(SerialDiambil, OfTwoSalesOfOneSerialAtOnceOnlyOneIsStored) {
  auto a = relaytest::open_connection(vr::relay::Variant::Mysql5), b = relaytest::open_connection(vr::relay::Variant::Mysql5),
       holder = relaytest::open_connection(vr::relay::Variant::Mysql5);
  std::vector<std::unique_ptr<TambahPenjualanChangeNotifier>> form;
  std::vector<std::unique_ptr<SimpanPenjualan>> simpan;
  std::optional<std::string> hasil[2];
  relaytest::hold(holder, "START TRANSACTION");
  relaytest::hold(holder, "select 1 from serialnumber where kd_barang='H1' and sn='SN\\'2;--' for update");
  for (int i = 0; i < 2; ++i) {
    form.push_back(form_jual({kSN2}));
    simpan.push_back(mulai_simpan(*form.back(), false, hasil[i], relaytest::sender_lewat(i ? b : a, web())));
  }
  ASSERT_TRUE(relaytest::lock_waits(2));
  relaytest::hold(holder, "COMMIT");
  ASSERT_TRUE(vrtest::loop_until([&] { return hasil[0] && hasil[1]; }, std::chrono::seconds(20)));
  ASSERT_NE(*hasil[0] == "sukses", *hasil[1] == "sukses") << *hasil[0] << " / " << *hasil[1];
  const int menang = *hasil[0] == "sukses" ? 0 : 1;
  EXPECT_EQ(*hasil[1 - menang], "Error: Serial number dibawah ini sudah tidak ada di stok\r\nHP: " + kSN2 +
                                    ", sudah terjual (" + form[menang]->penjualan.kode + ")\r\nTidak ada yang disimpan");
  EXPECT_EQ(vrtest::query_value("select group_concat(kode) from penjualan"), form[menang]->penjualan.kode);
  EXPECT_EQ(kas(), "1000000.00");
  EXPECT_EQ(tempat(), "A=1/1 B=0/0 T=1/1");
}

TEST_P(SerialDiambil, ATransferOfASerialSoldOrMovedMeanwhileIsRefused) {
  struct Kasus {
    const char* nama;
    std::function<std::string(SerialDiambil&)> lalu;  // what another form saved meanwhile; its number
    std::function<std::string(const std::string&)> sebab;
    const char* tempat;
  } kasus[] = {
      {"sold", [](SerialDiambil&) { return jual("SN1"); },
       [](const std::string& k) { return "sudah terjual (" + k + ")"; }, "A=1/1 B=0/0 T=1/1"},
      {"moved",
       [](SerialDiambil& t) {
         auto m = t.form_pindah("SN1");
         EXPECT_EQ(vrtest::simpan_dokumen(*m, m->konteks, m->sender()), "");
         return m->kode();
       },
       [this](const std::string& k) {
         return "sudah dipindah, sekarang di " + std::string(web() ? "TOKO cabang C02" : "GUDANG") + " (mutasi " + k + ")";
       },
       "A=1/1 B=1/1 T=2/2"},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    start(GetParam(), kFixture);
    auto m = form_pindah("SN1");
    const std::string lain = c.lalu(*this);
    const std::string sebelum = semua();
    EXPECT_EQ(vrtest::simpan_dokumen(*m, m->konteks, m->sender()),
              "Serial number dibawah ini sudah tidak ada di stok\r\nHP: SN1, " + c.sebab(lain) +
                  "\r\nTidak ada yang disimpan. Hapus barisnya, lalu pilih serialnya lagi");
    EXPECT_EQ(semua(), sebelum);
    EXPECT_EQ(tempat(), c.tempat);
  }
}

TEST_P(SerialDiambil, ASerialDroppedInTheItemEditorIsNotSoldAfterwards) {
  auto m = form_jual({"SN1"});
  auto editor = buka_editor_barang("H1");
  ASSERT_TRUE(editor);
  ASSERT_EQ(buang(*editor, "SN1"), "OK");
  const std::string sebelum = semua();
  EXPECT_EQ(simpan_penjualan(*m, {"Budi", "", ""}),
            "Error: Serial number dibawah ini sudah tidak ada di stok\r\nHP: SN1, sudah dihapus dari data serial "
            "number\r\nTidak ada yang disimpan");
  EXPECT_EQ(semua(), sebelum);
  EXPECT_EQ(kas(), "0.00");
  EXPECT_EQ(tempat(), "A=1/1 B=0/0 T=1/1");
}

TEST_P(SerialDiambil, TheItemEditorDoesNotDropASerialSoldOrDroppedMeanwhile) {
  struct Kasus {
    const char* nama;
    std::function<void(SerialDiambil&)> lalu;
    const char* sebab;
  } kasus[] = {
      {"sold", [](SerialDiambil&) { jual("SN1"); }, "terjual"},
      {"dropped by another editor",
       [](SerialDiambil& t) {
         auto lain = buka_editor_barang("H1");
         ASSERT_TRUE(lain);
         EXPECT_EQ(t.buang(*lain, "SN1"), "OK");
       },
       "dihapus"},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    start(GetParam(), kFixture);
    auto editor = buka_editor_barang("H1");
    ASSERT_TRUE(editor);
    c.lalu(*this);
    const std::string sebelum = semua();
    EXPECT_EQ(buang(*editor, "SN1"), "Serial number SN1 barang H1 sudah " + std::string(c.sebab) +
                                         " di tempat lain selama form dibuka: tutup form, lalu buka lagi barang ini");
    EXPECT_EQ(semua(), sebelum);
    EXPECT_EQ(tempat(), "A=1/1 B=0/0 T=1/1");
  }
}

TEST_P(SerialDiambil, AnEditOfASaleGivesItsSerialBackAndTakesAnother) {
  const std::string J = jual("SN1");
  auto ganti = [](TambahPenjualanChangeNotifier& m, const std::string& sn) {
    ItemPenjualan& l = m.listitempenjualan.at(0);
    l.serial = {{m.penjualan.kode, "H1", sn, kPenjualanToko, l.lokasi}};
  };
  {
    // kept as it is: the serial it sold counts as there
    auto m = buka_penjualan(J);
    ASSERT_EQ(simpan_penjualan(*m, {"Budi", "", ""}), "sukses");
  }
  {
    auto m = buka_penjualan(J);
    ganti(*m, kSN2);
    ASSERT_EQ(simpan_penjualan(*m, {"Budi", "", ""}), "sukses");
  }
  EXPECT_EQ(vrtest::query_sql("select sn,status from serialnumber order by sn"),
            (vrtest::Rows{{"SN'2;--", "TERJUAL"}, {"SN1", "READY STOK"}}));
  EXPECT_EQ(vrtest::query_sql("select kd_jual,nomor_seri from item_jual_serial"), (vrtest::Rows{{J, kSN2}}));
  EXPECT_EQ(kas(), "1000000.00");
  EXPECT_EQ(tempat(), "A=1/1 B=0/0 T=1/1");

  // back to SN1, which another form sold meanwhile: refused, the sale keeps its serial
  auto m = buka_penjualan(J);
  ganti(*m, "SN1");
  const std::string J2 = jual("SN1");
  const std::string sebelum = semua();
  EXPECT_EQ(simpan_penjualan(*m, {"Budi", "", ""}),
            "Error: Serial number dibawah ini sudah tidak ada di stok\r\nHP: SN1, sudah terjual (" + J2 +
                ")\r\nTidak ada yang disimpan");
  EXPECT_EQ(semua(), sebelum);
  EXPECT_EQ(kas(), "2000000.00");
  EXPECT_EQ(tempat(), "A=0/0 B=0/0 T=0/0");
}

// A sale of a serial and the item editor dropping it, each on a connection of its own, the first
// held by a third after its serial check (at the cash account the sale books, at the item's stock
// row the editor counts): the second waits for that serial and is then refused naming what became
// of it; nothing of it is stored, and the phone's stock at each place equals its serials there.
TEST_P(SerialDiambil, ASaleAndTheItemEditorDroppingItsSerialAtOnceWaitAndTheSecondIsRefused) {
  enum Pertama { kJual, kEditor };
  struct Kasus {
    const char* nama;
    Pertama pertama;
    const char* tahan;  // the row the third holds, which the first takes after its serial check
  } kasus[] = {
      {"the sale first", kJual, "select 1 from kas where kode='KAS' for update"},
      {"the item editor first", kEditor, "select 1 from barang where kode='H1' for update"},
  };
  for (const Kasus& c : kasus) {
    SCOPED_TRACE(c.nama);
    start(GetParam(), kFixture);
    auto sambung = [] { return relaytest::open_connection(vr::relay::Variant::Mysql5); };
    auto c_jual = sambung(), c_editor = sambung(), holder = sambung();
    auto m = form_jual({kSN2});
    auto editor = buka_editor_barang("H1");
    ASSERT_TRUE(editor);
    std::optional<BatchSimpan> b = batch_buang(*editor, kSN2);
    ASSERT_TRUE(b) << editor->periksa_simpan();
    std::optional<std::string> jual, ubah;
    std::unique_ptr<SimpanPenjualan> s;
    auto mulai_jual = [&] { s = mulai_simpan(*m, false, jual, relaytest::sender_lewat(c_jual, web())); };
    auto mulai_editor = [&] {
      relaytest::sender_lewat(c_editor, web())(b->teks(), true, [&](const Reply& r) { ubah = r.ok ? "OK" : r.text; });
    };
    relaytest::hold(holder, "START TRANSACTION");
    relaytest::hold(holder, c.tahan);
    if (c.pertama == kJual) mulai_jual(); else mulai_editor();
    ASSERT_TRUE(relaytest::lock_waits(1));
    if (c.pertama == kJual) mulai_editor(); else mulai_jual();
    ASSERT_TRUE(relaytest::lock_waits(2));
    EXPECT_FALSE(jual || ubah);
    relaytest::hold(holder, "COMMIT");
    ASSERT_TRUE(vrtest::loop_until([&] { return jual && ubah; }, std::chrono::seconds(20)));
    if (c.pertama == kJual) {
      EXPECT_EQ(*jual, "sukses");
      ASSERT_NE(*ubah, "OK");
      EXPECT_EQ(alasan_buang(*editor, *b), "Serial number " + kSN2 + " barang H1 sudah terjual di tempat lain selama "
                                           "form dibuka: tutup form, lalu buka lagi barang ini");
      EXPECT_EQ(vrtest::query_sql("select sn,status from serialnumber order by sn"),
                (vrtest::Rows{{kSN2, "TERJUAL"}, {"SN1", "READY STOK"}}));
      EXPECT_EQ(vrtest::query_value("select group_concat(kode) from penjualan"), m->penjualan.kode);
      EXPECT_EQ(kas(), "1000000.00");
    } else {
      EXPECT_EQ(*ubah, "OK");
      EXPECT_EQ(*jual, "Error: Serial number dibawah ini sudah tidak ada di stok\r\nHP: " + kSN2 +
                           ", sudah dihapus dari data serial number\r\nTidak ada yang disimpan");
      EXPECT_EQ(vrtest::query_sql("select sn,status from serialnumber order by sn"), (vrtest::Rows{{"SN1", "READY STOK"}}));
      EXPECT_EQ(vrtest::query_value("select count(*) from penjualan"), "0");
      EXPECT_EQ(kas(), "0.00");
    }
    EXPECT_EQ(potret({"select count(*) from itempenjualan", "select count(*) from item_jual_serial",
                      "select count(*) from labarugi"}),
              c.pertama == kJual ? "1|\n1|\n1|\n" : "0|\n0|\n0|\n");
    EXPECT_EQ(tempat(), "A=1/1 B=0/0 T=1/1");
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, SerialDiambil, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest

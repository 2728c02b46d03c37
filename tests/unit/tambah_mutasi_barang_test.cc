// The stock transfer form's state with a sender that answers as the gateway would: items picked
// again add to their line (per size and colour, serials appended with the form's source), the
// quantity cell refuses what is no quantity, and every check refuses its transfer with its message
// before anything is sent; doing what a refusal says leads to a saved transfer.
#include <gtest/gtest.h>

#include <glibmm/main.h>

#include <algorithm>

#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "support/mode_guard.h"
#include "support/service_host.h"
#include "support/simpan_dokumen.h"

namespace {

struct Uji {
  std::vector<std::string> terkirim;  // the execute batches sent
  std::unique_ptr<TambahMutasiBarangChangeNotifier> m;
  int dibuka = 0;  // how often the form was opened

  explicit Uji(std::string nomor = "MTB-0101") { buka(std::move(nomor)); }

  // The form opened (again), with the settings as they are now.
  void buka(std::string nomor = "MTB-0101") {
    // the form closed hands its number back; what counts is what the new one sends
    m.reset();
    terkirim.clear();
    ++dibuka;
    m = std::make_unique<TambahMutasiBarangChangeNotifier>(
        [this, nomor](const std::string& text, bool execute, ServerReply done) {
          if (execute) terkirim.push_back(text);
          Reply r = Reply::answered(execute ? "OK" : R"({"kodebaru":{"data":[[")" + nomor + R"("]],"recordsTotal":1}})",
                                    execute);
          Glib::signal_idle().connect_once([done, r] { done(r); });
        });
    EXPECT_TRUE(vrtest::loop_until([&] { return !m->isLoading(); }));
  }
};

Cabang outlet(const std::string& kode, const std::string& nama) {
  Cabang c;
  c.kode = kode, c.nama = nama;
  return c;
}

// What the search returns: the stock of either side less what the lines hold (`di_form`).
Barang polos(const std::string& kode, double sisa, double di_form = 0) {
  Barang b;
  b.kode = kode, b.nama = "Barang " + kode, b.satuan = "PCS", b.toko = sisa, b.gudang = sisa;
  b.toko_di_form = b.gudang_di_form = di_form;
  return b;
}

// An item kept per size and colour (100 of it in all), picked in one size and colour.
Barang ukuran_warna(const std::string& ukuran, const std::string& warna, double gudang, double di_form = 0) {
  Barang b = polos("UW", 100);
  b.stok_by_ukuran_warna = true;
  b.ukuran_terpilih = ukuran, b.warna_terpilih = warna, b.gudang_ukuran_warna = gudang;
  b.gudang_ukuran_warna_di_form = di_form;
  return b;
}

Barang serial(std::vector<std::string> sn, const std::string& lokasi) {
  Barang b = polos("SN", 0);
  b.sn = true;
  for (auto& s : sn) b.sn_terpilih.push_back({s, lokasi});
  return b;
}

class MutasiBarangState : public ::testing::Test {
 protected:
  vrtest::ModeGuard mode{"mysql5"};
  bool saved_dual = dual_stok, saved_minus = stok_boleh_minus;
  void SetUp() override {
    dual_stok = true;
    stok_boleh_minus = false;
  }
  void TearDown() override {
    dual_stok = saved_dual;
    stok_boleh_minus = saved_minus;
  }
};

TEST_F(MutasiBarangState, PickedAgainAnItemAddsToItsLineAndSerialsKeepWhereTheyCameFrom) {
  Uji u;
  auto& m = *u.m;
  EXPECT_EQ(m.kode(), "MTB-0101");
  EXPECT_EQ(m.tanggal, tanggal_sekarang());
  EXPECT_EQ(m.dari, "");  // separate warehouse stock: the side is chosen
  m.pilih_dari("GUDANG");
  for (double sisa : {10, 9, 8}) m.tambah_barang(polos("P1", sisa, 10 - sisa));
  m.tambah_barang(ukuran_warna("M", "Merah", 4));
  m.tambah_barang(ukuran_warna("M", "Biru", 2));
  m.tambah_barang(ukuran_warna("M", "Merah", 3, 1));
  m.tambah_barang(serial({"S1", "S2"}, "gudang"));
  m.tambah_barang(serial({"S3"}, "toko"));
  ASSERT_EQ(m.listitemmutasi.size(), 4u);
  const auto& p = m.listitemmutasi[0];
  EXPECT_EQ(p.qty, 3);
  EXPECT_EQ(m.stok_baris()[0].tersedia, 10);  // the source's stock as stored: no other line takes it
  const auto& merah = m.listitemmutasi[1];
  EXPECT_EQ(merah.nama_barang + merah.ukuran + merah.warna, "Barang UWMMerah");
  EXPECT_EQ(merah.qty, 2);
  EXPECT_EQ(m.stok_baris()[1].tersedia, 4);
  EXPECT_EQ(m.listitemmutasi[2].qty, 1);
  const auto& sn = m.listitemmutasi[3];
  EXPECT_EQ(sn.qty, 3);
  ASSERT_EQ(sn.serial.size(), 3u);
  EXPECT_EQ(sn.serial[0].lok_before, "gudang");  // as the serial picker gave it
  EXPECT_EQ(sn.serial[2].lok_before, "GUDANG");  // a later pick: the form's source
  EXPECT_EQ(sn.serial[2].transaksi, "MUTASIBARANG");

  const auto inputed = m.barang_inputed();
  ASSERT_EQ(inputed.size(), 4u);
  EXPECT_EQ(inputed[1].kode + inputed[1].lokasi + inputed[1].ukuran + inputed[1].warna, "UWGUDANGMMerah");
  EXPECT_EQ(inputed[1].qty, 2);
  EXPECT_EQ(m.sn_inputed().size(), 3u);

  // another source side starts over; another source outlet keeps the lines, whose stock here is
  // not kept per outlet
  m.pilih_ke("TOKO");
  EXPECT_EQ(m.listitemmutasi.size(), 4u);
  m.pilih_cabang_dari(outlet("C02", "Cabang 2"));
  EXPECT_EQ(m.listitemmutasi.size(), 4u);
  EXPECT_EQ(m.stok_baris()[0].tersedia, 10);
  m.pilih_dari("TOKO");
  EXPECT_TRUE(m.listitemmutasi.empty());
}

// In mode "web" another source outlet keeps the lines: their stock and serials are read there in
// one request, the stock check follows it, a serial the outlet does not hold leaves its line, and
// the save waits while the reading is under way.
TEST_F(MutasiBarangState, AnotherSourceOutletReadsTheLinesStockThere) {
  vrtest::ModeGuard web("web");
  struct Permintaan {
    std::string teks;
    ServerReply done;
  };
  std::vector<Permintaan> terkirim;
  TambahMutasiBarangChangeNotifier m([&](const std::string& t, bool, ServerReply d) {
    terkirim.push_back({t, std::move(d)});
  });
  terkirim.at(0).done(Reply::answered(R"({"kodebaru":{"data":[["MTB-7"]],"recordsTotal":1}})", false));
  terkirim.clear();
  m.pilih_cabang_dari(outlet("C01", "Pusat"));
  m.pilih_cabang_ke(outlet("C03", "Timur"));
  m.pilih_dari("TOKO"), m.pilih_ke("GUDANG");
  m.tambah_barang(polos("P1", 3));
  ASSERT_EQ(m.ganti_qty(0, "5"), "");
  m.tambah_barang(serial({"S1", "S2"}, "TOKO"));
  EXPECT_TRUE(terkirim.empty());
  EXPECT_TRUE(m.stok_baris()[0].kurang);

  std::vector<std::pair<std::string, bool>> kabar;
  m.pilih_cabang_dari(outlet("C02", "Gudang"), [&](const std::string& p, bool g) { kabar.emplace_back(p, g); });
  ASSERT_EQ(terkirim.size(), 1u);
  EXPECT_NE(terkirim[0].teks.find("kd_cabang='C02'"), std::string::npos) << terkirim[0].teks;
  EXPECT_EQ(m.listitemmutasi.size(), 2u);
  EXPECT_EQ(vrtest::simpan_dokumen(m, m.konteks, m.sender()), "Stok outlet C02 belum terbaca: sedang dibaca, tunggu sebentar lalu simpan lagi");
  terkirim[0].done(Reply::answered(R"({"stok":{"data":[["0","Barang P1","9"],["1","Barang SN","2"]]},)"
                                   R"("serial":{"data":[["SN","S2","toko"]]}})",
                                   false));
  EXPECT_EQ(kabar, (std::vector<std::pair<std::string, bool>>{
                       {"Serial number S1 (Barang SN) tidak ada di stok outlet C02: dilepas dari mutasi ini", false}}));
  EXPECT_EQ(m.stok_baris()[0].tersedia, 9);
  EXPECT_FALSE(m.stok_baris()[0].kurang);
  ASSERT_EQ(m.listitemmutasi.size(), 2u);
  EXPECT_EQ(m.listitemmutasi[1].qty, 1);
  EXPECT_EQ(m.periksa(m.konteks), "");
}

TEST_F(MutasiBarangState, TheQuantityCellTakesOnlyAQuantityAndASerialLineCountsItsSerials) {
  Uji u;
  auto& m = *u.m;
  m.pilih_dari("TOKO");
  m.tambah_barang(polos("P1", 10));
  m.tambah_barang(serial({"S1"}, "TOKO"));
  const struct {
    const char* teks;
    const char* pesan;
    double qty;
  } cases[] = {
      {"5", "", 5},
      {"0", "Jumlah barang harus lebih dari 0", 5},
      {"", "Jumlah barang harus lebih dari 0", 5},
      {"-2", "Jumlah barang harus lebih dari 0", 5},
      {"2x", "Jumlah barang bukan angka (tulis seperti 1,234,567.89)", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.teks);
    EXPECT_EQ(m.ganti_qty(0, c.teks), c.pesan);
    EXPECT_EQ(m.listitemmutasi[0].qty, c.qty);
  }
  EXPECT_NE(m.ganti_qty(1, "4"), "");
  EXPECT_EQ(m.listitemmutasi[1].qty, 1);
}

TEST_F(MutasiBarangState, EveryCheckRefusesItsTransferBeforeAnythingIsSent) {
  struct Kasus {
    const char* mode;
    const char* nomor;
    std::function<void(TambahMutasiBarangChangeNotifier&)> isi;
    const char* pesan;
  };
  const Cabang c1 = outlet("C01", "Pusat"), c2 = outlet("C02", "Cabang");
  // outlets only where stock is kept per outlet
  const auto lengkap = [=](TambahMutasiBarangChangeNotifier& m) {
    if (m.konteks.web) m.pilih_cabang_dari(c1), m.pilih_cabang_ke(c2);
    m.pilih_dari("TOKO"), m.pilih_ke("GUDANG");
    m.tambah_barang(polos("P1", 3));
  };
  const Kasus cases[] = {
      {"mysql5", "MTB-1", [](auto& m) { m.pilih_ke("GUDANG"); }, "Pilih dulu sumber mutasi (dari)"},
      {"mysql5", "MTB-1", [](auto& m) { m.pilih_dari("TOKO"); }, "Pilih dulu tujuan mutasi barang (ke)"},
      {"web", "MTB-1", [=](auto& m) { m.pilih_cabang_ke(c2), m.pilih_dari("TOKO"), m.pilih_ke("TOKO"); },
       "Pilih dulu lokasi cabang sumber mutasi (dari)"},
      {"web", "MTB-1", [=](auto& m) { m.pilih_cabang_dari(c1), m.pilih_dari("TOKO"), m.pilih_ke("TOKO"); },
       "Pilih dulu lokasi cabang tujuan mutasi (ke)"},
      {"mysql5", "MTB-1", [](auto& m) { m.pilih_dari("TOKO"), m.pilih_ke("GUDANG"); },
       "Belum ada barang yang akan dimutasi: ketik kode atau nama barang di baris bawah tabel lalu tekan Enter "
       "(atau Ctrl+F)"},
      {"mysql5", "", lengkap, "Nomor mutasi belum ada: keluar dari form lalu buka lagi"},
      // outside mode "web" the outlets' stock is not kept: a transfer between them would move nothing
      {"mysql5", "MTB-1",
       [=](auto& m) {
         lengkap(m);
         m.pilih_cabang_dari(c1), m.pilih_cabang_ke(c2);
       },
       "Mutasi antar outlet hanya bisa di mode web (stok per outlet). Di mode ini pilih outlet yang sama untuk asal "
       "dan tujuan, lalu pindahkan stok antara TOKO dan GUDANG"},
      {"web", "MTB-1",
       [=](auto& m) {
         lengkap(m);
         m.pilih_cabang_ke(c1), m.pilih_ke("TOKO");
       },
       "Tujuan mutasi sama dengan sumbernya: pilih outlet atau lokasi stok tujuan yang lain"},
      {"mysql5", "MTB-1",
       [=](auto& m) {
         lengkap(m);
         m.tambah_barang(polos("P1", 2, 1));
         m.tambah_barang(ukuran_warna("L", "Hitam", 0));
         m.pilih_ke("GUDANG");
         ASSERT_EQ(m.ganti_qty(0, "4"), "");
       },
       "Stok barang dibawah ini tidak cukup\r\nBarang P1, stok tersedia 3, stok yang diisi 4\r\n"
       "Barang UW|L|Hitam, stok kosong 0, stok yang diisi 1\r\nKurangi jumlahnya atau hapus barisnya, lalu simpan lagi"},
      // a size that would shift the fields of the branch command
      {"web", "MTB-1",
       [=](auto& m) {
         m.pilih_cabang_dari(c1), m.pilih_cabang_ke(c2), m.pilih_dari("GUDANG"), m.pilih_ke("TOKO");
         m.tambah_barang(ukuran_warna("L#__#X", "Hitam", 5));
       },
       "Ukuran tidak boleh memuat ; # ' \" ` atau \\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pesan);
    vrtest::ModeGuard mode(c.mode);
    Uji u(c.nomor);
    c.isi(*u.m);
    EXPECT_EQ(vrtest::simpan_dokumen(*u.m, u.m->konteks, u.m->sender()), c.pesan);
    EXPECT_TRUE(u.terkirim.empty());
    EXPECT_FALSE(u.m->isLoading());
  }

  // a shop that allows stock below zero sends the transfer of more than there is
  stok_boleh_minus = true;
  Uji u;
  lengkap(*u.m);
  ASSERT_EQ(u.m->ganti_qty(0, "7"), "");
  EXPECT_EQ(vrtest::simpan_dokumen(*u.m, u.m->konteks, u.m->sender()), "");
  ASSERT_EQ(u.terkirim.size(), 1u);
  // the new number's release first, before the rows other saves wait for, then the header
  EXPECT_EQ(u.terkirim[0].rfind("delete from request where kode='MTB-0101';insert into mutasibarang ", 0), 0u)
      << u.terkirim[0];
}

// Each refusal names what to do instead. Doing just that, refusal after refusal, ends in a saved
// transfer from every start: a step that leads back to a refusal met before (the outlets in mode
// "mysql5" without separate warehouse stock), or a refusal that names nothing the form offers,
// fails here.
TEST_F(MutasiBarangState, EveryRefusalNamesAStepThatLeadsToASavedTransfer) {
  const Cabang c1 = outlet("C01", "Pusat"), c2 = outlet("C02", "Cabang");
  const auto lain = [](const std::string& sisi) { return sisi == "TOKO" ? "GUDANG" : "TOKO"; };
  // what each refusal tells the user to do, as the user does it
  const std::vector<std::pair<std::string, std::function<void(Uji&)>>> langkah = {
      {"Nyalakan \"Master barang dual stok (toko + gudang)\" di menu Master > Barang, tombol Setup, lalu simpan dan "
       "buka lagi form mutasi ini",
       [](Uji& u) {
         dual_stok = true;  // what that switch's "Simpan" sets
         u.buka();
       }},
      {"Pilih dulu sumber mutasi (dari)", [](Uji& u) { u.m->pilih_dari("TOKO"); }},
      {"Pilih dulu tujuan mutasi barang (ke)", [&](Uji& u) { u.m->pilih_ke(lain(u.m->dari)); }},
      {"Pilih dulu lokasi cabang sumber mutasi (dari)", [&](Uji& u) { u.m->pilih_cabang_dari(c1); }},
      {"Pilih dulu lokasi cabang tujuan mutasi (ke)", [&](Uji& u) { u.m->pilih_cabang_ke(c2); }},
      {"pilih outlet yang sama untuk asal dan tujuan, lalu pindahkan stok antara TOKO dan GUDANG",
       [](Uji& u) { u.m->pilih_cabang_ke(u.m->cabang_dari); }},
      {"ketik kode atau nama barang di baris bawah tabel lalu tekan Enter", [](Uji& u) { u.m->tambah_barang(polos("P1", 3)); }},
      {"Nomor mutasi belum ada: keluar dari form lalu buka lagi", [](Uji& u) { u.buka(); }},
      {"pilih lokasi stok tujuan yang lain (Ke)", [&](Uji& u) { u.m->pilih_ke(lain(u.m->ke)); }},
      {"pilih outlet tujuan yang lain (Ke Outlet)",
       [&](Uji& u) { u.m->pilih_cabang_ke(u.m->cabang_dari.kode == c1.kode ? c2 : c1); }},
      {"pilih outlet atau lokasi stok tujuan yang lain", [&](Uji& u) { u.m->pilih_ke(lain(u.m->ke)); }},
      {"Kurangi jumlahnya atau hapus barisnya, lalu simpan lagi",
       [](Uji& u) { ASSERT_EQ(u.m->ganti_qty(0, double_to_string_formatted(u.m->stok_baris()[0].tersedia)), ""); }},
  };
  struct Awal {
    const char* nama;
    const char* mode;
    bool dual;
    const char* nomor;
    std::function<void(TambahMutasiBarangChangeNotifier&)> isi;
  };
  const Awal awal[] = {
      // the demo shop's configuration before it kept the warehouse apart
      {"mysql5, no warehouse", "mysql5", false, "MTB-1", [](auto&) {}},
      {"mysql5, no warehouse, two outlets", "mysql5", false, "MTB-1",
       [=](auto& m) { m.pilih_cabang_dari(c1), m.pilih_cabang_ke(c2), m.tambah_barang(polos("P1", 3)); }},
      {"mysql5, two outlets", "mysql5", true, "MTB-1",
       [=](auto& m) {
         m.pilih_dari("TOKO"), m.pilih_ke("TOKO"), m.pilih_cabang_dari(c1), m.pilih_cabang_ke(c2);
         m.tambah_barang(polos("P1", 3));
       }},
      {"mysql5, nothing chosen, no number", "mysql5", true, "", [](auto&) {}},
      {"mysql5, more than there is", "mysql5", true, "MTB-1",
       [](auto& m) { m.pilih_dari("GUDANG"), m.pilih_ke("TOKO"), m.tambah_barang(polos("P1", 3)), m.ganti_qty(0, "5"); }},
      {"web, no warehouse, one outlet", "web", false, "MTB-1",
       [=](auto& m) { m.pilih_cabang_dari(c1), m.pilih_cabang_ke(c1), m.tambah_barang(polos("P1", 3)); }},
      {"web, nothing chosen", "web", true, "MTB-1", [](auto&) {}},
      {"web, same outlet and side", "web", true, "MTB-1",
       [=](auto& m) {
         m.pilih_cabang_dari(c2), m.pilih_cabang_ke(c2), m.pilih_dari("GUDANG"), m.pilih_ke("GUDANG");
         m.tambah_barang(polos("P1", 3));
       }},
  };
  for (const Awal& a : awal) {
    SCOPED_TRACE(a.nama);
    vrtest::ModeGuard mode(a.mode);
    dual_stok = a.dual;
    Uji u(a.nomor);
    a.isi(*u.m);
    std::vector<std::string> ditolak;
    // a form opened anew has lost its choices: only a refusal met again in the same form loops
    std::size_t sejak_dibuka = 0;
    for (int dibuka = u.dibuka;;) {
      const std::string pesan = vrtest::simpan_dokumen(*u.m, u.m->konteks, u.m->sender());
      if (pesan.empty()) break;
      ASSERT_TRUE(u.terkirim.empty()) << pesan << ::testing::PrintToString(u.terkirim);
      ASSERT_EQ(std::count(ditolak.begin() + sejak_dibuka, ditolak.end(), pesan), 0)
          << "refused again after its step: " << pesan;
      ASSERT_LT(ditolak.size(), 20u) << ::testing::PrintToString(ditolak);
      ditolak.push_back(pesan);
      auto l = std::find_if(langkah.begin(), langkah.end(),
                            [&](const auto& x) { return pesan.find(x.first) != std::string::npos; });
      ASSERT_NE(l, langkah.end()) << "no step this form offers: " << pesan;
      l->second(u);
      if (u.dibuka != dibuka) dibuka = u.dibuka, sejak_dibuka = ditolak.size();
    }
    EXPECT_EQ(u.terkirim.size(), 1u) << ::testing::PrintToString(ditolak);
  }
}

}  // namespace

// What a form does after an answer that never came, with senders that answer as a gateway would:
// the save whose answer was lost is looked for before anything is sent again, also when a gateway
// that runs requests side by side refuses the second save because the first one came through
// meanwhile; and a number's release that fails is sent again until it is taken.
#include <gtest/gtest.h>

#include <glibmm/main.h>

#include <deque>

#include "global/config.h"
#include "global/nomor/nomor_stasiun.h"
#include "screens/transaksi/dokumen.h"
#include "support/service_host.h"

namespace {

// A new income document "PMS-1" of one statement.
struct Dok : dokumen::Dokumen {
  std::string periksa(const dokumen::Konteks&) const override { return ""; }
  void tulis(sql::Batch& b, const dokumen::Konteks&) const override {
    b.tambah("insert into pemasukan (kode) values ('PMS-1')");
  }
  std::string perintah_lepas() const override { return "delete from request where kode='PMS-1'"; }
  std::optional<dokumen::Tanda> tanda() const override { return dokumen::Tanda("pemasukan", "PMS-1"); }
  dokumen::Isi isi() const override { return dokumen::Isi::dengan_jumlah("pemasukan", "PMS-1", "jumlah", 1000, ""); }
  void berikutnya() override {}
};

// Answers each request with the next reply of the list, later; keeps what was sent.
struct Gateway {
  std::deque<Reply> jawaban;
  std::vector<std::string> terkirim;
  EditorSender sender() {
    return [this](const std::string& text, bool, ServerReply done) {
      terkirim.push_back(text);
      Reply r = jawaban.front();
      jawaban.pop_front();
      Glib::signal_idle().connect_once([done, r] { done(r); });
    };
  }
};

std::string tekan(dokumen::Penyimpan& p, Dok& d, Gateway& g) {
  std::optional<std::string> pesan;
  p.simpan(d, {}, g.sender(), [&](const std::string& s) { pesan = s; });
  EXPECT_TRUE(vrtest::loop_until([&] { return pesan.has_value(); }));
  return pesan.value_or("<none>");
}

const std::string kAda = R"({"ada":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["PMS-1"]]}})";
const std::string kTidakAda = R"({"ada":{"draw":0,"recordsTotal":0,"recordsFiltered":0,"data":[]}})";

TEST(SimpanHilang, ASecondSaveRefusedBecauseTheLostOneCameThroughMeanwhileEndsAsASuccess) {
  Dok d;
  dokumen::Penyimpan p;
  Gateway g;
  g.jawaban = {Reply::lost("Relay tidak menjawab dalam 75 detik"), Reply{true, kTidakAda},
               Reply::answered("Duplicate entry 'PMS-1' for key 'PRIMARY'", true), Reply{true, kAda}};
  const std::string pertama = tekan(p, d, g);
  EXPECT_EQ(pertama,
            "Jawaban server tidak sampai (Relay tidak menjawab dalam 75 detik).\n"
            "Belum diketahui apakah PMS-1 tersimpan. Tekan Simpan lagi: program memeriksanya lebih dulu dan tidak "
            "menyimpannya dua kali.");
  EXPECT_TRUE(p.belum_diketahui());
  EXPECT_EQ(tekan(p, d, g), "");
  EXPECT_FALSE(p.belum_diketahui());
  ASSERT_EQ(g.terkirim.size(), 4u);
  EXPECT_EQ(g.terkirim[0], g.terkirim[2]);  // the save, looked for before and after it was sent again
  EXPECT_NE(g.terkirim[1].find("select kode from pemasukan where kode='PMS-1' lock in share mode"), std::string::npos);
  EXPECT_EQ(g.terkirim[1], g.terkirim[3]);

  // a refusal with nothing lost before is shown as it came
  g.jawaban = {Reply::answered("Kas tidak cukup", true)};
  EXPECT_EQ(tekan(p, d, g), "Kas tidak cukup");
  EXPECT_EQ(g.terkirim.size(), 5u);
}

TEST(LepasNomor, AFailedReleaseIsSentAgainUntilTakenUnlessTheNumberWasGivenOutAgain) {
  lepas_ulang_ms = 10;
  jenisserver = "mysql5";
  id_stasiun = "mesin/1";
  std::vector<std::string> terkirim;
  int gagal = 2;
  EditorSender kirim = [&](const std::string& text, bool, ServerReply done) {
    terkirim.push_back(text);
    const bool ok = gagal-- <= 0;
    Glib::signal_idle().connect_once([done, ok] { done(ok ? Reply{true, "OK"} : Reply{false, "Server MySQL tidak jalan"}); });
  };
  lepas_nomor("request", "PBL-1", kirim);
  ASSERT_TRUE(vrtest::loop_until([&] { return terkirim.size() == 3 && lepas_tertunda() == 0; }));
  // later attempts give back only this workstation's reservation: the number may have gone on
  EXPECT_EQ(terkirim, (std::vector<std::string>{"delete from request where kode='PBL-1' ",
                                                "delete from request where kode='PBL-1' and stasiun='mesin/1'",
                                                "delete from request where kode='PBL-1' and stasiun='mesin/1'"}));

  // a form of this run holds the number again: the first attempt came through after all
  gagal = 1;
  lepas_nomor("request", "PBL-2", kirim);
  nomor_dipegang("PBL-2", true);
  ASSERT_TRUE(vrtest::loop_until([&] { return lepas_tertunda() == 1; }));
  ASSERT_TRUE(vrtest::loop_until([&] { return lepas_tertunda() == 0; }));
  EXPECT_EQ(terkirim.size(), 4u);
  nomor_dipegang("PBL-2", false);
  jenisserver = id_stasiun = "";
}

// A sign-in gives back all this workstation holds: the releases waiting are dropped, and so is their
// timer, so the next failed release is sent again after the pause of its own.
TEST(LepasNomor, ReleasesDroppedAtASignInAreNotSentAgain) {
  const unsigned ulang_ms = lepas_ulang_ms;
  std::vector<std::string> terkirim;
  bool jalan = false;
  EditorSender kirim = [&](const std::string& text, bool, ServerReply done) {
    terkirim.push_back(text);
    Glib::signal_idle().connect_once([done, ok = jalan] { done(ok ? Reply{true, "OK"} : Reply{false, "Server MySQL tidak jalan"}); });
  };
  lepas_ulang_ms = 600000;
  lepas_nomor("request", "PBL-1", kirim);
  ASSERT_TRUE(vrtest::loop_until([&] { return lepas_tertunda() == 1; }));
  lupakan_lepas_tertunda();
  EXPECT_EQ(lepas_tertunda(), 0u);

  lepas_ulang_ms = 10;
  lepas_nomor("request", "PBL-2", kirim);
  ASSERT_TRUE(vrtest::loop_until([&] { return lepas_tertunda() == 1; }));
  jalan = true;
  ASSERT_TRUE(vrtest::loop_until([&] { return lepas_tertunda() == 0; }));
  EXPECT_EQ(terkirim, (std::vector<std::string>{"delete from request where kode='PBL-1' ",
                                                "delete from request where kode='PBL-2' ",
                                                "delete from request where kode='PBL-2'"}));
  lepas_ulang_ms = ulang_ms;
}

}  // namespace

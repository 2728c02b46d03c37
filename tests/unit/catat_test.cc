// The diagnostics: quiet by default (start-up and failures, without the data they concern), the
// full trace only when asked for, and no password or access code in any line.
#include <gtest/gtest.h>

#include <string>

#include "core/catat.h"

namespace {

class Catat : public ::testing::Test {
 protected:
  void TearDown() override { catat::set_jejak_aktif(awal_); }
  // What `f` writes on standard output.
  template <class F>
  static std::string keluaran(F f) {
    testing::internal::CaptureStdout();
    f();
    return testing::internal::GetCapturedStdout();
  }
  bool awal_ = catat::jejak_aktif();
};

TEST_F(Catat, ByDefaultOnlyStartUpAndFailuresWithoutTheirData) {
  catat::set_jejak_aktif(false);
  const std::string out = keluaran([] {
    catat::info("Relay listening on 127.0.0.1:8002");
    catat::jejak("insert into pelanggan (kode,nama,telp,alamat) values ('P1','Budi Santoso','0812345','Jl. Mawar 3')");
    catat::jejak(R"({"pelanggan":{"data":[["P1","Budi Santoso","0812345"]]}})");
    catat::jejak("tinggi_layar = 700");
    catat::gagal("Simpan pelanggan gagal", "Duplicate entry 'Budi Santoso' for key 'nama'");
  });
  EXPECT_EQ(out, "Relay listening on 127.0.0.1:8002\nSimpan pelanggan gagal\n");
}

TEST_F(Catat, TheTraceShowsEverythingWithSecretsMasked) {
  catat::set_jejak_aktif(true);
  const std::string out = keluaran([] {
    catat::jejak("select 1");
    catat::gagal("Login gagal", "select kode from karyawan where kode='budi' and password=md5('rahasia')");
  });
  EXPECT_EQ(out, "select 1\nLogin gagal: select kode from karyawan where kode='budi' and password=md5('***')\n");
}

TEST_F(Catat, PasswordsAndAccessCodesAreMaskedInEveryForm) {
  const struct {
    const char* teks;
    const char* jadi;
  } kasus[] = {
      {"update karyawan set password=md5('rah''a\\'sia') where kode='budi'",
       "update karyawan set password=md5('***') where kode='budi'"},
      {"insert into karyawan (kode,password,nama) values ('budi',md5('rahasia'),'Budi')",
       "insert into karyawan (kode,password,nama) values ('budi',md5('***'),'Budi')"},
      {"update setup_perusahaan set usr_pwd='toko', PWD_WB = 'w3b', nama='Toko'",
       "update setup_perusahaan set usr_pwd='***', PWD_WB = '***', nama='Toko'"},
      {R"({"api":"K0DE","perintah":"select 1","tabel":"a"})", R"({"api":"***","perintah":"select 1","tabel":"a"})"},
      {R"({"mode":"login","username":"budi","password":"pa\"ss","perangkat":"linux"})",
       R"({"mode":"login","username":"budi","password":"***","perangkat":"linux"})"},
      {R"({"perintah":"{\"password_baru\":\"x\\\"y\",\"kode\":\"B1\"}"})",
       R"({"perintah":"{\"password_baru\":\"***\",\"kode\":\"B1\"}"})"},
      {"http://admin:s3cret@toko.example/api.php?user=a&password=zz&x=1",
       "http://admin:***@toko.example/api.php?user=a&password=***&x=1"},
      {"https://toko.example/x.php?kode_api=K0DE", "https://toko.example/x.php?kode_api=***"},
      // nothing secret: left as it is
      {"insert into pelanggan (kode,nama) values ('P1','Budi')", "insert into pelanggan (kode,nama) values ('P1','Budi')"},
      {R"({"kode":"B1","nama":"Kopi"})", R"({"kode":"B1","nama":"Kopi"})"},
  };
  for (const auto& k : kasus) EXPECT_EQ(catat::samarkan(k.teks), k.jadi) << k.teks;
  // and a line written is masked too
  catat::set_jejak_aktif(false);
  EXPECT_EQ(keluaran([] { catat::info(R"(gateway {"password":"x"})"); }), "gateway {\"password\":\"***\"}\n");
}

}  // namespace

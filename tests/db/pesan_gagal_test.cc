// Failures whose cause the program knows reach the user in Indonesian and name the cause, in every
// connection mode: a code the database holds already, a MariaDB that does not answer (at sign-in, in
// a list load and in a save), a connection the server drops while a statement runs, and a web
// gateway that does not answer. MySQL's own English goes only to the diagnostics trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "gateway_fixture.h"
#include "global/globalchangenotifier.h"
#include "global/login_values.h"
#include "global/relay/mysql_connection.h"
#include "relay_fixture.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"
#include "screens/login/login_screen_change_notifier.h"
#include "support/loopback.h"

namespace {

using gatewaytest::GatewayTest;

// VR_MYSQL_PORT pointed elsewhere for the lifetime of the guard.
struct PortMysql {
  std::string semula = std::getenv("VR_MYSQL_PORT") ? std::getenv("VR_MYSQL_PORT") : "";
  explicit PortMysql(unsigned port) { setenv("VR_MYSQL_PORT", std::to_string(port).c_str(), 1); }
  ~PortMysql() {
    if (semula.empty()) unsetenv("VR_MYSQL_PORT");
    else setenv("VR_MYSQL_PORT", semula.c_str(), 1);
  }
};

class PesanGagal : public GatewayTest {};

// A value that a unique key holds already, as each mode's server refuses it: the key's columns, the
// value and the table, and nothing stored.
TEST_F(PesanGagal, AKeyThatHoldsTheValueAlreadyIsNamed) {
  const char* seed =
      "insert into barang (kode,nama) values ('B1','Sabun');"
      "insert into golongan (kategori,kode) values ('MAKANAN','ROTI');"
      "insert into faktur_terakhir (id,faktur,tanggal) values (1,'F1','2024-01-01'),(2,'F2','2024-01-02');";
  const struct {
    const char* perintah;
    const char* pesan;
  } cases[] = {
      {"insert into barang (kode,nama) values ('B2','Baru');insert into barang (kode,nama) values ('B1','Lagi')",
       "Kode 'B1' sudah ada di tabel barang; tidak ada yang disimpan"},
      {"insert into golongan(kategori,kode)values('MAKANAN','ROTI')",
       "Kategori + kode 'MAKANAN-ROTI' sudah ada di tabel golongan; tidak ada yang disimpan"},
      {"update faktur_terakhir set tanggal='2024-01-02' where id=1",
       "Tanggal '2024-01-02' sudah ada di tabel faktur_terakhir; tidak ada yang disimpan"},
  };
  for (const char* mode : {"mysql4", "mysql5", "web"}) {
    SCOPED_TRACE(mode);
    start(mode, seed);
    for (const auto& c : cases) EXPECT_EQ(send(c.perintah, true), c.pesan) << c.perintah;
    EXPECT_EQ(vrtest::query_value("select group_concat(kode order by kode) from barang"), "B1");
    EXPECT_EQ(vrtest::query_value("select tanggal from faktur_terakhir where id=1"), "2024-01-01");
  }
}

// The database (or in the web modes the gateway) stops after the workstation signed in: the next
// sign-in, a list load and a save each say which server does not answer and what to check.
TEST_F(PesanGagal, AServerThatDoesNotAnswerIsNamedAtSignInInAListLoadAndInASave) {
  const unsigned mati = vrtest::port_bebas();
  const std::string port = std::to_string(mati);
  const std::string mysql = " tidak dapat dihubungi: pastikan MariaDB/MySQL berjalan di komputer ini";
  const struct {
    const char* mode;
    std::string pesan;
  } cases[] = {
      // mode "mysql5" always signs in to this computer
      {"mysql5", "Server database MySQL di localhost:" + port + mysql},
      {"mysql4", "Server database MySQL di 127.0.0.1:" + port + mysql},
      {"web", "Web gateway http://127.0.0.1:" + port +
                  " tidak dapat dihubungi (server tidak menerima koneksi); periksa koneksi internet dan alamat web_url "
                  "di config.ini"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    start(c.mode, "insert into supplier (kode,nama) values ('S1','CV Pangan')");
    PortMysql berhenti(mati);
    web_url = "http://127.0.0.1:" + port;

    std::vector<std::string> pesan;
    globaltheme().status_login = "belum_login";
    LoginScreenChangeNotifier login([&](const std::string&, const std::string& m) { pesan.push_back(m); });
    login.login_web("kasir", kPassword);
    ASSERT_TRUE(vrtest::loop_until([&] { return !pesan.empty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(pesan[0], c.pesan) << "sign-in";
    EXPECT_FALSE(login_selesai);

    // the workstation's connection finds its server gone at the next request
    if (std::string(c.mode) != "web")
      vr::relay::set_current_connection(vr::relay::MysqlConnection::create(
          c.mode == std::string("mysql4") ? vr::relay::Variant::Mysql4 : vr::relay::Variant::Mysql5,
          {server, 0, username, password}));
    MasterDataChangeNotifier daftar("supplier", {.reload_data = true});
    ASSERT_TRUE(vrtest::loop_until([&] { return !daftar.isLoading(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(daftar.ada_error);
    EXPECT_EQ(daftar.pesan_error, c.pesan) << "list load";

    Supplier s;
    s.kode = "S2";
    s.nama = "UD Baru";
    EXPECT_EQ(send(batch_simpan_supplier(s, true, "", "2024-01-01", "kasir").teks(), true), c.pesan) << "save";
  }
  EXPECT_EQ(vrtest::query_value("select count(*) from supplier"), "1");
}

// The MySQL account of config.ini that the server refuses is named at sign-in, with where to fix it.
TEST_F(PesanGagal, AnAccountTheServerRefusesIsNamedAtSignIn) {
  start("mysql5");
  password = "bukan-sandinya";
  std::vector<std::string> pesan;
  globaltheme().status_login = "belum_login";
  LoginScreenChangeNotifier login([&](const std::string&, const std::string& m) { pesan.push_back(m); });
  login.login_web("kasir", kPassword);
  ASSERT_TRUE(vrtest::loop_until([&] { return !pesan.empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(pesan[0], "Server database MySQL di localhost:" + std::to_string(vrtest::db_port()) + " menolak akun '" +
                          vrtest::program_user() + "': periksa username dan password di bagian [database] config.ini");
}

// A statement whose connection the server drops (here the server kills it) says the connection was
// lost, and the next request is answered on a new one.
TEST_F(PesanGagal, AConnectionDroppedDuringAStatementIsNamed) {
  start("mysql5");
  const unsigned long id = vr::relay::current_connection()->server_thread_id();
  std::thread pembunuh([id] {
    const std::string sedang = "select count(*) from information_schema.processlist where id=" + std::to_string(id) +
                               " and info like 'select sleep%'";
    for (int i = 0; i < 200 && vrtest::query_value(sedang) == "0"; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    vrtest::exec_sql("kill " + std::to_string(id));
  });
  const std::string jawaban = send(query_envelope("select sleep(10)", "a"), false);
  pembunuh.join();
  EXPECT_EQ(jawaban, "Koneksi ke server database MySQL di 127.0.0.1:" + std::to_string(vrtest::db_port()) +
                         " terputus: pastikan MariaDB/MySQL masih berjalan");
  EXPECT_EQ(send(query_envelope("select 1", "a"), false),
            R"({"a":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["1"]]}})");
}

}  // namespace

#pragma once
// Shared by the settings tests: a shop fixture, a private config directory, and the website
// stand-in as a child process.
#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <giomm.h>
#include <glibmm.h>

#include "core/configuration_saving.h"
#include "support/service_host.h"
#include "support/test_env.h"

namespace settingtest {

// Company row, a second level beside the schema's ADMIN, a second user, a branch, a courier and a few regions.
inline const char* kToko =
    "update setup_perusahaan set nama='Toko Sri', alamat='Jl. Melati 1', kota='Solo', metode_hpp='Average';"
    "insert into level (kode,nama,f_penjualan_toko) values ('KASIR','Kasir','True');"
    "insert into karyawan (kode,password,nama,level) values ('sari',md5('x'),'Sari','KASIR');"
    "insert into cabang (kode,nama) values ('C1','Cabang Satu');"
    "insert into pengiriman (kode) values ('JNE');"
    "insert into data_provinsi (kode,nama) values ('5','Jawa Tengah'),('21','Bali');"
    "insert into data_kota (kode,nama,kode_provinsi) values ('21','Denpasar','21'),('7','Solo','5');"
    "insert into data_kecamatan (kode,nama,kode_kabupaten,kode_provinsi) values ('21','Kuta','21','21')";

// A config.ini of its own for the test (the packaged default copy to start from).
struct ConfigDir {
  std::filesystem::path dir;
  ConfigDir() {
    dir = std::filesystem::path(vrtest::artifacts_dir()) / ("config-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    setenv("VR_CONFIG_DIR", dir.c_str(), 1);
    set_config_assets_dir(vrtest::source_dir() + "/assets");
  }
  ~ConfigDir() {
    tunggu_config_tertulis();  // a write still running would recreate files in the directory
    unsetenv("VR_CONFIG_DIR");
    std::filesystem::remove_all(dir);
  }
  std::string text() const {
    std::ifstream in(dir / "config.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

inline unsigned website_port() {
  const char* v = std::getenv("VR_TEST_GATEWAY_PORT");
  return (v ? static_cast<unsigned>(std::atoi(v)) : 21306) + 1;
}

// website_standin on website_port(), logging each request body.
class Website {
 public:
  explicit Website(bool malformed = false) {
    Gio::init();
    log_ = vrtest::artifacts_dir() + "/website-" + std::to_string(::getpid()) + ".log";
    std::filesystem::remove(log_);
    const auto exe = std::filesystem::path(vrtest::bundle_dir()).parent_path() / "stand-ins" / "website_standin";
    std::vector<std::string> argv{exe.string(), std::to_string(website_port()), "--user", "tokosri",
                                  "--password", "rahasia", "--log", log_};
    if (malformed) argv.push_back("--malformed");
    Glib::spawn_async("", argv, Glib::SPAWN_DO_NOT_REAP_CHILD, Glib::SlotSpawnChildSetup(), &pid_);
    ready_ = vrtest::loop_until([] {
      try {
        auto c = Gio::SocketClient::create()->connect(
            Gio::InetSocketAddress::create(Gio::InetAddress::create("127.0.0.1"), website_port()));
        c->close();
        return true;
      } catch (const Glib::Error&) {
        return false;
      }
    });
  }
  ~Website() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    Glib::spawn_close_pid(pid_);
  }
  bool ready() const { return ready_; }
  std::vector<std::string> requests() const {
    std::vector<std::string> out;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

 private:
  std::string log_;
  Glib::Pid pid_ = 0;
  bool ready_ = false;
};

}  // namespace settingtest

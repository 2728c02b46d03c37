#include <gtest/gtest.h>

#include <glibmm/main.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "core/configuration_saving.h"
#include "core/ini.h"
#include "global/config.h"
#include "global/globalchangenotifier.h"
#include "support/keyring.h"
#include "vr_source_dir.h"

namespace fs = std::filesystem;

namespace {

// The writer's normal form of a small configuration.
const char* const kNormal =
    "[global]\n"
    "kode_cabang = PST\n"
    "theme = light\n"
    "status_login = sudah_login\n"
    "\n"
    "[database]\n"
    "jenisserver = p2p\n"
    "server = 10.0.0.5\n"
    "username = kasir\n"
    "password = rahasia\n"
    "username_program = ani\n"
    "user_remember = TRUE\n"
    "reply_limit_mb = 3\n"
    "\n"
    "[masterbarang]\n"
    "aktifkan_penjualan_partai = True\n"
    "aktifkan_penjualan_cabang = yes\n"
    "aktifkan_penjualan_lain = 1\n"
    "kode_barang_otomatis = true\n"
    "dual_stok = \n"
    "\n"
    "[masterpelanggan]\n"
    "kode_pelanggan_otomatis = False\n"
    "\n"
    "[mastersupplier]\n"
    "kode_supplier_otomatis = True\n"
    "\n"
    "[koneksip2p]\n"
    "kode_api = 123abc\n"
    "web_url = http://gateway.test\n"
    "\n";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

const std::thread::id main_thread = std::this_thread::get_id();

// Runs the main loop until `done` is set (or 10 seconds pass).
void wait_for(const bool& done) {
  auto ctx = Glib::MainContext::get_default();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < until) ctx->iteration(true);
  ASSERT_TRUE(done) << "timed out";
}

std::string load() {
  bool done = false;
  std::string message;
  loadconfig([&](const std::string& m) {
    EXPECT_EQ(std::this_thread::get_id(), main_thread) << "completion off the main loop";
    message = m;
    done = true;
  });
  wait_for(done);
  return message;
}

std::string save(std::vector<ConfigSetting> settings) {
  bool done = false;
  std::string error;
  simpan_config(std::move(settings), [&](const std::string& e) {
    EXPECT_EQ(std::this_thread::get_id(), main_thread) << "completion off the main loop";
    error = e;
    done = true;
  });
  wait_for(done);
  return error;
}

// What the keyring holds for the program user's password ("" for nothing).
std::string read_keyring() {
  bool done = false;
  std::optional<std::string> value;
  baca_password_program([&](std::optional<std::string> v) {
    value = std::move(v);
    done = true;
  });
  wait_for(done);
  return value.value_or("");
}

void reset_values() {
  kode_cabang = "";
  theme = "dark";
  jenisserver = "";
  username_program = "";
  password_program = "";
  user_remember = false;
  pilihan_printer = "";
  jasa_pengiriman_rajaongkir = "pos:tiki:jne";
  globaltheme().status_login = "belum_login";
  reply_limit_mb = 64;
}

class ConfigFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // No keyring unless a test starts its own: every keyring call fails fast.
    vrtest::no_keyring();
    dir_ = fs::temp_directory_path() /
           ("vr-config-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("VR_CONFIG_DIR", dir_.c_str(), 1);
    set_config_assets_dir(std::string(VR_SOURCE_DIR) + "/assets");
    reset_values();
  }
  void TearDown() override {
    tunggu_config_tertulis();
    fs::remove_all(dir_);
    unsetenv("VR_CONFIG_DIR");
    set_config_assets_dir("");
    reset_values();
  }
  fs::path file() const { return dir_ / "config.ini"; }
  fs::path dir_;
};

}  // namespace

TEST(IniConfig, WriterFormRoundTripsByteForByte) {
  std::optional<IniConfig> c = IniConfig::parse(kNormal);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->write(), kNormal);

  // Hand-written forms read the same and come back in the writer's form.
  const char* hand = "; comment\n  [global]  \r\n# another\nkode_cabang=PST\n\n  theme =  dark  \n";
  c = IniConfig::parse(hand);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->write(), "[global]\nkode_cabang = PST\ntheme = dark\n\n");
  EXPECT_EQ(c->get("global", "theme"), "dark");
  EXPECT_EQ(IniConfig::parse("[a]\nx = 1 = 2\n")->get("a", "x"), "1 = 2");  // split at the first "="
}

TEST(IniConfig, UnreadableTexts) {
  for (const char* bad : {"[a]\njust words\n", "[a]\nx = 1\n[a]\n", "x = 1\n[a]\n", "[a]\n= 1\n"}) {
    std::string why;
    EXPECT_FALSE(IniConfig::parse(bad, &why)) << bad;
    EXPECT_NE(why.find("line "), std::string::npos) << why;
  }
}

TEST(IniConfig, SetKeepsPlacesAndRefusesWhatWouldCorruptTheFile) {
  IniConfig c = *IniConfig::parse("[global]\na = 1\nb = 2\n\n[database]\nc = 3\n\n");
  EXPECT_TRUE(c.set("global", "a", "9"));
  EXPECT_TRUE(c.set("global", "new", "x"));
  std::string why;
  EXPECT_FALSE(c.set("masterpelanggan", "k", "True", &why));
  EXPECT_NE(why.find("masterpelanggan"), std::string::npos);
  for (const char* v : {"1\n[evil]", "x\ry", "\n"}) EXPECT_FALSE(c.set("global", "b", v)) << v;
  for (const char* k : {"a=b", "", "[x]", "k\nz"}) EXPECT_FALSE(c.set("global", k, "v")) << k;
  EXPECT_EQ(c.write(), "[global]\na = 9\nb = 2\nnew = x\n\n[database]\nc = 3\n\n");
}

TEST_F(ConfigFile, NoFileReadsTheDefaultCopyAndWritesNothing) {
  EXPECT_EQ(load(), "");
  EXPECT_EQ(jenisserver, "mysql5");
  EXPECT_EQ(globaltheme().status_login, "belum_login");
  EXPECT_FALSE(fs::exists(file()));
}

TEST_F(ConfigFile, ReadsEveryKeyWithFlagsAndOptionalDefaults) {
  put(file(), kNormal);
  EXPECT_EQ(load(), "");
  EXPECT_EQ(kode_cabang, "PST");
  EXPECT_EQ(theme, "light");
  EXPECT_EQ(jenisserver, "p2p");
  EXPECT_EQ(server, "10.0.0.5");
  EXPECT_EQ(password, "rahasia");
  EXPECT_EQ(kode_api, "123abc");
  EXPECT_EQ(web_url, "http://gateway.test");
  EXPECT_EQ(username_program, "ani");
  EXPECT_TRUE(user_remember);  // "TRUE"
  EXPECT_EQ(reply_limit_mb, 3);
  EXPECT_TRUE(aktifkan_penjualan_partai);
  EXPECT_FALSE(aktifkan_penjualan_cabang);  // "yes"
  EXPECT_FALSE(aktifkan_penjualan_lain);    // "1"
  EXPECT_TRUE(kode_barang_otomatis);
  EXPECT_FALSE(dual_stok);                  // empty
  EXPECT_TRUE(kode_supplier_otomatis);
  EXPECT_EQ(globaltheme().status_login, "sudah_login");
  // optional keys missing
  EXPECT_EQ(pilihan_printer, "");
  EXPECT_FALSE(deteksi_ongkir_otomatis);
  EXPECT_EQ(deteksi_ongkir_set_provinsi, "21");
  EXPECT_EQ(deteksi_ongkir_set_kecamatan, "21");
  EXPECT_EQ(jasa_pengiriman_rajaongkir, "pos:tiki:jne");
  EXPECT_EQ(password_program, "");
}

TEST_F(ConfigFile, UnusableFilesGiveOneMessageAndKeepTheDefaults) {
  struct Case { const char* name; std::string text; const char* says; };
  std::string without_api = kNormal;
  without_api.replace(without_api.find("kode_api = 123abc\n"), 18, "");
  const Case cases[] = {
      {"malformed", std::string(kNormal) + "sandi rahasia\n", "line 32"},
      {"required key missing", without_api, "[koneksip2p] kode_api"},
  };
  for (const Case& c : cases) {
    put(file(), c.text);
    const std::string message = load();
    EXPECT_NE(message.find(c.says), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(message.find("rahasia"), std::string::npos) << "secret in the message";
    EXPECT_EQ(kode_cabang, "") << c.name;  // nothing half-applied
    EXPECT_EQ(jenisserver, "") << c.name;
    EXPECT_EQ(globaltheme().status_login, "belum_login") << c.name;
  }
  // Neither file nor default copy.
  fs::remove(file());
  set_config_assets_dir((dir_ / "no-assets").string());
  EXPECT_NE(load(), "");
}

TEST_F(ConfigFile, WithoutBranchCodeOnlyTheThemeIsSet) {
  put(file(), "[global]\ntheme = light\n\n[database]\njenisserver = web\n\n");
  theme = "light";
  EXPECT_EQ(load(), "");
  EXPECT_EQ(theme, "dark");
  EXPECT_EQ(jenisserver, "");
}

TEST_F(ConfigFile, WithoutKeyringThePasswordStaysInThePrivateFileAndSignsInAgain) {
  std::string text = kNormal;
  text.replace(text.find("user_remember"), 0, "password_program = s3cret\n");
  put(file(), text);
  EXPECT_EQ(load(), "");
  EXPECT_EQ(password_program, "s3cret");  // no keyring: the file's

  // An unrelated setting keeps it; a newly remembered password replaces it. One line says where
  // it is kept.
  testing::internal::CaptureStdout();
  EXPECT_EQ(save({{"global", "theme", "green"}}), "");
  EXPECT_NE(slurp(file()).find("password_program = s3cret\n"), std::string::npos);
  EXPECT_EQ(save({{"database", "password_program", "baru"}, {"global", "status_login", "sudah_login"}}), "");
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_NE(said.find("kept in config.ini, readable only by you"), std::string::npos) << said;
  EXPECT_EQ(said.find("baru"), std::string::npos) << said;
  const std::string now = slurp(file());
  EXPECT_NE(now.find("password_program = baru\n"), std::string::npos) << now;
  EXPECT_EQ(now.find("s3cret"), std::string::npos);
  struct stat st{};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // The next start signs in with it.
  reset_values();
  EXPECT_EQ(load(), "");
  EXPECT_EQ(password_program, "baru");
  EXPECT_EQ(globaltheme().status_login, "sudah_login");

  // Writing a whole text keeps it too; an unreadable text is refused.
  for (const std::string& t : {now, std::string("[global]\nno entry\n")}) {
    bool done = false;
    saveAsset(t, [&](const std::string&) { done = true; });
    wait_for(done);
    EXPECT_EQ(slurp(file()), now);
  }
}

TEST_F(ConfigFile, APasswordKeptInTheFileMovesIntoTheKeyringOnceOneRuns) {
  put(file(), kNormal);
  EXPECT_EQ(save({{"database", "password_program", "dari-file"}}), "");  // no keyring yet
  ASSERT_NE(slurp(file()).find("password_program = dari-file"), std::string::npos);

  vrtest::PrivateKeyring keyring;
  ASSERT_EQ(keyring.error(), "");
  reset_values();
  EXPECT_EQ(load(), "");
  EXPECT_EQ(password_program, "dari-file");  // the keyring holds none yet
  EXPECT_EQ(save({{"global", "theme", "green"}}), "");
  EXPECT_EQ(slurp(file()).find("dari-file"), std::string::npos) << "moved out of the file";
  EXPECT_EQ(read_keyring(), "dari-file");

  // From now on the keyring has it; a password handed to a writer goes there, never to the file,
  // and an old file's password does not overwrite the keyring's newer one.
  reset_values();
  EXPECT_EQ(load(), "");
  EXPECT_EQ(password_program, "dari-file");
  EXPECT_EQ(save({{"database", "password_program", "baru"}}), "");
  std::string old = slurp(file());
  old.replace(old.find("user_remember"), 0, "password_program = lama\n");
  put(file(), old);
  EXPECT_EQ(save({{"global", "theme", "light"}}), "");
  EXPECT_EQ(slurp(file()).find("password_program"), std::string::npos);
  EXPECT_EQ(read_keyring(), "baru");
}

TEST_F(ConfigFile, StartRemovesTheTemporaryFilesOfKilledWrites) {
  put(file(), kNormal);
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  ::waitpid(dead, nullptr, 0);
  const std::string leftovers[] = {".config.ini." + std::to_string(dead) + ".a1B2c3",  // a killed run
                                   ".config.ini.Xy9z0Q"};                              // an earlier release's
  const std::string kept[] = {".config.ini." + std::to_string(::getppid()) + ".k3pT0o",  // a copy running now
                              ".config.ini.bak", "notes.txt"};
  for (const auto& name : leftovers) put(dir_ / name, "[database]\npassword_program = bocor\n");
  for (const auto& name : kept) put(dir_ / name, "x");
  EXPECT_EQ(load(), "");
  for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
}

TEST_F(ConfigFile, FirstWriterCreatesThePrivateFileFromTheDefaultCopy) {
  EXPECT_EQ(save({{"global", "theme", "light"}, {"global", "pilihan_printer", "EPSON TM"}}), "");
  std::string expected = slurp(std::string(VR_SOURCE_DIR) + "/assets/config.ini");
  expected.replace(expected.find("theme = dark"), 12, "theme = light");
  expected.replace(expected.find("pilihan_printer = "), 18, "pilihan_printer = EPSON TM");
  EXPECT_EQ(slurp(file()), expected);
  struct stat st{};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ConfigFile, RefusedWritesLeaveTheFileAsItWas) {
  put(file(), kNormal);
  const std::string before = slurp(file());
  EXPECT_NE(save({{"global", "theme", "light"}, {"global", "kode_cabang", "X\n[evil]\nk = v"}}), "");
  EXPECT_NE(save({{"global", "theme", "light"}, {"nosection", "k", "v"}}), "");
  EXPECT_EQ(slurp(file()), before);
}

TEST_F(ConfigFile, FailedWriteIsReported) {
  put(dir_ / "plainfile", "x");
  setenv("VR_CONFIG_DIR", (dir_ / "plainfile" / "sub").c_str(), 1);
  const std::string error = save({{"global", "theme", "light"}});
  EXPECT_NE(error.find("could not be written"), std::string::npos) << error;

  bool done = false;
  std::string e2;
  saveAsset(kNormal, [&](const std::string& e) { e2 = e, done = true; });
  wait_for(done);
  EXPECT_NE(e2, "");
}

TEST_F(ConfigFile, ConcurrentWritersKeepEachOthersKeys) {
  put(file(), kNormal);
  int pending = 0;
  bool all = false;
  std::string errors;
  const char* printers[] = {"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8"};
  for (int i = 0; i < 8; ++i) {
    ++pending;
    // Alternate two different writers, each of a different key.
    std::vector<ConfigSetting> s = {i % 2 ? ConfigSetting{"global", "pilihan_printer", printers[i]}
                                          : ConfigSetting{"masterpelanggan", "kode_pelanggan_otomatis",
                                                          "True"}};
    if (i == 7) s.push_back({"global", "theme", "green"});
    simpan_config(s, [&](const std::string& e) {
      errors += e;
      if (--pending == 0) all = true;
    });
  }
  wait_for(all);
  EXPECT_EQ(errors, "");
  const std::string now = slurp(file());
  EXPECT_NE(now.find("kode_pelanggan_otomatis = True\n"), std::string::npos);
  EXPECT_NE(now.find("pilihan_printer = P8\n"), std::string::npos);
  EXPECT_NE(now.find("theme = green\n"), std::string::npos);
  EXPECT_TRUE(IniConfig::parse(now));
  // No temporary files left behind (the lock file stays).
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir_)) entries += e.path().filename() != ".config.ini.lock";
  EXPECT_EQ(entries, 1);
}

namespace {

// The second program of TwoProcessesWritingKeepEachOthersKeys is this test binary once more,
// running that test alone with this variable naming the first program's configuration folder.
constexpr const char* kPenulisKedua = "VR_UJI_PENULIS_KEDUA";

// Reads `fd` until its text holds `sampai` or the other end closes (or a minute passes without a
// byte); returns what came.
std::string baca_sampai(int fd, const std::string& sampai) {
  std::string out;
  char buf[4096];
  pollfd p{fd, POLLIN, 0};
  while ((sampai.empty() || out.find(sampai) == std::string::npos) && ::poll(&p, 1, 60000) == 1) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

}  // namespace

// Two programs of the same user writing at the same time: each write reads the file as the other
// left it, so no key is lost. The other program is started afresh, not forked: a fork of this
// process, whose earlier tests have started threads (the configuration writer's worker among
// them), would copy their queues but none of the threads, and its first write would wait forever.
TEST_F(ConfigFile, TwoProcessesWritingKeepEachOthersKeys) {
  const auto tulis = [](const std::string& who) {
    std::string errors;
    for (int i = 0; i < 20; ++i) errors += save({{"global", "tulis_" + who + "_" + std::to_string(i), "x"}});
    return errors;
  };
  if (const char* dir = std::getenv(kPenulisKedua)) {
    // the second program: into the first one's folder, as soon as the first says so
    setenv("VR_CONFIG_DIR", dir, 1);
    std::cout << "\nsiap" << std::endl;
    std::string mulai;
    std::getline(std::cin, mulai);
    EXPECT_EQ(tulis("a"), "");
    return;
  }
  put(file(), kNormal);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = std::string("--gtest_filter=ConfigFile.") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::vector<char*> argv = {const_cast<char*>(self.c_str()), filter.data(), nullptr};
  gchar** env = g_environ_setenv(g_get_environ(), kPenulisKedua, dir_.c_str(), TRUE);
  GPid child = 0;
  int to_child = -1, from_child = -1;
  GError* error = nullptr;
  const bool started = g_spawn_async_with_pipes(nullptr, argv.data(), env, G_SPAWN_DO_NOT_REAP_CHILD, nullptr,
                                                nullptr, &child, &to_child, &from_child, nullptr, &error);
  g_strfreev(env);
  ASSERT_TRUE(started) << (error ? error->message : "");
  std::string said = baca_sampai(from_child, "\nsiap\n");
  const bool ready = said.find("\nsiap\n") != std::string::npos;
  if (ready) {
    EXPECT_EQ(::write(to_child, "mulai\n", 6), 6);  // both write from here on
  }
  ::close(to_child);
  const std::string errors = ready ? tulis("b") : "";
  said += baca_sampai(from_child, "");
  ::close(from_child);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  g_spawn_close_pid(child);
  ASSERT_TRUE(ready) << said;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;
  EXPECT_EQ(errors, "");
  const std::string now = slurp(file());
  int lost = 0;
  for (const char* w : {"a", "b"})
    for (int i = 0; i < 20; ++i)
      lost += now.find("tulis_" + std::string(w) + "_" + std::to_string(i) + " = x\n") == std::string::npos;
  EXPECT_EQ(lost, 0) << now;
}

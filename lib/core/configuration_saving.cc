#include "core/configuration_saving.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>
#include <libsecret/secret.h>

#include "core/ini.h"

namespace {

constexpr const char* kPasswordSection = "database";
constexpr const char* kPasswordKey = "password_program";

// ---- one background worker ------------------------------------------------

using Job = std::function<void()>;

void run_job(gpointer data, gpointer) {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  (*job)();
}

void on_worker(Job job) {
  static GThreadPool* pool = g_thread_pool_new(run_job, nullptr, 1, FALSE, nullptr);
  g_thread_pool_push(pool, new Job(std::move(job)), nullptr);
}

// Queues `fn` on the main loop (the default main context). Always queued,
// never run on the calling thread.
void on_main(Job fn) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<Job*>(data))();
        return G_SOURCE_REMOVE;
      },
      new Job(std::move(fn)), [](gpointer data) { delete static_cast<Job*>(data); });
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

// ---- paths -----------------------------------------------------------------

std::string& assets_dir_setting() {
  static std::string dir;
  return dir;
}

std::optional<std::string> read_file(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::string("config.ini could not be read: ") + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "config.ini could not be read: " + path;
    return std::nullopt;
  }
  return text.str();
}

// The configuration as it stands: the file, or the default copy without one.
// Runs on the worker.
std::optional<IniConfig> read_configuration(std::string& error) {
  const std::string path = config_path();
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  const std::string source = exists ? path : config_assets_dir() + "/config.ini";
  if (!exists && !std::filesystem::exists(source, ec)) {
    error = "No config.ini in " + config_dir() + " and no default copy at " + source;
    return std::nullopt;
  }
  std::optional<std::string> text = read_file(source, error);
  if (!text) return std::nullopt;
  std::string why;
  std::optional<IniConfig> config = IniConfig::parse(*text, &why);
  if (!config) error = "config.ini cannot be read (" + source + ", " + why + ")";
  return config;
}

// Replaces config.ini with `text` in one step: a private temporary file in
// the same directory, then rename. Runs on the worker.
std::string write_file(const std::string& text) {
  const std::string dir = config_dir();
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0)
    return "config.ini could not be written: " + dir + ": " + std::strerror(errno);
  std::string tmp = dir + "/.config.ini.XXXXXX";
  const int fd = g_mkstemp_full(tmp.data(), O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return "config.ini could not be written: " + dir + ": " + std::strerror(errno);
  auto fail = [&](const char* step) {
    const std::string why = std::strerror(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return std::string("config.ini could not be written (") + step + "): " + why;
  };
  size_t off = 0;
  while (off < text.size()) {
    const ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    off += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("sync");
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return std::string("config.ini could not be written (close): ") + std::strerror(errno);
  }
  if (::rename(tmp.c_str(), config_path().c_str()) != 0) {
    const std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return "config.ini could not be written (rename): " + why;
  }
  return "";
}

// ---- keyring (worker only: these calls block) ------------------------------

const SecretSchema* password_schema() {
  static const SecretSchema schema = {
      "id.varnoretail.nx.Config",
      SECRET_SCHEMA_NONE,
      {{"section", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

void keyring_unavailable(GError* error) {
  static std::atomic<bool> said{false};
  if (!said.exchange(true))
    std::cout << "Keyring not available (" << (error ? error->message : "no service")
              << "); the program user's password is not remembered" << std::endl;
}

bool keyring_store(const std::string& value) {
  GError* error = nullptr;
  const gboolean ok = secret_password_store_sync(
      password_schema(), SECRET_COLLECTION_DEFAULT, "VarnoRetail NX program user", value.c_str(),
      nullptr, &error, "section", kPasswordSection, "key", kPasswordKey, nullptr);
  if (!ok) keyring_unavailable(error);
  if (error) g_error_free(error);
  return ok;
}

std::optional<std::string> keyring_lookup() {
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(password_schema(), nullptr, &error, "section",
                                             kPasswordSection, "key", kPasswordKey, nullptr);
  if (error) {
    keyring_unavailable(error);
    g_error_free(error);
  }
  if (!found) return std::nullopt;
  std::string value(found);
  secret_password_free(found);
  return value;
}

// Moves a password still found in the configuration into the keyring and
// drops it from the text. A password the keyring already holds is newer than
// one left in an old file, so it is kept. Without a keyring the file's value
// is dropped all the same: the file never carries it again.
void take_password_out(IniConfig& config) {
  if (std::optional<std::string> pw = config.get(kPasswordSection, kPasswordKey)) {
    if (!pw->empty() && !keyring_lookup()) keyring_store(*pw);
    config.remove(kPasswordSection, kPasswordKey);
  }
}

}  // namespace

std::string config_dir() {
  if (const char* dir = std::getenv("VR_CONFIG_DIR"); dir && *dir) return dir;
  if (const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) return docs;
  return g_get_home_dir();
}

std::string config_path() { return config_dir() + "/config.ini"; }

void set_config_assets_dir(const std::string& dir) { assets_dir_setting() = dir; }

std::string config_assets_dir() {
  if (!assets_dir_setting().empty()) return assets_dir_setting();
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (ec ? std::filesystem::path(".") : exe.parent_path()).string() + "/assets";
}

void loadAsset(std::function<void(const std::string& text, const std::string& error)> done) {
  std::cout << config_path() << std::endl;
  on_worker([done = std::move(done)] {
    std::string error;
    std::optional<IniConfig> config = read_configuration(error);
    const std::string text = config ? config->write() : "";
    on_main([done, text, error] { done(text, error); });
  });
}

void saveAsset(const std::string& text, std::function<void(const std::string& error)> done) {
  on_worker([text, done = std::move(done)] {
    // Only a readable configuration goes into the file, and never with the password.
    std::string why;
    std::optional<IniConfig> config = IniConfig::parse(text, &why);
    std::string error = "config.ini not written: the text cannot be read (" + why + ")";
    if (config) {
      take_password_out(*config);
      error = write_file(config->write());
    }
    if (done) on_main([done, error] { done(error); });
  });
}

void simpan_config(std::vector<ConfigSetting> settings,
                   std::function<void(const std::string& error)> done) {
  on_worker([settings = std::move(settings), done = std::move(done)] {
    std::string error;
    std::optional<IniConfig> config = read_configuration(error);
    if (config) {
      std::optional<std::string> password;
      for (const ConfigSetting& s : settings) {
        if (s.section == kPasswordSection && s.key == kPasswordKey) {
          password = s.value;
        } else if (!config->set(s.section, s.key, s.value, &error)) {
          error = "config.ini not written: " + error;
          break;
        }
      }
      if (error.empty()) {
        take_password_out(*config);
        if (password) keyring_store(*password);
        error = write_file(config->write());
      }
    }
    if (done) on_main([done, error] { done(error); });
  });
}

void simpan_password_program(const std::string& value, std::function<void(bool stored)> done) {
  on_worker([value, done = std::move(done)] {
    const bool stored = keyring_store(value);
    if (done) on_main([done, stored] { done(stored); });
  });
}

void baca_password_program(std::function<void(std::optional<std::string> value)> done) {
  on_worker([done = std::move(done)] {
    std::optional<std::string> value = keyring_lookup();
    on_main([done, value] { done(value); });
  });
}

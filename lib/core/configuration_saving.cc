#include "core/configuration_saving.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <glib.h>
#include <libsecret/secret.h>

#include "core/catat.h"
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

}  // namespace

void tunggu_config_tertulis() {
  // one worker takes the jobs in order: once this one runs, every earlier one has finished
  std::promise<void> selesai;
  auto tanda = selesai.get_future();
  on_worker([&selesai] { selesai.set_value(); });
  tanda.wait();
}

namespace {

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

// Temporary files of the writer are named ".config.ini.<pid>.XXXXXX" after
// the process that writes them.
constexpr const char* kTempPrefix = ".config.ini.";

// Removes the temporary files that a writer killed in the middle of a write
// left behind: those of processes that no longer run, and those of earlier
// releases, which named them without the pid. They may hold the password.
// A file of another copy of the program that is running now stays. Runs on
// the worker.
void remove_stale_temporaries() {
  std::error_code ec;
  // advanced with an error code: nothing here may throw on the worker
  for (std::filesystem::directory_iterator it(config_dir(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    std::error_code ignored;
    if (name.rfind(kTempPrefix, 0) != 0 || !entry.is_regular_file(ignored) || entry.is_symlink(ignored)) continue;
    const std::string rest = name.substr(std::strlen(kTempPrefix));
    const size_t dot = rest.find('.');
    bool stale = rest.size() == 6 && dot == std::string::npos;  // an earlier release's name
    if (dot != std::string::npos && dot > 0 && rest.size() - dot - 1 == 6 &&
        rest.find_first_not_of("0123456789") == dot) {
      const long pid = std::strtol(rest.substr(0, dot).c_str(), nullptr, 10);
      stale = pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    }
    if (stale) std::filesystem::remove(entry.path(), ignored);
  }
}

// Holds the configuration directory's lock for one read-modify-write: another copy of the program
// (or any other process of the user) writing at the same moment waits, then reads what this one
// wrote. Runs on the worker.
class KunciConfig {
 public:
  KunciConfig() {
    const std::string dir = config_dir();
    if (g_mkdir_with_parents(dir.c_str(), 0700) != 0) return;
    fd_ = ::open((dir + "/.config.ini.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~KunciConfig() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  KunciConfig(const KunciConfig&) = delete;
  KunciConfig& operator=(const KunciConfig&) = delete;

 private:
  int fd_ = -1;
};

// Replaces config.ini with `text` in one step: a private temporary file in
// the same directory, then rename. Runs on the worker.
std::string write_file(const std::string& text) {
  const std::string dir = config_dir();
  if (g_mkdir_with_parents(dir.c_str(), 0700) != 0)
    return "config.ini could not be written: " + dir + ": " + std::strerror(errno);
  std::string tmp = dir + "/" + kTempPrefix + std::to_string(::getpid()) + ".XXXXXX";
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

// Says once per run that the keyring could not take the password, so config.ini keeps it.
void say_kept_in_file(const std::string& why) {
  static std::atomic<bool> said{false};
  if (!said.exchange(true))
    catat::info("Keyring not available (" + why +
                "): the program user's password is kept in config.ini, readable only by you");
}

std::string error_text(GError* error) { return error ? error->message : "no secret service"; }

// Stores the password; on failure `why` says what the keyring answered.
bool keyring_store(const std::string& value, std::string& why) {
  GError* error = nullptr;
  const gboolean ok = secret_password_store_sync(
      password_schema(), SECRET_COLLECTION_DEFAULT, "VarnoRetail NX program user", value.c_str(),
      nullptr, &error, "section", kPasswordSection, "key", kPasswordKey, nullptr);
  if (!ok) why = error_text(error);
  if (error) g_error_free(error);
  return ok;
}

struct KeyringValue {
  bool reachable = false;
  std::optional<std::string> value;  // nullopt: the keyring holds none
  std::string why;                   // why it could not be reached
};

KeyringValue keyring_lookup() {
  KeyringValue out;
  GError* error = nullptr;
  gchar* found = secret_password_lookup_sync(password_schema(), nullptr, &error, "section",
                                             kPasswordSection, "key", kPasswordKey, nullptr);
  out.reachable = error == nullptr;
  if (error) {
    out.why = error_text(error);
    g_error_free(error);
  }
  if (found) {
    out.value = found;
    secret_password_free(found);
  }
  return out;
}

// Keeps the remembered password where it belongs: in the keyring, and only when no keyring can
// take it, in the configuration (which is written readable by the user alone).
//
// `fresh` is a password a writer was handed; it replaces whatever was remembered. Without one, a
// password still found in the configuration moves into a keyring that has become reachable. A
// password the keyring already holds is newer than one left in an old file, so it is kept.
void keep_password(IniConfig& config, const std::optional<std::string>& fresh) {
  std::string why;
  if (fresh) {
    if (keyring_store(*fresh, why)) {
      config.remove(kPasswordSection, kPasswordKey);
      return;
    }
    std::string refused;
    if (config.set(kPasswordSection, kPasswordKey, *fresh, &refused)) {
      say_kept_in_file(why);
    } else {
      // a password with a line break cannot live in the file: it is not remembered
      config.remove(kPasswordSection, kPasswordKey);
      catat::info("Keyring not available (" + why + ") and config.ini cannot hold this password: it is not remembered");
    }
    return;
  }
  const std::optional<std::string> in_file = config.get(kPasswordSection, kPasswordKey);
  if (!in_file) return;
  if (in_file->empty()) {
    config.remove(kPasswordSection, kPasswordKey);
    return;
  }
  const KeyringValue held = keyring_lookup();
  if (held.reachable && (held.value || keyring_store(*in_file, why)))
    config.remove(kPasswordSection, kPasswordKey);
  else
    say_kept_in_file(held.reachable ? why : held.why);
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
  catat::info(config_path());
  on_worker([done = std::move(done)] {
    remove_stale_temporaries();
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
      KunciConfig kunci;
      keep_password(*config, std::nullopt);
      error = write_file(config->write());
    }
    if (done) on_main([done, error] { done(error); });
  });
}

void simpan_config(std::vector<ConfigSetting> settings,
                   std::function<void(const std::string& error)> done) {
  on_worker([settings = std::move(settings), done = std::move(done)] {
    KunciConfig kunci;  // read, change and write as one step against other processes too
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
        keep_password(*config, password);
        error = write_file(config->write());
      }
    }
    if (done) on_main([done, error] { done(error); });
  });
}

void lupakan_password_program(std::function<void(const std::string& error)> done) {
  on_worker([done = std::move(done)] {
    GError* error = nullptr;
    secret_password_clear_sync(password_schema(), nullptr, &error, "section", kPasswordSection, "key", kPasswordKey,
                               nullptr);
    if (error) g_error_free(error);  // no keyring: nothing is kept there
    KunciConfig kunci;
    std::string why;
    std::optional<IniConfig> config = read_configuration(why);
    if (config && config->get(kPasswordSection, kPasswordKey)) {
      config->remove(kPasswordSection, kPasswordKey);
      why = write_file(config->write());
    }
    if (done) on_main([done, why] { done(why); });
  });
}

void baca_password_program(std::function<void(std::optional<std::string> value)> done) {
  on_worker([done = std::move(done)] {
    std::optional<std::string> value = keyring_lookup().value;
    on_main([done, value] { done(value); });
  });
}

// Reading and writing config.ini.
//
// The file lies in the user's documents directory; the environment variable
// VR_CONFIG_DIR, when set, names the directory instead (tests, portable
// installs). Until the first writer creates the file, reads return the
// packaged default copy, assets/config.ini of the bundle.
//
// File work runs on one background worker, one job at a time in the order
// they were asked for, so two writers never interleave: each reads the file
// as the one before left it. A write also holds a lock file beside config.ini
// while it reads and writes, so writers of other processes wait their turn
// too. Completions are called on the main loop.
//
// The operator's password (database / password_program) goes to the desktop
// keyring, not into the file. Where no keyring can take it (no Secret
// Service running: a server, a container, a bare session) the file keeps
// it, which only the user can read (mode 0600), and one line on standard
// output says so; the next write that finds a keyring moves it there.
//
// A write that is killed halfway leaves its temporary file behind; the
// start (loadAsset) removes such files of runs that have ended.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The directory holding config.ini.
std::string config_dir();
// config_dir() + "/config.ini".
std::string config_path();

// The bundle's assets directory holding the default copy; by default the
// assets/ directory beside the running executable.
void set_config_assets_dir(const std::string& dir);
std::string config_assets_dir();

// Waits until every configuration write started so far has reached the disk (or failed). For
// leaving the program: a setting changed just before quitting is not lost.
void tunggu_config_tertulis();

// The configuration text: the file in the writer's normal form, or the
// default copy when there is no file. `error` is non-empty (and `text`
// empty) when the file cannot be read or parsed, or there is neither file
// nor default copy.
void loadAsset(std::function<void(const std::string& text, const std::string& error)> done);

// Writes the whole text to config.ini (temporary file + rename, mode 0600),
// in the writer's normal form; a database / password_program in it moves to
// the keyring when one takes it. A text that is no readable configuration is
// not written. `done` gets "" or the reason the write failed.
void saveAsset(const std::string& text, std::function<void(const std::string& error)> done = {});

struct ConfigSetting {
  std::string section;
  std::string key;
  std::string value;  // flags as "True" / "False"
};

// What a screen does to change settings: read the configuration, set the
// keys, write it back whole. database / password_program goes to the keyring
// instead, or stays in the file without one (and one still found in the file
// moves to a keyring that has become available). Nothing is
// written when a section is missing, a value holds a line break or the file
// is unreadable; `done` gets "" or the reason. The caller sets its in-memory
// values itself.
void simpan_config(std::vector<ConfigSetting> settings,
                   std::function<void(const std::string& error)> done = {});

// Forgets the remembered password: removed from the keyring and from config.ini. `done` gets "" or
// why the file could not be written.
void lupakan_password_program(std::function<void(const std::string& error)> done = {});

// The operator's password from the keyring: nullopt when the keyring holds
// none or there is no keyring.
void baca_password_program(std::function<void(std::optional<std::string> value)> done);

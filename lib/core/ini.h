// config.ini text: sections in square brackets, "key = value" entries.
//
// Reading trims section names, keys and values, skips blank lines and
// comment lines (first non-blank character ";" or "#"); any other line, an
// entry before the first section, or a section that occurs twice makes the
// text unreadable. Writing gives, per section in order of first appearance,
// "[name]", one "key = value" line per entry in order of first appearance,
// and a blank line.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

class IniConfig {
 public:
  // Parses `text`; on failure returns nullopt and, when `error` is given,
  // a message naming the offending line.
  static std::optional<IniConfig> parse(const std::string& text, std::string* error = nullptr);

  std::string write() const;

  bool has_section(const std::string& section) const;
  std::optional<std::string> get(const std::string& section, const std::string& key) const;

  // Sets a value: an existing key keeps its place, a new one goes to the end
  // of its section. Fails (false, `error` set, nothing changed) when the
  // section is missing or key or value holds a line break, which would
  // inject further lines into the file.
  bool set(const std::string& section, const std::string& key, const std::string& value,
           std::string* error = nullptr);

  // Removes an entry; false when it was not there.
  bool remove(const std::string& section, const std::string& key);

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  Section* find(const std::string& section);
  const Section* find(const std::string& section) const;

  std::vector<Section> sections_;
};

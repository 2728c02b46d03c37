/*
 * Turns config text into an ordered list of sections with ordered entries, looks up and edits
 * entries in that list, and writes it back as text. Lookups and edits go through `find`, a linear
 * scan for an exact, case-sensitive name. Comments and blank lines are not stored, so parsing and
 * then writing drops them.
 */
#include "core/ini.h"

#include <algorithm>

namespace {

std::string trim(const std::string& s) {
  const char* ws = " \t\r\n\f\v";
  const size_t b = s.find_first_not_of(ws);
  // With nothing but blanks `b` is npos, and substr would throw std::out_of_range.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

bool has_line_break(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

std::optional<IniConfig> IniConfig::parse(const std::string& text, std::string* error) {
  IniConfig config;
  // Points into `sections_`, whose push_back may move the elements, so it is set anew after each
  // push.
  Section* current = nullptr;
  size_t number = 0;
  size_t pos = 0;
  // The line itself is not quoted: it may hold a password.
  auto fail = [&](const std::string& why) -> std::optional<IniConfig> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = trim(text.substr(pos, end - pos));
    // When the last line has no newline, this steps past the end of the text and the loop stops.
    pos = end + 1;
    ++number;

    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // A lone "[" does not end in "]", so the line has at least two characters and size() - 2
    // cannot wrap.
    if (line.front() == '[' && line.back() == ']') {
      const std::string name = trim(line.substr(1, line.size() - 2));
      if (config.find(name)) return fail("section [" + name + "] occurs twice");
      config.sections_.push_back({name, {}});
      current = &config.sections_.back();
      continue;
    }
    // Only the first "=" splits: "a = b=c" gives key "a" and value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return fail("neither a section nor a key = value entry");
    const std::string key = trim(line.substr(0, eq));
    if (key.empty()) return fail("entry without a key");
    if (!current) return fail("entry before the first section");
    const std::string value = trim(line.substr(eq + 1));
    auto it = std::find_if(current->entries.begin(), current->entries.end(),
                           [&](const auto& e) { return e.first == key; });
    // A key repeated within a section keeps its first place and takes the last value.
    if (it != current->entries.end())
      it->second = value;
    else
      current->entries.emplace_back(key, value);
  }
  return config;
}

std::string IniConfig::write() const {
  std::string out;
  for (const Section& s : sections_) {
    out += "[" + s.name + "]\n";
    for (const auto& [key, value] : s.entries) out += key + " = " + value + "\n";
    out += "\n";
  }
  return out;
}

IniConfig::Section* IniConfig::find(const std::string& section) {
  for (Section& s : sections_)
    if (s.name == section) return &s;
  return nullptr;
}

const IniConfig::Section* IniConfig::find(const std::string& section) const {
  // The other overload only reads, so dropping const here merely shares its loop.
  return const_cast<IniConfig*>(this)->find(section);
}

bool IniConfig::has_section(const std::string& section) const { return find(section) != nullptr; }

std::optional<std::string> IniConfig::get(const std::string& section, const std::string& key) const {
  const Section* s = find(section);
  if (!s) return std::nullopt;
  for (const auto& [k, v] : s->entries)
    if (k == key) return v;
  return std::nullopt;
}

bool IniConfig::set(const std::string& section, const std::string& key, const std::string& value,
                    std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why + " (" + section + " / " + key + ")";
    return false;
  };
  if (has_line_break(key) || has_line_break(value)) return fail("a setting may not hold a line break");
  // Such keys could be read back as something else: key "a=b" with value "c" is written "a=b = c",
  // which parses as key "a" and value "b = c".
  if (trim(key) != key || key.empty() || key.find('=') != std::string::npos || key[0] == '[' ||
      key[0] == ';' || key[0] == '#')
    return fail("not a usable key");
  Section* s = find(section);
  if (!s) return fail("config.ini has no section [" + section + "]");
  for (auto& [k, v] : s->entries) {
    if (k == key) {
      v = value;
      return true;
    }
  }
  s->entries.emplace_back(key, value);
  return true;
}

bool IniConfig::remove(const std::string& section, const std::string& key) {
  Section* s = find(section);
  if (!s) return false;
  auto it = std::find_if(s->entries.begin(), s->entries.end(),
                         [&](const auto& e) { return e.first == key; });
  if (it == s->entries.end()) return false;
  s->entries.erase(it);
  return true;
}

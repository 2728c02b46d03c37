/*
 * Turns result rows into JSON reply text, always appending to a buffer the caller owns. Control
 * runs from append_result_object through append_row to append_cell, which ends in
 * append_json_string for most values. For Variant::Mysql4 each value that is not NULL first passes
 * through proses_kolom, which rewrites numbers, dates and times by column type; the other
 * variant's text goes out as it was received. Nothing is shared between calls except the output
 * buffer, so the order of appends is the order of the reply.
 */
#include "global/relay/result_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vr::relay {
namespace {

// MySQL's column type codes. proses_kolom tests kTinyBlob to kGeometry as one range, which covers
// the blob and string codes 249 to 255.
constexpr int kTiny = 1, kShort = 2, kLong = 3, kFloat = 4, kDouble = 5, kTimestamp = 7,
              kLongLong = 8, kInt24 = 9, kDate = 10, kTime = 11, kDateTime = 12, kYear = 13,
              kBit = 16, kJson = 245, kNewDecimal = 246, kTinyBlob = 249, kGeometry = 255,
              kVarString = 253, kString = 254;

// Length of the valid UTF-8 sequence at s[i], or 0.
size_t utf8_sequence(std::string_view s, size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  size_t n;
  unsigned min;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) n = 2, min = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000;
  else return 0;
  if (i + n > s.size()) return 0;
  // Keeps the payload bits of the lead byte: 5 for n = 2, 4 for n = 3, 3 for n = 4.
  unsigned cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Refuses overlong forms (C0 80 would decode to 0, below min 0x80), values past U+10FFFF and
  // surrogate halves, none of which are valid UTF-8.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// "YYYY-MM-DD[ HH:MM:SS[.ffffff]]" -> "YYYY-MM-DD HH:MM:SS.mmmZ", fields kept as stored.
std::string date_time_text(std::string_view raw) {
  std::string date(raw.substr(0, 10));
  std::string time = "00:00:00";
  std::string millis = "000";
  // A bare date has only 10 characters and keeps midnight: "2024-05-01" gives "2024-05-01
  // 00:00:00.000Z".
  if (raw.size() >= 19) time = std::string(raw.substr(11, 8));
  if (raw.size() > 20 && raw[19] == '.') {
    // Cuts or pads to three digits without rounding: ".5" gives "500", ".123987" gives "123".
    millis = std::string(raw.substr(20, 3));
    millis.resize(3, '0');
  }
  return date + " " + time + "." + millis + "Z";
}

// "[-]H…H:MM:SS[.ffffff]" -> "[-]H:MM:SS.ffffff" (hours without leading zeros).
std::string time_text(std::string_view raw) {
  // The sign is held apart because the hours become a number: "-00:30:00" would otherwise lose its
  // minus, as -0 is 0.
  std::string sign;
  if (!raw.empty() && raw[0] == '-') sign = "-", raw.remove_prefix(1);
  size_t colon = raw.find(':');
  if (colon == std::string_view::npos || raw.size() < colon + 6) return std::string(raw);
  long hours = std::strtol(std::string(raw.substr(0, colon)).c_str(), nullptr, 10);
  std::string micros = "000000";
  if (raw.size() > colon + 7 && raw[colon + 6] == '.') {
    micros = std::string(raw.substr(colon + 7, 6));
    micros.resize(6, '0');
  }
  return sign + std::to_string(hours) + ":" + std::string(raw.substr(colon + 1, 2)) + ":" +
         std::string(raw.substr(colon + 4, 2)) + "." + micros;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  // Bytes that go out as they are: printable ASCII but the quote and the backslash.
  static constexpr auto kPolos = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = c != '"' && c != '\\';
    return t;
  }();
  out += '"';
  const char* const data = text.data();
  for (size_t i = 0; i < text.size();) {
    // The bytes that go out as they are, in one piece.
    size_t plain = i;
    while (plain < text.size() && kPolos[static_cast<unsigned char>(data[plain])]) ++plain;
    out.append(data + i, plain - i);
    i = plain;
    if (i == text.size()) break;
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      size_t n = utf8_sequence(text, i);
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        // Steps over one byte only, so a broken sequence gives one U+FFFD per bad byte and a valid
        // character right after it is still read.
        ++i;
      } else {
        out.append(text.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out += b;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

std::string double_text(double value) {
  // Zero is below 1e-6 and would otherwise take the exponent form further down.
  if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
  char buf[64];
  // Without a precision, to_chars gives the shortest digits that read back as the same double; the
  // rest only moves the decimal point.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, end - buf);  // [-]d[.ddd]e±XX
  bool negative = sci[0] == '-';
  if (negative) sci.remove_prefix(1);
  size_t e = sci.find('e');
  std::string digits;
  for (char ch : sci.substr(0, e))
    if (ch != '.') digits += ch;
  int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  std::string out = negative ? "-" : "";
  double magnitude = std::fabs(value);
  if (magnitude < 1e-6 || magnitude >= 1e21) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += exponent < 0 ? "e-" : "e+";
    // Going through an int drops the padding zero of to_chars: 2.5e-07 becomes "2.5e-7".
    out += std::to_string(std::abs(exponent));
    return out;
  }
  // Three layouts follow: 0.00012 has digits "12" and point -3, giving "0." + "000" + "12"; 1500
  // has "15" and point 4, giving "1500.0"; 1234.5 has "12345" and point 4, giving "1234.5".
  int point = exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    out += "0." + std::string(-point, '0') + digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    out += digits + std::string(point - digits.size(), '0') + ".0";
  } else {
    out += digits.substr(0, point) + "." + digits.substr(point);
  }
  return out;
}

std::optional<std::string> proses_kolom(int type, std::string_view raw) {
  switch (type) {
    case kTiny: case kShort: case kLong: case kLongLong: case kInt24: case kYear:
      return std::string(raw);
    case kBit: {
      unsigned long long v = 0;
      // BIT arrives as raw bytes, highest first: 01 02 becomes 258.
      for (unsigned char c : raw) v = (v << 8) | c;
      return std::to_string(v);
    }
    case kFloat: case kDouble: case kNewDecimal:
      // DECIMAL text goes through a double too, so "12.50" becomes "12.5" and "100" becomes
      // "100.0".
      return double_text(std::strtod(std::string(raw).c_str(), nullptr));
    case kTimestamp: case kDate: case kDateTime:
      return date_time_text(raw);
    case kTime:
      return time_text(raw);
    default:
      if (type == kJson || (type >= kTinyBlob && type <= kGeometry)) return std::string(raw);
      return std::nullopt;
  }
}

void append_cell(std::string& out, int type, const std::string_view* text, Variant variant) {
  // Declared out here because `value` may point into it until the cell is written.
  std::optional<std::string> converted;
  std::string_view value;
  if (text && variant == Variant::Mysql4) {
    converted = proses_kolom(type, *text);
    if (converted) value = *converted;
    else text = nullptr;
  } else if (text) {
    value = *text;
  }
  if (!text) {
    // SQL NULL and an empty string look the same in the reply.
    out += "\"\"";
  } else if (type == kDouble || type == kNewDecimal) {
    out += '"';
    out += value;
    out += '"';
  } else {
    append_json_string(out, value);
  }
}

// `types` needs an entry for each cell of `row`; the index is not checked.
void append_row(std::string& out, const std::vector<int>& types,
                const std::vector<std::optional<std::string>>& row, Variant variant) {
  out += '[';
  for (size_t i = 0; i < row.size(); ++i) {
    if (i) out += ',';
    if (row[i]) {
      const std::string_view text = *row[i];
      append_cell(out, types[i], &text, variant);
    } else {
      append_cell(out, types[i], nullptr, variant);
    }
  }
  out += ']';
}

void append_result_object(std::string& out, const ResultSet& result, Variant variant,
                          unsigned long long records_total) {
  out += "{\"draw\":0,\"recordsTotal\":";
  out += std::to_string(records_total);
  out += ",\"recordsFiltered\":";
  out += std::to_string(result.rows.size());
  out += ",\"data\":[";
  // Room for the rows as they mostly come (cells without escapes), so that a long result is not
  // copied as the text grows.
  size_t size = 0;
  for (const auto& row : result.rows) {
    // Four bytes for the brackets and ", " of a row, three for the quotes and comma of a cell.
    // Escapes or longer converted text can exceed this estimate, which only costs a later
    // reallocation.
    size += 4 + 3 * row.size();
    for (const auto& cell : row)
      if (cell) size += cell->size();
  }
  const size_t need = out.size() + size + 8;  // and the reply's last bytes
  // At least doubling keeps a reply that gathers many small results from being copied again for
  // each one.
  if (need > out.capacity()) out.reserve(std::max(need, 2 * out.capacity()));
  for (size_t r = 0; r < result.rows.size(); ++r) {
    if (r) out += ", ";
    append_row(out, result.types, result.rows[r], variant);
  }
  out += "]}";
}

}  // namespace vr::relay

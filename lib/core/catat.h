// The program's diagnostics: plain lines on standard output.
//
// By default only start-up lines and failures, and those without the shop's data (no statement,
// reply, name or figure). The full trace (statements, replies, keys typed) only when the
// environment variable VARNORETAIL_DEBUG is set to anything but "" or "0". Passwords and access
// codes are masked in every line, whatever the level.
//
//   catat::info("Relay listening on 127.0.0.1:8002");
//   catat::gagal("Simpan pelanggan gagal", reply.text);  // the reply only in the trace
//   catat::jejak(batch.perintah);
#pragma once

#include <string>

namespace catat {

// Whether the full trace is on (VARNORETAIL_DEBUG, read once).
bool jejak_aktif();
// Turns the trace on or off for the rest of the run (tests).
void set_jejak_aktif(bool aktif);

// A start-up or state line; it must carry no data values.
void info(const std::string& teks);
// A failure: `apa` says what failed (no data values) and is always written; `rincian` (an error
// text, a reply, a statement) follows it only in the trace.
void gagal(const std::string& apa, const std::string& rincian = "");
// A line of the full trace, written only when it is on.
void jejak(const std::string& teks);

// `teks` with the values of passwords and access codes replaced by "***": in SQL
// (`password='...'`, `password=md5('...')`), in JSON members ("password", "api", ...) and in URLs
// (`user:pass@host`, `?password=...`).
std::string samarkan(const std::string& teks);

}  // namespace catat

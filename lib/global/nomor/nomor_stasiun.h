// The document numbers a workstation holds, by the workstation: each installation has a stable id
// (config.ini [global] id_stasiun, made on its first sign-in), stored with every number the relay
// reserves for it. A run that ends with a form open (the program killed, the machine off) leaves
// its reservations behind; the next sign-in on the same installation gives them back before any
// form opens. Another workstation's reservations are never touched.
//
// A form left unsaved gives its number back (lepas_nomor): at once, and when that fails (the
// database stopped, say) again later, so that the number goes to the next form after all.
#pragma once

#include <functional>
#include <string>

#include "global/sender.h"
#include "global/server.h"

// This installation's id: the one in config.ini when it was made on this machine, else a new one
// (the machine's name and a random part), kept in memory and written to config.ini. An id copied
// along with config.ini to another machine is not taken over.
const std::string& pastikan_id_stasiun();

// The statements that give back every number reserved for `stasiun` (which must not be empty).
std::string perintah_lepas_stasiun(const std::string& stasiun);

// At sign-in, in the MySQL modes (whose relay stamps the reservations): gives back what the last
// run of this installation left reserved, then runs `done`. A failure is written to the log and
// the sign-in goes on. In the web modes the gateway reserves the numbers by its own rules: only
// `done`, later.
void lepas_nomor_tertinggal(std::function<void()> done);

// Gives number `kode`, reserved in `tabel` ("request" or "request_faktur_penjualan"), back through
// `kirim`: now, and while that fails again every lepas_ulang_ms until it is taken. A later attempt
// only touches a reservation of this workstation (in the MySQL modes) and is dropped once a form of
// this run holds the number again (an earlier attempt did come through and the number went on) or
// the next sign-in gives back all this workstation holds. `done` (optional) gets the first answer.
void lepas_nomor(const std::string& tabel, const std::string& kode, EditorSender kirim, ServerReply done = nullptr);
// The pause before a failed release is sent again; 30 s unless a test sets it.
inline unsigned lepas_ulang_ms = 30000;
// How many releases wait to be sent again.
std::size_t lepas_tertunda();
// Drops the releases waiting to be sent again, and their timer: what they were to give back goes
// otherwise (the sign-in's release of all this workstation holds). One whose attempt is on its way
// stays until its answer.
void lupakan_lepas_tertunda();

// A form of this run holds `kode` (true) or no longer does (false).
void nomor_dipegang(const std::string& kode, bool pegang);

// The document numbers a workstation holds, by the workstation: each installation has a stable id
// (config.ini [global] id_stasiun, made on its first sign-in), stored with every number the relay
// reserves for it. A run that ends with a form open (the program killed, the machine off) leaves
// its reservations behind; the next sign-in on the same installation gives them back before any
// form opens. Another workstation's reservations are never touched.
#pragma once

#include <functional>
#include <string>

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

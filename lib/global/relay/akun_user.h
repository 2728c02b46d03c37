#pragma once
// The program users' account operations as a gateway answers them: add, edit and delete a user,
// change one's password and one's profile. The relay answers them in the MySQL modes, the web
// gateway stand-in in the web modes, both with these functions, so the settings screen gets the
// same replies in every connection mode.
//
// A request is the JSON object the client posts ("mode", "username", "password" of the program
// user, then the operation's members); the reply is "OK" or a text to show. Adding, editing and
// deleting need a user whose access level holds the right `f_level`; an edit names the user as its
// editor loaded it ("nama_lama", "level_lama", "telp_lama") and is refused when another workstation
// changed the user meanwhile; the two changes of one's own
// account need the user's current password. Values are stored exactly as given, or refused with a
// message when they do not fit their column; nothing is cut short.
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vr::relay {

class Session;

// "add-user", "edit-user", "delete-user", "change-password" or "change-profile".
bool mode_akun(const std::string& mode);

// Whether `user` signs in with `pass` (and, with `hak_setting`, holds the right `f_level`).
// Throws SqlError.
bool user_sah(Session& s, const std::string& user, const std::string& pass, bool hak_setting = false);

// What becomes of an "edit-user" that does not name the user as its editor loaded it: the relay,
// which only this program's own editor sends edits to (and it always names the user), refuses it;
// the web gateway also serves clients that send the members of "add-user" only, and takes it as it
// comes.
enum class UbahTanpaDimuat { ditolak, diterima };

// Carries out the account request `body` of `mode` on the session, in one transaction, and
// returns "OK" or the text to show. Throws SqlError when the database fails (nothing is written
// then).
std::string jawab_akun(Session& s, const std::string& mode, const nlohmann::json& body,
                       UbahTanpaDimuat tanpa_dimuat = UbahTanpaDimuat::ditolak);

}  // namespace vr::relay

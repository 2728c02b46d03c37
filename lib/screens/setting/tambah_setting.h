#pragma once
// What the four settings editors send and return, without GTK: the user editor's account request,
// and the statements of the branch, access-level and courier editors. Each save hands back the
// stored record on "OK", or the text to show under "Error".
#include <functional>
#include <optional>
#include <string>

#include "global/server.h"
#include "models/cabang.h"
#include "models/karyawan.h"
#include "models/level.h"
#include "models/pengiriman.h"

// Longest code and name the tables take; a longer one is refused before anything is sent.
inline constexpr std::size_t kPanjangKodeMaks = 50;
inline constexpr std::size_t kPanjangNamaMaks = 150;

template <class T>
using HasilEditor = std::function<void(std::optional<T> record, const std::string& error)>;
using EditorExecute = std::function<void(const std::string& sql, ServerReply done)>;

struct InputUser {
  std::string kode, nama, telp, password, kode_level, kode_cabang;
  bool baru = false;
  std::optional<UserDimuat> dimuat{};  // an edit: the user as the editor loaded it
};
// "add-user" or "edit-user" through the gateway's account modes, in every connection mode.
void simpan_user(const InputUser& in, HasilEditor<Karyawan> done);

struct InputCabang {
  std::string nama, kode, alamat, max_piutang, saldo_piutang, npwp;  // amounts as typed
};
struct JumlahCabang {
  double max_piutang = 0, saldo_piutang = 0;
};
// The two amounts as typed, read by the shop's number format (baca_ketikan; empty is 0); none when
// one is refused, `salah` then saying which and the form expected.
std::optional<JumlahCabang> baca_jumlah_cabang(const InputCabang& in, std::string& salah);
// Why a branch is refused before anything is sent: its code, a text too long, an amount.
std::optional<std::string> tolak_cabang(const InputCabang& in);
// The insert of a branch with its amounts as read.
std::string sql_tambah_cabang(const InputCabang& in, const JumlahCabang& jumlah);
void simpan_cabang(const InputCabang& in, const EditorExecute& execute, HasilEditor<Cabang> done);

std::optional<std::string> tolak_level(const std::string& kode, const std::string& nama);
std::string sql_tambah_level(const std::string& kode, const std::string& nama);
// The new level comes back with every right off, as the row is stored.
void simpan_level(const std::string& kode, const std::string& nama, const EditorExecute& execute,
                  HasilEditor<Level> done);

std::optional<std::string> tolak_pengiriman(const std::string& kode);
void simpan_pengiriman_baru(const std::string& kode, const EditorExecute& execute, HasilEditor<Pengiriman> done);

// The database gateway in execute mode.
EditorExecute execute_gateway();

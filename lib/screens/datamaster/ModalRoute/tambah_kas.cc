/*
 * Builds the batch that stores a cash account and reads accounts back afterwards. One table,
 * `kDefaults`, drives both the clearing of default flags in the database and the same clearing in
 * the opener's list, so a flag added there reaches both. The two readers send through the caller's
 * sender and hand their result to `done`; a failed request and an unreadable reply look the same
 * to the caller.
 */
#include "screens/datamaster/ModalRoute/tambah_kas.h"

#include <nlohmann/json.hpp>

#include "core/teks_angka.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/hitungan.h"
#include "global/sql.h"
#include "global/sql_columns.h"

namespace {

// Pairs a column name with the matching member of `Kas`, so one loop can test the flag on a record
// and write its column.
struct Bendera {
  const char* kolom;
  bool Kas::*nilai;
};
// The flags only one account may carry, in the order their clearing is written.
constexpr Bendera kDefaults[] = {{"default_toko", &Kas::default_toko},
                                 {"default_pembelian", &Kas::default_pembelian},
                                 {"default_return_pembelian", &Kas::default_return_pembelian},
                                 {"default_service", &Kas::default_service}};

}  // namespace

sql::Batch batch_simpan_kas(const Kas& k, bool baru, const std::string& kode_lama, double saldo_dimuat,
                            bool dikirim_lagi) {
  sql::Batch b;
  sql::Kolom kolom = {{"kode", k.kode}, {"nama", k.nama}};
  if (baru) {
    kolom.emplace_back("saldo", k.saldo);
  } else if (k.saldo != saldo_dimuat) {
    // Example: shown 500 and typed 450 puts this check ahead of the update, which then carries
    // 450. Left at 500, neither the check nor the column is added.
    hitungan::tolak_bila_berubah(b, {"kas", sql::sama("kode", kode_lama)}, {{"saldo", {}, saldo_dimuat, k.saldo}},
                                 dikirim_lagi,
                                 "Saldo Kas " + kode_lama + " sudah berubah sejak form ini menampilkannya (" +
                                     double_to_string_formatted_nol(saldo_dimuat) +
                                     "): ada transaksi yang masuk ke kas ini");
    kolom.emplace_back("saldo", k.saldo);
  }
  // Flags that are off are written too, so unticking one is stored. `kasreal` is missing from
  // `kDefaults`, so ticking it clears nothing on other accounts.
  for (auto& [kolom_flag, nilai] : sql::Kolom{{"default_toko", k.default_toko},
                                              {"default_pembelian", k.default_pembelian},
                                              {"default_return_pembelian", k.default_return_pembelian},
                                              {"default_service", k.default_service},
                                              {"kasreal", k.kasreal}})
    kolom.emplace_back(kolom_flag, nilai);
  b.tambah(baru ? sql::insert("kas", kolom) : sql::update("kas", kolom, sql::sama("kode", kode_lama)));
  // These run after the row's own statement and therefore exclude it by its new code; excluding
  // `kode_lama` after a change of code would clear the flag on the account just saved.
  for (const auto& d : kDefaults)
    if (k.*d.nilai) b.tambah(sql::update("kas", {{d.kolom, false}}, "kode<>" + sql::teks(k.kode)));
  return b;
}

void baca_saldo_kas(const EditorSender& kirim, const std::string& kode, std::function<void(std::optional<double>)> done) {
  kirim(query_envelope("select saldo from kas where " + sql::sama("kode", kode), "saldo"), false,
        [done = std::move(done)](const Reply& reply) {
          const BalasanQuery b(reply);
          try {
            if (b.ok() && !b.baris("saldo").empty()) return done(cells::desimal(b.sel_pertama("saldo")));
          } catch (const std::exception&) {
            // no balance in the reply: none, below
          }
          done(std::nullopt);
        });
}

void baca_kas(const EditorSender& kirim, const std::vector<std::string>& kode,
              std::function<void(std::vector<std::pair<Kas, std::string>>)> done) {
  // With no codes `done` is called at once, before this function returns, and no request is sent.
  if (kode.empty()) return done({});
  // The fingerprint must stay the last column, because `sidik::sel_terakhir` takes it from the end
  // of the row.
  const std::string q = "select " + get_select_field_kas() + "," + sidik::ekspresi(rekam_kas()) +
                        " from kas where kode in " + sql::daftar(kode);
  kirim(query_envelope(q, "kas"), false, [done = std::move(done)](const Reply& reply) {
    std::vector<std::pair<Kas, std::string>> out;
    const BalasanQuery b(reply);
    try {
      if (b.ok())
        b.tiap_baris("kas", [&](const nlohmann::json& row) { out.emplace_back(Kas::fromList(row), sidik::sel_terakhir(row)); });
    } catch (const std::exception&) {
      // One unreadable row drops those already read, so the caller never gets part of a reply.
      out.clear();
    }
    done(std::move(out));
  });
}

// Accounts are told apart by code, so `k`'s own entry keeps its flags; a flag that is off on `k`
// leaves the others untouched.
void kosongkan_default_lain(std::vector<Kas>& list, const Kas& k) {
  for (const auto& d : kDefaults) {
    if (!(k.*d.nilai)) continue;
    for (auto& other : list)
      if (other.kode != k.kode) other.*d.nilai = false;
  }
}

// The balance is guarded separately, by the check in `batch_simpan_kas`.
const sidik::Rekam& rekam_kas() {
  static const sidik::Rekam r{"kas", {"kode", "nama", "default_toko", "default_pembelian", "default_return_pembelian",
                                      "default_service", "kasreal"}};
  return r;
}

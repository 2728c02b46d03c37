#pragma once
// Runs the statements of one request envelope (query or execute) on a MySQL connection and
// builds the reply text. Shared by the relay on port 8002 and the stand-in web gateway.
//
// How to run an envelope asynchronously and get the reply text:
//
//   auto conn = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5, settings);
//   conn->open(...);                              // once
//   vr::relay::RequestContext ctx{"kasir1"};      // operator stored with reserved numbers
//   vr::relay::run_envelope(conn, envelope_json_text, ctx,
//       [](vr::relay::RequestOutcome out) {
//         // out.reply: the query reply object, "OK", or the failure text (no CR LF added)
//         // out.ok:    false when out.reply is a failure text
//       });
//
// Or, with an envelope already decoded: parse_request() + run_request().
//
// Rules: a request runs as a whole on one connection's worker. Requests given to `conn` run there one
// at a time, in arrival order. Those of the workstation's connection (`conn` null, the relay) start
// in arrival order too, but a query of plain SELECTs (user variables allowed) may run
// beside other such queries on one of at most two connections opened beside the workstation's;
// every other request runs alone, after all before it, on the workstation's connection. So each
// request sees the writes of exactly the requests that arrived before it.
// A request that holds a transaction-control statement (BEGIN, COMMIT, SET autocommit, LOCK
// TABLES...), or a schema change beside other statements, is refused before anything runs. An
// execute request, and a query that writes (number requests included), runs in one transaction:
// an execute request stops at the first failing statement and rolls back; a query runs every
// statement, rolls back when any failed and answers the failure texts joined. A query of plain
// SELECTs runs without a transaction. The number requests and master codes are answered
// here (kode_baru.h).
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "global/relay/mysql_connection.h"

namespace vr::relay {

struct Request {
  bool execute = false;               // "mode" == "execute"
  std::string perintah;               // statements joined by ";"
  std::vector<std::string> tabel;     // result names (queries)
};

struct RequestContext {
  std::string operator_name;          // `username_program`, stored with reserved sales numbers
  bool stok_cabang = false;           // stock is kept per branch (the web gateway in mode "web" only)
  std::string stasiun{};              // the workstation asking, stored with the numbers it reserves
  // The longest reply the request may build (0: no bound). A query whose results would pass it
  // stops there and fails with a message naming the bound (JawabanTerlaluBesar).
  std::size_t batas_jawaban = 0;
};

struct RequestOutcome {
  bool ok = false;
  std::string reply;                  // without the CR LF terminator
  // The connection to MySQL went while it committed the request: it may or may not be stored.
  // The relay and the web gateway stand-in then give no answer at all (they close the client's
  // connection), so that the client knows the outcome is unknown rather than refused.
  bool hilang = false;
};

// What a request text may be, at the relay and at the web gateway stand-in alike: at most this long
// (the MySQL packet limit of the older variant plus room for the envelope around the statements),
// and its arrays and objects nested at most this deep (an envelope is one object of texts).
constexpr std::size_t kBatasPermintaan = 17u * 1024 * 1024;
constexpr std::size_t kKedalamanPermintaan = 64;
extern const char* const kPermintaanTerlaluBesar;  // "Permintaan terlalu besar (lebih dari 17 MiB)"
// Why a request text is refused before anything parses it (longer than kBatasPermintaan, nested
// deeper than kKedalamanPermintaan: what reads a parsed value may recurse once per level), or "".
std::string tolak_permintaan(std::string_view teks);

// Decodes an envelope. Returns the failure text in `error` when the text is not a JSON object,
// has no "perintah" string, or is a query without "tabel".
std::optional<Request> parse_request(const std::string& envelope_json, std::string& error);
std::optional<Request> parse_request(const nlohmann::json& envelope, std::string& error);

// Splits "perintah" at ";" outside quoted literals ('...' and "..." with backslash escapes),
// quoted names (`...`) and comments ("-- ", "#" to the end of the line, "/* */"), as MySQL reads
// them. Gateway commands (KODE_BARU#..., DELETE PEMBELIAN_BARANG#...) and a statement that opens
// with #CEK_DULU_ hold "#" as code.
std::vector<std::string> split_statements(const std::string& perintah);

// What running the request may leave in its MySQL session that a later request must not inherit:
// nothing (plain reads); only the id its inserts generated (rows read and written, by statements
// and by the program's own commands); or more (a user variable, a named lock, the generated id
// set or read by hand, a schema change), which only a reset of the whole session clears.
enum class SisaSesi { tidak_ada, id_baru, sesi };
SisaSesi sisa_sesi(const Request& request);

// Runs a decoded request on the worker of `conn` (or, when `conn` is null, of the workstation's
// connection or a connection beside it, as above) and hands the outcome to `done` on the main context. `on_worker`, when given,
// sees the outcome first, on the worker thread; it may take the reply away (a long reply is then
// never copied), and `done` gets what it leaves.
void run_request(std::shared_ptr<MysqlConnection> conn, Request request, RequestContext ctx,
                 std::function<void(RequestOutcome)> done,
                 std::function<void(RequestOutcome&)> on_worker = nullptr);

// Runs `job` on the workstation's connection `conn` in the order of the requests given to
// run_request without a connection: after every request before it has finished, before any after
// it starts, and alone, like an execute request. `done` gets the job's result (or the text of what
// it threw) on the main context, or std::nullopt when the connection was closed before its turn.
void run_alone(const std::shared_ptr<MysqlConnection>& conn, std::function<std::string(Session&)> job,
               std::function<void(std::optional<std::string>)> done);

// parse_request + run_request; a parse failure is answered with its text (ok = false).
void run_envelope(std::shared_ptr<MysqlConnection> conn, const std::string& envelope_json,
                  RequestContext ctx, std::function<void(RequestOutcome)> done);

// A statement or failure text as the trace prints it: the contents of every quoted literal are
// hidden, since any of them may be a password.
std::string trace_text(const std::string& statement);

// The synchronous core, for code that already runs on the worker (inside MysqlConnection::post).
RequestOutcome proses_perintah(Session& session, const Request& request, const RequestContext& ctx);

// The statements of an execute request, split already, run as a request runs them: one
// transaction, each gateway command through its entry and the conditional marker as the relay
// carries them out, every other statement as it stands, the first failure rolling back the whole,
// and the whole run again after a lock conflict. Nothing checks the statements first: for code
// that builds them itself and sends them straight to the database (the benchmarks' floor of a
// save road). On the worker, as proses_perintah.
RequestOutcome jalankan_transaksi(Session& session, const std::vector<std::string>& statements,
                                  const RequestContext& ctx);

}  // namespace vr::relay

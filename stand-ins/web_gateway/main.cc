// Web gateway stand-in: answers POST /api-vexal.php?koneksi=web|p2p on 127.0.0.1 the way the
// shop's gateway script does, running the statements on MariaDB with the relay's own executor.
//
//   web_gateway_standin [PORT] --api-code CODE [--db-host H] [--db-port P] [--db-user U]
//                       [--db-name NAME] [--state FILE]
//
// PORT defaults to VR_TEST_GATEWAY_PORT; the database port to VR_MYSQL_PORT (else 3306). The API
// code may also come from VR_GATEWAY_API_CODE, the database password from VR_GATEWAY_DB_PASSWORD;
// there is no built-in code. Prints "listening <port>" once it serves.
//
// Modes: "login" (answers the API code); "query" (also a request without "mode") and "execute",
// which need the API code, a valid program user or both (with "koneksi=web" the documents' gateway
// commands move the branches' stock, with "koneksi=p2p" the items' own stock); the account modes "add-user",
// "edit-user", "delete-user" (by a user whose level has the right f_level), "change-password"
// and "change-profile". An "edit-user" carrying "nama_lama", "level_lama" and "telp_lama" (the user
// as the editor loaded it) is refused when the stored user is neither that nor the edit itself; one
// without them (a client that sends add-user's members only) is taken as it comes.
//
// The settings screen's own statements of a query are answered here as the gateway script does:
// "select_karyawan_di_cabang" (users' branch, phone and protection; --protected CODE marks one),
// "select 'all_invoice#<page>#p#'" (a wallet of --invoices N generated invoices, 20 a page, with
// its totals) and "select_profile_user" (the requesting user's profile), and
// "select 'provinsi_kota_kecamatan_from_server'" adds the members "provinsi", "kota" and
// "kecamatan" from the region tables.
//
// "cek-ongkir" and "lacak-pengiriman" (by a valid program user, in any connection mode) are
// forwarded to the courier stand-in of --courier-url URL, whose answer goes back unchanged.
//
// --account-log FILE appends one line per account request: its mode and its member names in the
// order they came ("add-user mode,username,..."); never the values.
//
// --state FILE keeps the users' branches and profiles across restarts (the gateway script keeps
// them in its own storage): read at start, written again (readable by its owner only) after each
// change. Without it they last as long as the process.
//
// --cabang USER=CODE (repeatable) is the outlet a user works at where the state holds none yet (a
// shop's users whose outlets the gateway keeps from before): the sign-in answers it as "kd_cabang"
// and the users' list shows it, until an "add-user" or "edit-user" gives the user another.
#include <libsoup/soup.h>

#include <giomm.h>
#include <glibmm.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "global/global.h"
#include "global/relay/akun_user.h"
#include "global/relay/mysql_connection.h"
#include "global/relay/statement_runner.h"

namespace {

using nlohmann::json;
using vr::relay::Session;

struct Settings {
  unsigned port = 0;
  std::string api_code;
  vr::relay::ConnectionSettings db;
};

Settings settings;
std::shared_ptr<vr::relay::MysqlConnection> conn;
std::map<std::string, std::string> branch_of_user;  // kd_cabang given with add-user / edit-user
std::map<std::string, std::map<std::string, std::string>> profile_of_user;  // change-profile
std::vector<std::string> protected_users;
std::string account_log;
std::string state_file;
std::string courier_url;
std::map<std::string, std::string> cabang_awal;  // --cabang: a user's outlet where the state holds none
int invoices = 0;

const char* const kLoginGagal = "Login Gagal, Username atau password salah";
const char* const kApiSalah = "Kode API tidak valid";
const char* const kAksesDitolak = "Akses ditolak: username atau password salah";

// The users' branches and profiles of --state FILE; an unreadable file starts empty, said once.
void load_state() {
  if (state_file.empty()) return;
  std::ifstream in(state_file);
  if (!in) return;  // nothing kept yet
  const json j = json::parse(in, nullptr, false);
  if (!j.is_object()) {
    std::cerr << "state: " << state_file << " is not readable; starting without users' branches\n";
    return;
  }
  if (auto c = j.find("cabang"); c != j.end() && c->is_object())
    for (const auto& [kode, cabang] : c->items())
      if (cabang.is_string()) branch_of_user[kode] = cabang.get<std::string>();
  if (auto p = j.find("profil"); p != j.end() && p->is_object())
    for (const auto& [user, members] : p->items())
      if (members.is_object())
        for (const auto& [m, v] : members.items())
          if (v.is_string()) profile_of_user[user][m] = v.get<std::string>();
}

// Written whole to a file beside it, then put in its place: a crash leaves the old state or the new.
void save_state() {
  if (state_file.empty()) return;
  const std::string tmp = state_file + ".baru";
  {
    std::ofstream out(tmp, std::ios::trunc);
    chmod(tmp.c_str(), S_IRUSR | S_IWUSR);  // phone numbers and e-mail addresses
    out << json{{"cabang", branch_of_user}, {"profil", profile_of_user}}.dump();
    if (!out.flush()) {
      std::cerr << "state: cannot write " << tmp << "\n";
      return;
    }
  }
  if (std::rename(tmp.c_str(), state_file.c_str()) != 0) std::cerr << "state: cannot replace " << state_file << "\n";
}

std::string text_member(const json& body, const char* name) {
  auto it = body.find(name);
  return (it != body.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

bool user_valid(Session& s, const std::string& user, const std::string& pass) {
  return vr::relay::user_sah(s, user, pass);
}

// Runs `job` on the database worker and answers the paused message with its text.
// Answers what `job` returns on the database connection. A job that returns nothing could not
// tell how its request ended (the database went away while committing it): the client then gets
// no answer at all, its connection closed, as when a gateway script dies.
void answer_with(SoupServer* server, SoupMessage* msg, SoupClientContext* client,
                 std::function<std::optional<std::string>(Session&)> job) {
  soup_server_pause_message(server, msg);
  g_object_ref(msg);
  auto hilang = std::make_shared<bool>(false);
  conn->post(
      [job = std::move(job), hilang](Session& s) {
        s.ensure_open();
        std::optional<std::string> reply = job(s);
        *hilang = !reply;
        return reply.value_or("");
      },
      // the job's answer, or what it threw
      [server, msg, client, hilang](std::string reply) {
        if (*hilang) {
          GIOStream* io = soup_client_context_steal_connection(client);
          g_io_stream_close(io, nullptr, nullptr);
          g_object_unref(io);
          g_object_unref(msg);
          return;
        }
        soup_message_set_status(msg, SOUP_STATUS_OK);
        soup_message_set_response(msg, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, reply.data(), reply.size());
        soup_server_unpause_message(server, msg);
        g_object_unref(msg);
      });
}

void answer_now(SoupMessage* msg, const std::string& reply) {
  soup_message_set_status(msg, SOUP_STATUS_OK);
  soup_message_set_response(msg, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, reply.data(), reply.size());
}

std::string login_reply(Session& s, const json& body) {
  const std::string user = text_member(body, "username");
  json reply = json::object();
  if (!user_valid(s, user, text_member(body, "password"))) {
    reply["hasil"] = kLoginGagal;
    reply["kd_api"] = "";
    return reply.dump();
  }
  reply["hasil"] = "OK";
  reply["kd_api"] = settings.api_code;
  auto branch = branch_of_user.find(user);
  reply["kd_cabang"] = branch == branch_of_user.end() ? "" : branch->second;
  reply["db_name"] = settings.db.database;
  return reply.dump();
}

json rows_of(Session& s, const std::string& sql) {
  json data = json::array();
  for (const auto& row : s.query(sql).rows) {
    json r = json::array();
    for (const auto& c : row) r.push_back(c.value_or(""));
    data.push_back(r);
  }
  return data;
}

json result_of(json data) {
  json r = json::object();
  r["recordsTotal"] = data.size();
  r["data"] = std::move(data);
  return r;
}

// The settings screen's statements that the gateway script answers itself: which ones a request
// holds (statement index -> statement), replaced by a placeholder before the SQL runs.
std::map<std::size_t, std::string> take_own_statements(vr::relay::Request& request) {
  std::map<std::size_t, std::string> own;
  auto statements = vr::relay::split_statements(request.perintah);
  std::string perintah;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    const std::string& st = statements[i];
    if (st == "select_karyawan_di_cabang" || st == "select_profile_user" || st.rfind("select 'all_invoice#", 0) == 0 ||
        st == "select 'provinsi_kota_kecamatan_from_server'") {
      own[i] = st;
      perintah += (i ? ";" : "") + std::string("select 0");
    } else {
      perintah += (i ? ";" : "") + st;
    }
  }
  if (!own.empty()) request.perintah = perintah;
  return own;
}

json wallet_page(int page) {
  json data = json::array();
  double amount = 0, paid = 0;
  for (int i = 0; i < invoices; ++i) {
    const double a = 10000.0 * (i + 1);
    const bool lunas = i % 2 == 0;
    amount += a;
    if (lunas) paid += a;
    if (i < (page - 1) * 20 || i >= page * 20) continue;
    char no[32];
    std::snprintf(no, sizeof no, "INV%05d", i + 1);
    data.push_back({no, "2024-01-01 10:00:00", "QRIS", "Penjualan", std::to_string(static_cast<long>(a)),
                    lunas ? std::to_string(static_cast<long>(a)) : "0", "700", lunas ? "PAID" : "UNPAID"});
  }
  json r = result_of(data);
  r["recordsTotal"] = invoices;
  r["total_amount"] = amount;
  r["total_paid"] = paid;
  r["saldo_dompet"] = paid * 0.97;
  return r;
}

void answer_own_statements(Session& s, const std::map<std::size_t, std::string>& own,
                           const std::vector<std::string>& tabel, const std::string& user, json& reply) {
  for (const auto& [i, st] : own) {
    if (i >= tabel.size()) continue;
    json& member = reply[tabel[i]];
    if (st == "select_karyawan_di_cabang") {
      json data = json::array();
      for (const auto& row : s.query("select kode,telp from karyawan order by kode").rows) {
        const std::string kode = row[0].value_or("");
        auto b = branch_of_user.find(kode);
        const bool prot = std::find(protected_users.begin(), protected_users.end(), kode) != protected_users.end();
        data.push_back({kode, b == branch_of_user.end() ? "" : b->second, row[1].value_or(""), prot ? "true" : "false"});
      }
      member = result_of(data);
    } else if (st == "select_profile_user") {
      member = result_of(json::array({json::array({"0"})}));
      auto p = profile_of_user.find(user);
      auto nama = s.query("select nama,telp from karyawan where kode='" + mysql_save(user) + "'").rows;
      member["nama_depan"] = p != profile_of_user.end() ? p->second["nama_depan"] : (nama.empty() ? "" : nama[0][0].value_or(""));
      member["nama_belakang"] = p != profile_of_user.end() ? p->second["nama_belakang"] : "";
      member["email"] = p != profile_of_user.end() ? p->second["email"] : "";
      member["telp"] = p != profile_of_user.end() ? p->second["telp"] : (nama.empty() ? "" : nama[0][1].value_or(""));
    } else if (st.rfind("select 'all_invoice#", 0) == 0) {
      member = wallet_page(std::atoi(st.c_str() + std::strlen("select 'all_invoice#")));
    } else {
      member = result_of(json::array({json::array({"provinsi_kota_kecamatan_from_server"})}));
      reply["provinsi"] = result_of(rows_of(s, "select kode,nama from data_provinsi order by nama"));
      reply["kota"] = result_of(rows_of(s, "select kode,nama,kode_pos,kode_provinsi,nama_provinsi from data_kota order by nama"));
      reply["kecamatan"] = result_of(rows_of(s, "select kode,nama,kode_kabupaten,kode_provinsi from data_kecamatan order by nama"));
    }
  }
}

std::string courier_refusal(int code, const std::string& why) {
  return json{{"rajaongkir", {{"status", {{"code", code}, {"description", why}}}}}}.dump();
}

// Checks the program user on the database, then posts the courier fields of the request to the
// courier stand-in and answers with what it answered.
void forward_to_courier(SoupServer* server, SoupMessage* msg, const std::string& mode, const json& body) {
  if (courier_url.empty()) return answer_now(msg, courier_refusal(503, "Layanan ongkos kirim tidak diatur"));
  const bool cost = mode == "cek-ongkir";
  const std::string url = courier_url + (cost ? "/cost" : "/waybill");
  const std::string payload =
      cost ? json{{"origin", text_member(body, "origin")},
                  {"destination", text_member(body, "destination")},
                  {"weight", text_member(body, "weight")},
                  {"courier", text_member(body, "pengiriman")}}.dump()
           : json{{"courier", text_member(body, "courier")}, {"waybill", text_member(body, "waybill")}}.dump();
  soup_server_pause_message(server, msg);
  g_object_ref(msg);
  auto resume = [server, msg](const std::string& reply) {
    answer_now(msg, reply);
    soup_server_unpause_message(server, msg);
    g_object_unref(msg);
  };
  conn->post(
      [body](Session& s) {
        s.ensure_open();
        return std::string(user_valid(s, text_member(body, "username"), text_member(body, "password")) ? "1" : "0");
      },
      [resume, url, payload](std::string valid) {
        if (valid != "1") return resume(courier_refusal(401, kAksesDitolak));
        static SoupSession* session = soup_session_new();
        SoupMessage* out = soup_message_new("POST", url.c_str());
        soup_message_set_request(out, "application/json", SOUP_MEMORY_COPY, payload.data(), payload.size());
        auto* then = new std::function<void(SoupMessage*)>([resume](SoupMessage* m) {
          if (SOUP_STATUS_IS_TRANSPORT_ERROR(m->status_code))
            return resume(courier_refusal(502, "Layanan ongkos kirim tidak dapat dihubungi"));
          resume(std::string(m->response_body->data, static_cast<size_t>(m->response_body->length)));
        });
        soup_session_queue_message(
            session, out,
            [](SoupSession*, SoupMessage* m, gpointer data) {
              std::unique_ptr<std::function<void(SoupMessage*)>> f(static_cast<std::function<void(SoupMessage*)>*>(data));
              (*f)(m);
            },
            then);
      });
}

void handle(SoupServer* server, SoupMessage* msg, const char*, GHashTable* query, SoupClientContext* client, gpointer) {
  if (msg->method != SOUP_METHOD_POST) {
    soup_message_set_status(msg, SOUP_STATUS_METHOD_NOT_ALLOWED);
    return;
  }
  const std::string text(msg->request_body->data, static_cast<size_t>(msg->request_body->length));
  // the relay's limits, before anything parses the text
  if (std::string why = vr::relay::tolak_permintaan(text); !why.empty()) return answer_now(msg, why);
  json body = json::parse(text, nullptr, false);
  const std::string mode = body.is_object() ? text_member(body, "mode") : "";
  const char* koneksi = query ? static_cast<const char*>(g_hash_table_lookup(query, "koneksi")) : nullptr;
  if (koneksi && (mode == "cek-ongkir" || mode == "lacak-pengiriman")) return forward_to_courier(server, msg, mode, body);
  if (!koneksi || (std::string(koneksi) != "web" && std::string(koneksi) != "p2p")) {
    soup_message_set_status(msg, SOUP_STATUS_BAD_REQUEST);
    return;
  }
  if (!body.is_object()) return answer_now(msg, "Permintaan tidak valid");
  if (!account_log.empty() && mode.find("-user") != std::string::npos) {
    const auto ordered = nlohmann::ordered_json::parse(text);
    std::string names;
    for (const auto& [name, value] : ordered.items()) names += (names.empty() ? "" : ",") + name;
    std::ofstream(account_log, std::ios::app) << mode << " " << names << "\n";
  }

  if (mode == "login") {
    return answer_with(server, msg, client, [body](Session& s) { return login_reply(s, body); });
  }
  if (mode.empty() || mode == "query" || mode == "execute") {
    const bool execute = mode == "execute";
    auto refuse = [&](const std::string& why) { answer_now(msg, execute ? why : json({{"error", why}}).dump()); };
    // A request proves itself with the API code, the program user's credentials, or both; what it
    // carries must be right. The relay forwards requests without credentials in mode "p2p", and a
    // few queries of this program carry credentials without the code.
    const bool has_api = body.contains("api");
    const bool has_user = body.contains("username");
    if ((has_api && text_member(body, "api") != settings.api_code) || (!has_api && (execute || !has_user)))
      return refuse(kApiSalah);
    std::string error;
    auto request = vr::relay::parse_request(text, error);
    if (!request) return refuse(error);
    // Stock is kept per branch only for the shop that works online ("web"): a workstation in
    // mode "p2p" saves its documents on the item's own stock, as the relay does, and its deletes
    // must give back the same.
    vr::relay::RequestContext ctx{text_member(body, "username"), std::string(koneksi) == "web"};
    const auto own = execute ? std::map<std::size_t, std::string>() : take_own_statements(*request);
    return answer_with(server, msg, client, [body, has_user, request = *request, ctx, execute, own](Session& s) -> std::optional<std::string> {
      if (has_user && !user_valid(s, text_member(body, "username"), text_member(body, "password")))
        return execute ? std::string(kAksesDitolak) : json({{"error", kAksesDitolak}}).dump();
      vr::relay::RequestOutcome out = vr::relay::proses_perintah(s, request, ctx);
      if (out.hilang) return std::nullopt;
      if (!out.ok && !execute) return json({{"error", out.reply}}).dump();
      if (!own.empty()) {
        json reply = json::parse(out.reply, nullptr, false);
        if (reply.is_object()) {
          answer_own_statements(s, own, request.tabel, text_member(body, "username"), reply);
          return reply.dump();
        }
      }
      return out.reply;
    });
  }
  if (mode == "add-user" || mode == "edit-user") {
    const std::string kode = text_member(body, "kode_baru");
    const std::string cabang = text_member(body, "kd_cabang_baru");
    return answer_with(server, msg, client, [body, mode, kode, cabang](Session& s) {
      // the gateway takes an edit that names no loaded user from the clients that send add-user's
      // members only
      std::string reply = vr::relay::jawab_akun(s, mode, body, vr::relay::UbahTanpaDimuat::diterima);
      if (reply == "OK") {
        branch_of_user[kode] = cabang;
        save_state();
      }
      return reply;
    });
  }
  if (mode == "delete-user" || mode == "change-password" || mode == "change-profile") {
    return answer_with(server, msg, client, [body, mode](Session& s) {
      std::string reply = vr::relay::jawab_akun(s, mode, body);
      if (reply == "OK" && mode == "change-profile") {
        for (const char* m : {"nama_depan", "nama_belakang", "email", "telp"})
          profile_of_user[text_member(body, "username")][m] = text_member(body, m);
        save_state();
      }
      return reply;
    });
  }
  answer_now(msg, "Mode tidak dikenal: " + mode);
}

std::string env_or(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : fallback;
}

bool parse_args(int argc, char** argv) {
  settings.port = static_cast<unsigned>(std::atoi(env_or("VR_TEST_GATEWAY_PORT", "0").c_str()));
  settings.api_code = env_or("VR_GATEWAY_API_CODE", "");
  settings.db.host = "127.0.0.1";
  settings.db.port = static_cast<unsigned>(std::atoi(env_or("VR_MYSQL_PORT", "3306").c_str()));
  settings.db.user = "root";
  settings.db.password = env_or("VR_GATEWAY_DB_PASSWORD", "");
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--api-code") settings.api_code = value();
    else if (a == "--db-host") settings.db.host = value();
    else if (a == "--db-port") settings.db.port = static_cast<unsigned>(std::atoi(value().c_str()));
    else if (a == "--db-user") settings.db.user = value();
    else if (a == "--db-name") settings.db.database = value();
    else if (a == "--invoices") invoices = std::atoi(value().c_str());
    else if (a == "--protected") protected_users.push_back(value());
    else if (a == "--account-log") account_log = value();
    else if (a == "--state") state_file = value();
    else if (a == "--courier-url") courier_url = value();
    else if (a == "--cabang") {
      const std::string v = value();
      const auto eq = v.find('=');
      if (eq == std::string::npos || eq == 0) return false;
      cabang_awal[v.substr(0, eq)] = v.substr(eq + 1);
    }
    else if (!a.empty() && a[0] != '-') settings.port = static_cast<unsigned>(std::atoi(a.c_str()));
    else return false;
  }
  return settings.port > 0 && !settings.api_code.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (!parse_args(argc, argv)) {
    std::cerr << "usage: web_gateway_standin [PORT] --api-code CODE [--db-host H] [--db-port P] [--db-user U] "
                 "[--db-name NAME] [--cabang USER=CODE]...\n(PORT from VR_TEST_GATEWAY_PORT, API code from VR_GATEWAY_API_CODE when "
                 "not given, database password from VR_GATEWAY_DB_PASSWORD)\n";
    return 2;
  }
  load_state();
  for (const auto& [user, cabang] : cabang_awal) branch_of_user.try_emplace(user, cabang);
  Gio::init();
  auto loop = Glib::MainLoop::create();
  conn = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5, settings.db);
  int status = 0;
  conn->open([&](const std::string& error) {
    if (!error.empty()) {
      std::cerr << "database: " << error << std::endl;
      status = 1;
      return loop->quit();
    }
    SoupServer* server = soup_server_new(SOUP_SERVER_SERVER_HEADER, "web-gateway-standin", nullptr);
    soup_server_add_handler(server, "/api-vexal.php", handle, nullptr, nullptr);
    GError* err = nullptr;
    GInetAddress* local = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
    GSocketAddress* address = g_inet_socket_address_new(local, static_cast<guint16>(settings.port));
    if (!soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), &err)) {
      std::cerr << "listen: " << err->message << std::endl;
      g_error_free(err);
      status = 1;
      loop->quit();
    } else {
      std::cout << "listening " << settings.port << std::endl;
    }
    g_object_unref(address);
    g_object_unref(local);
  });
  loop->run();
  return status;
}

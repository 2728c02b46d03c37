// Courier-rate service stand-in: answers rates and shipment tracking on 127.0.0.1 in the service's
// JSON, as the web gateway stand-in (--courier-url) forwards them.
//
//   courier_standin [PORT] [--log FILE]
//
// PORT 0 (the default) takes a free port. Prints "listening <port>" once it serves, and nothing
// after that. --log FILE appends one line per request: its path and its body as received.
//
//   POST /cost     {"origin":..,"destination":..,"weight":..,"courier":"pos:tiki:jne"}
//   POST /waybill  {"courier":..,"waybill":..}
//
// Destinations are the districts of the demo shop (DI Yogyakarta); another district is answered
// with status 400. The waybill "TIDAKADA" is not found; one starting with "PROSES" is still on
// its way (two steps); any other has been delivered (four steps).
//
// For the failure tests a destination or waybill may ask for a bad answer instead: "bukan-json"
// (an HTML error page), "terpotong" (a good answer cut in half), "besar" (a 10 MB answer),
// "lambat" (a good answer after 3 s) and "kurung" (a good answer behind an echoed "{}").
#include <libsoup/soup.h>

#include <glibmm.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

using nlohmann::ordered_json;

// One district. `kode` is compared as text, and in each row its first four digits equal `city_id`,
// as in "340208" and "3402".
struct Kecamatan {
  const char* kode;
  const char* nama;
  const char* city_id;
  const char* city;
  const char* type;
};

// The codes are unique, so the first match is the only one. Keep the row "347108": handle puts it
// in place of the trigger words that need a good rate answer.
const Kecamatan kKecamatan[] = {
    {"340208", "Sewon", "3402", "Bantul", "Kabupaten"},         {"340212", "Kasihan", "3402", "Bantul", "Kabupaten"},
    {"340213", "Piyungan", "3402", "Bantul", "Kabupaten"},      {"340214", "Banguntapan", "3402", "Bantul", "Kabupaten"},
    {"340402", "Godean", "3404", "Sleman", "Kabupaten"},        {"340407", "Depok", "3404", "Sleman", "Kabupaten"},
    {"340408", "Mlati", "3404", "Sleman", "Kabupaten"},         {"340412", "Ngaglik", "3404", "Sleman", "Kabupaten"},
    {"347103", "Wirobrajan", "3471", "Yogyakarta", "Kota"},     {"347104", "Umbulharjo", "3471", "Yogyakarta", "Kota"},
    {"347106", "Gondokusuman", "3471", "Yogyakarta", "Kota"},   {"347108", "Gondomanan", "3471", "Yogyakarta", "Kota"},
    {"347110", "Mergangsan", "3471", "Yogyakarta", "Kota"},     {"347112", "Gedongtengen", "3471", "Yogyakarta", "Kota"},
    {"347114", "Jetis", "3471", "Yogyakarta", "Kota"},
};

// One service of one courier. `kurir` is matched against the codes in the request, and `tarif` is
// the price before any surcharge between cities.
struct Layanan {
  const char* kurir;
  const char* nama_kurir;
  const char* service;
  const char* description;
  int tarif;
};

// Row order is the order of the services within a courier's answer. The courier's name is repeated
// on each of its rows because jawab_tarif takes it from whichever row matches.
const Layanan kLayanan[] = {
    {"pos", "POS Indonesia (POS)", "Paket Kilat Khusus", "Paket Kilat Khusus", 9000},
    {"pos", "POS Indonesia (POS)", "Express Next Day", "Express Next Day Barang", 16000},
    {"tiki", "Citra Van Titipan Kilat (TIKI)", "REG", "Regular Service", 10000},
    {"tiki", "Citra Van Titipan Kilat (TIKI)", "ONS", "Over Night Service", 18000},
    {"jne", "Jalur Nugraha Ekakurir (JNE)", "OKE", "Ongkos Kirim Ekonomis", 8000},
    {"jne", "Jalur Nugraha Ekakurir (JNE)", "REG", "Layanan Reguler", 11000},
};

// Empty means no logging. main sets it before the server starts, and handle reads it for each
// request.
std::string log_file;

ordered_json status(int code, const std::string& description) {
  return {{"code", code}, {"description", description}};
}

// The error code lives only inside the JSON: handle sends this text through kirim, so the HTTP
// status is still 200.
std::string gagal(int code, const std::string& description) {
  return ordered_json{{"rajaongkir", {{"status", status(code, description)}}}}.dump();
}

// Empty pieces are kept: "pos::jne" gives "pos", "" and "jne", and an empty string gives one empty
// piece. jawab_tarif drops them because they match no courier.
std::vector<std::string> pisah(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) out.push_back(cur), cur.clear();
    else cur += c;
  }
  out.push_back(cur);
  return out;
}

// Returns null for an unknown code, and the caller decides what that means: jawab_tarif rejects
// such a destination but accepts such an origin.
const Kecamatan* cari(const std::string& kode) {
  for (const auto& k : kKecamatan)
    if (kode == k.kode) return &k;
  return nullptr;
}

ordered_json detail(const Kecamatan& k) {
  return {{"subdistrict_id", k.kode}, {"province_id", "34"},  {"province", "DI Yogyakarta"}, {"city_id", k.city_id},
          {"city", k.city},           {"type", k.type},       {"subdistrict_name", k.nama}};
}

// Results follow the order of the courier codes in the request, and a code given twice is answered
// twice.
std::string jawab_tarif(const std::string& origin, const std::string& destination, const std::string& couriers) {
  const Kecamatan* asal = cari(origin);
  const Kecamatan* tujuan = cari(destination);
  if (!tujuan) return gagal(400, "Bad request. Invalid destination.");
  ordered_json results = ordered_json::array();
  for (const std::string& kode : pisah(couriers, ':')) {
    ordered_json costs = ordered_json::array();
    std::string nama;
    for (const auto& l : kLayanan) {
      if (kode != l.kurir) continue;
      nama = l.nama_kurir;
      // a little dearer across town than within the same city
      const int nilai = l.tarif + (asal && std::string(asal->city_id) == tujuan->city_id ? 0 : 2000);
      costs.push_back({{"service", l.service},
                       {"description", l.description},
                       {"cost", ordered_json::array({{{"value", nilai}, {"etd", "1-2"}, {"note", ""}}})}});
    }
    // The name is still empty when no service matched, so unknown couriers are left out without an
    // error. If none is known, `results` is an empty array under status 200.
    if (nama.empty()) continue;
    results.push_back({{"code", kode}, {"name", nama}, {"costs", costs}});
  }
  ordered_json ro;
  // The weight is a constant: the request's own is not passed in, and the prices do not depend on
  // it.
  ro["query"] = {{"origin", origin}, {"destination", destination}, {"weight", 1000}, {"courier", couriers}};
  ro["status"] = status(200, "OK");
  // An unknown origin gives an empty object, so the key is present either way.
  ro["origin_details"] = asal ? detail(*asal) : ordered_json::object();
  ro["destination_details"] = detail(*tujuan);
  ro["results"] = results;
  return ordered_json{{"rajaongkir", ro}}.dump();
}

std::string jawab_lacak(const std::string& courier, const std::string& waybill) {
  if (waybill == "TIDAKADA") return gagal(400, "Invalid waybill. Nomor resi tidak ditemukan.");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test:
  // "PROSES1" passes, "XPROSES" does not.
  const bool proses = waybill.rfind("PROSES", 0) == 0;
  struct Langkah {
    const char* deskripsi;
    const char* tanggal;
    const char* jam;
    const char* kota;
  };
  const std::vector<Langkah> langkah = {
      {"MANIFESTED", "2024-03-04", "09:12", "YOGYAKARTA"},
      {"ON TRANSIT", "2024-03-04", "21:40", "SLEMAN"},
      {"RECEIVED AT WAREHOUSE", "2024-03-05", "07:05", "BANTUL"},
      {"DELIVERED TO [BUDI | 05-03-2024 13:20 ]", "2024-03-05", "13:20", "BANTUL"},
  };
  ordered_json manifest = ordered_json::array();
  // The steps are in time order, so a parcel on its way gets the first two, with codes "1" and
  // "2", and a delivered one gets all four.
  for (std::size_t i = 0; i < (proses ? 2 : langkah.size()); ++i)
    manifest.push_back({{"manifest_code", std::to_string(i + 1)},
                        {"manifest_description", langkah[i].deskripsi},
                        {"manifest_date", langkah[i].tanggal},
                        {"manifest_time", langkah[i].jam},
                        {"city_name", langkah[i].kota}});
  ordered_json summary = {{"courier_code", courier},
                          {"courier_name", "Jalur Nugraha Ekakurir (JNE)"},
                          {"waybill_number", waybill},
                          {"service_code", "REG"},
                          {"waybill_date", "2024-03-04"},
                          {"shipper_name", "TOKO SUMBER REJEKI"},
                          {"receiver_name", "BUDI SANTOSO"},
                          {"origin", "YOGYAKARTA"},
                          {"destination", "BANTUL"},
                          {"status", proses ? "ON PROCESS" : "DELIVERED"}};
  ordered_json ro;
  ro["query"] = {{"waybill", waybill}, {"courier", courier}};
  ro["status"] = status(200, "OK");
  // `delivered` and the summary's status both derive from `proses`, so they cannot disagree.
  ro["result"] = {{"delivered", !proses}, {"summary", summary}, {"manifest", manifest}};
  return ordered_json{{"rajaongkir", ro}}.dump();
}

// libsoup makes its own copy of the body, so callers may pass a temporary string, as the cut and
// the prefixed answers do.
void kirim(SoupMessage* msg, const std::string& body) {
  soup_message_set_status(msg, SOUP_STATUS_OK);
  soup_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, body.data(), body.size());
}

// Works in two stages: first the normal answer is built for the path, then the destination or
// waybill, kept in `permintaan`, is checked for a trigger word that replaces, alters or delays
// that answer.
void handle(SoupServer* server, SoupMessage* msg, const char* path, GHashTable*, SoupClientContext*, gpointer) {
  // Comparing pointers is enough here because libsoup interns its method names.
  if (msg->method != SOUP_METHOD_POST) return soup_message_set_status(msg, SOUP_STATUS_METHOD_NOT_ALLOWED);
  const std::string text(msg->request_body->data, static_cast<size_t>(msg->request_body->length));
  // The temporary stream is closed at the end of the statement, so the line is written before the
  // answer goes out. Logging comes before parsing, so malformed bodies and unknown paths are
  // recorded too.
  if (!log_file.empty()) std::ofstream(log_file, std::ios::app) << path << " " << text << "\n";
  // With exceptions turned off, malformed text gives a discarded value. That is not an object, so
  // `member` then returns an empty string for each name, and a rate request ends in the invalid
  // destination answer.
  const auto body = nlohmann::json::parse(text, nullptr, false);
  // A missing field and one that is not a string both read as empty.
  auto member = [&](const char* name) {
    return body.is_object() && body.contains(name) && body[name].is_string() ? body[name].get<std::string>() : "";
  };
  std::string permintaan, jawaban;
  if (std::string(path) == "/cost") {
    permintaan = member("destination");
    // These three words need a good answer to spoil or delay, so a known district is looked up in
    // their place. "bukan-json" and "besar" can do without, since their answer is thrown away.
    // Waybills need no such swap: the trigger words count as delivered parcels.
    jawaban = jawab_tarif(member("origin"), permintaan == "kurung" || permintaan == "lambat" || permintaan == "terpotong"
                                                ? "347108" : permintaan, member("courier"));
  } else if (std::string(path) == "/waybill") {
    permintaan = member("waybill");
    jawaban = jawab_lacak(member("courier"), permintaan);
  } else {
    return soup_message_set_status(msg, SOUP_STATUS_NOT_FOUND);
  }

  // Sent with status 200, so a client notices the failure only from the content type or by
  // parsing.
  if (permintaan == "bukan-json") {
    soup_message_set_status(msg, SOUP_STATUS_OK);
    const std::string html = "<html><body>502 Bad Gateway</body></html>";
    return soup_message_set_response(msg, "text/html", SOUP_MEMORY_COPY, html.data(), html.size());
  }
  // Half the bytes of a JSON object leave its braces open, so the text cannot be parsed.
  if (permintaan == "terpotong") return kirim(msg, jawaban.substr(0, jawaban.size() / 2));
  // The text starts with a complete empty object: a reader that stops after the first value finds
  // no rates, and a strict one reports trailing text.
  if (permintaan == "kurung") return kirim(msg, "{}" + jawaban);
  if (permintaan == "besar") {
    ordered_json j = nlohmann::json::parse(gagal(200, "OK"));
    // 10u << 20 is 10485760 characters of padding inside otherwise valid JSON, so only the size is
    // unusual.
    j["rajaongkir"]["isi"] = std::string(10u << 20, 'x');
    return kirim(msg, j.dump());
  }
  if (permintaan == "lambat") {
    // Pausing holds back the response while the main loop goes on serving other requests. The
    // extra reference keeps the message alive until the timer fires, and the answer is captured by
    // value because this function has returned by then.
    soup_server_pause_message(server, msg);
    g_object_ref(msg);
    Glib::signal_timeout().connect_once(
        [server, msg, jawaban] {
          kirim(msg, jawaban);
          soup_server_unpause_message(server, msg);
          g_object_unref(msg);
        },
        3000);
    return;
  }
  kirim(msg, jawaban);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned port = 0;
  // A "--log" without a file name falls through to the usage message and exit code 2. If several
  // ports are given, the last one counts.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--log" && i + 1 < argc) log_file = argv[++i];
    else if (!a.empty() && a[0] != '-') port = static_cast<unsigned>(std::atoi(a.c_str()));
    else {
      std::cerr << "usage: courier_standin [PORT] [--log FILE]\n";
      return 2;
    }
  }
  // The loop runs on the default main context, which also drives the server and the timer for
  // delayed answers.
  auto loop = Glib::MainLoop::create();
  SoupServer* server = soup_server_new(SOUP_SERVER_SERVER_HEADER, "courier-standin", nullptr);
  // A null path registers the handler for all paths, so handle itself answers unknown ones with
  // 404.
  soup_server_add_handler(server, nullptr, handle, nullptr, nullptr);
  GError* err = nullptr;
  if (!soup_server_listen_local(server, port, SOUP_SERVER_LISTEN_IPV4_ONLY, &err)) {
    std::cerr << "listen: " << err->message << std::endl;
    g_error_free(err);
    return 1;
  }
  // The port is read back from the server because port 0 becomes a real number only after
  // listening has succeeded.
  GSList* uris = soup_server_get_uris(server);
  // std::endl flushes, so a program waiting on a pipe sees the line at once. The socket is already
  // listening, so a connection made before the loop runs waits in the queue.
  std::cout << "listening " << soup_uri_get_port(static_cast<SoupURI*>(uris->data)) << std::endl;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(soup_uri_free));
  loop->run();
  return 0;
}

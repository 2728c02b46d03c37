#include "screens/transaksi/pengiriman/gateway_kurir.h"

#include <cstdlib>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "global/async.h"
#include "global/config.h"
#include "global/global.h"

namespace {

using nlohmann::json;

std::string basis_gateway_kurir() {
  if (const char* env = std::getenv("VR_COURIER_GATEWAY_URL"); env && *env) return env;
  if (!web_url_kurir.empty()) return web_url_kurir;
  return mode_web_atau_p2p() ? web_url : "";
}

// The decoded answer, or an exception whose text is the message to show.
json urai(const std::string& text) {
  if (text.size() > kBatasJawabanKurir)
    throw std::runtime_error("Jawaban server pengiriman terlalu besar (" + std::to_string(text.size() / 1024) +
                             " KB)");
  // The gateway script may echo an empty object before the service's answer; only that one, at
  // the very start, is not part of the answer ("{}" inside a text is).
  const std::size_t awal = text.compare(0, 2, "{}") == 0 ? 2 : 0;
  json j = json::parse(text.begin() + static_cast<std::ptrdiff_t>(awal), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error("Jawaban server pengiriman tidak terbaca (bukan JSON yang utuh)");
  return j;
}

// Member `nama` of the object `obj`, which is at `jalur` of the answer.
const json& anggota(const json& obj, const std::string& jalur, const char* nama) {
  if (obj.is_object())
    if (auto it = obj.find(nama); it != obj.end()) return *it;
  throw std::runtime_error("Jawaban server pengiriman tidak lengkap: tidak ada " + jalur + nama);
}

std::string teks(const json& obj, const std::string& jalur, const char* nama) {
  const json& v = anggota(obj, jalur, nama);
  if (!v.is_string()) throw std::runtime_error("Jawaban server pengiriman tidak terbaca: " + jalur + nama + " bukan teks");
  return v.get<std::string>();
}

// "rajaongkir" of the answer when its status is 200; otherwise throws the service's description.
const json& hasil_sukses(const json& j) {
  const json& ro = anggota(j, "", "rajaongkir");
  const json& status = anggota(ro, "rajaongkir.", "status");
  const json& kode = anggota(status, "rajaongkir.status.", "code");
  if (kode.is_number_integer() && kode.get<long long>() == 200) return ro;
  std::string keterangan;
  if (auto it = status.find("description"); it != status.end()) keterangan = blank_jika_null(*it);
  if (keterangan.empty()) keterangan = "Server pengiriman menjawab status " + kode.dump();
  throw std::runtime_error(keterangan);
}

// The answer `text` as `isi` reads it from its "rajaongkir" member into a J; on any fault a J
// holding only the message in `error`.
template <class J, class F>
J baca_jawaban(const std::string& text, F isi) {
  J out;
  try {
    const json j = urai(text);
    isi(hasil_sukses(j), out);
  } catch (const std::exception& e) {
    out = J{};
    out.error = e.what();
  }
  return out;
}

}  // namespace

std::string alamat_gateway_kurir() {
  const std::string basis = basis_gateway_kurir();
  return basis.empty() ? "" : basis + "/api-vexal.php?koneksi=" + jenisserver;
}

void kirim_ke_gateway_kurir(const std::string& body, ServerReply done) {
  const std::string url = alamat_gateway_kurir();
  if (url.empty()) {
    run_later([done = std::move(done)] {
      done(Reply::failed("Ongkos kirim dan pelacakan memerlukan koneksi web atau gateway kurir (web_url_kurir)"));
    });
    return;
  }
  const int detik = request_timeout;
  post_text(url, body, detik > 0 ? static_cast<unsigned>(detik) * 1000u : 0u, http::Jenis::kurir,
            [done = std::move(done), detik](const HttpResult& r) {
              if (r.timed_out)
                return done(Reply::failed("Server pengiriman tidak menjawab dalam " + std::to_string(detik) + " detik"));
              if (r.too_large) return done(Reply::failed(r.text));
              if (!r.answered) return done(Reply::failed("Server pengiriman tidak dapat dihubungi: " + r.text));
              done(Reply{true, r.text});
            });
}

std::string permintaan_cek_ongkir(const std::string& destination) {
  return json_text_object({{"mode", "cek-ongkir"},
                           {"username", username_program},
                           {"password", password_program},
                           {"origin", deteksi_ongkir_set_kecamatan},
                           {"destination", destination},
                           {"weight", "1000"},
                           {"pengiriman", jasa_pengiriman_rajaongkir}});
}

std::string permintaan_lacak_pengiriman(const std::string& courier, const std::string& waybill) {
  // The password proves the user to the gateway, as it does for the rates: the answer names the
  // sender and the receiver of the parcel.
  return json_text_object({{"mode", "lacak-pengiriman"},
                           {"username", username_program},
                           {"password", password_program},
                           {"courier", courier},
                           {"waybill", waybill}});
}

JawabanOngkir baca_jawaban_ongkir(const std::string& text) {
  return baca_jawaban<JawabanOngkir>(text, [](const json& ro, JawabanOngkir& out) {
    const json& d = anggota(ro, "rajaongkir.", "destination_details");
    const std::string jalur = "rajaongkir.destination_details.";
    Destination_details tujuan;
    tujuan.subdistrict_id = teks(d, jalur, "subdistrict_id");
    tujuan.province_id = teks(d, jalur, "province_id");
    tujuan.province = teks(d, jalur, "province");
    tujuan.city_id = teks(d, jalur, "city_id");
    tujuan.city = teks(d, jalur, "city");
    tujuan.type = teks(d, jalur, "type");
    tujuan.subdistrict_name = teks(d, jalur, "subdistrict_name");
    const json& results = anggota(ro, "rajaongkir.", "results");
    if (!results.is_array()) throw std::runtime_error("Jawaban server pengiriman tidak terbaca: rajaongkir.results bukan daftar");
    std::vector<PengirimanRajaOngkir> kurir;
    for (const json& r : results) kurir.push_back(PengirimanRajaOngkir::fromList(r));
    out.tujuan = std::move(tujuan);
    out.kurir = std::move(kurir);
  });
}

JawabanLacak baca_jawaban_lacak(const std::string& text) {
  return baca_jawaban<JawabanLacak>(text, [](const json& ro, JawabanLacak& out) {
    const json& result = anggota(ro, "rajaongkir.", "result");
    const json& s = anggota(result, "rajaongkir.result.", "summary");
    const std::string jalur = "rajaongkir.result.summary.";
    out.waybill_date = teks(s, jalur, "waybill_date");
    out.courier_name = teks(s, jalur, "courier_name");
    out.shipper_name = teks(s, jalur, "shipper_name");
    out.receiver_name = teks(s, jalur, "receiver_name");
    out.origin = teks(s, jalur, "origin");
    out.destination = teks(s, jalur, "destination");
    out.status = teks(s, jalur, "status");
    const json& manifest = anggota(result, "rajaongkir.result.", "manifest");
    if (!manifest.is_array()) throw std::runtime_error("Jawaban server pengiriman tidak terbaca: manifest bukan daftar");
    for (const json& m : manifest) out.manifest.push_back(Manifest::fromList(m));
    // An empty list shows the summary alone: there is no last step to mark.
    if (!out.manifest.empty()) out.manifest.back().terakhir = true;
  });
}

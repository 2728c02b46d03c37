#include "screens/transaksi/ChangeNotifier/form_pembayaran_change_notifier.h"

#include <libsoup/soup.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

std::vector<double> pilihan_uang_dari(double total) {
  std::vector<double> out;
  for (double langkah : {1000.0, 5000.0, 10000.0, 50000.0, 100000.0}) {
    const double v = std::ceil(total / langkah) * langkah;
    if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
  }
  return out;
}

FormPembayaranChangeNotifier::FormPembayaranChangeNotifier(double total_, std::string nomor_faktur,
                                                           SimpanPembayaranOnline simpan,
                                                           PengaturanPembayaran pengaturan)
    : pilihan_uang(pilihan_uang_dari(total_)),
      total(total_),
      nomor_faktur_(std::move(nomor_faktur)),
      simpan_(std::move(simpan)),
      pengaturan_(std::move(pengaturan)) {
  buka_websocket();
}

FormPembayaranChangeNotifier::~FormPembayaranChangeNotifier() { tutup_websocket(); }

void FormPembayaranChangeNotifier::hitungkembali(const std::string& teks) {
  bayar = string_formatted_to_double(teks);
  kembali = bayar - total;
  notify();
}

void FormPembayaranChangeNotifier::set_visa(const std::string& mode) {
  bca_selected = mandiri_selected = bni_selected = bri_selected = sampoerna_selected = permata_selected =
      retailoutlet_selected = false;
  visa = mode;
  notify();
}

void FormPembayaranChangeNotifier::pilih(bool FormPembayaranChangeNotifier::*flag, const char* nama_bank) {
  bca_selected = mandiri_selected = bni_selected = bri_selected = sampoerna_selected = permata_selected =
      retailoutlet_selected = false;
  this->*flag = true;
  bank = nama_bank;
  notify();
}

void FormPembayaranChangeNotifier::set_bca_selected() { pilih(&FormPembayaranChangeNotifier::bca_selected, "BCA"); }
void FormPembayaranChangeNotifier::set_mandiri_selected() {
  pilih(&FormPembayaranChangeNotifier::mandiri_selected, "MANDIRI");
}
void FormPembayaranChangeNotifier::set_bni_selected() { pilih(&FormPembayaranChangeNotifier::bni_selected, "BNI"); }
void FormPembayaranChangeNotifier::set_bri_selected() { pilih(&FormPembayaranChangeNotifier::bri_selected, "BRI"); }
void FormPembayaranChangeNotifier::set_sampoerna_selected() {
  pilih(&FormPembayaranChangeNotifier::sampoerna_selected, "SAMPOERNA");
}
// The QR tile is marked through the last bank flag too: the two never show together.
void FormPembayaranChangeNotifier::set_permata_selected() {
  pilih(&FormPembayaranChangeNotifier::permata_selected, visa == "WALLET" ? "QRIS" : "PERMATA");
}
void FormPembayaranChangeNotifier::set_retailoutlet_selected() {
  pilih(&FormPembayaranChangeNotifier::retailoutlet_selected, "ALFAMART");
}

void FormPembayaranChangeNotifier::set_status(const std::string& s) {
  status = s;
  notify();
}

bool FormPembayaranChangeNotifier::tile_dipilih() const {
  return bca_selected || mandiri_selected || bni_selected || bri_selected || sampoerna_selected || permata_selected ||
         retailoutlet_selected;
}

std::string FormPembayaranChangeNotifier::hasil_sukses() const {
  return "<status>sukses</status><bayar>" + double_to_string_english(bayar) + "</bayar><kembali>" +
         double_to_string_english(kembali) + "</kembali><visa>" + visa + "</visa>";
}

std::string FormPembayaranChangeNotifier::pesan_bayar_kurang() const {
  if (bayar >= total) return "";
  return "Jumlah bayar " + double_to_string_formatted(bayar) + " kurang dari total belanja " +
         double_to_string_formatted(total);
}

void FormPembayaranChangeNotifier::proses_pembayaran() {
  if (loading_gateway || mode_terkunci || !tile_dipilih()) return;
  loading_gateway = true;
  pesan_error.clear();
  notify();
  auto gagal = [this](const std::string& pesan) {
    loading_gateway = false;
    pesan_error = pesan;
    notify();
  };
  // The sale is stored before the customer pays: a payment that arrives after the form has gone
  // still belongs to a stored sale.
  simpan_.simpan_belum_lunas(lifetime_.guard([this, gagal](const Reply& r) {
    if (!r.ok) return gagal(r.message());
    mode_terkunci = true;
    // Only what the payment needs goes out: never the sale's statements or any credential.
    const std::string body = json_text_object({{"invoice", nomor_faktur_},
                                               {"total", double_to_string_english(total)},
                                               {"mode", visa},
                                               {"channel", bank}});
    post_text(pengaturan_.url_permintaan, body, pengaturan_.batas_ms,
              lifetime_.guard([this, gagal](const HttpResult& h) {
      auto j = nlohmann::json::parse(h.answered ? h.text : "", nullptr, false);
      auto teks = [&](const char* k) {
        return j.is_object() && j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
      };
      if (!h.answered || teks("id").empty()) {
        mode_terkunci = false;
        return gagal(h.answered ? "Permintaan pembayaran ditolak: " + h.text.substr(0, 200)
                                : "Layanan pembayaran tidak dapat dihubungi: " + h.text);
      }
      id_permintaan = teks("id");
      atas_nama = teks("atas_nama");
      no_va = teks("no_va");
      jumlah_transfer = teks("jumlah");
      nama_gerai = teks("nama_gerai");
      kode_pembayaran = teks("kode_pembayaran");
      jumlah_gerai = teks("jumlah");
      qr_text = teks("qr_text");
      loading_gateway = false;
      set_status(kMenunggu);
    }));
  }));
}

// INVOICE_STATUS#...#s#<amount>#j#<mode>#m#...#i#<request id>#t#...#e#<invoice>
void FormPembayaranChangeNotifier::terima_pesan(const std::string& pesan) {
  if (pesan.find("INVOICE_STATUS#") == std::string::npos) return;
  const std::string id = copy_kata(pesan, "#i#", "#t#");
  const std::string invoice = copy_kata(pesan, "#e#", "");
  if (id_permintaan.empty() || id != id_permintaan || invoice != nomor_faktur_ || status == kLunas) return;
  // Only the whole total pays the sale.
  const std::string jumlah = copy_kata(pesan, "#s#", "#j#");
  const std::optional<double> dibayar = cells::desimal(jumlah);
  if (!dibayar || double_to_string_english(*dibayar) != double_to_string_english(total)) {
    pesan_error = "Status pembayaran " + id + " sebesar " + jumlah + " tidak sama dengan total " +
                  double_to_string_formatted(total) + ": penjualan belum lunas";
    return notify();
  }
  jumlah_pembayaran = jumlah;
  mode_pembayaran = copy_kata(pesan, "#j#", "#m#");
  nomor_invoice = invoice;
  simpan_.tandai_lunas(lifetime_.guard([this](const Reply& r) {
    if (!r.ok) {
      pesan_error = "Pembayaran diterima, tetapi penjualan gagal ditandai lunas: " + r.message();
      return notify();
    }
    set_status(kLunas);
  }));
}

void FormPembayaranChangeNotifier::buka_websocket() {
  if (pengaturan_.url_status.empty()) return;
  SoupMessage* msg = soup_message_new("GET", pengaturan_.url_status.c_str());
  if (!msg) return;
  ++jumlah_sambung_;
  if (batal_) g_object_unref(batal_);
  batal_ = g_cancellable_new();
  static SoupSession* session = soup_session_new();
  // The callback holds a reference to the cancellable only: the notifier may be gone by then.
  soup_session_websocket_connect_async(session, msg, nullptr, nullptr, batal_, &terhubung, this);
  g_object_unref(msg);
}

// The channel is opened again after a pause, for as long as the form is open.
void FormPembayaranChangeNotifier::sambung_lagi() {
  if (jeda_ || pengaturan_.url_status.empty()) return;
  jeda_ = g_timeout_add(static_cast<guint>(std::max(pengaturan_.jeda_sambung_ms, 10)),
                        [](gpointer self) -> gboolean {
                          auto* n = static_cast<FormPembayaranChangeNotifier*>(self);
                          n->jeda_ = 0;
                          n->buka_websocket();
                          return G_SOURCE_REMOVE;
                        },
                        this);
}

void FormPembayaranChangeNotifier::terhubung(GObject* session, GAsyncResult* res, gpointer self) {
  GError* error = nullptr;
  SoupWebsocketConnection* ws = soup_session_websocket_connect_finish(SOUP_SESSION(session), res, &error);
  if (!ws) {
    // Cancelled: the form closed and `self` is gone.
    const bool batal = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_error_free(error);
    // No service (yet): the form stays usable and tries again.
    if (!batal) static_cast<FormPembayaranChangeNotifier*>(self)->sambung_lagi();
    return;
  }
  auto* n = static_cast<FormPembayaranChangeNotifier*>(self);
  n->ws_ = ws;
  soup_websocket_connection_set_max_incoming_payload_size(ws, kMaksPesanStatus);
  g_signal_connect(ws, "message", G_CALLBACK(&pesan_masuk), n);
  g_signal_connect(ws, "error", G_CALLBACK(&ws_error), n);
  g_signal_connect(ws, "closed", G_CALLBACK(&ws_tertutup), n);
  if (n->pesan_error == n->pesan_putus_) {
    n->pesan_error.clear();
    n->notify();
  }
}

void FormPembayaranChangeNotifier::ws_error(SoupWebsocketConnection*, GError* error, gpointer self) {
  static_cast<FormPembayaranChangeNotifier*>(self)->sebab_putus_ = error && error->message ? error->message : "";
}

// The service closed the channel, or the channel closed itself on a frame it could not read or a
// message too big. A status may still come: say so and open the channel again.
void FormPembayaranChangeNotifier::ws_tertutup(SoupWebsocketConnection* ws, gpointer self) {
  auto* n = static_cast<FormPembayaranChangeNotifier*>(self);
  if (ws != n->ws_) return;
  g_signal_handlers_disconnect_by_data(ws, n);
  g_object_unref(ws);
  n->ws_ = nullptr;
  n->pesan_putus_ = "Saluran status pembayaran terputus" +
                    (n->sebab_putus_.empty() ? std::string() : " (" + n->sebab_putus_ + ")") +
                    ", menyambung ulang";
  n->pesan_error = n->pesan_putus_;
  n->sebab_putus_.clear();
  n->sambung_lagi();
  n->notify();
}

void FormPembayaranChangeNotifier::pesan_masuk(SoupWebsocketConnection*, int type, GBytes* data, gpointer self) {
  if (type != SOUP_WEBSOCKET_DATA_TEXT) return;
  gsize n = 0;
  const char* p = static_cast<const char*>(g_bytes_get_data(data, &n));
  static_cast<FormPembayaranChangeNotifier*>(self)->terima_pesan(std::string(p ? p : "", n));
}

void FormPembayaranChangeNotifier::tutup_websocket() {
  if (jeda_) {
    g_source_remove(jeda_);
    jeda_ = 0;
  }
  if (batal_) {
    g_cancellable_cancel(batal_);
    g_object_unref(batal_);
    batal_ = nullptr;
  }
  if (ws_) {
    g_signal_handlers_disconnect_by_data(ws_, this);
    if (soup_websocket_connection_get_state(ws_) == SOUP_WEBSOCKET_STATE_OPEN)
      soup_websocket_connection_close(ws_, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
    g_object_unref(ws_);
    ws_ = nullptr;
  }
}

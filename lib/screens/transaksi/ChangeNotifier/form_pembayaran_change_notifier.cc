/*
 * Keeps the state behind one payment: the cash sums, the chosen mode and channel, and the course
 * of an online payment. The status websocket is opened at construction, before any request exists,
 * and a timer opens it again after it closes. proses_pembayaran stores the sale, requests the
 * payment and moves the status to waiting; terima_pesan later matches a message with that request
 * and has the sale marked paid. Replies and websocket callbacks go through lifetime_.guard, while
 * the GLib timer is removed by hand.
 */
#include "screens/transaksi/ChangeNotifier/form_pembayaran_change_notifier.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "global/global.h"
#include "models/row.h"

// Each step divides the next, so the amounts come out in rising order. A total of 12,500 gives
// 13,000, 15,000, 20,000, 50,000 and 100,000; a total of 50,000 gives just 50,000 and 100,000.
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
  // Called from the body, when the members are built: the callbacks it registers need lifetime_,
  // which is declared last.
  buka_websocket();
}

FormPembayaranChangeNotifier::~FormPembayaranChangeNotifier() {
  // The timer holds a plain pointer to this object with no lifetime guard, so a pending one has to
  // go before the object does.
  if (jeda_) g_source_remove(jeda_);
}

void FormPembayaranChangeNotifier::hitungkembali(double dibayar) {
  bayar = dibayar;
  // Negative while too little is paid: 50,000 against a total of 62,500 gives -12,500.
  kembali = bayar - total;
  notify();
}

void FormPembayaranChangeNotifier::set_visa(const std::string& mode) {
  // A new mode drops the chosen tile, so proses_pembayaran does nothing until a tile is picked
  // under that mode. `bank` keeps its old value until then.
  bca_selected = mandiri_selected = bni_selected = bri_selected = sampoerna_selected = permata_selected =
      retailoutlet_selected = false;
  visa = mode;
  notify();
}

void FormPembayaranChangeNotifier::pilih(bool FormPembayaranChangeNotifier::*flag, const char* nama_bank) {
  // Clearing the flags before setting one keeps at most one tile selected. A flag for a new tile
  // has to join this list, the one in set_visa and tile_dipilih.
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
  // The mode is read at the moment of the pick, so it has to be set first; a later set_visa clears
  // the tile and forces a new pick.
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
  // loading_gateway stops a second start while the first is under way; mode_terkunci stops one
  // after the service has accepted the request.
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
    post_text(pengaturan_.url_permintaan, body, pengaturan_.batas_ms, http::Jenis::layanan,
              lifetime_.guard([this, gagal](const HttpResult& h) {
      // Parsing without exceptions turns a broken or absent answer into a value that is no object.
      // teks then gives "" for the id, which leads to the failure branch below.
      auto j = nlohmann::json::parse(h.answered ? h.text : "", nullptr, false);
      auto teks = [&](const char* k) {
        return j.is_object() && j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
      };
      if (!h.answered || teks("id").empty()) {
        // Lifting the lock allows another try or another channel; that try goes through
        // simpan_belum_lunas again.
        mode_terkunci = false;
        return gagal(h.answered    ? "Permintaan pembayaran ditolak: " + h.text.substr(0, 200)
                     : h.too_large ? h.text
                                   : "Layanan pembayaran tidak dapat dihubungi: " + h.text);
      }
      // Until this id is set, terima_pesan ignores the status messages it gets.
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
  // Both amounts go through the same formatter and are compared as text, not as raw doubles. More
  // than the total is refused as well as less: for 62,500, a message of 65,000 only sets the
  // error.
  if (!dibayar || double_to_string_english(*dibayar) != double_to_string_english(total)) {
    pesan_error = "Status pembayaran " + id + " sebesar " + jumlah + " tidak sama dengan total " +
                  double_to_string_formatted(total) + ": penjualan belum lunas";
    return notify();
  }
  jumlah_pembayaran = jumlah;
  mode_pembayaran = copy_kata(pesan, "#j#", "#m#");
  nomor_invoice = invoice;
  // The status turns to paid only after the database step succeeds. If it fails the status stays
  // as it was, so the same message arriving again repeats the step.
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
  ++jumlah_sambung_;
  tersambung_ = false;
  // This assignment destroys the previous channel. It runs from the timer and not from that
  // channel's own close callback, because putus only schedules the reopening.
  ws_ = http::Websocket::buka(
      pengaturan_.url_status, http::Jenis::layanan,
      lifetime_.guard([this](const std::string& pesan) { terima_pesan(pesan); }),
      lifetime_.guard([this](const std::string& alasan) { putus(alasan); }),
      lifetime_.guard([this] {
        tersambung_ = true;
        // Only the message putus itself put up is cleared; a payment failure shown since then
        // stays.
        if (!pesan_putus_.empty() && pesan_error == pesan_putus_) {
          pesan_error.clear();
          notify();
        }
      }));
}

// The channel is opened again after a pause, for as long as the form is open.
void FormPembayaranChangeNotifier::sambung_lagi() {
  // One timer at a time: a second close during the pause adds no further reconnect.
  if (jeda_ || pengaturan_.url_status.empty()) return;
  jeda_ = g_timeout_add(static_cast<guint>(std::max(pengaturan_.jeda_sambung_ms, 10)),
                        [](gpointer self) -> gboolean {
                          auto* n = static_cast<FormPembayaranChangeNotifier*>(self);
                          // Returning G_SOURCE_REMOVE ends this source, so its id is forgotten
                          // first. A stale id would block later reconnects and make the destructor
                          // remove a source that is gone.
                          n->jeda_ = 0;
                          n->buka_websocket();
                          return G_SOURCE_REMOVE;
                        },
                        this);
}

// The channel could not be opened (no service yet: the form stays usable and tries again; a host
// that answers with no websocket is named), or it closed: the service closed it, or it closed
// itself on a frame it could not read or a message too big. A status may still come: say so and
// open the channel again.
void FormPembayaranChangeNotifier::putus(const std::string& alasan) {
  // http::Websocket names a host that answered the upgrade with no websocket this way
  const bool bukan_websocket = alasan.rfind("server menjawab HTTP ", 0) == 0;
  // A channel that never opened for another reason stays silent and is just tried again.
  if (tersambung_ || bukan_websocket) {
    pesan_putus_ = tersambung_ ? "Saluran status pembayaran terputus (" + alasan + "), menyambung ulang"
                               : "Saluran status pembayaran tidak dapat dibuka (" + alasan + "), mencoba lagi";
    pesan_error = pesan_putus_;
    notify();
  }
  // Reset only now, since the choice of message above depends on whether the channel had been
  // open.
  tersambung_ = false;
  sambung_lagi();
}

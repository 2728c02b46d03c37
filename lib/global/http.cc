/*
 * Sends requests and holds websockets over one shared libsoup session, reporting outcomes through
 * callbacks. `kirim` builds a message, ties a heap-allocated `Panggilan` to its signals and queues
 * it; `header` and `potongan` hold the reply to its bound, and `selesai` turns the outcome into a
 * `Hasil` and frees the call. A time-out or a passed bound reports first and cancels afterwards,
 * so `selesai` still runs but finds `done` empty. A `Websocket` owns its `Impl`, while a connect
 * in progress holds weak pointers to it, so the object may be dropped at any stage.
 */
#include "global/http.h"

#include <libsoup/soup.h>

#include <glibmm/main.h>

#include "core/catat.h"
#include "global/async.h"
#include "global/config.h"

namespace http {
namespace {

constexpr std::size_t kKiB = 1024, kMiB = 1024 * 1024;

SoupSession* sesi() {
  // One session for the whole program; it uses the thread-default main context of each call.
  static SoupSession* s = soup_session_new_with_options(SOUP_SESSION_USER_AGENT, "VarnoRetail NX", nullptr);
  return s;
}

// Whole units, rounded down: 65536 gives "64 KB", 12 MiB gives "12 MB", and one and a half MiB
// would read "1 MB".
std::string teks_ukuran(std::size_t n) {
  if (n >= kMiB) return std::to_string(n / kMiB) + " MB";
  return std::to_string(n / kKiB) + " KB";
}

// Why a request got no answer, in the user's words (the session's own phrase goes to the trace).
std::string sebab_tanpa_jawaban(guint status) {
  switch (status) {
    case SOUP_STATUS_CANT_RESOLVE:
    case SOUP_STATUS_CANT_RESOLVE_PROXY:
      return "alamat server tidak dikenal";
    case SOUP_STATUS_CANT_CONNECT:
    case SOUP_STATUS_CANT_CONNECT_PROXY:
      return "server tidak menerima koneksi";
    case SOUP_STATUS_SSL_FAILED:
      return "koneksi aman (TLS) gagal";
    case SOUP_STATUS_IO_ERROR:
      return "koneksi terputus sebelum jawaban lengkap";
    case SOUP_STATUS_MALFORMED:
      return "jawaban server bukan HTTP yang sah";
    case SOUP_STATUS_TOO_MANY_REDIRECTS:
      return "alamat server dialihkan terlalu sering";
    // Also reached for a cancelled message, but by then the call has ended and `akhiri` drops the
    // text.
    default:
      return "koneksi gagal";
  }
}

// One request in flight. The session owns the message; the call ends exactly once (reply, time-out
// or bound) and is freed when the session completes the message.
struct Panggilan {
  // Doubles as the state of the call: empty means it has ended, and the handlers test it for that.
  std::function<void(const Hasil&)> done;
  SoupMessage* msg = nullptr;
  Jenis jenis = Jenis::layanan;
  std::size_t batas = 0;
  std::string diterima;
  // The announced Content-Length, or -1 when the reply does not give one.
  goffset total_terima = -1;
  std::size_t panjang_kirim = 0, terkirim = 0;
  std::function<void(double)> kemajuan_kirim, kemajuan_terima;
  sigc::connection timer;

  void akhiri(Hasil h) {
    if (!done) return;
    timer.disconnect();
    h.terkirim = terkirim > 0;
    // Moved out before it is called, so anything the callback sets off finds the call already
    // ended. The timer is disconnected above because its slot holds a bare pointer to this object.
    auto d = std::move(done);
    done = nullptr;
    d(h);
  }
  // Ends the call with `h` and stops the transfer; finished() then frees the call.
  void batalkan(const Hasil& h) {
    // Reporting comes first: after the cancel, `selesai` would otherwise report a plain connection
    // failure. The cancel may complete the message and free this object, so no member is used
    // after it.
    akhiri(h);
    soup_session_cancel_message(sesi(), msg, SOUP_STATUS_CANCELLED);
  }
  void terlalu_besar() {
    Hasil h;
    h.terlalu_besar = true;
    h.teks = pesan_terlalu_besar(jenis);
    diterima.clear();
    // `clear` alone keeps the capacity; this gives the memory back without waiting for the session
    // to finish the message.
    diterima.shrink_to_fit();
    batalkan(h);
  }

  static void header(SoupMessage* msg, gpointer data) {
    auto* p = static_cast<Panggilan*>(data);
    p->diterima.clear();  // the body of a redirect or an earlier attempt is not this one's
    p->total_terima = soup_message_headers_get_encoding(msg->response_headers) == SOUP_ENCODING_CONTENT_LENGTH
                          ? soup_message_headers_get_content_length(msg->response_headers)
                          : -1;
    // Compared as signed numbers, so an unknown length (-1) passes and is left to `potongan`. For
    // a 65536 byte bound, 65536 announced passes and 65537 ends the call.
    if (p->total_terima > static_cast<goffset>(p->batas)) p->terlalu_besar();
  }
  static void potongan(SoupMessage*, SoupBuffer* chunk, gpointer data) {
    auto* p = static_cast<Panggilan*>(data);
    if (!p->done) return;
    // Tested before appending, so the buffer never grows past the bound: with 65000 bytes held and
    // a bound of 65536, a piece of 600 is refused whole.
    if (p->diterima.size() + chunk->length > p->batas) return p->terlalu_besar();
    p->diterima.append(chunk->data, chunk->length);
    if (p->kemajuan_terima && p->total_terima > 0)
      p->kemajuan_terima(static_cast<double>(p->diterima.size()) / static_cast<double>(p->total_terima));
  }
  static void tertulis(SoupMessage*, SoupBuffer* chunk, gpointer data) {
    auto* p = static_cast<Panggilan*>(data);
    // Counted even when nobody follows the progress, since `akhiri` derives `Hasil::terkirim` from
    // it.
    p->terkirim += chunk->length;
    if (p->kemajuan_kirim && p->panjang_kirim > 0 && p->done)
      p->kemajuan_kirim(static_cast<double>(p->terkirim) / static_cast<double>(p->panjang_kirim));
  }
  static void selesai(SoupSession*, SoupMessage* msg, gpointer data) {
    // Takes the call back from the session, so it is freed on every way out of here.
    std::unique_ptr<Panggilan> p(static_cast<Panggilan*>(data));
    Hasil h;
    if (SOUP_STATUS_IS_TRANSPORT_ERROR(msg->status_code)) {
      h.teks = sebab_tanpa_jawaban(msg->status_code);
      // A call ended by its time-out or bound arrives here as cancelled; it has been reported
      // already and leaves no trace entry.
      if (p->done) {
        char* alamat = soup_uri_to_string(soup_message_get_uri(msg), FALSE);
        catat::gagal("Permintaan HTTP tanpa jawaban: " + h.teks,
                     std::string(msg->reason_phrase ? msg->reason_phrase : soup_status_get_phrase(msg->status_code)) +
                         " (" + (alamat ? alamat : "") + ")");
        g_free(alamat);
      }
    } else {
      h.dijawab = true;
      h.status = static_cast<int>(msg->status_code);
      h.teks = std::move(p->diterima);
      // An error reply without a body still gets a text, for example "Not Found" for a 404. `ok()`
      // reads `dijawab` and `status`, so both are set before this.
      if (h.teks.empty() && !h.ok() && msg->reason_phrase) h.teks = msg->reason_phrase;
    }
    p->akhiri(h);
  }
};

void gagal_nanti(std::function<void(const Hasil&)> done, std::string teks) {
  // Deferred so that `done` does not run inside `kirim`, the same as for a request that was really
  // sent.
  run_later([done = std::move(done), teks = std::move(teks)] {
    Hasil h;
    h.teks = teks;
    done(h);
  });
}

std::string form_urlencoded(const std::vector<std::pair<std::string, std::string>>& form) {
  std::string out;
  for (const auto& [kunci, nilai] : form) {
    if (!out.empty()) out += '&';
    for (const std::string* bagian : {&kunci, &nilai}) {
      // With no reserved characters allowed, '&' and '=' inside a value are escaped too and cannot
      // be taken for separators: a = "x y", b = "1&2" becomes a=x%20y&b=1%262.
      char* e = g_uri_escape_string(bagian->c_str(), nullptr, FALSE);
      out += e;
      g_free(e);
      if (bagian == &kunci) out += '=';
    }
  }
  return out;
}

// A multipart form written here rather than by the session: a part may be empty (an item without
// a code yet), which the session's own writer refuses to copy. A name in quotes is written as
// browsers write it: a quote and a line break escaped.
std::string tanpa_kutip(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"') out += "%22";
    else if (c == '\r') out += "%0D";
    else if (c == '\n') out += "%0A";
    else out += c;
  }
  return out;
}

SoupMessage* pesan_multipart(const std::string& url, const std::vector<BagianForm>& bagian, std::size_t& panjang) {
  SoupMessage* msg = soup_message_new("POST", url.c_str());
  if (!msg) return nullptr;
  char* acak = g_uuid_string_random();
  // A random boundary, so that a part's own bytes will not be mistaken for the end of the part.
  const std::string batas = std::string("----varnoretail-") + acak;
  g_free(acak);
  std::string body;
  for (const BagianForm& b : bagian) {
    body += "--" + batas + "\r\nContent-Disposition: form-data; name=\"" + tanpa_kutip(b.nama) + "\"";
    if (!b.nama_file.empty()) body += "; filename=\"" + tanpa_kutip(b.nama_file) + "\"\r\nContent-Type: " + b.tipe;
    body += "\r\n\r\n" + b.isi + "\r\n";
  }
  body += "--" + batas + "--\r\n";
  const std::string tipe = "multipart/form-data; boundary=" + batas;
  // Copied, because `body` ends with this function. `panjang` is set on this path alone; for an
  // address that does not parse the caller's value stays as it was.
  soup_message_set_request(msg, tipe.c_str(), SOUP_MEMORY_COPY, body.data(), body.size());
  panjang = body.size();
  return msg;
}

}  // namespace

std::size_t batas_jawaban(Jenis jenis) {
  switch (jenis) {
    case Jenis::gateway:
      // A setting of 0 or less falls back to 64 MiB; a setting of 8 gives 8388608 bytes.
      return static_cast<std::size_t>(reply_limit_mb > 0 ? reply_limit_mb : 64) * kMiB;
    case Jenis::kurir:
      return 1 * kMiB;
    case Jenis::gambar:
      return 12 * kMiB;
    case Jenis::website:
      return 4 * kMiB;
    case Jenis::layanan:
      break;
  }
  return 64 * kKiB;
}

std::string pesan_terlalu_besar(Jenis jenis) { return pesan_terlalu_besar(jenis, batas_jawaban(jenis)); }

std::string pesan_terlalu_besar(Jenis jenis, std::size_t batas) {
  std::string dari;
  switch (jenis) {
    case Jenis::gateway: dari = "Jawaban server"; break;
    case Jenis::kurir: dari = "Jawaban server pengiriman"; break;
    case Jenis::gambar: dari = "Gambar dari server"; break;
    case Jenis::website: dari = "Jawaban website"; break;
    case Jenis::layanan: dari = "Jawaban layanan"; break;
  }
  std::string teks = dari + " terlalu besar (lebih dari " + teks_ukuran(batas) + "); dihentikan";
  // The gateway's bound is the one that comes from the settings, so its message alone says where
  // to change it.
  if (jenis == Jenis::gateway) teks += ". Batasnya diatur dengan reply_limit_mb di bagian [database] config.ini";
  return teks;
}

void kirim(Permintaan p, std::function<void(const Hasil&)> done) {
  SoupMessage* msg = nullptr;
  std::size_t panjang = 0;
  // Multipart wins over `form`, and `form` over `isi`. A multipart request goes out as POST
  // whatever `metode` says.
  if (!p.multipart.empty()) {
    msg = pesan_multipart(p.url, p.multipart, panjang);
  } else {
    msg = soup_message_new(p.metode.c_str(), p.url.c_str());
    if (msg && !p.form.empty()) {
      const std::string body = form_urlencoded(p.form);
      soup_message_set_request(msg, SOUP_FORM_MIME_TYPE_URLENCODED, SOUP_MEMORY_COPY, body.data(), body.size());
      panjang = body.size();
    } else if (msg && (p.metode != "GET" || !p.isi.empty())) {
      soup_message_set_request(msg, p.tipe.c_str(), SOUP_MEMORY_COPY, p.isi.data(), p.isi.size());
      panjang = p.isi.size();
    }
  }
  if (!msg) return gagal_nanti(std::move(done), "Alamat server tidak valid: " + p.url);

  // Owned by no one here: `selesai` frees it, which is why it is made only once the message is
  // known to exist.
  auto* call = new Panggilan;
  call->done = std::move(done);
  call->msg = msg;
  call->jenis = p.jenis;
  call->batas = batas_jawaban(p.jenis);
  call->panjang_kirim = panjang;
  call->kemajuan_kirim = std::move(p.kemajuan_kirim);
  call->kemajuan_terima = std::move(p.kemajuan_terima);
  // The body is taken a piece at a time and never accumulated by the session.
  soup_message_body_set_accumulate(msg->response_body, FALSE);
  g_signal_connect(msg, "got-headers", G_CALLBACK(&Panggilan::header), call);
  g_signal_connect(msg, "got-chunk", G_CALLBACK(&Panggilan::potongan), call);
  g_signal_connect(msg, "wrote-body-data", G_CALLBACK(&Panggilan::tertulis), call);
  if (p.waktu_habis_ms) {
    // The timer must run on the loop that delivers this call's signals, as the call's state has no
    // lock.
    auto context = Glib::MainContext::get_thread_default();
    if (!context) context = Glib::MainContext::get_default();
    call->timer = context->signal_timeout().connect(
        [call] {
          // Keeps `akhiri` from disconnecting the very source that is running this slot. After
          // `batalkan` the call may be gone, so the slot just returns.
          call->timer = sigc::connection();  // this source ends by returning false
          Hasil h;
          h.waktu_habis = true;
          h.teks = "time-out";
          call->batalkan(h);
          return false;
        },
        p.waktu_habis_ms);
  }
  // The session takes over the message here, and `call` belongs to `selesai` from now on.
  soup_session_queue_message(sesi(), msg, &Panggilan::selesai, call);
}

// ---- websocket ------------------------------------------------------------------------------------

struct Websocket::Impl {
  SoupWebsocketConnection* ws = nullptr;
  GCancellable* batal = g_cancellable_new();
  Pesan pesan;
  Tertutup tertutup;
  Terbuka terbuka;
  std::size_t batas = 0;
  std::string alasan_salah;  // the error the connection ended on
  int status_ditolak = 0;    // the status of an upgrade answered with anything but 101

  void lapor_tertutup(const std::string& alasan) {
    if (!tertutup) return;
    // Emptied before the call, so a failed connect and a later "closed" cannot both report. The
    // callback may drop the websocket, so no member is used after it.
    auto t = std::move(tertutup);
    tertutup = nullptr;
    t(alasan);
  }
  static void terhubung(GObject* session, GAsyncResult* res, gpointer data) {
    std::unique_ptr<std::weak_ptr<Impl>> weak(static_cast<std::weak_ptr<Impl>*>(data));
    GError* error = nullptr;
    SoupWebsocketConnection* ws = soup_session_websocket_connect_finish(SOUP_SESSION(session), res, &error);
    // The lock also keeps the `Impl` alive to the end of this function, even if a callback below
    // drops the `Websocket`.
    auto self = weak->lock();
    if (!ws) {
      std::string alasan = error ? error->message : "tidak tersambung";
      // The connect ended because `kepala_jawaban` cancelled it, so the status says more than the
      // cancellation error.
      if (self && self->status_ditolak)
        alasan = "server menjawab HTTP " + std::to_string(self->status_ditolak) + ", bukan websocket";
      if (error) g_error_free(error);
      if (self) self->lapor_tertutup(alasan);
      return;
    }
    if (!self) {  // dropped while connecting
      soup_websocket_connection_close(ws, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
      g_object_unref(ws);
      return;
    }
    self->ws = ws;
    // The cast matters: the property is 64 bits wide and is passed as a variadic argument, which
    // is not converted.
    g_object_set(ws, "max-incoming-payload-size", static_cast<guint64>(self->batas), nullptr);
    // These handlers get a bare pointer; the destructor disconnects them before it goes stale.
    // They are connected before `terbuka` runs, so a reply to something sent from there has its
    // handler.
    g_signal_connect(ws, "message", G_CALLBACK(&Impl::masuk), self.get());
    g_signal_connect(ws, "error", G_CALLBACK(&Impl::salah), self.get());
    g_signal_connect(ws, "closed", G_CALLBACK(&Impl::ditutup), self.get());
    if (self->terbuka) std::exchange(self->terbuka, nullptr)();
  }
  // The upgrade's answer, when it is not 101 (that one comes as an informational reply): the host
  // is no websocket. It is dropped here, before the session reads a body that may never end (the
  // header block itself is bounded by the session); the connection then closes with the reason
  // "server menjawab HTTP <status>, bukan websocket".
  static void kepala_jawaban(SoupMessage* msg, gpointer data) {
    auto self = static_cast<std::weak_ptr<Impl>*>(data)->lock();
    if (!self || msg->status_code == SOUP_STATUS_SWITCHING_PROTOCOLS) return;
    // Stored before the cancel, since `terhubung` reads it when the connect fails.
    self->status_ditolak = static_cast<int>(msg->status_code);
    soup_session_cancel_message(sesi(), msg, SOUP_STATUS_CANCELLED);
  }
  // Comes before "closed" when the connection ends on an error of ours or the peer's.
  static void salah(SoupWebsocketConnection*, GError* error, gpointer p) {
    auto* self = static_cast<Impl*>(p);
    // An oversized message replaces whatever reason was noted; for other errors the first one
    // stays.
    if (error && error->domain == SOUP_WEBSOCKET_ERROR && error->code == SOUP_WEBSOCKET_CLOSE_TOO_BIG)
      self->alasan_salah = "pesan terlalu besar";
    else if (error && self->alasan_salah.empty())
      self->alasan_salah = error->message;
  }
  static void masuk(SoupWebsocketConnection*, gint, GBytes* data, gpointer p) {
    auto* self = static_cast<Impl*>(p);
    gsize n = 0;
    const char* isi = static_cast<const char*>(g_bytes_get_data(data, &n));
    // Built with its length, so zero bytes in a binary message survive. An empty message may come
    // with a null pointer, hence the fallback.
    if (self->pesan) self->pesan(std::string(isi ? isi : "", n));
  }
  static void ditutup(SoupWebsocketConnection*, gpointer p) {
    auto* self = static_cast<Impl*>(p);
    self->lapor_tertutup(self->alasan_salah.empty() ? "koneksi ditutup" : self->alasan_salah);
  }
  ~Impl() {
    // Stops a connect still in progress; its `terhubung` then finds the weak pointer expired and
    // calls nobody.
    g_cancellable_cancel(batal);
    g_object_unref(batal);
    if (ws) {
      // Comes before the close, so that "closed" cannot reach an object being destroyed. The close
      // itself is for an open connection; one already closing is just released.
      g_signal_handlers_disconnect_by_data(ws, this);
      if (soup_websocket_connection_get_state(ws) == SOUP_WEBSOCKET_STATE_OPEN)
        soup_websocket_connection_close(ws, SOUP_WEBSOCKET_CLOSE_NORMAL, nullptr);
      g_object_unref(ws);
    }
  }
};

Websocket::Websocket(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
Websocket::~Websocket() = default;

bool Websocket::terbuka() const {
  // False while the connect is still running, as `ws` is set when it succeeds.
  return impl_->ws && soup_websocket_connection_get_state(impl_->ws) == SOUP_WEBSOCKET_STATE_OPEN;
}

std::unique_ptr<Websocket> Websocket::buka(const std::string& url, Jenis jenis, Pesan pesan, Tertutup tertutup,
                                           Terbuka terbuka) {
  auto impl = std::make_shared<Impl>();
  impl->pesan = std::move(pesan);
  impl->tertutup = std::move(tertutup);
  impl->terbuka = std::move(terbuka);
  impl->batas = batas_jawaban(jenis);
  SoupMessage* msg = soup_message_new("GET", url.c_str());
  if (!msg) {
    // An address that does not parse still yields an object, and the failure arrives later through
    // `tertutup`, like any failed connect. Dropping the object before then cancels the report.
    run_later([weak = std::weak_ptr<Impl>(impl)] {
      if (auto self = weak.lock()) self->lapor_tertutup("alamat tidak valid");
    });
  } else {
    // Two separate weak pointers: this one is deleted with the signal's closure, the one given to
    // the connect below by `terhubung`.
    g_signal_connect_data(msg, "got-headers", G_CALLBACK(&Impl::kepala_jawaban), new std::weak_ptr<Impl>(impl),
                          [](gpointer data, GClosure*) { delete static_cast<std::weak_ptr<Impl>*>(data); },
                          GConnectFlags(0));
    soup_session_websocket_connect_async(sesi(), msg, nullptr, nullptr, impl->batal, &Impl::terhubung,
                                         new std::weak_ptr<Impl>(impl));
    // Releases our own reference; the running connect holds the message for as long as it needs
    // it.
    g_object_unref(msg);
  }
  return std::unique_ptr<Websocket>(new Websocket(std::move(impl)));
}

}  // namespace http

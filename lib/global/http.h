// The program's HTTP: one session for every request and websocket (its connections are kept and
// reused), and every reply bounded while it streams in.
//
// Each request names its kind; the kind fixes how many bytes its reply may have. A reply that
// announces more, or sends more, is cut off there and ends the request with a message that says
// so; nothing beyond the bound is ever held. A request ends exactly once: by its reply, its
// time-out or its bound, always later on the main loop of the calling thread.
//
//   http::Permintaan p;
//   p.url = alamat;
//   p.jenis = http::Jenis::kurir;
//   p.isi = json_text_object({...});
//   p.tipe = "application/json";
//   p.waktu_habis_ms = 30000;
//   http::kirim(std::move(p), guard([](const http::Hasil& h) { ... h.ok() ... h.teks ... }));
//
// GTK-free.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace http {

// What a reply is for; each kind has its own bound.
enum class Jenis {
  gateway,      // the web gateway and the relay's forwarding: `reply_limit_mb` of config.ini
  kurir,        // courier rates and tracking: 1 MiB
  gambar,       // a stored item picture: 12 MiB
  layanan,      // short answers of the maker's services (picture upload and delete, sign-up,
                // payment requests, payment status messages): 64 KiB
  website,      // the shop website's settings: 4 MiB
};

// The most bytes a reply (or a websocket message) of `jenis` may have.
std::size_t batas_jawaban(Jenis jenis);

// One part of a multipart form: a field, or a file when `nama_file` is set.
struct BagianForm {
  std::string nama;
  std::string isi;
  std::string nama_file;  // "" for a plain field
  std::string tipe;       // content type of a file part

  static BagianForm isian(std::string nama, std::string isi) { return {std::move(nama), std::move(isi), "", ""}; }
  static BagianForm file(std::string nama, std::string isi, std::string nama_file, std::string tipe) {
    return {std::move(nama), std::move(isi), std::move(nama_file), std::move(tipe)};
  }
};

struct Permintaan {
  std::string metode = "POST";
  std::string url;
  Jenis jenis = Jenis::layanan;
  unsigned waktu_habis_ms = 0;  // 0: none of our own
  // The body: `isi` with its content type `tipe`, or the fields of an urlencoded form, or the parts
  // of a multipart form (the first one given wins). None for a GET.
  std::string isi;
  std::string tipe = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> form;
  std::vector<BagianForm> multipart;
  // The part of the body sent so far and of the reply received so far (while its size is known),
  // from 0 to 1.
  std::function<void(double)> kemajuan_kirim;
  std::function<void(double)> kemajuan_terima;
};

struct Hasil {
  bool dijawab = false;        // a whole response came back, whatever its status
  bool waktu_habis = false;    // nothing whole within the time-out; the request was cancelled
  bool terlalu_besar = false;  // the reply passed the bound of its kind; the request was cancelled
  int status = 0;              // the HTTP status of a response
  bool terkirim = false;       // some of the request's body went out: the server may have acted on it
  std::string teks;            // the response body, or why there is none
  bool ok() const { return dijawab && status >= 200 && status < 300; }
};

void kirim(Permintaan p, std::function<void(const Hasil&)> done);

// The message of a reply cut off at the bound of `jenis`; with `batas`, at that many bytes (a bound
// read from the settings earlier, on another thread).
std::string pesan_terlalu_besar(Jenis jenis);
std::string pesan_terlalu_besar(Jenis jenis, std::size_t batas);

// A websocket on the program's session. Messages (text or binary, as text) arrive on the main
// loop; one larger than the kind's bound closes the connection. Dropping the object closes the
// connection and calls nobody back any more.
class Websocket {
 public:
  using Pesan = std::function<void(const std::string& pesan)>;
  // Called once when the connection could not be opened or has closed; `alasan` says why.
  using Tertutup = std::function<void(const std::string& alasan)>;
  // Called once when the connection is open.
  using Terbuka = std::function<void()>;

  static std::unique_ptr<Websocket> buka(const std::string& url, Jenis jenis, Pesan pesan, Tertutup tertutup = {},
                                         Terbuka terbuka = {});
  ~Websocket();
  Websocket(const Websocket&) = delete;
  Websocket& operator=(const Websocket&) = delete;

  bool terbuka() const;

  struct Impl;

 private:
  explicit Websocket(std::shared_ptr<Impl> impl);
  std::shared_ptr<Impl> impl_;
};

}  // namespace http

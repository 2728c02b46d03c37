#include "screens/databarang/tambah_barang_gambar.h"
#include "core/extensions.h"

#include <gio/gio.h>
#include <glib.h>
#include <glibmm/main.h>
#include <libsoup/soup.h>
#include <sigc++/sigc++.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "global/async.h"
#include "global/config.h"

namespace {

SoupSession* sesi_gambar() {
  static SoupSession* s = soup_session_new_with_options(SOUP_SESSION_USER_AGENT, "VarnoRetail NX", nullptr);
  return s;
}

// One request in flight; it ends once, by the answer or by the time-out.
struct Panggilan {
  SoupMessage* msg = nullptr;
  std::function<void(const HasilGambar&)> done;
  std::function<void(double)> kemajuan;
  sigc::connection timer;
  goffset total = 0, diterima = 0;

  void akhiri(const HasilGambar& h) {
    if (!done) return;
    auto d = std::move(done);
    done = nullptr;
    d(h);
  }
  static void selesai(SoupSession*, SoupMessage* msg, gpointer data) {
    std::unique_ptr<Panggilan> p(static_cast<Panggilan*>(data));
    p->timer.disconnect();
    HasilGambar h;
    if (SOUP_STATUS_IS_TRANSPORT_ERROR(msg->status_code)) {
      h.teks = msg->reason_phrase ? msg->reason_phrase : soup_status_get_phrase(msg->status_code);
    } else {
      h.status = static_cast<int>(msg->status_code);
      if (msg->response_body && msg->response_body->data)
        h.teks.assign(msg->response_body->data, static_cast<size_t>(msg->response_body->length));
      if (h.status != 200 && h.teks.empty() && msg->reason_phrase) h.teks = msg->reason_phrase;
      h.ok = h.status == 200 && h.teks == "SUKSES";
    }
    p->akhiri(h);
  }
  static void header(SoupMessage* msg, gpointer data) {
    static_cast<Panggilan*>(data)->total = soup_message_headers_get_content_length(msg->response_headers);
  }
  static void potongan(SoupMessage*, SoupBuffer* chunk, gpointer data) {
    auto* p = static_cast<Panggilan*>(data);
    p->diterima += static_cast<goffset>(chunk->length);
    if (p->kemajuan && p->total > 0) p->kemajuan(static_cast<double>(p->diterima) / static_cast<double>(p->total));
  }
};

void kirim(SoupMessage* msg, std::function<void(const HasilGambar&)> done, std::function<void(double)> kemajuan = {}) {
  auto* p = new Panggilan{msg, std::move(done), std::move(kemajuan), {}, 0, 0};
  if (p->kemajuan) {
    g_signal_connect(msg, "got-headers", G_CALLBACK(&Panggilan::header), p);
    g_signal_connect(msg, "got-chunk", G_CALLBACK(&Panggilan::potongan), p);
  }
  p->timer = Glib::signal_timeout().connect(
      [p] {
        p->timer = sigc::connection();
        p->akhiri(HasilGambar{false, 0, "time-out"});
        soup_session_cancel_message(sesi_gambar(), p->msg, SOUP_STATUS_CANCELLED);  // frees p
        return false;
      },
      waktu_habis_gambar_ms);
  soup_session_queue_message(sesi_gambar(), msg, &Panggilan::selesai, p);
}

void gagal_nanti(std::function<void(const HasilGambar&)> done, std::string teks) {
  run_later([done = std::move(done), teks = std::move(teks)] { done(HasilGambar{false, 0, teks}); });
}

std::string jenis_mime(const std::string& ext) {
  const std::string e = huruf_kecil(ext);
  if (e == "png") return "image/png";
  if (e == "gif") return "image/gif";
  if (e == "webp") return "image/webp";
  return "image/jpeg";
}

// The diagnostic line of a reply; the request's credentials never appear in it.
void cetak(const HasilGambar& h) {
  if (h.status == 200) std::cout << "Response: " << h.teks << std::endl;
  else std::cout << "Error: " << h.teks << std::endl;
}

// A multipart/form-data body written here: libsoup's own builder takes no empty value (it warns
// and drops the part), and a field of the upload form may well be empty.
class FormData {
 public:
  FormData() {
    gchar* acak = g_uuid_string_random();
    batas_ = std::string("----vrnx-") + acak;
    g_free(acak);
  }
  FormData& teks(const std::string& nama, const std::string& nilai) {
    isi_ += "--" + batas_ + "\r\nContent-Disposition: form-data; name=\"" + nama_aman(nama) + "\"\r\n\r\n" + nilai + "\r\n";
    return *this;
  }
  FormData& berkas(const std::string& nama, const std::string& berkas, const std::string& mime, const char* data,
                   gsize panjang) {
    isi_ += "--" + batas_ + "\r\nContent-Disposition: form-data; name=\"" + nama_aman(nama) + "\"; filename=\"" +
            nama_aman(berkas) + "\"\r\nContent-Type: " + mime + "\r\n\r\n";
    isi_.append(data, panjang);
    isi_ += "\r\n";
    return *this;
  }
  // The POST of the form to `url`; nullptr for an address that is no URL.
  SoupMessage* pesan(const std::string& url) const {
    SoupMessage* msg = soup_message_new("POST", url.c_str());
    if (!msg) return nullptr;
    const std::string akhir = isi_ + "--" + batas_ + "--\r\n";
    soup_message_set_request(msg, ("multipart/form-data; boundary=" + batas_).c_str(), SOUP_MEMORY_COPY, akhir.data(),
                             akhir.size());
    return msg;
  }

 private:
  // A name in quotes, as browsers write it: a quote and a line break escaped.
  static std::string nama_aman(const std::string& s) {
    std::string out;
    for (char c : s) {
      if (c == '"') out += "%22";
      else if (c == '\r') out += "%0D";
      else if (c == '\n') out += "%0A";
      else out += c;
    }
    return out;
  }
  std::string batas_, isi_;
};

// POSTs the form to the host's upload endpoint and prints the reply's diagnostic line.
void kirim_form(const std::string& base, const FormData& form, std::function<void(const HasilGambar&)> done) {
  SoupMessage* msg = form.pesan(base + "__up_image.php");
  if (!msg) return gagal_nanti(std::move(done), "alamat server gambar tidak valid");
  kirim(msg, [done = std::move(done)](const HasilGambar& h) {
    cetak(h);
    done(h);
  });
}

}  // namespace

std::string HasilGambar::pesan() const {
  if (status == 0) return teks == "time-out" ? "Server gambar tidak menjawab" : "Server gambar tidak dapat dihubungi: " + teks;
  return "Server gambar menolak: " + (teks.empty() ? std::to_string(status) : teks);
}

std::string alamat_image_host() {
  const char* env = std::getenv("VR_IMAGE_HOST_URL");
  std::string base = env && *env ? env : image_host_url;
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

std::string getFileExtension(const std::string& nama) {
  const auto at = nama.rfind('.');
  if (at == std::string::npos || at + 1 == nama.size()) return "";
  return nama.substr(at + 1);
}

std::string ekstensi_file(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return getFileExtension(slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string nama_gambar(const std::string& kode, int slot, const std::string& path) {
  return kode + "_" + std::to_string(slot) + "." + ekstensi_file(path);
}

std::string url_gambar(const std::string& base, const std::string& database, const std::string& nama,
                       long long timestamp_ms) {
  auto seg = [](const std::string& s) {
    gchar* e = g_uri_escape_string(s.c_str(), nullptr, FALSE);
    std::string out = e;
    g_free(e);
    return out;
  };
  return base + "upload_client/" + seg(database) + "/" + seg(nama) + "?timestamp=" + std::to_string(timestamp_ms);
}

const std::vector<std::string>& ekstensi_gambar() {
  static const std::vector<std::string> e = {"jpg", "jpeg", "png", "gif", "webp"};
  return e;
}

std::string periksa_file_gambar(const std::string& path) {
  const std::string ext = huruf_kecil(ekstensi_file(path));
  const auto& boleh = ekstensi_gambar();
  if (std::find(boleh.begin(), boleh.end(), ext) == boleh.end())
    return "File bukan gambar: pilih file jpg, jpeg, png, gif atau webp";
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return "File gambar tidak dapat dibaca";
  const auto size = static_cast<std::uintmax_t>(f.tellg());
  if (size > kMaksUkuranGambar) return "Gambar terlalu besar: maksimal 10 MB";
  f.seekg(0);
  unsigned char h[12] = {0};
  f.read(reinterpret_cast<char*>(h), sizeof h);
  const auto n = f.gcount();
  const bool jpeg = n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF;
  const bool png = n >= 8 && h[0] == 0x89 && h[1] == 'P' && h[2] == 'N' && h[3] == 'G';
  const bool gif = n >= 4 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F' && h[3] == '8';
  const bool webp = n >= 12 && std::string(reinterpret_cast<char*>(h), 4) == "RIFF" &&
                    std::string(reinterpret_cast<char*>(h) + 8, 4) == "WEBP";
  if (!(jpeg || png || gif || webp)) return "File bukan gambar: isinya tidak dikenali sebagai gambar";
  return "";
}

namespace {

// The upload form of one picture whose bytes have been read.
void kirim_gambar(const std::string& base, const std::string& path, int slot, const std::string& kode,
                  const char* isi, gsize panjang, std::function<void(const HasilGambar&)> done) {
  const std::string n = std::to_string(slot);
  const std::string ext = ekstensi_file(path);
  const auto slash = path.find_last_of('/');
  const std::string berkas = slash == std::string::npos ? path : path.substr(slash + 1);
  FormData form;
  form.teks("konekvia", "local")
      .teks("imei_hp", "-")
      .teks("usernya", username_program)
      .teks("password", password_program)
      .teks("kd_barang", kode)
      .teks("extension" + n, ext)
      .berkas("uploaded_file" + n, berkas, jenis_mime(ext), isi, panjang);
  kirim_form(base, form, std::move(done));
}

}  // namespace

void uploadImage(const std::string& path, int slot, const std::string& kode,
                 std::function<void(const HasilGambar&)> done) {
  const std::string base = alamat_image_host();
  if (base.empty()) return gagal_nanti(std::move(done), "alamat server gambar belum diatur");
  // A picture can be megabytes, on a slow share: it is read off the main loop.
  struct Muat {
    std::string base, path, kode;
    int slot;
    std::function<void(const HasilGambar&)> done;
  };
  GFile* file = g_file_new_for_path(path.c_str());
  g_file_load_contents_async(
      file, nullptr,
      [](GObject* sumber, GAsyncResult* hasil, gpointer data) {
        std::unique_ptr<Muat> m(static_cast<Muat*>(data));
        char* isi = nullptr;
        gsize panjang = 0;
        if (!g_file_load_contents_finish(G_FILE(sumber), hasil, &isi, &panjang, nullptr, nullptr))
          return gagal_nanti(std::move(m->done), "file tidak dapat dibaca");
        kirim_gambar(m->base, m->path, m->slot, m->kode, isi, panjang, std::move(m->done));
        g_free(isi);
      },
      new Muat{base, path, kode, slot, std::move(done)});
  g_object_unref(file);
}

void hapusImage(const std::string& kode, int slot, const std::string& ext,
                std::function<void(const HasilGambar&)> done) {
  const std::string base = alamat_image_host();
  if (base.empty()) return gagal_nanti(std::move(done), "alamat server gambar belum diatur");
  FormData form;
  form.teks("konekvia", "local")
      .teks("usernya", username_program)
      .teks("password", password_program)
      .teks("kd_barang", kode)
      .teks("nomor", std::to_string(slot))
      .teks("mode_hapus", "True")
      .teks("extension", ext);
  kirim_form(base, form, std::move(done));
}

void ambil_gambar(const std::string& url, std::function<void(double)> kemajuan,
                  std::function<void(bool, const std::string&)> done) {
  SoupMessage* msg = soup_message_new("GET", url.c_str());
  if (!msg) {
    run_later([done = std::move(done)] { done(false, ""); });
    return;
  }
  kirim(
      msg, [done = std::move(done)](const HasilGambar& h) { done(h.status == 200, h.status == 200 ? h.teks : ""); },
      std::move(kemajuan));
}

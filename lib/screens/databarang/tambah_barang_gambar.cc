/*
 * Sends an item's pictures to the image host, asks the host to delete them, downloads them, and
 * checks a picked file before it is sent. Upload and delete post a multipart form to the same
 * endpoint and count as done only when the host answers the word SUKSES; a download needs just
 * status 200. Each request passes through one sender that turns the reply into a HasilGambar,
 * whose pesan() gives the text for the user. Results arrive through callbacks, and a missing host
 * address is reported by a later call too, so callers have one path to handle.
 */
#include "screens/databarang/tambah_barang_gambar.h"
#include "core/catat.h"
#include "core/extensions.h"

#include <gio/gio.h>
#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "global/async.h"
#include "global/config.h"
#include "global/http.h"

namespace {

// Sends `p` with the pictures' time-out and hands over the host's answer.
void kirim(http::Permintaan p, std::function<void(const HasilGambar&)> done) {
  // Set here for every request, over whatever the caller put in `p`.
  p.waktu_habis_ms = waktu_habis_gambar_ms;
  http::kirim(std::move(p), [done = std::move(done)](const http::Hasil& h) {
    HasilGambar out;
    // Status 0 stands for "no answer", and pesan() relies on it to tell an unreachable host from
    // one that refused.
    out.status = h.dijawab ? h.status : 0;
    out.teks = h.teks;
    // Status 200 alone is not success: the host can answer 200 with a refusal as its text, which
    // pesan() then shows.
    out.ok = h.dijawab && h.status == 200 && h.teks == "SUKSES";
    out.terlalu_besar = h.terlalu_besar;
    done(out);
  });
}

// Reports a failure found before any request went out. It goes through run_later, so `done` does
// not run inside the call that failed; its status 0 makes pesan() word it as a host that was not
// reached.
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
  if (h.status == 200) catat::jejak("Response: " + h.teks);
  else catat::gagal("Error: gambar", h.teks);
}

// POSTs the form to the host's upload endpoint and prints the reply's diagnostic line.
void kirim_form(const std::string& base, std::vector<http::BagianForm> form, std::function<void(const HasilGambar&)> done) {
  http::Permintaan p;
  p.url = base + "__up_image.php";
  p.jenis = http::Jenis::layanan;
  p.multipart = std::move(form);
  // Logs before `done`, so the reply is on record whatever the callback does.
  kirim(std::move(p), [done = std::move(done)](const HasilGambar& h) {
    cetak(h);
    done(h);
  });
}

}  // namespace

std::string HasilGambar::pesan() const {
  // Tested before the status, so an oversized reply keeps its own text whether or not a status
  // came with it.
  if (terlalu_besar) return teks;
  if (status == 0) return teks == "time-out" ? "Server gambar tidak menjawab" : "Server gambar tidak dapat dihubungi: " + teks;
  // A refusal without text shows its number instead: an empty 500 reply reads "Server gambar
  // menolak: 500".
  return "Server gambar menolak: " + (teks.empty() ? std::to_string(status) : teks);
}

std::string alamat_image_host() {
  const char* env = std::getenv("VR_IMAGE_HOST_URL");
  // A variable that is set but empty counts as unset. If the configured address is empty too, the
  // result stays empty without a slash, which upload and delete test for.
  std::string base = env && *env ? env : image_host_url;
  if (!base.empty() && base.back() != '/') base += '/';
  return base;
}

std::string getFileExtension(const std::string& nama) {
  const auto at = nama.rfind('.');
  if (at == std::string::npos || at + 1 == nama.size()) return "";
  return nama.substr(at + 1);
}

// The directory is cut off first, so a dot in a folder name is not taken for the extension:
// "/a.b/foto" gives "", not "b/foto".
std::string ekstensi_file(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return getFileExtension(slash == std::string::npos ? path : path.substr(slash + 1));
}

// The extension keeps its case: code "A1", slot 2 and "/x/foto.PNG" give "A1_2.PNG".
std::string nama_gambar(const std::string& kode, int slot, const std::string& path) {
  return kode + "_" + std::to_string(slot) + "." + ekstensi_file(path);
}

std::string url_gambar(const std::string& base, const std::string& database, const std::string& nama,
                       long long timestamp_ms) {
  // Escapes one path segment, slashes included: a code "A/1" becomes "A%2F1" and stays a single
  // segment. GLib allocates the result, hence the copy and g_free.
  auto seg = [](const std::string& s) {
    gchar* e = g_uri_escape_string(s.c_str(), nullptr, FALSE);
    std::string out = e;
    g_free(e);
    return out;
  };
  // A picture replaced under the same name keeps its path; a new timestamp makes the address
  // differ, so a cache keyed by address does not return the old one.
  return base + "upload_client/" + seg(database) + "/" + seg(nama) + "?timestamp=" + std::to_string(timestamp_ms);
}

const std::vector<std::string>& ekstensi_gambar() {
  static const std::vector<std::string> e = {"jpg", "jpeg", "png", "gif", "webp"};
  return e;
}

// Returns "" for a usable file, else the reason. uploadImage does not run this check itself, so it
// belongs before that call.
std::string periksa_file_gambar(const std::string& path) {
  const std::string ext = huruf_kecil(ekstensi_file(path));
  const auto& boleh = ekstensi_gambar();
  if (std::find(boleh.begin(), boleh.end(), ext) == boleh.end())
    return "File bukan gambar: pilih file jpg, jpeg, png, gif atau webp";
  // Opened at the end, so tellg() gives the size; the seek back to 0 is needed before the
  // signature is read.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return "File gambar tidak dapat dibaca";
  const auto size = static_cast<std::uintmax_t>(f.tellg());
  if (size > kMaksUkuranGambar) return "Gambar terlalu besar: maksimal 10 MB";
  f.seekg(0);
  unsigned char h[12] = {0};
  f.read(reinterpret_cast<char*>(h), sizeof h);
  // A file shorter than 12 bytes fills only part of `h`, so each signature below first asks for
  // enough bytes; an empty file matches none.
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
                  std::string isi, std::function<void(const HasilGambar&)> done) {
  const std::string n = std::to_string(slot);
  const std::string ext = ekstensi_file(path);
  const auto slash = path.find_last_of('/');
  const std::string berkas = slash == std::string::npos ? path : path.substr(slash + 1);
  using F = http::BagianForm;
  // The slot is part of the field names here: slot 2 sends "extension2" and "uploaded_file2". The
  // delete form instead sends the slot as "nomor" with a plain "extension".
  kirim_form(base,
             {F::isian("konekvia", "local"), F::isian("imei_hp", "-"), F::isian("usernya", username_program),
              F::isian("password", password_program), F::isian("kd_barang", kode), F::isian("extension" + n, ext),
              F::file("uploaded_file" + n, std::move(isi), berkas, jenis_mime(ext))},
             std::move(done));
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
        // Takes back the Muat allocated for this call, so it is freed on the failure path as well.
        std::unique_ptr<Muat> m(static_cast<Muat*>(data));
        char* isi = nullptr;
        gsize panjang = 0;
        if (!g_file_load_contents_finish(G_FILE(sumber), hasil, &isi, &panjang, nullptr, nullptr))
          return gagal_nanti(std::move(m->done), "file tidak dapat dibaca");
        // Copied by length, since picture data contains zero bytes.
        std::string bytes(isi, panjang);
        g_free(isi);
        kirim_gambar(m->base, m->path, m->slot, m->kode, std::move(bytes), std::move(m->done));
      },
      new Muat{base, path, kode, slot, std::move(done)});
  // The running read holds its own reference to the file, so this one can go at once.
  g_object_unref(file);
}

void hapusImage(const std::string& kode, int slot, const std::string& ext,
                std::function<void(const HasilGambar&)> done) {
  const std::string base = alamat_image_host();
  if (base.empty()) return gagal_nanti(std::move(done), "alamat server gambar belum diatur");
  using F = http::BagianForm;
  kirim_form(base,
             {F::isian("konekvia", "local"), F::isian("usernya", username_program),
              F::isian("password", password_program), F::isian("kd_barang", kode),
              F::isian("nomor", std::to_string(slot)), F::isian("mode_hapus", "True"), F::isian("extension", ext)},
             std::move(done));
}

void ambil_gambar(const std::string& url, std::function<void(double)> kemajuan,
                  std::function<void(bool, const std::string&)> done) {
  http::Permintaan p;
  p.metode = "GET";
  p.url = url;
  p.jenis = http::Jenis::gambar;
  p.kemajuan_terima = std::move(kemajuan);
  // Uses kirim directly, not kirim_form: the reply text is the picture itself and would otherwise
  // land in the log. On any other status `done` gets false and an empty string.
  kirim(std::move(p), [done = std::move(done)](const HasilGambar& h) {
    done(h.status == 200, h.status == 200 ? h.teks : "");
  });
}

/*
 * Keeps parked sales in one JSON file and moves them between that file and the sales form.
 * dari_form() copies a form into a Ditahan and ke_form() puts its header fields back, while
 * ke_json() and dari_json() translate it for storage. baca(), tambah() and hapus() queue jobs for
 * a single worker thread, which runs them in the order queued. Each job reads the whole file, and
 * a change writes the whole list back. Outcomes return through run_later() as an error text, empty
 * on success.
 */
#include "screens/transaksi/penjualan_ditahan.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/configuration_saving.h"
#include "global/async.h"

namespace penjualan_ditahan {

namespace {

// One worker for the file, so a park and a take-back right after it never cross.
void di_pekerja(std::function<void()> kerja) {
  // never destroyed: the worker still waits on them while the program exits
  static auto& mu = *new std::mutex;
  static auto& cv = *new std::condition_variable;
  static auto& antre = *new std::deque<std::function<void()>>;
  static bool jalan = false;
  std::lock_guard<std::mutex> lock(mu);
  antre.push_back(std::move(kerja));
  // The thread is started by the first job and then serves all later ones; jalan is read and set
  // under the lock, so two callers cannot start two workers.
  if (!jalan) {
    jalan = true;
    std::thread([] {
      for (;;) {
        std::function<void()> k;
        {
          std::unique_lock<std::mutex> l(mu);
          cv.wait(l, [] { return !antre.empty(); });
          // The job is taken out under the lock but run after its release, so callers can queue
          // more work during slow file access.
          k = std::move(antre.front());
          antre.pop_front();
        }
        k();
      }
    }).detach();
  }
  cv.notify_one();
}

// The parked sales in the file; "" or why it cannot be read. Runs on the worker.
std::string baca_file(std::vector<Ditahan>& out) {
  out.clear();
  std::ifstream f(path(), std::ios::binary);
  if (!f) return "";  // none parked yet
  std::stringstream ss;
  ss << f.rdbuf();
  // With false as the last argument a syntax error gives a discarded value instead of an
  // exception, which the next line tests.
  const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_array()) return "File penjualan yang ditahan (" + path() + ") tidak bisa dibaca";
  try {
    for (const auto& d : j) out.push_back(dari_json(d));
  } catch (const std::exception& e) {
    // No partial list may leave here: a caller writing it back would drop the sales that were not
    // read.
    out.clear();
    return "File penjualan yang ditahan (" + path() + ") rusak: " + e.what();
  }
  return "";
}

// The list written whole: a temporary file beside it, readable by its user only, then renamed.
std::string tulis_file(const std::vector<Ditahan>& daftar) {
  nlohmann::json j = nlohmann::json::array();
  for (const auto& d : daftar) j.push_back(ke_json(d));
  const std::string tmp = path() + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return "File " + tmp + " tidak bisa ditulis";
    f << j.dump(1);
    // Flushing brings out a write error, such as a full disk, while the old file is still in
    // place.
    if (!f.flush()) return "File " + tmp + " tidak bisa ditulis";
  }
  g_chmod(tmp.c_str(), 0600);
  // The rename replaces the old list in one step, so a crash during the writing above leaves the
  // previous list intact.
  if (g_rename(tmp.c_str(), path().c_str()) != 0) return "File " + path() + " tidak bisa ditulis";
  return "";
}

std::string sekarang() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // The formatted time takes 19 characters and a terminating zero, so 32 is ample.
  char s[32];
  std::strftime(s, sizeof s, "%Y-%m-%d %H:%M:%S", &tm);
  return s;
}

}  // namespace

Ditahan dari_form(const TambahPenjualanChangeNotifier& m, const layar_penjualan::Layar& l,
                  const std::optional<Room>& meja) {
  Ditahan d;
  // Microseconds since 1970 as decimal text; hapus() finds the sale again by this value.
  d.id = std::to_string(g_get_real_time());
  d.waktu = sekarang();
  d.operator_ = m.konteks.operator_;
  const Penjualan& p = m.penjualan;
  d.jenis = p.jenis;
  d.lokasi_cabang = p.lokasi_cabang;
  d.pelanggan = p.pelanggan;
  // Taken from the screen rather than from the sale, like the tax and discount texts below, so the
  // form comes back as it was typed.
  d.nama_pelanggan = l.nama_pelanggan;
  d.keterangan = p.keterangan;
  d.cara_bayar = p.cara_bayar;
  d.sales = p.sales;
  d.agen = p.agen;
  d.diskon = p.diskon;
  d.diskon_rupiah = p.diskon_rupiah;
  d.jt = p.jt;
  d.tipe_diskon_global = m.tipe_diskon_global;
  d.ppn_persen = m.ppn_persen;
  d.teks_tax = l.teks_tax;
  d.teks_diskon_persen = l.teks_diskon_persen;
  d.teks_diskon_rupiah = l.teks_diskon_rupiah;
  d.meja = meja;
  d.baris = m.baris_ditahan();
  d.serial = m.serial_ditahan();
  d.jumlah = p.jumlah;
  return d;
}

// Returns "" or a notice that the customer no longer exists. The lines, serials and table of d are
// not put back here, so the caller has to see to them.
std::string ke_form(const Ditahan& d, TambahPenjualanChangeNotifier& m, layar_penjualan::Layar& l,
                    const std::vector<Pelanggan>& pelanggan) {
  const Pelanggan* c = nullptr;
  for (const Pelanggan& x : pelanggan)
    if (!d.pelanggan.empty() && x.kode == d.pelanggan) c = &x;
  std::string tertinggal;
  if (c) {
    // Runs before the parked fields are copied, so whatever the customer's record sets in those
    // fields gives way to the parked values.
    layar_penjualan::input_pelanggan_ke_penjualan(m, l, *c);
    // The parked name wins over the name now in the customer's record.
    l.nama_pelanggan = d.nama_pelanggan;
    m.penjualan.nama_pelanggan = d.nama_pelanggan;
  } else if (!d.pelanggan.empty()) {
    tertinggal = "Pelanggan " + d.nama_pelanggan + " (" + d.pelanggan +
                 ") sudah dihapus; penjualan yang ditahan diambil tanpa pelanggan";
  } else {
    // a name typed without choosing a customer
    l.nama_pelanggan = d.nama_pelanggan;
    m.penjualan.nama_pelanggan = d.nama_pelanggan;
  }
  Penjualan& p = m.penjualan;
  // An empty kind or branch leaves the form's own value standing.
  if (!d.jenis.empty()) p.jenis = d.jenis;
  if (!d.lokasi_cabang.empty()) p.lokasi_cabang = d.lokasi_cabang;
  p.keterangan = d.keterangan;
  p.cara_bayar = d.cara_bayar;
  p.sales = d.sales;
  p.agen = d.agen;
  p.jt = d.jt;
  p.diskon = d.diskon;
  p.diskon_rupiah = d.diskon_rupiah;
  m.tipe_diskon_global = d.tipe_diskon_global;
  m.ppn_persen = d.ppn_persen;
  p.tax = d.ppn_persen;
  l.teks_tax = d.teks_tax;
  l.teks_diskon_persen = d.teks_diskon_persen;
  l.teks_diskon_rupiah = d.teks_diskon_rupiah;
  l.ppn_awal_selesai = true;
  l.kembali_ke_input = true;
  return tertinggal;
}

nlohmann::json ke_json(const Ditahan& d) {
  // These keys are the file format: dari_json() reads the same names, and a key renamed on one
  // side only would quietly fall back to its default or, for id and baris, fail the read.
  nlohmann::json j = {{"id", d.id},
                      {"waktu", d.waktu},
                      {"operator", d.operator_},
                      {"jenis", d.jenis},
                      {"lokasi_cabang", d.lokasi_cabang},
                      {"pelanggan", d.pelanggan},
                      {"nama_pelanggan", d.nama_pelanggan},
                      {"keterangan", d.keterangan},
                      {"cara_bayar", d.cara_bayar},
                      {"sales", d.sales},
                      {"agen", d.agen},
                      {"diskon", d.diskon},
                      {"diskon_rupiah", d.diskon_rupiah},
                      {"jt", d.jt},
                      {"tipe_diskon_global", d.tipe_diskon_global},
                      {"ppn_persen", d.ppn_persen},
                      {"teks_tax", d.teks_tax},
                      {"teks_diskon_persen", d.teks_diskon_persen},
                      {"teks_diskon_rupiah", d.teks_diskon_rupiah},
                      {"baris", d.baris},
                      {"serial", d.serial},
                      {"jumlah", d.jumlah}};
  // Without a table the key is left out, and dari_json() then leaves meja unset.
  if (d.meja)
    j["meja"] = {{"kode", d.meja->kode}, {"jenis", d.meja->jenis}, {"nomor", d.meja->nomor},
                 {"keterangan", d.meja->keterangan}, {"tipe", d.meja->tipe}};
  return j;
}

Ditahan dari_json(const nlohmann::json& j) {
  Ditahan d;
  // The id and the lines are required, and at() throws without them. The other members have
  // defaults, so an entry lacking them still loads, but a member of the wrong type throws as well.
  d.id = j.at("id").get<std::string>();
  d.waktu = j.value("waktu", "");
  d.operator_ = j.value("operator", "");
  d.jenis = j.value("jenis", "");
  d.lokasi_cabang = j.value("lokasi_cabang", "");
  d.pelanggan = j.value("pelanggan", "");
  d.nama_pelanggan = j.value("nama_pelanggan", "");
  d.keterangan = j.value("keterangan", "");
  d.cara_bayar = j.value("cara_bayar", "Cash");
  d.sales = j.value("sales", "");
  d.agen = j.value("agen", "");
  d.diskon = j.value("diskon", "0");
  // The default is 0.0 and not 0 because value() takes its result type from it: with an int,
  // 1500.5 would come back as 1500.
  d.diskon_rupiah = j.value("diskon_rupiah", 0.0);
  d.jt = j.value("jt", 0.0);
  d.tipe_diskon_global = j.value("tipe_diskon_global", "PERSEN");
  d.ppn_persen = j.value("ppn_persen", 0.0);
  d.teks_tax = j.value("teks_tax", "");
  d.teks_diskon_persen = j.value("teks_diskon_persen", "");
  d.teks_diskon_rupiah = j.value("teks_diskon_rupiah", "");
  d.baris = j.at("baris");
  d.serial = j.value("serial", nlohmann::json::array());
  // baca_file() catches this and reports the whole file as damaged, so one bad entry blocks the
  // list instead of vanishing from it.
  if (!d.baris.is_array() || !d.serial.is_array()) throw std::runtime_error("baris penjualan " + d.id);
  d.jumlah = j.value("jumlah", 0.0);
  if (auto m = j.find("meja"); m != j.end() && m->is_object()) {
    Room r;
    r.kode = m->value("kode", "");
    // A missing kind keeps the one a new Room starts with.
    r.jenis = m->value("jenis", r.jenis);
    r.nomor = m->value("nomor", "");
    r.keterangan = m->value("keterangan", "");
    r.tipe = m->value("tipe", "");
    d.meja = r;
  }
  return d;
}

std::string path() { return config_dir() + "/penjualan_ditahan.json"; }

void baca(std::function<void(std::vector<Ditahan>, std::string error)> done) {
  di_pekerja([done] {
    std::vector<Ditahan> daftar;
    std::string e = baca_file(daftar);
    run_later([done, daftar = std::move(daftar), e] { done(daftar, e); });
  });
}

void tambah(Ditahan d, std::function<void(std::string error)> done) {
  di_pekerja([d = std::move(d), done] {
    std::vector<Ditahan> daftar;
    std::string e = baca_file(daftar);
    // A file that cannot be read is left untouched; writing a list with only the new sale would
    // wipe out what it held.
    if (e.empty()) {
      daftar.push_back(d);
      e = tulis_file(daftar);
    }
    run_later([done, e] { done(e); });
  });
}

void hapus(std::string id, std::function<void(std::string error)> done) {
  di_pekerja([id = std::move(id), done] {
    std::vector<Ditahan> daftar;
    std::string e = baca_file(daftar);
    if (e.empty()) {
      // The size tells whether anything was removed: with 3 parked sales a match leaves 2 and the
      // file is rewritten, while an unknown id leaves 3 and the file is not touched.
      const auto n = daftar.size();
      daftar.erase(std::remove_if(daftar.begin(), daftar.end(), [&](const Ditahan& d) { return d.id == id; }),
                   daftar.end());
      // taken back already (by another form of this workstation): not a second time
      e = daftar.size() == n ? "penjualan ini sudah diambil" : tulis_file(daftar);
    }
    run_later([done, e] { done(e); });
  });
}

}  // namespace penjualan_ditahan

/*
 * Carries a report from its query to a finished document. The reply goes to a detached worker
 * thread, the layout runs on whichever thread calls tulis_pdf_di_sini, and pages, progress and
 * result return through run_later. Failure reasons stay raw in the result; pesan_gagal turns one
 * into an Indonesian sentence by looking for known fragments.
 */
#include "screens/pdf/laporan_data.h"

#include <ctime>
#include <memory>
#include <thread>

#include "core/catat.h"
#include "global/async.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/server.h"

namespace laporan {

void minta_data(const std::string& perintah, const std::string& tabel, std::function<void(Reply)> baca) {
  sendtoServerMilik(query_envelope(perintah, tabel), false, [baca = std::move(baca)](Reply reply) mutable {
    // Nobody joins this thread, so it owns the reply and the reader. An exception leaving `baca`
    // would end the program: the reader has to catch its own.
    std::thread([reply = std::move(reply), baca = std::move(baca)]() mutable { baca(std::move(reply)); }).detach();
  });
}

void tulis_error(const std::string& reason) { catat::gagal("error membuat laporan", reason); }

void tulis_pdf_di_sini(const std::function<pdf::Dokumen()>& buat, PdfSelesai done, PdfSelesai awal,
                       std::function<void(double)> kemajuan) {
  pdf::Kemajuan lapor;
  // The outer lambda refers to this call's parameter, but the posted one copies `kemajuan`,
  // because it can run after this function has returned.
  if (kemajuan) lapor = [&kemajuan](double x) { run_later([kemajuan, x] { kemajuan(x); }); };
  pdf::HalamanPertama pertama;
  if (awal)
    pertama = [&awal](std::string bytes) {
      auto h = std::make_shared<HasilPdf>(HasilPdf{true, std::move(bytes), "", true});
      run_later([h, awal] { awal(*h); });
    };
  // `ok` is set last, after building and writing both succeeded, so a caught exception leaves it
  // false with its text in `error`; `done` is posted either way.
  auto hasil = std::make_shared<HasilPdf>();
  try {
    hasil->bytes = pdf::tulis_pdf(buat(), pertama, lapor);
    hasil->ok = true;
  } catch (const std::exception& e) {
    hasil->error = e.what();
    catat::gagal("report", e.what());
  }
  run_later([hasil, done = std::move(done)] { done(*hasil); });
}

std::string tanggal_hari_ini() {
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  // localtime_r fills a struct of our own; localtime would share one buffer between the threads.
  localtime_r(&t, &now);
  char buf[16];
  std::strftime(buf, sizeof buf, "%d/%m/%Y", &now);
  return buf;
}

std::string alasan(const BalasanQuery& balasan) {
  // The opening words matter: pesan_gagal looks for them to recognise an unreadable reply. Up to
  // 200 bytes of the answer are quoted.
  if (balasan.bukan_json()) return "Jawaban server tidak dapat dibaca: " + balasan.error().substr(0, 200);
  std::string s = balasan.error();
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

HasilPdf gagal(const std::string& reason) {
  tulis_error(reason);
  return HasilPdf{false, "", reason};
}

namespace {

// The text between the first pair of single quotes after `awal` in `s` ("" when there is none).
std::string kutipan(const std::string& s, std::size_t awal) {
  // Both quotes stay in the result: "Unknown column 'a.b' in" gives 'a.b' with its quotes, and an
  // unclosed quote gives "".
  const std::size_t a = s.find('\'', awal);
  if (a == std::string::npos) return "";
  const std::size_t b = s.find('\'', a + 1);
  return b == std::string::npos ? "" : s.substr(a, b - a + 1);
}

bool ada(const std::string& s, const char* kata) { return s.find(kata) != std::string::npos; }

}  // namespace

std::string pesan_gagal(const std::string& reason) {
  std::string sebab;
  const std::string& r = reason;
  // The first fragment found decides, so the order of the branches matters. Matching is
  // case-sensitive; "ould not connect" drops its first letter to fit both "Could" and "could".
  if (std::size_t at = r.find("Unknown column"); at != std::string::npos)
    sebab = "kolom " + kutipan(r, at) + " tidak dikenal";
  else if (std::size_t at = r.find("Table '"); at != std::string::npos && ada(r, "doesn't exist"))
    sebab = "tabel " + kutipan(r, at) + " tidak ada";
  else if (std::size_t at = r.find("Unknown table"); at != std::string::npos)
    sebab = "tabel " + kutipan(r, at) + " tidak dikenal";
  else if (ada(r, "error in your SQL syntax"))
    sebab = "perintah laporan tidak dapat dibaca server";
  else if (ada(r, "denied"))
    sebab = "akses ke database ditolak";
  else if (ada(r, "Lock wait timeout") || ada(r, "Deadlock"))
    sebab = "database sedang sibuk, coba lagi sebentar lagi";
  else if (ada(r, "terlalu besar"))
    sebab = "jawaban server melebihi batasnya";
  else if (ada(r, "terputus"))
    sebab = "koneksi ke server terputus";
  else if (ada(r, "interrupted") || ada(r, "max_statement_time") || ada(r, "timed out") || ada(r, "tidak menjawab"))
    sebab = "waktu habis sebelum server selesai";
  else if (ada(r, "Lost connection") || ada(r, "gone away") || ada(r, "Can't connect") || ada(r, "ould not connect") ||
           ada(r, "onnection refused") ||
           ada(r, "tidak dapat dihubungi"))
    sebab = "server tidak dapat dihubungi";
  else if (ada(r, "Jawaban server tidak dapat dibaca"))
    sebab = "jawaban server tidak dapat dibaca";
  else if (ada(r, "lebih tinggi dari satu halaman"))
    sebab = "dokumen tidak dapat disusun";
  else
    sebab = "server menolak perintah laporan";
  return "Laporan gagal dibuat: " + sebab + (reason.empty() ? "" : "\n" + reason);
}

}  // namespace laporan

// What every report generator shares besides the page frame: the one query request, reading
// its reply, the SQL cuts of the list queries, and writing the document off the main loop.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "screens/pdf/halaman_pdf.h"

struct Reply;

// A finished document, or why there is none.
struct HasilPdf {
  bool ok = false;
  std::string bytes;  // the PDF
  std::string error;  // the reason, when !ok
};
using PdfSelesai = std::function<void(const HasilPdf&)>;

namespace laporan {

// Sends one query envelope with `perintah` (statements joined by ";") and `tabel` (result names
// joined by ";") through the gateway; `done` runs later on the main loop.
void minta_data(const std::string& perintah, const std::string& tabel, std::function<void(const Reply&)> done);

// The reply as JSON. Throws std::runtime_error with the reason when the request failed, the
// text is not JSON or it is the gateway's error object.
nlohmann::json baca_reply(const Reply& reply);
// The rows ("data") of result `nama`; throws std::runtime_error when it is missing.
const nlohmann::json& data_hasil(const nlohmann::json& reply, const std::string& nama);
// The line a generator writes on standard output when it cannot read (part of) its reply.
void tulis_error(const std::string& reason);

// `sql` before its first " order by " that stands outside a quoted text (a search text may hold
// those words); the whole text when it has none.
std::string potong_order_by(const std::string& sql);
// `sql` without the occurrences of `kata` that stand outside quoted texts.
std::string buang_di_luar_kutip(const std::string& sql, const std::string& kata);

// Lays the document out and writes it on a worker thread; `done` runs on the main loop.
void tulis_pdf_nanti(pdf::Dokumen d, PdfSelesai done);

// A failed request as a document result: the reason on standard output and in `error`.
HasilPdf gagal(const std::string& reason);

}  // namespace laporan

// What every report generator shares besides the page frame: the one query request, reading
// its reply, and writing the document off the main loop.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "global/sql.h"
#include "screens/pdf/halaman_pdf.h"

class BalasanQuery;
struct Reply;

// A finished document, or why there is none.
struct HasilPdf {
  bool ok = false;
  std::string bytes;  // the PDF
  std::string error;  // the reason, when !ok
  bool sementara = false;  // page 1 alone, without its label: the whole document follows
};
using PdfSelesai = std::function<void(const HasilPdf&)>;

namespace laporan {

// What the report preview hands a document: the opener's query and choices. The listings and the
// stock report read `query` alone, each in an order of its own.
struct Permintaan {
  std::string title;
  sql::Select query;
  std::string group_by;
  bool detail = true;
  // Where page 1 goes as soon as it is laid out, ahead of a longer document (unset: the whole
  // document only). A generator that supports it calls it at most once, before its `done`.
  PdfSelesai halaman_pertama = {};
  // How far the document's layout has come, 0 to 1, on the main loop while it is laid out (a
  // generator that supports it; unset: not told).
  std::function<void(double)> kemajuan = {};
};

// Sends one query envelope with `perintah` (statements joined by ";") and `tabel` (result names
// joined by ";") through the gateway; `baca` gets the reply on a worker thread of its own (a long
// report's reply is tens of megabytes: nothing of its reading runs on the main loop).
void minta_data(const std::string& perintah, const std::string& tabel, std::function<void(Reply)> baca);
// The line a generator writes on standard output when it cannot read (part of) its reply.
void tulis_error(const std::string& reason);

// Lays the document made by `buat` out and writes it on the calling thread (a worker, where the
// report's number format is held); `done` runs on the main loop, and before it `halaman_pertama`
// (when set) with page 1 alone if more pages follow, and `kemajuan` (when set) as the layout goes.
void tulis_pdf_di_sini(const std::function<pdf::Dokumen()>& buat, PdfSelesai done, PdfSelesai halaman_pertama = {},
                       std::function<void(double)> kemajuan = {});

// Today as the report documents write dates: "dd/mm/yyyy".
std::string tanggal_hari_ini();

// Why a request gives no document, as the preview says it: the reply's error without the line end
// of a relay's answer, or that the reply cannot be read.
std::string alasan(const BalasanQuery& balasan);
// A failed request as a document result: the reason on standard output and in `error`.
HasilPdf gagal(const std::string& reason);

// What the preview says of a document that failed for `reason`: "Laporan gagal dibuat: " with what
// went wrong in Indonesian (a column or table the server does not know, a statement it cannot
// read, a server out of reach ...), then the reason itself as the server gave it.
std::string pesan_gagal(const std::string& reason);

}  // namespace laporan

// `Laporan`: the report preview, a full page over the screen that opened it. It runs the document
// generator that the title selects, shows a waiting indicator meanwhile, then the pages one under
// the other (each at most 80 % of the window width, drawn only as they scroll into view), with
// "Print" (job "Document") and "Save as" ("document.pdf"); a failed document shows its reason.
// A long document shows its page 1 as soon as that page is laid out, with "Menyusun halaman
// berikutnya ..." and a progress bar of the layout until the whole document replaces it; "Print"
// and "Save as" wait for the whole.
//
//   (new Laporan(*this, notifier.sql_utama, "Data Kas", "", true))->open({});   // a sql::Select
//
// The back control closes it; the opener awaits nothing from it.
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "global/async.h"
#include "global/modal_view.h"
#include "screens/pdf/laporan_data.h"

typedef struct _PopplerDocument PopplerDocument;

class Laporan : public Modal<bool> {
 public:
  Laporan(Gtk::Widget& context, sql::Select query, std::string title, std::string group_by, bool detail);
  ~Laporan() override;

  // Asks for the document (again); the page shows the waiting indicator until it arrives.
  void muat();
  int jumlah_halaman() const;
  const std::string& path_pdf() const { return path_; }
  // "Print" and "Save as", as their buttons run them.
  void print();
  void share();

  // How far the layout of the document has come (0 to 1), as its progress bar shows it.
  double kemajuan() const { return kemajuan_.get_fraction(); }

  // How long the last document took from its bytes to page 1 on screen.
  std::chrono::microseconds waktu_halaman_pertama() const { return waktu_pertama_; }

 private:
  void tampilkan(const HasilPdf& hasil);
  bool baca_dokumen(const std::string& bytes, std::string& error);
  bool gambar(const Cairo::RefPtr<Cairo::Context>& cr);
  double skala() const;
  void atur_ukuran();

  const sql::Select query_;
  const std::string title_, group_by_;
  const bool detail_;
  Lifetime lifetime_;
  PopplerDocument* dokumen_ = nullptr;
  std::string path_;  // the document as a file, for printing and saving
  // Set as the preview closes: a file still being written then goes when its write ends.
  std::shared_ptr<bool> ditutup_ = std::make_shared<bool>(false);
  std::map<int, Cairo::RefPtr<Cairo::ImageSurface>> cache_;
  double skala_cache_ = 0;
  std::chrono::steady_clock::time_point diterima_;
  std::chrono::microseconds waktu_pertama_{0};
  bool pertama_digambar_ = false;

  Gtk::Box kolom_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box bar_judul_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button kembali_;
  Gtk::Label judul_;
  Gtk::Stack isi_;
  Gtk::Spinner spinner_;
  Gtk::Label gagal_;
  Gtk::ScrolledWindow gulir_;
  Gtk::DrawingArea halaman_;
  Gtk::Box aksi_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label menyusun_{"Menyusun halaman berikutnya ..."};
  Gtk::ProgressBar kemajuan_;  // how far the layout has come, while it runs
  Gtk::Button print_, share_;
};

// The spreadsheet import screen: "Open excel file", the column-mapping grid (`TableHead` above
// `TableBody`), "Cancel" and "Import", and the import animation while it runs. Opened as a modal
// route over a list; its result is true when an import succeeded while it was open.
//
//   auto* imp = new Import_Xls(*this, "pelanggan");
//   imp->open([this](bool imported) { if (imported) reload(); });
#pragma once

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/layout.h>
#include <gtkmm/scrollbar.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "global/shared_controls_view.h"
#include "import-data/import_xls_change_notifier.h"

namespace rlottie {
class Animation;
}

// The head row: "No. " and one "Kolom" drop-down per sheet column, scrolling sideways with the
// body through `hadj`.
class TableHead : public Gtk::Box {
 public:
  TableHead(Import_XlsChangeNotifier& n, Glib::RefPtr<Gtk::Adjustment> hadj, int lebar_scrollbar);
  // The drop-down of column i.
  Gtk::ComboBoxText* kolom(int i) { return i >= 0 && std::size_t(i) < combo_.size() ? combo_[std::size_t(i)] : nullptr; }
  Gtk::ScrolledWindow& strip() { return strip_; }
  // The body shows `lebar_isi` pixels of its rows: the strip scrolls exactly as far as they do,
  // to the last column and the width of the body's scroll bar beyond it.
  void samakan(int lebar_isi);

 private:
  Import_XlsChangeNotifier& n_;
  Gtk::ScrolledWindow strip_;
  // each header at its column's place and width, whatever its drop-down would like
  Gtk::Layout cells_;
  int total_ = 0;  // the columns' width
  std::vector<Gtk::ComboBoxText*> combo_;
};

// The numbered rows, drawn as they come into view, so that 10,000 rows of 60 columns scroll as
// smoothly as ten. The row numbers scroll up and down with the rows.
class TableBody : public Gtk::Grid {
 public:
  TableBody(Import_XlsChangeNotifier& n, Glib::RefPtr<Gtk::Adjustment> hadj);
  Glib::RefPtr<Gtk::Adjustment> vadj() { return vadj_; }
  Gtk::DrawingArea& nomor() { return nomor_; }
  Gtk::DrawingArea& sel() { return sel_; }
  // Draws again, the cell the import refused red and scrolled into view when it changed.
  void tandai_ditolak();

 private:
  void atur_adjustment();
  bool gambar_nomor(const Cairo::RefPtr<Cairo::Context>& cr);
  bool gambar_sel(const Cairo::RefPtr<Cairo::Context>& cr);
  bool gulir(GdkEventScroll* e);

  // a copy of the sheet, taken when the grid is built
  int rowcount_, colcount_;
  std::vector<double> panjang_;
  std::vector<double> kiri_;  // left edge of each column
  std::vector<std::vector<std::string>> data_;
  const Import_XlsChangeNotifier& n_;  // which cell the last check refused
  std::optional<Import_XlsChangeNotifier::Sel> ditunjukkan_;
  Glib::RefPtr<Gtk::Adjustment> hadj_, vadj_;
  Gtk::DrawingArea nomor_, sel_;
  Gtk::Scrollbar vbar_, hbar_;
};

class Import_Xls : public ModalDialogRoute {
 public:
  Import_Xls(Gtk::Widget& context, std::string kind);
  ~Import_Xls() override;

  Import_XlsChangeNotifier& notifier() { return n_; }
  TableHead* head() { return head_.get(); }
  TableBody* body() { return body_.get(); }
  Glib::RefPtr<Gtk::Adjustment> hadj_head() { return hadj_head_; }
  Glib::RefPtr<Gtk::Adjustment> hadj_body() { return hadj_body_; }

  // "Open excel file": the file dialog, then the read.
  void openfile_future();
  // "Import": after a short pause (the animation shows), the batch.
  void import_klik();
  // The back arrow: closes with whether an import succeeded.
  void keluar_form();

  // Seconds between "Import" and the request (the animation's time on screen).
  static inline double jeda_import = 2.0;

 private:
  void rebuild();
  bool gambar_animasi(const Cairo::RefPtr<Cairo::Context>& cr);

  Import_XlsChangeNotifier n_;
  Gtk::Widget& context_;
  Glib::RefPtr<Gtk::Adjustment> hadj_head_, hadj_body_;
  bool menyelaraskan_ = false;
  Gtk::Box panel_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button kembali_, cancel_, import_, open_;
  Gtk::Label judul_;
  Gtk::Stack isi_;
  Gtk::Spinner spinner_;
  Gtk::Box grid_box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::DrawingArea animasi_;
  Gtk::Box import_box_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label kemajuan_;
  std::unique_ptr<TableHead> head_;
  std::unique_ptr<TableBody> body_;
  std::unique_ptr<rlottie::Animation> anim_;
  Cairo::RefPtr<Cairo::ImageSurface> frame_;
  std::chrono::steady_clock::time_point anim_mulai_;
  sigc::connection changed_, ticker_, jeda_;
  bool grid_dibangun_ = false;
  std::shared_ptr<char> hidup_ = std::make_shared<char>(0);
};

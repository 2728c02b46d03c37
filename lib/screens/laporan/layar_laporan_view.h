// The report screen: a title bar and one panel built from the screen's settings (layar_laporan.h),
// row by row, with the shared form fields, then "Proses". It owns the filter lists' notifier
// (one request as the screen opens) and the user's choices, which survive the preview; "Proses"
// writes the query on standard output as one line and opens the preview over the screen.
//
//   class LaporanPengeluaran : public LayarLaporan {
//    public:
//     LaporanPengeluaran() : LayarLaporan(setelan_laporan_pengeluaran()) {}
//   };
//
// Inputs are named after their captions; the two picker buttons of a code filter after their
// tooltips ("clear" and e.g. "Pilih pelanggan").
#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>

#include <memory>
#include <vector>

#include "global/async.h"
#include "screens/laporan/laporan_penjualan_change_notifier.h"
#include "screens/laporan/layar_laporan.h"

// The pickers the report screens share: the customer and the supplier search (marking the chosen
// ones) and the item search (no serial-number view, the chosen items marked, the sale kind of the choice stored
// under "jenis_penjualan", else "SEMUA").
PembukaPicker picker_pelanggan();
PembukaPicker picker_supplier();
PembukaPicker picker_barang();

class IsianPilihan;
class IsianTanggal;
class IsianTeks;

class LayarLaporan : public Gtk::Box {
 public:
  explicit LayarLaporan(SetelanLaporan setelan);
  // With the filter lists' notifier made elsewhere (tests).
  LayarLaporan(SetelanLaporan setelan, std::unique_ptr<LaporanPenjualanChangeNotifier> notifier);
  ~LayarLaporan() override;

  PilihanLaporan& pilihan() { return pilihan_; }
  LaporanPenjualanChangeNotifier& notifier() { return *notifier_; }
  // What "Proses" does: the query of the current choices, on standard output and to the preview.
  void proses();
  // Shows the current choices again (values, shown and hidden filters).
  void refresh();

 private:
  // One filter as built: its box and the fields that show its value.
  struct Bagian {
    Filter filter;
    Gtk::Widget* kotak = nullptr;
    IsianPilihan* pilihan = nullptr;
    Gtk::CheckButton* cek = nullptr;
    IsianTanggal* awal = nullptr;
    IsianTanggal* akhir = nullptr;
    IsianTeks* kode = nullptr;
    Gtk::Button* clear = nullptr;
  };

  void build();
  Gtk::Widget* buat(Bagian& b);
  void isi_daftar();
  void ganti_tanggal();
  std::vector<std::string>& kode_dari(const Filter& f);

  SetelanLaporan setelan_;
  PilihanLaporan pilihan_;
  std::unique_ptr<LaporanPenjualanChangeNotifier> notifier_;
  std::vector<Bagian> bagian_;
  bool diam_ = false;  // refresh() writing the fields: no change of the user's
  Lifetime lifetime_;

  Gtk::Box bar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label judul_;
  Gtk::Box panel_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button proses_{"Proses"};
};

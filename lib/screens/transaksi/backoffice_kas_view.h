// The cash book's three lists on the document list screen: cash transfers (menu key "mutasikas"),
// other income ("pemasukan") and expenses ("pengeluaran", with its cost-type menu). Each opens its
// dialog (ModalRoute/buku_kas_view.h) for a new document or the current row's, found by its
// number, and deletes the chosen documents in one request that first takes each back from the
// accounts its stored row names.
#pragma once

#include <gtkmm/label.h>

#include "screens/transaksi/daftar_dokumen_view.h"

class BackofficeMutasiKas : public DaftarDokumen {
 public:
  BackofficeMutasiKas();
};

class BackofficePemasukan : public DaftarDokumen {
 public:
  BackofficePemasukan();
};

class BackofficePengeluaran : public DaftarDokumen {
 public:
  BackofficePengeluaran();

  // The cost-type menu's choice: one cost type's expenses ("" for every cost type).
  void pilih_biaya(const std::string& kode);

 protected:
  Gtk::Widget* bar_filter() override;
};

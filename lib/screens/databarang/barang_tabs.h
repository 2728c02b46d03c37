// The item editor's five pages of part two as one piece for the editor: the four tab models
// loaded from the item list's shared lists, the save's checks, the statements they add to the
// item's save batch and the shared lists brought in line afterwards.
//
// GTK-free; main-loop only.
#pragma once

#include <string>
#include <vector>

#include "global/konteks.h"
#include "models/barang.h"
#include "screens/databarang/barang_harga_bertingkat.h"
#include "screens/databarang/barang_harga_group.h"
#include "screens/databarang/barang_serial.h"
#include "screens/databarang/barang_ukuran_warna.h"

class DataBarangChangeNotifier;
class TambahBarangChangeNotifier;

// A save refused before anything is sent: the dialog's title and text, and the tab to show.
struct TolakSimpan {
  std::string judul, pesan;
  int tab = -1;
  bool ada() const { return !pesan.empty(); }
};

struct TabsBarang {
  HargaGroupBarang grup;
  HargaBertingkat tingkat;
  UkuranWarnaBarang uw;
  SerialBarang sn;

  // The item `b` (code "" for a new item) from the item list's lists.
  void muat(const DataBarangChangeNotifier& n, const Barang& b);
  // Serials missing (tab 6, or 5 with sizes and colours), then a group price that does not read
  // (tab 2 or 3), then tier rows that cannot be stored (tab 4).
  TolakSimpan periksa(const KonteksSerial& k, const SatuanItem& satuan) const;
  // The statements of the five pages for the save batch: groups, tiers, group prices, serials,
  // sizes and colours (with the new sizes and colours).
  void tulis(std::vector<std::string>& perintah, const std::string& kode, const SatuanItem& satuan, const Konteks& k);
  // The item list's shared lists after tulis(), the new sizes and colours among them.
  void perbarui_daftar(DataBarangChangeNotifier& n, const std::string& kode) const;
};

// What the pages read of the item editor's state: the units with their typed factors, and the
// counts' view of the code, the stock fields and the working branch stock.
SatuanItem satuan_editor(const TambahBarangChangeNotifier& s);
KonteksSerial konteks_serial(const TambahBarangChangeNotifier& s);

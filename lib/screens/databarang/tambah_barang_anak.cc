// The child rows of the item editor's price-group, tiered-price, size-and-colour and serial tabs
// in the save batch, and the serial-number check before a save. The rows live in the editor's
// TabsBarang (barang_tabs.h); each function adds the statements of its table and, for after the
// database's "OK", the change of the item list's shared list.
#include <algorithm>

#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/databarang/tambah_barang.h"

namespace {

const std::string& kode(TambahBarangChangeNotifier& s) { return s.barang.kode; }

std::string teks_of(const TambahBarangChangeNotifier& s, const std::string& kolom) {
  auto it = s.teks.find(kolom);
  return it == s.teks.end() ? "" : it->second;
}

}  // namespace

SatuanItem satuan_editor(const TambahBarangChangeNotifier& s) {
  return {{{s.satuan, 1},
           {s.satuan2, string_formatted_to_double(teks_of(s, "isi2"))},
           {s.satuan3, string_formatted_to_double(teks_of(s, "isi3"))},
           {s.satuan4, string_formatted_to_double(teks_of(s, "isi4"))}}};
}

KonteksSerial konteks_serial(const TambahBarangChangeNotifier& s) {
  return {jenisserver == "web", &s.tabs.uw, teks_of(s, "kode"), teks_of(s, "toko"), teks_of(s, "gudang"),
          &s.list_stok_cabang};
}

void batch_grouphrgpelanggan(TambahBarangChangeNotifier& s, BatchSimpan& b) { s.tabs.grup.tulis_grup(b.perintah); }

void batch_barang_diskon(TambahBarangChangeNotifier& s, BatchSimpan& b) {
  s.tabs.tingkat.tulis(b.perintah, kode(s), satuan_editor(s));
}

void batch_hrgpergroup(TambahBarangChangeNotifier& s, BatchSimpan& b) {
  s.tabs.grup.tulis_harga(b.perintah, kode(s), schema_price_level4);
}

void batch_serialnumber(TambahBarangChangeNotifier& s, BatchSimpan& b) {
  s.tabs.sn.tulis(b.perintah, kode(s), jenisserver == "web", schema_serial_size_colour);
}

void batch_stok_per_ukuran_warna(TambahBarangChangeNotifier& s, BatchSimpan& b) {
  s.tabs.uw.tulis(b.perintah, kode(s), jenisserver == "web");
  // one update of every shared list the five tabs write, once the database took the batch
  b.sesudah_ok.push_back([&s, k = kode(s)] {
    s.tabs.perbarui_daftar(s.daftar(), k);
    for (const auto* baru : {&s.tabs.uw.list_ukuran_baru, &s.tabs.uw.list_warna_baru})
      for (const auto& v : *baru) {
        auto& list = baru == &s.tabs.uw.list_ukuran_baru ? s.daftar().list_ukuran : s.daftar().list_warna;
        if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
      }
  });
}

std::optional<CekSimpan> cek_serial_number(const TambahBarangChangeNotifier& s) {
  const TolakSimpan t = s.tabs.periksa(konteks_serial(s), satuan_editor(s));
  if (!t.ada()) return std::nullopt;
  return CekSimpan{t.judul, t.pesan, t.tab};
}

// What the item editor's price-group, tiered-price, size-and-colour and serial tabs read of the
// editor (its units and stock fields), and the serial-number check before a save. The rows live in
// the editor's TabsBarang (barang_tabs.h), which also writes them into the save batch.
#include "global/global.h"
#include "screens/databarang/tambah_barang.h"

namespace {

std::string teks_of(const TambahBarangChangeNotifier& s, const std::string& kolom) {
  auto it = s.teks.find(kolom);
  return it == s.teks.end() ? "" : it->second;
}

// A unit's factor as typed; the save refuses one that does not read.
double isi_of(const TambahBarangChangeNotifier& s, const std::string& kolom) {
  return baca_ketikan(teks_of(s, kolom)).nilai.value_or(0);
}

}  // namespace

SatuanItem satuan_editor(const TambahBarangChangeNotifier& s) {
  // an empty unit 1 is stored as "PCS": its tier rows name that unit too
  return {{{s.satuan.empty() ? std::string("PCS") : s.satuan, 1},
           {s.satuan2, isi_of(s, "isi2")},
           {s.satuan3, isi_of(s, "isi3")},
           {s.satuan4, isi_of(s, "isi4")}}};
}

KonteksSerial konteks_serial(const TambahBarangChangeNotifier& s) {
  return {s.konteks.web, &s.tabs.uw, teks_of(s, "kode"), teks_of(s, "toko"), teks_of(s, "gudang"),
          &s.list_stok_cabang};
}

std::optional<CekSimpan> cek_serial_number(const TambahBarangChangeNotifier& s) {
  const TolakSimpan t = s.tabs.periksa(konteks_serial(s), satuan_editor(s));
  if (!t.ada()) return std::nullopt;
  return CekSimpan{t.judul, t.pesan, t.tab};
}

/*
 * Applies what is entered on the sale form to the sale model `m` and to the form's own state `l`,
 * with `o` holding the shipping panel. Typed text follows one path: it is read as a number and
 * checked against a limit, then either written to the model and recalculated, or refused with a
 * message while the value from before the typing is put back. That return needs a snapshot, so
 * mulai_ketik must run before a line's cell is edited and mulai_ketik_total before a totals'
 * field. An empty returned message means nothing was refused. The texts kept in `l` mirror figures
 * of the model, so both have to change together.
 */
#include "screens/transaksi/tambah_penjualan.h"

#include <algorithm>
#include <cmath>

#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "models/row.h"
#include "screens/databarang/cari_barang.h"

namespace layar_penjualan {

namespace {

// The comparison is made in int because callers pass -1 for "no line"; cast to size_t first, -1
// would become a huge index.
bool ada(int i, const TambahPenjualanChangeNotifier& m) {
  return i >= 0 && i < static_cast<int>(m.listitempenjualan.size());
}

std::string terlalu_besar() {
  return "Subtotal terlalu besar (paling banyak " + double_to_string_formatted(kSubtotalMaks) + ")";
}

// A text of a cell of line i refused with `pesan`: the line as its typing began.
std::string tolak_sel(TambahPenjualanChangeNotifier& m, Layar& l, int i, std::string pesan) {
  // Without a restored copy nothing changed, so the totals are left as they are and only the
  // message goes back.
  if (l.salinan_baris.pulihkan(m.listitempenjualan, static_cast<size_t>(i))) m.kalkulasikan(-1);
  return pesan;
}

// A number typed into the cell `nama` of line i: refused when the reading refuses it, or with
// what `ubah` says of it; else `ubah` has set it on the line, which is then recalculated.
template <class F>
std::string ubah_sel(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks, const char* nama,
                     F ubah) {
  // The line may be gone by the time its text arrives; the text is then dropped without a message.
  if (!ada(i, m)) return "";
  l.kembali_ke_input = false;
  const AngkaKetikan v = form_dokumen::baca_angka(nama, teks);
  if (!v.nilai) return tolak_sel(m, l, i, v.salah);
  // `ubah` works directly on the line in the list, so it must test its limit before it assigns
  // anything; the lambdas below all keep that order.
  if (std::string salah = ubah(m.listitempenjualan[static_cast<size_t>(i)], *v.nilai); !salah.empty())
    return tolak_sel(m, l, i, salah);
  m.kalkulasikan(i);
  return "";
}

// A text of a totals' field refused with `pesan`: `balik` puts back what the field drives, as the
// typing began, and the totals follow.
template <class F>
std::string tolak_total(TambahPenjualanChangeNotifier& m, const Layar& l, std::string pesan, F balik) {
  // Before mulai_ketik_total has run, and again after reset_form, there is no snapshot: the
  // message is returned and the model keeps its last accepted values.
  if (l.awal_total) {
    balik(*l.awal_total);
    m.kalkulasikan(-1);
  }
  return pesan;
}

}  // namespace

// ---- customer --------------------------------------------------------------------------------

std::vector<size_t> saran_pelanggan(const std::vector<Pelanggan>& list, const std::string& teks) {
  return form_dokumen::saran_pihak(list, teks);
}

// Only copies the customer's fields, the price group included. It neither recalculates nor
// reprices lines already entered, so a caller that needs the totals to follow must ask for that
// itself.
void input_pelanggan_ke_penjualan(TambahPenjualanChangeNotifier& m, Layar& l, const Pelanggan& c) {
  Penjualan& p = m.penjualan;
  p.pelanggan = c.kode;
  p.telp_pelanggan = c.telp;
  p.nama_pelanggan = c.nama;
  p.sales = c.sales;
  p.subdistrict_id = c.rayon;
  p.subdistrict_name = c.nama_rayon;
  p.city_id = c.kota;
  p.city_name = c.nama_kota;
  p.province_id = c.area;
  p.province_name = c.nama_area;
  m.alamat_pelanggan = c.alamat;
  m.alamat2_pelanggan = c.alamat2;
  m.kdgrouphrg = c.kdgrouphrg;
  l.nama_pelanggan = c.nama;
}

namespace {

// What the sale took from its customer, and the shipping cost to the customer's address.
void lepas_pelanggan(TambahPenjualanChangeNotifier& m, Layar& l) {
  Penjualan& p = m.penjualan;
  p.pelanggan.clear();
  p.telp_pelanggan.clear();
  p.sales.clear();
  // The number and the text shown for it are zeroed together; a stale text would show a cost the
  // sale no longer has.
  p.biayakirim = 0;
  l.biaya_kirim = "0";
  m.alamat_pelanggan.clear();
  m.alamat2_pelanggan.clear();
  m.kdgrouphrg.clear();
  l.nama_pelanggan.clear();
}

}  // namespace

// Beyond what lepas_pelanggan removes, the name on the sale and the destination held by the
// shipping panel go too. The recalculation comes last because the shipping cost has just become 0.
void clear_pelanggan(TambahPenjualanChangeNotifier& m, Layar& l, BiayaPengirimanChangeNotifier& o) {
  lepas_pelanggan(m, l);
  m.penjualan.nama_pelanggan.clear();
  o.destination.city.clear();
  o.destination.province.clear();
  o.destination.subdistrict_name.clear();
  o.destination.type.clear();
  m.kalkulasikan(-1);
}

// Empties the model and the form state for the next sale, then recalculates once at the end, when
// lines, discount and tax are all in their starting state.
void reset_form(TambahPenjualanChangeNotifier& m, Layar& l) {
  l.kembali_ke_input = true;
  l.baris_stok_lebih = -1;
  lepas_pelanggan(m, l);
  m.listitempenjualan.clear();
  m.stok_tersimpan.clear();
  m.lupakan_outlet();
  // A snapshot of the finished sale must not survive, or a refused text in the next sale would
  // bring back the old discount, tax or shipping cost.
  l.awal_total.reset();
  Penjualan& p = m.penjualan;
  p.agen.clear();
  p.courier.clear();
  p.jasakirim.clear();
  // The next sale starts without the last customer's discount, and with the tax of a new sale.
  l.teks_diskon_persen.clear();
  l.teks_diskon_rupiah.clear();
  m.tipe_diskon_global = "PERSEN";
  p.diskon = "0";
  p.diskon_rupiah = 0;
  pajak_awal(m, l);
  m.kalkulasikan(-1);
}

// Sets the percentage and its text but does not recalculate; both callers do that afterwards. With
// automatic tax on at 11, ppn_persen becomes 11 and the field shows it; with it off, or at 0, the
// percentage is 0 and the field is empty rather than "0".
void pajak_awal(TambahPenjualanChangeNotifier& m, Layar& l) {
  const dokumen::Konteks& k = m.konteks;
  const bool otomatis = k.ppn_otomatis && k.ppn_otomatis_senilai > 0;
  m.ppn_persen = otomatis ? k.ppn_otomatis_senilai : 0;
  l.teks_tax = otomatis ? double_to_string_formatted(k.ppn_otomatis_senilai) : "";
}

// ---- lines -----------------------------------------------------------------------------------

void cek_stok_per_barang(const TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& kolom) {
  // Only a quantity edit on an existing line sets the mark. Another column, or an index outside
  // the list, clears it to -1.
  l.baris_stok_lebih = kolom == "__QTY" && ada(i, m) ? i : -1;
}

// Reads the stock of the lines itself; a caller that already has that list passes it to the
// overload below.
std::string teks_peringatan_stok(const TambahPenjualanChangeNotifier& m, const Layar& l) {
  return teks_peringatan_stok(m, l, m.stok_baris());
}

// The cases are tried in order: a failed outlet reading, no short line (empty text), the marked
// line by name, then a count. With three short lines and the mark on one of them, that line is
// named with its available stock; with the mark at -1 the text counts 3. Entry i of `stok` must
// belong to line i of the sale.
std::string teks_peringatan_stok(const TambahPenjualanChangeNotifier& m, const Layar& l,
                                 const std::vector<form_dokumen::StokBaris>& stok) {
  // a reading of the outlet that failed: the lines show no figure, the card says why
  if (!m.outlet().gagal().empty() && !m.listitempenjualan.empty()) return m.outlet().belum_terbaca();
  const auto n = std::count_if(stok.begin(), stok.end(), [](const form_dokumen::StokBaris& s) { return s.kurang; });
  if (n == 0) return "";
  // the card names the line last touched while that line exists and is short
  if (ada(l.baris_stok_lebih, m) && static_cast<size_t>(l.baris_stok_lebih) < stok.size() &&
      stok[static_cast<size_t>(l.baris_stok_lebih)].kurang) {
    const auto i = static_cast<size_t>(l.baris_stok_lebih);
    return m.listitempenjualan[i].nama_barang + ", Stok yang tersedia = " +
           double_to_string_formatted_nol(stok[i].tersedia);
  }
  return " ada " + std::to_string(n) + " stok barang stok limit, atau jumlah yg dijual melebihi jumlah stok";
}

// Takes the copy that tolak_sel restores. An index outside the list leaves the earlier copy in
// place.
void mulai_ketik(const TambahPenjualanChangeNotifier& m, Layar& l, int i) {
  if (ada(i, m)) l.salinan_baris.simpan(m.listitempenjualan, static_cast<size_t>(i));
}

// Does not go through ubah_sel, because a quantity has its own reading and check, and because the
// stock mark has to be set between the write and the recalculation.
std::string ganti_qty(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks) {
  if (!ada(i, m)) return "";
  l.kembali_ke_input = false;
  const AngkaKetikan a = baca_ketikan("Jumlah barang", teks);
  if (!a.nilai) return tolak_sel(m, l, i, a.salah);
  if (std::string salah = form_dokumen::periksa_qty(*a.nilai); !salah.empty()) return tolak_sel(m, l, i, salah);
  const std::optional<double> q = a.nilai;
  ItemPenjualan& line = m.listitempenjualan[static_cast<size_t>(i)];
  // ganti_harga tests the same product from the other side, so neither a typed quantity nor a
  // typed price can take the line over kSubtotalMaks.
  if (*q * line.harga > kSubtotalMaks) return tolak_sel(m, l, i, terlalu_besar());
  line.qty = *q;
  // before the recalculation, whose notice redraws the form with the mark
  cek_stok_per_barang(m, l, i, "__QTY");
  m.kalkulasikan(i);
  return "";
}

std::string ganti_harga(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks) {
  return ubah_sel(m, l, i, teks, "Harga", [](ItemPenjualan& line, double h) -> std::string {
    if (h * line.qty > kSubtotalMaks) return terlalu_besar();
    line.harga = h;
    // Marks the price as typed by hand; choosing another unit in ganti_satuan removes the mark
    // along with the price.
    line.harga_diketik = true;
    return "";
  });
}

// 100 is accepted and 100.5 refused. jenis_diskon is switched together with the value, so the kind
// typed last is the one the line carries.
std::string ganti_diskon_persen(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks) {
  return ubah_sel(m, l, i, teks, "Diskon", [](ItemPenjualan& line, double d) -> std::string {
    if (d > 100) return "Diskon paling banyak 100%";
    line.jenis_diskon = "PERSEN";
    line.diskon_persen = d;
    return "";
  });
}

// The limit is the line's amount before discount: 3 pieces at 10,000 allow a discount of up to
// 30,000, and 30,001 is refused.
std::string ganti_diskon_rupiah(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks) {
  return ubah_sel(m, l, i, teks, "Diskon", [](ItemPenjualan& line, double d) -> std::string {
    if (d > line.qty * line.harga) return "Diskon melebihi jumlah harga";
    line.jenis_diskon = "RUPIAH";
    line.diskon_rp = d;
    return "";
  });
}

// Moves a line to another of its units and drops a hand-typed price. Takes no `Layar`, so the
// focus flag and the stock mark stay as they were. An unknown line or choice changes nothing.
void ganti_satuan(TambahPenjualanChangeNotifier& m, int i, size_t pilihan) {
  if (!ada(i, m)) return;
  ItemPenjualan& line = m.listitempenjualan[static_cast<size_t>(i)];
  if (pilihan >= line.daftar_satuan.size()) return;
  const SatuanPlusHargaJual& s = line.daftar_satuan[pilihan];
  line.isi = s.isi;
  line.satuan = s.satuan;
  line.harga_normal = s.harga;
  line.harga_diketik = false;
  // harga_per_qty receives the whole line, so the unit, its content and its normal price have to
  // be set before this call.
  line.harga = m.harga_per_qty(line.qty, line);
  m.kalkulasikan(i);
}

// Name and content must both match, since two units may share a name and differ in content. -1
// means the line's unit is not in its list, as with an empty list.
int satuan_terpilih(const ItemPenjualan& line) {
  for (size_t k = 0; k < line.daftar_satuan.size(); ++k)
    if (line.daftar_satuan[k].satuan == line.satuan && line.daftar_satuan[k].isi == line.isi) return static_cast<int>(k);
  return -1;
}

void hapus_baris(TambahPenjualanChangeNotifier& m, Layar& l, int i) {
  if (!ada(i, m)) return;
  m.listitempenjualan.erase(m.listitempenjualan.begin() + i);
  // the over-stock mark would otherwise name another line, or none at all
  l.baris_stok_lebih = -1;
  // -1 and not i, because after the erase i names the following line or none.
  m.kalkulasikan(-1);
}

// Adds the item to a line that already holds it and tells whether there was one. Code, unit and
// stock location must agree, and for items with size and colour those too. The unit compared is
// b.satuan, so the caller has to put the wanted unit there first.
bool kode_sudah_ada(TambahPenjualanChangeNotifier& m, Layar& l, const Barang& b, const std::string& jenis) {
  bool ketemu = false;
  // Both sides are put in upper case, so locations that differ only in letter case count as the
  // same.
  const std::string lokasi = cells::upper(b.lokasi_stok);
  for (size_t i = 0; i < m.listitempenjualan.size(); ++i) {
    ItemPenjualan& line = m.listitempenjualan[i];
    if (line.kode_barang != b.kode || line.satuan != b.satuan || cells::upper(line.lokasi) != lokasi) continue;
    if (line.ukuran_warna && (line.warna != b.warna_terpilih || line.ukuran != b.ukuran_terpilih)) continue;
    if (b.sn) {
      for (const SerialNumber_Lokasi& s : b.sn_terpilih)
        line.serial.push_back({m.penjualan.kode, line.kode_barang, s.sn, jenis, line.lokasi});
      // The quantity of a serial item is the number of its serials: a line with 2 that receives 3
      // more becomes 5. Adding 1 here would let the two drift apart.
      line.qty = static_cast<double>(line.serial.size());
    } else {
      line.qty += 1;
    }
    if (!ketemu) m.catat_stok(b, line.lokasi, line.ukuran, line.warna);  // the stock as just read
    ketemu = true;
    l.kembali_ke_input = true;
    m.kalkulasikan(static_cast<int>(i));
  }
  return ketemu;
}

// Adds a scanned or chosen item, joining a matching line where there is one. `satuan_ke` counts
// from 1: 3 with satuan3 "DUS" and isi3 12 looks for a line in "DUS", else makes a new line and
// moves it to that unit. Outside 2 to 4, or when that unit has no name, the first unit is used.
void tambah_barang(TambahPenjualanChangeNotifier& m, Layar& l, const Barang& b, const std::string& jenis,
                   int satuan_ke) {
  const std::string* satuan[] = {&b.satuan, &b.satuan2, &b.satuan3, &b.satuan4};
  const double isi[] = {1, b.isi2, b.isi3, b.isi4};
  const bool lain = satuan_ke >= 2 && satuan_ke <= 4 && !satuan[satuan_ke - 1]->empty();
  // A copy carries the wanted unit for the comparison only; the new line is still made from `b` in
  // its first unit and switched afterwards.
  Barang dalam_satuan = b;
  if (lain) dalam_satuan.satuan = *satuan[satuan_ke - 1];
  if (kode_sudah_ada(m, l, dalam_satuan, jenis)) return;
  m.input_item_penjualan(b, b.barang_diskon, jenis);
  l.kembali_ke_input = true;
  const int baris = static_cast<int>(m.listitempenjualan.size()) - 1;
  const auto& daftar = m.listitempenjualan.back().daftar_satuan;
  // One past the end stands for "no unit to switch to". ganti_satuan recalculates by itself, so
  // either branch below recalculates the new line once.
  std::size_t pilihan = daftar.size();
  if (lain)
    for (std::size_t k = 0; k < daftar.size(); ++k)
      if (daftar[k].satuan == *satuan[satuan_ke - 1] && daftar[k].isi == isi[satuan_ke - 1]) pilihan = k;
  if (pilihan < daftar.size())
    ganti_satuan(m, baris, pilihan);
  else
    m.kalkulasikan(baris);
  // Counts new lines only: an item that joined an existing line has already returned above.
  m.baris_ditambah += 1;
}

std::vector<BarangInputed> barang_inputed(const TambahPenjualanChangeNotifier& m) {
  std::vector<BarangInputed> out;
  for (const ItemPenjualan& line : m.listitempenjualan) {
    // a package is marked as entered; the stock it takes is its components'
    out.push_back({line.kode_barang, line.lokasi, line.ukuran, line.warna, line.paket ? 0 : qty_dasar(line)});
    // A package whose base quantity is 2, with 3 of a component in each, adds an entry of 6 for
    // that component and 0 for the package itself. Components carry no size or colour.
    if (line.paket)
      for (const Item_Barang& c : line.item_barang)
        out.push_back({c.kode_barang, line.lokasi, "", "", c.qty * qty_dasar(line)});
  }
  return out;
}

// Flattens the serials of all lines into one list, each with the location and item code of its
// line.
std::vector<SnInputed> sn_inputed(const TambahPenjualanChangeNotifier& m) {
  std::vector<SnInputed> out;
  for (const ItemPenjualan& line : m.listitempenjualan)
    for (const Item_Jual_Serial& s : line.serial) out.push_back({s.nomor_seri, line.lokasi, line.kode_barang});
  return out;
}

// ---- totals ----------------------------------------------------------------------------------

void mulai_ketik_total(const TambahPenjualanChangeNotifier& m, Layar& l) {
  // Holds the discount, tax and shipping figures as the typing began. Of the texts only the two
  // discount ones are kept, because a refused discount also resets the field that was not typed
  // in; the tax and shipping fields keep their refused text.
  const Penjualan& p = m.penjualan;
  l.awal_total = Layar::AwalTotal{m.tipe_diskon_global, p.diskon, p.diskon_rupiah, m.ppn_persen, p.biayakirim,
                                  l.teks_diskon_persen, l.teks_diskon_rupiah};
}

namespace {

// The discount as its typing began; the other field shows it so again (`persen`: "Disc (%)" was
// typed, else "Disc (Rp)"), the typed one keeps its refused text.
std::string tolak_diskon(TambahPenjualanChangeNotifier& m, Layar& l, bool persen, std::string pesan) {
  return tolak_total(m, l, std::move(pesan), [&m, &l, persen](const Layar::AwalTotal& a) {
    m.tipe_diskon_global = a.tipe_diskon;
    m.penjualan.diskon = a.diskon;
    m.penjualan.diskon_rupiah = a.diskon_rupiah;
    (persen ? l.teks_diskon_rupiah : l.teks_diskon_persen) = persen ? a.teks_diskon_rupiah : a.teks_diskon_persen;
  });
}

}  // namespace

// The text is stored before it is checked, so the field goes on showing what was typed even when
// it is refused.
std::string ganti_diskon_global_persen(TambahPenjualanChangeNotifier& m, Layar& l, const std::string& teks) {
  l.teks_diskon_persen = teks;
  l.kembali_ke_input = false;
  const AngkaKetikan a = form_dokumen::baca_angka("Diskon", teks);
  if (!a.nilai) return tolak_diskon(m, l, true, a.salah);
  const std::optional<double> d = a.nilai;
  if (*d > 100) return tolak_diskon(m, l, true, "Diskon paling banyak 100%");
  m.tipe_diskon_global = "PERSEN";
  // The percentage is kept as text in the sale; ikuti_diskon turns it back into a number with
  // angka_teks.
  m.penjualan.diskon = double_to_string_english(*d);
  // the other field follows this keystroke before the screen is told
  m.hitung(-1);
  ikuti_diskon(m, l);
  m.notify();
  return "";
}

std::string ganti_diskon_global_rupiah(TambahPenjualanChangeNotifier& m, Layar& l, const std::string& teks) {
  l.teks_diskon_rupiah = teks;
  l.kembali_ke_input = false;
  const AngkaKetikan a = form_dokumen::baca_angka("Diskon", teks);
  if (!a.nilai) return tolak_diskon(m, l, false, a.salah);
  const std::optional<double> d = a.nilai;
  // The rounded amount is compared because it is the one stored below. A discount equal to the
  // subtotal is still accepted.
  if (bulat_sen(*d) > m.subtotal)
    return tolak_diskon(m, l, false,
                        "Diskon melebihi jumlah penjualan (" + double_to_string_formatted_nol(m.subtotal) + ")");
  m.tipe_diskon_global = "RUPIAH";
  m.penjualan.diskon_rupiah = bulat_sen(*d);
  m.hitung(-1);
  ikuti_diskon(m, l);
  m.notify();
  return "";
}

// Rewrites only the field that was not typed in, so the cursor's own text is never reformatted
// under the typing. The model must have been recalculated first, since the text is taken from its
// figures.
void ikuti_diskon(const TambahPenjualanChangeNotifier& m, Layar& l) {
  if (m.tipe_diskon_global == "PERSEN")
    l.teks_diskon_rupiah = double_to_string_formatted(m.penjualan.diskon_rupiah);
  else
    l.teks_diskon_persen = double_to_string_formatted(angka_teks(m.penjualan.diskon));
}

// A refusal puts back only the percentage; the refused text stays in the field.
std::string ganti_tax(TambahPenjualanChangeNotifier& m, Layar& l, const std::string& teks) {
  l.teks_tax = teks;
  l.kembali_ke_input = false;
  const auto tolak = [&](std::string pesan) {
    return tolak_total(m, l, std::move(pesan), [&m](const Layar::AwalTotal& a) { m.ppn_persen = a.ppn; });
  };
  const AngkaKetikan a = baca_ketikan("Pajak", teks);
  if (!a.nilai) return tolak(a.salah);
  if (std::string salah = form_dokumen::periksa_persen("Pajak", *a.nilai); !salah.empty()) return tolak(salah);
  m.ppn_persen = *a.nilai;
  m.kalkulasikan(-1);
  return "";
}

// Explains a tax of 0 despite a percentage being set. One taxable line is enough to suppress the
// note, as is a sale without lines.
std::string catatan_pajak(const TambahPenjualanChangeNotifier& m) {
  if (m.ppn_persen <= 0 || m.listitempenjualan.empty()) return "";
  for (const ItemPenjualan& l : m.listitempenjualan)
    if (kena_pajak(l, m.konteks)) return "";
  return "Pajak 0: tidak ada \"Barang kena pajak\"";
}

std::string ganti_biaya_kirim(TambahPenjualanChangeNotifier& m, Layar& l, const std::string& teks) {
  l.biaya_kirim = teks;
  const AngkaKetikan a = form_dokumen::baca_angka("Biaya Kirim", teks);
  if (!a.nilai)
    return tolak_total(m, l, a.salah, [&m](const Layar::AwalTotal& w) { m.penjualan.biayakirim = w.biayakirim; });
  // The model takes the rounded cost while the field keeps the text as typed.
  m.penjualan.biayakirim = bulat_sen(*a.nilai);
  m.kalkulasikan(-1);
  return "";
}

void hapus_ongkir(TambahPenjualanChangeNotifier& m, Layar& l, BiayaPengirimanChangeNotifier& o) {
  m.penjualan.biayakirim = 0;
  l.biaya_kirim = "0";
  // With automatic shipping the panel also remembers a chosen tariff; it is dropped too, so that
  // the panel does not show a choice the sale no longer charges.
  if (m.konteks.ongkir_otomatis) o.hapus_pilihan();
  l.kembali_ke_input = true;
  m.kalkulasikan(-1);
}

// ---- every rebuild -----------------------------------------------------------------------------

void siapkan(TambahPenjualanChangeNotifier& m, Layar& l, BiayaPengirimanChangeNotifier& o, bool baru, const std::optional<Room>& room,
             const std::vector<Cabang>& cabang) {
  // Runs at every rebuild, so the one-time steps are guarded by flags that keep a later rebuild
  // from overwriting what the user has typed since. The order matters:
  // belum_isi_data_setelah_load_database fills the texts here and is lowered only near the end,
  // after the shipping step has used it too.
  Penjualan& p = m.penjualan;
  if (!baru && m.belum_isi_data_setelah_load_database) {
    l.nama_pelanggan = p.nama_pelanggan;
    l.teks_tax = double_to_string_formatted(p.tax);
    l.teks_diskon_persen = double_to_string_formatted(angka_teks(p.diskon));
    l.teks_diskon_rupiah = double_to_string_formatted(p.diskon_rupiah);
    l.biaya_kirim = double_to_string_formatted(p.biayakirim);
    l.alamat_pengiriman = p.alamatpengiriman;
  }
  // Waits until loading has ended before reading the tax settings from the context. The flag is
  // set even when there is no automatic tax, so settings that change later do not replace a tax
  // already typed.
  if (baru && !l.ppn_awal_selesai && !m.isLoading) {
    l.ppn_awal_selesai = true;
    if (m.konteks.ppn_otomatis && m.konteks.ppn_otomatis_senilai > 0) {
      pajak_awal(m, l);
      m.kalkulasikan(-1);
    }
  }
  if (room) {
    l.label_room = room->jenis + " " + room->nomor;
    m.kode_room = room->kode;
  } else {
    l.label_room.clear();
    m.kode_room.clear();
  }
  // With exactly one branch there is nothing to choose: it becomes the current branch, and also
  // the sale's branch if the sale is new or has none.
  if (cabang.size() == 1) {
    kode_cabang = cabang[0].kode;
    // a stored sale stays at the branch it was sold at
    if (m.is_baru || p.lokasi_cabang.empty()) p.lokasi_cabang = cabang[0].kode;
  }
  // the shipping panel's preparation
  if (o.isi_data_ke_penjualan) {
    // Lowered even when the panel reports an error, so a failed destination is not tried again at
    // each rebuild.
    o.set_isi_data_ke_penjualan(false);
    if (o.error.empty()) o.salin_tujuan_ke(p);
  }
  if (m.belum_isi_data_setelah_load_database) {
    m.set_belum_isi_data_setelah_load_database(false);
    if (!m.is_baru) o.isi_dari_penjualan(p);
  }
}

// ---- shipping --------------------------------------------------------------------------------

void pilih_tarif(TambahPenjualanChangeNotifier& m, Layar& l, BiayaPengirimanChangeNotifier& o, size_t k, size_t t) {
  // Must come first: `k` and `t` are used as indexes below only after the panel has accepted them.
  if (!o.pilih_tarif(k, t)) return;
  const PengirimanRajaOngkir& kurir = o.list_pengiriman[k];
  m.penjualan.biayakirim = kurir.costs[t].val;
  m.penjualan.courier = kurir.kode;
  m.penjualan.jasakirim = kurir.nama;
  l.biaya_kirim = double_to_string_formatted(kurir.costs[t].val);
  l.kembali_ke_input = true;
  m.kalkulasikan(-1);
}

// Joins the delivery address and the region below it. Address "Rumah", type "Kota", district
// "Coblong", city "Bandung" and no province give "Rumah", a line break, then "Kota Coblong,
// Bandung".
std::string teks_alamat_otomatis(const Penjualan& p, const BiayaPengirimanChangeNotifier& o) {
  // A district name copied from a lookup reply already starts with the city's type.
  const std::string& type = o.destination.type;
  const std::string& nama = p.subdistrict_name;
  // The test looks for the type followed by a space at the very start of the name, so "Kota
  // Coblong" is not turned into "Kota Kota Coblong".
  const bool tanpa_tipe = !type.empty() && !nama.empty() && nama.rfind(type + " ", 0) != 0;
  const std::string kecamatan = tanpa_tipe ? type + " " + nama : nama;
  // a region not known yet (a customer without a district) leaves no bare commas
  std::string wilayah;
  for (const std::string* bagian : {&kecamatan, &p.city_name, &p.province_name})
    if (!bagian->empty()) wilayah += (wilayah.empty() ? "" : ", ") + *bagian;
  // When either part is empty, plain joining returns the other one without a stray line break.
  if (p.alamatpengiriman.empty() || wilayah.empty()) return p.alamatpengiriman + wilayah;
  return p.alamatpengiriman + "\n" + wilayah;
}

// Zeroes the cost and its text only; unlike hapus_ongkir it leaves the panel's chosen tariff and
// the focus flag alone.
void nolkan_ongkir(TambahPenjualanChangeNotifier& m, Layar& l) {
  m.penjualan.biayakirim = 0;
  l.biaya_kirim = "0";
  m.kalkulasikan(-1);
}

// Writes the chosen address to the sale and to the panel's destination, and returns whether the
// district changed. It leaves the shipping cost as it was, so the caller has to act on the result.
bool ganti_alamat(TambahPenjualanChangeNotifier& m, BiayaPengirimanChangeNotifier& o, const AlamatTerpilih& a) {
  Penjualan& p = m.penjualan;
  // Must be copied before the assignments below, or the comparison at the end would always find
  // the same district.
  const std::string sebelumnya = p.subdistrict_id;
  o.destination.city = a.city;
  o.destination.province = a.province;
  o.destination.subdistrict_name = a.subdistrict_name;
  p.alamatpengiriman = a.alamat;
  p.subdistrict_id = a.subdistrict_id;
  p.city_id = a.city_id;
  p.province_id = a.province_id;
  p.subdistrict_name = a.subdistrict_name;
  p.city_name = a.city;
  p.province_name = a.province;
  return a.subdistrict_id != sebelumnya;
}

// ---- outlet ----------------------------------------------------------------------------------

bool perlu_pilih_outlet(const std::string& kode_invoice, const std::vector<Cabang>& cabang) {
  // The page is needed only for a new sale in web mode with no single branch current and at least
  // two to choose from; siapkan settles the case of one branch.
  return kode_cabang == "SEMUA" && mode_web() && kode_invoice == kKodeBaru && cabang.size() >= 2;
}

// The sale's and the context's branch are set before baca_outlet starts its reading, which then
// reports through `done`. `jangan_tanya` is handed on with the choice.
void pilih_outlet_halaman(TambahPenjualanChangeNotifier& m, const std::string& kode, bool jangan_tanya,
                          std::function<void(const std::string&, bool)> done) {
  form_dokumen::pilih_outlet(kode, jangan_tanya);
  m.penjualan.lokasi_cabang = m.konteks.cabang = kode;
  m.baca_outlet(std::move(done));
}

// Sets the current branch directly, without the `jangan_tanya` choice of pilih_outlet_halaman; the
// rest follows the same order.
void ganti_outlet(TambahPenjualanChangeNotifier& m, const std::string& kode,
                  std::function<void(const std::string&, bool)> done) {
  kode_cabang = kode;
  m.penjualan.lokasi_cabang = m.konteks.cabang = kode;
  m.baca_outlet(std::move(done));
}

}  // namespace layar_penjualan

/*
 * Turns an item's tier rows into editable texts and back into SQL. muat() fills `baris`; the
 * adding and deleting methods set `diubah`, and code that edits the public texts directly has to
 * set it too. While it is false, periksa(), tulis() and perbarui_daftar() do nothing. Run
 * periksa() before tulis(), which reads an unreadable number as 0, and perbarui_daftar() after it,
 * because tulis() is what copies the typed texts into each `row`.
 */
#include "screens/databarang/barang_harga_bertingkat.h"

#include "core/extensions.h"
#include "global/sql.h"
#include "screens/databarang/barang_tab_sql.h"


namespace {

IsianBertingkat isian_dari(const Barang_Diskon& r) {
  IsianBertingkat b;
  b.row = r;
  b.operator_ = r.operator_;
  b.jum1 = double_to_string_formatted(r.jum1);
  b.jum2 = double_to_string_formatted(r.jum2);
  b.pilihan = r.pilihan;
  b.nilai = double_to_string_formatted(r.nilai);
  b.mulai = r.periode_mulai;
  b.sampai = r.periode_sampai;
  return b;
}

// Besides the empty text, two placeholder dates count as "no date", so periksa() accepts them and
// tulis() stores null.
bool tanpa_tanggal(const std::string& s) { return s.empty() || s == "0000-00-00" || s == "1899-12-30"; }

std::string tanggal_sql(const std::string& s) { return tanpa_tanggal(s) ? "null" : sql::teks(s); }

}  // namespace

bool tanggal_sah(const std::string& s) { return tanpa_tanggal(s) || tanggal_nyata(s); }

const std::vector<std::string>& HargaBertingkat::daftar_operator() {
  static const std::vector<std::string> v{"Antara", ">=", ">", "<=", "<", "="};
  return v;
}
const std::vector<std::string>& HargaBertingkat::daftar_pilihan() {
  static const std::vector<std::string> v{"Harga", "Diskon Rupiah", "Diskon Persen", "Barang Vs Harga",
                                          "Barang Vs Diskon(%)"};
  return v;
}

void HargaBertingkat::muat(const std::vector<Barang_Diskon>& semua, const std::string& kode_barang) {
  baris.clear();
  for (const auto& r : semua)
    if (r.kode == kode_barang) baris.push_back(isian_dari(r));
  diubah = false;
}

int HargaBertingkat::nomor_satuan(const std::string& terpilih) {
  for (int i = 0; i < 4; ++i)
    if (terpilih == "satuan_" + std::to_string(i + 1)) return i;
  return -1;
}

// Unit 1 matches even without a name and always with factor 1; units 2 to 4 must be named. Factors
// are compared exactly: a row with isi 12 stops matching once its unit's factor is retyped as 10,
// and the next tulis() that has changes to save drops it.
bool HargaBertingkat::cocok(const IsianBertingkat& b, const SatuanItem& satuan) const {
  for (int i = 0; i < 4; ++i) {
    const auto& s = satuan[static_cast<std::size_t>(i)];
    if ((i == 0 || !s.nama.empty()) && b.row.satuan == s.nama && b.row.isi == (i == 0 ? 1 : s.isi)) return true;
  }
  return false;
}

namespace {

// A typed field of a row; periksa() refused what does not read.
double angka_baris(const std::string& teks) { return baca_ketikan(teks).nilai.value_or(0); }

}  // namespace

// One nonzero bound is enough: an "Antara" row from 0 to 5 is written, one from 0 to 0 is not. An
// unreadable text counts as 0 here.
bool HargaBertingkat::ditulis(const IsianBertingkat& b) const {
  return angka_baris(b.jum1) != 0 || angka_baris(b.jum2) != 0;
}

std::vector<std::size_t> HargaBertingkat::baris_satuan(int satuan_ke, const SatuanItem& satuan) const {
  std::vector<std::size_t> out;
  if (satuan_ke < 0 || satuan_ke > 3) return out;
  const auto& s = satuan[static_cast<std::size_t>(satuan_ke)];
  const double isi = satuan_ke == 0 ? 1 : s.isi;
  for (std::size_t i = 0; i < baris.size(); ++i)
    if (baris[i].row.satuan == s.nama && baris[i].row.isi == isi) out.push_back(i);
  return out;
}

// An index outside 0..3 takes its name from unit 1 instead of reading past the array.
std::size_t HargaBertingkat::tambah(int satuan_ke, const SatuanItem& satuan, const std::string& kode_barang) {
  const auto& s = satuan[static_cast<std::size_t>(satuan_ke < 0 || satuan_ke > 3 ? 0 : satuan_ke)];
  Barang_Diskon r;
  r.kode = kode_barang;
  r.operator_ = "Antara";
  r.pilihan = "Harga";
  r.satuan = s.nama;
  r.isi = satuan_ke <= 0 ? 1 : s.isi;
  r.index = static_cast<int>(baris.size());
  baris.push_back(isian_dari(r));
  diubah = true;
  return baris.size() - 1;
}

// Positions obtained earlier from baris_satuan() or tambah() are stale after this and must be
// fetched again.
void HargaBertingkat::hapus(std::size_t posisi) {
  if (posisi >= baris.size()) return;
  baris.erase(baris.begin() + static_cast<long>(posisi));
  for (std::size_t i = 0; i < baris.size(); ++i) baris[i].row.index = static_cast<int>(i);
  diubah = true;
}

// The row comes from tambah(), so merely entering the tab can set `diubah`.
void HargaBertingkat::masuk_tab(const SatuanItem& satuan, const std::string& kode_barang) {
  if (baris.empty() && satuan[1].nama.empty() && satuan[2].nama.empty() && satuan[3].nama.empty())
    tambah(0, satuan, kode_barang);
}

std::string HargaBertingkat::periksa(const SatuanItem& satuan) const {
  if (!diubah) return "";
  for (const auto& b : baris) {
    // Rows that tulis() is going to drop must not block the save, so they are not checked.
    if (!cocok(b, satuan)) continue;
    // This has to come before the ditulis() test: with Jum 1 "abc" and Jum 2 "0" both read as 0
    // there, and the row would be skipped silently instead of being reported.
    for (const auto& [nama, teks] : {std::pair{"Jum 1", &b.jum1}, {"Jum 2", &b.jum2}, {"Nilai", &b.nilai}})
      if (const AngkaKetikan a = baca_ketikan(nama, *teks); !a.nilai)
        return "Harga bertingkat (satuan " + b.row.satuan + "): " + a.salah;
    if (!ditulis(b)) continue;
    const std::string di = " (satuan " + b.row.satuan + ", Jum 1 " + b.jum1 + ")";
    // Equal bounds pass, so 5 to 5 is a valid range. Other operators have no such rule between the
    // two fields.
    if (b.operator_ == "Antara" && angka_baris(b.jum2) < angka_baris(b.jum1))
      return "Harga bertingkat: Jum 2 tidak boleh lebih kecil dari Jum 1" + di;
    if (!tanggal_sah(b.mulai)) return "Harga bertingkat: tanggal Mulai \"" + b.mulai + "\" tidak valid" + di;
    if (!tanggal_sah(b.sampai)) return "Harga bertingkat: tanggal Sampai \"" + b.sampai + "\" tidak valid" + di;
    // Comparing texts is enough because yyyy-MM-dd sorts in calendar order; an open start or end
    // is not compared.
    if (!tanpa_tanggal(b.mulai) && !tanpa_tanggal(b.sampai) && b.sampai < b.mulai)
      return "Harga bertingkat: tanggal Sampai tidak boleh sebelum tanggal Mulai" + di;
  }
  return "";
}

void HargaBertingkat::tulis(std::vector<std::string>& perintah, const std::string& kode, const SatuanItem& satuan) {
  if (!diubah) return;
  // This changes the editor's own list while the statements are still being built, so positions
  // held by a caller may no longer fit.
  std::erase_if(baris, [&](const IsianBertingkat& b) { return !cocok(b, satuan); });
  // All the item's rows are replaced: one delete, then an insert for each row worth keeping.
  perintah.push_back("delete from barang_diskon where kode=" + sql::teks(kode));
  for (std::size_t i = 0; i < baris.size(); ++i) {
    auto& b = baris[i];
    b.row.index = static_cast<int>(i);
    b.row.kode = kode;  // a row added before the code of a new item was typed belongs to it all the same
    b.row.operator_ = b.operator_;
    b.row.pilihan = b.pilihan;
    b.row.jum1 = angka_baris(b.jum1);
    b.row.jum2 = angka_baris(b.jum2);
    b.row.nilai = angka_baris(b.nilai);
    b.row.periode_mulai = tanpa_tanggal(b.mulai) ? "" : b.mulai;
    b.row.periode_sampai = tanpa_tanggal(b.sampai) ? "" : b.sampai;
    // The row is already filled in by now, but is not inserted. Since `no` is the position in
    // `baris`, skipping leaves a gap: of three rows with the middle one zero, 0 and 2 are written.
    if (!ditulis(b)) continue;
    const auto& r = b.row;
    // Columns without an input field are sent back from the loaded row; left out here, they would
    // be lost with the delete above.
    perintah.push_back(
        "insert into barang_diskon (kode,operator,jum1,jum2,pilihan,nilai,periode_mulai,periode_sampai,kode_barang,"
        "qty,harga,nama_barang,ada_periode,diskon,global,jenis_global,isi,satuan,no) values (" +
        sql::teks(r.kode) + "," + sql::teks(r.operator_) + "," + sql::angka(r.jum1) + "," + sql::angka(r.jum2) + "," + sql::teks(r.pilihan) +
        "," + sql::angka(r.nilai) + "," + tanggal_sql(r.periode_mulai) + "," + tanggal_sql(r.periode_sampai) + "," +
        sql::teks(r.kode_barang) + "," + sql::angka(r.qty) + "," + sql::angka(r.harga) + "," + sql::teks(r.nama_barang) + "," +
        sql::teks(r.ada_periode) + "," + sql::angka(r.diskon) + "," + sql::teks(r.global) + "," + sql::teks(r.jenis_global) + "," +
        sql::angka(r.isi) + "," + sql::teks(r.satuan) + ",'" + std::to_string(i) + "')");
  }
}

// Applies the same ditulis() test as tulis(), so list and table agree. The item's rows move to the
// end of the shared list.
void HargaBertingkat::perbarui_daftar(std::vector<Barang_Diskon>& list_barang_diskon, const std::string& kode) const {
  if (!diubah) return;
  std::erase_if(list_barang_diskon, [&](const Barang_Diskon& r) { return r.kode == kode; });
  for (const auto& b : baris)
    if (ditulis(b)) list_barang_diskon.push_back(b.row);
}

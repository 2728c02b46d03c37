#include "screens/databarang/barang_ukuran_warna.h"

#include <algorithm>

#include <glib.h>

#include "global/global.h"
#include "global/hitungan.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "screens/databarang/barang_tab_sql.h"


namespace {

std::string lipat(const std::string& s) {
  gchar* f = g_utf8_casefold(s.c_str(), static_cast<gssize>(s.size()));
  std::string out = f ? f : s;
  g_free(f);
  return out;
}

void ganti_entri(std::vector<std::string>& daftar, std::vector<std::string>& baru, const std::string& teks) {
  const std::string k = lipat(teks);
  const auto sama = [&](const std::string& e) { return lipat(e) == k; };
  std::erase_if(daftar, sama);
  std::erase_if(baru, sama);  // typed twice: written once, as last typed
  daftar.push_back(teks);
  baru.push_back(teks);
}

double sisi(const Stok_Per_Ukuran_Warna& r, const std::string& lokasi) {
  return lokasi == "TOKO" ? r.toko : lokasi == "GUDANG" ? r.gudang : r.toko + r.gudang;
}

// One row's key: its size and colour, and its branch where stock is kept per branch.
bool baris_sama(const Stok_Per_Ukuran_Warna& a, const Stok_Per_Ukuran_Warna& b, bool web) {
  return a.ukuran == b.ukuran && a.warna == b.warna && (!web || a.kd_cabang == b.kd_cabang);
}

const Stok_Per_Ukuran_Warna* cari(const std::vector<Stok_Per_Ukuran_Warna>& daftar, const Stok_Per_Ukuran_Warna& r,
                                  bool web) {
  for (const auto& x : daftar)
    if (baris_sama(x, r, web)) return &x;
  return nullptr;
}

// "ukuran M warna Merah": a row as a message names it.
std::string nama_baris(const Stok_Per_Ukuran_Warna& r, bool web) {
  return "ukuran " + r.ukuran + " warna " + r.warna + (web ? " di outlet " + r.kd_cabang : "");
}

}  // namespace

void UkuranWarnaBarang::muat(const std::vector<Stok_Per_Ukuran_Warna>& semua, const std::string& kode_barang,
                             const std::vector<std::string>& ukuran, const std::vector<std::string>& warna,
                             bool aktif_) {
  baris.clear();
  for (const auto& r : semua)
    if (r.kode_barang == kode_barang) baris.push_back(r);
  for (std::size_t i = 0; i < baris.size(); ++i) baris[i].index = static_cast<int>(i);
  asal = baris;
  list_ukuran = ukuran;
  list_warna = warna;
  list_ukuran_baru.clear();
  list_warna_baru.clear();
  ukuran_input = warna_input = kd_cabang_input = toko_input = gudang_input = harga_input = "";
  aktif = aktif_;
  diubah = false;
}

std::string UkuranWarnaBarang::set_aktif(bool nilai) {
  if (!nilai && !baris.empty()) return "Hapus dulu isi dalam list ukuran warna";
  aktif = nilai;
  return "";
}

std::string UkuranWarnaBarang::tambah(const std::string& kode_barang, bool web) {
  const std::string cabang = web ? kd_cabang_input : "";
  for (const auto& r : baris)
    if (r.warna == warna_input && r.ukuran == ukuran_input && r.kd_cabang == cabang)
      return "Stok untuk ukuran dan warna sudah diinput";
  if (ukuran_input.empty()) return "Pilih dulu ukuran";
  if (warna_input.empty()) return "Pilih dulu warna";
  const AngkaKetikan dibaca[] = {baca_ketikan("Stok Toko", toko_input), baca_ketikan("Stok Gudang", gudang_input),
                                  baca_ketikan("Harga Jual", harga_input)};
  for (const AngkaKetikan& a : dibaca)
    if (!a.nilai) return a.salah;
  const double toko = *dibaca[0].nilai, gudang = *dibaca[1].nilai, harga = *dibaca[2].nilai;
  if (toko == 0 && gudang == 0) return "Isi dulu jumlah stok";
  if (harga == 0) return "Isi dulu harga jual";
  if (web && cabang.empty()) return "Pilih lokasi dulu outlet (cabang)";
  Stok_Per_Ukuran_Warna r;
  r.kode_barang = kode_barang;
  r.ukuran = ukuran_input;
  r.warna = warna_input;
  r.kd_cabang = cabang;
  r.toko = toko;
  r.gudang = gudang;
  r.harga = harga;
  r.index = static_cast<int>(baris.size());
  baris.push_back(r);
  toko_input = gudang_input = harga_input = "";
  diubah = true;
  return "";
}

namespace {

// A row's figure typed: taken when it reads; a refused text leaves the row as it was (the field
// shows red and the editor refuses its save).
void ubah_baris(std::vector<Stok_Per_Ukuran_Warna>& baris, std::size_t i, double Stok_Per_Ukuran_Warna::*kolom,
                const std::string& teks, bool& diubah) {
  const std::optional<double> v = baca_ketikan(teks).nilai;
  if (i >= baris.size() || !v) return;
  baris[i].*kolom = *v;
  diubah = true;
}

}  // namespace

void UkuranWarnaBarang::set_toko(std::size_t i, const std::string& teks) {
  ubah_baris(baris, i, &Stok_Per_Ukuran_Warna::toko, teks, diubah);
}
void UkuranWarnaBarang::set_gudang(std::size_t i, const std::string& teks) {
  ubah_baris(baris, i, &Stok_Per_Ukuran_Warna::gudang, teks, diubah);
}
void UkuranWarnaBarang::set_harga(std::size_t i, const std::string& teks) {
  ubah_baris(baris, i, &Stok_Per_Ukuran_Warna::harga, teks, diubah);
}

void UkuranWarnaBarang::hapus(std::size_t i, std::vector<SerialNumber>& serial, bool& serial_diubah) {
  if (i >= baris.size()) return;
  const Stok_Per_Ukuran_Warna r = baris[i];
  baris.erase(baris.begin() + static_cast<long>(i));
  for (std::size_t k = 0; k < baris.size(); ++k) baris[k].index = static_cast<int>(k);
  diubah = true;
  const auto n = std::erase_if(serial, [&](const SerialNumber& s) {
    return s.status == "READY STOK" && s.ukuran == r.ukuran && s.warna == r.warna && s.kd_cabang == r.kd_cabang;
  });
  if (n > 0) {
    for (std::size_t k = 0; k < serial.size(); ++k) serial[k].index = static_cast<int>(k);
    serial_diubah = true;
  }
}

void UkuranWarnaBarang::ukuran_baru(const std::string& teks) {
  if (teks.empty()) return;
  ganti_entri(list_ukuran, list_ukuran_baru, teks);
  ukuran_input = teks;
}
void UkuranWarnaBarang::warna_baru(const std::string& teks) {
  if (teks.empty()) return;
  ganti_entri(list_warna, list_warna_baru, teks);
  warna_input = teks;
}

double UkuranWarnaBarang::total(const std::string& lokasi) const {
  double t = 0;
  for (const auto& r : baris) t += sisi(r, lokasi);
  return t;
}

double UkuranWarnaBarang::total_cabang(const std::string& lokasi, const std::string& kd_cabang) const {
  double t = 0;
  for (const auto& r : baris)
    if (r.kd_cabang == kd_cabang) t += sisi(r, lokasi);
  return t;
}

double UkuranWarnaBarang::serial_baris(const Stok_Per_Ukuran_Warna& r, const std::string& lokasi,
                                       const std::vector<SerialNumber>& serial, bool web) {
  double n = 0;
  for (const auto& s : serial)
    if (s.status == "READY STOK" && s.lokasi == lokasi && s.ukuran == r.ukuran && s.warna == r.warna &&
        (!web || s.kd_cabang == r.kd_cabang))
      ++n;
  return n;
}

void UkuranWarnaBarang::muat_stok(const std::vector<Stok_Per_Ukuran_Warna>& rows) {
  baris = rows;
  for (std::size_t i = 0; i < baris.size(); ++i) baris[i].index = static_cast<int>(i);
  asal = baris;
}

std::vector<std::string> UkuranWarnaBarang::muat_tersimpan(const std::vector<Stok_Per_Ukuran_Warna>& rows, bool web) {
  std::vector<std::string> berubah;
  const auto sebut = [&](const Stok_Per_Ukuran_Warna& s, double toko, double gudang) {
    std::string t;
    if (s.toko != toko) t = " toko " + double_to_string_formatted(s.toko);
    if (s.gudang != gudang)
      t += (t.empty() ? "" : ",") + std::string(" gudang ") + double_to_string_formatted(s.gudang);
    if (!t.empty()) berubah.push_back(nama_baris(s, web) + t);
  };
  std::vector<Stok_Per_Ukuran_Warna> tampil;
  for (auto r : baris) {
    const Stok_Per_Ukuran_Warna* a = cari(asal, r, web);  // as shown
    const Stok_Per_Ukuran_Warna* s = cari(rows, r, web);  // as stored now
    if (!s) {
      if (!a) tampil.push_back(r);  // a row of this editor's, still to be made
      continue;                     // a row gone meanwhile
    }
    const double toko = a ? a->toko : 0, gudang = a ? a->gudang : 0;
    if (s->toko != toko || s->gudang != gudang) {
      // moved: shown as stored, for the user to count again
      sebut(*s, toko, gudang);
      r.toko = s->toko;
      r.gudang = s->gudang;
    }
    tampil.push_back(r);
  }
  // rows made meanwhile (a transfer in) that the editor did not show
  for (const auto& s : rows)
    if (!cari(baris, s, web) && !cari(asal, s, web)) {
      sebut(s, 0, 0);
      tampil.push_back(s);
    }
  baris = std::move(tampil);
  for (std::size_t i = 0; i < baris.size(); ++i) baris[i].index = static_cast<int>(i);
  asal = rows;
  return berubah;
}

std::vector<sql::Batch::Pemeriksaan> UkuranWarnaBarang::pemeriksaan(const std::string& kode, bool web) const {
  std::vector<sql::Batch::Pemeriksaan> out;
  if (!diubah) return out;
  // a figure typed over a row's: the row still holds the one shown (a row the editor makes: none,
  // or 0), read locked; one row value list for all rows, however many
  std::vector<hitungan::Angka> angka;
  for (const auto& r : baris) {
    const Stok_Per_Ukuran_Warna* a = cari(asal, r, web);
    const std::vector<std::string> kunci{r.kd_cabang, r.ukuran, r.warna};
    if (r.toko != (a ? a->toko : 0)) angka.push_back({"toko", kunci, a ? a->toko : 0, r.toko, a != nullptr});
    if (r.gudang != (a ? a->gudang : 0)) angka.push_back({"gudang", kunci, a ? a->gudang : 0, r.gudang, a != nullptr});
  }
  if (!angka.empty())
    out.push_back({hitungan::berubah({"stok_per_ukuran_warna", "kode_barang=" + sql::teks(kode),
                                      {"kd_cabang", "ukuran", "warna"}},
                                     angka, dikirim_lagi),
                   "Stok ukuran & warna barang " + kode +
                       " sudah berubah sejak form ini menampilkannya: ada transaksi yang mengubah stoknya"});
  if (web) return out;
  for (const auto& a : asal) {
    if (std::any_of(baris.begin(), baris.end(),
                    [&](const auto& r) { return r.ukuran == a.ukuran && r.warna == a.warna; }))
      continue;
    const std::string syarat = " where kode_barang=" + sql::teks(kode) + " and ukuran=" + sql::teks(a.ukuran) +
                               " and warna=" + sql::teks(a.warna) + " for update)";
    // the document lines that name a size and colour, from the table of references
    std::string kondisi;
    for (const rujukan::Rujukan& r : rujukan::semua())
      if (std::string(r.master) == "stok_per_ukuran_warna" && r.hapus.nama)
        kondisi += std::string(kondisi.empty() ? "" : " or ") + "exists (select 1 from " + r.tabel + syarat;
    out.push_back({kondisi, "Ukuran " + a.ukuran + " warna " + a.warna + " barang " + kode +
                                " masih dipakai transaksi, data tidak bisa dihapus"});
  }
  return out;
}

void UkuranWarnaBarang::sebut_cabang(rujukan::Periksa& cek, bool web) const {
  if (!diubah || !web) return;
  for (const auto& r : baris)
    if (!cari(asal, r, web)) cek.baris("stok_per_ukuran_warna", {{"kd_cabang", r.kd_cabang}});
}

bool UkuranWarnaBarang::ubah_stok(bool web, const std::string* kd_cabang) const {
  if (!diubah) return false;
  const auto di_cabang = [&](const Stok_Per_Ukuran_Warna& r) { return !kd_cabang || r.kd_cabang == *kd_cabang; };
  for (const auto& a : asal)
    if (aktif && di_cabang(a) && !cari(baris, a, web)) return true;
  for (const auto& r : baris) {
    if (!di_cabang(r)) continue;
    const Stok_Per_Ukuran_Warna* a = cari(asal, r, web);
    if (!a ? r.toko != 0 || r.gudang != 0 : r.toko != a->toko || r.gudang != a->gudang) return true;
  }
  return false;
}

void UkuranWarnaBarang::tulis(std::vector<std::string>& perintah, const std::string& kode, bool web) const {
  if (diubah) {
    const auto sama = [web](const Stok_Per_Ukuran_Warna& a, const Stok_Per_Ukuran_Warna& b) { return baris_sama(a, b, web); };
    // The row by its whole key (the branch as read with it), which the table's index serves.
    const auto where = [&](const Stok_Per_Ukuran_Warna& r) {
      return " where kode_barang=" + sql::teks(kode) + " and kd_cabang=" + sql::teks(r.kd_cabang) + " and ukuran=" + sql::teks(r.ukuran) +
             " and warna=" + sql::teks(r.warna);
    };
    // The rows typed over still hold what the editor showed, and a size and colour a stored
    // document names stays: the checks fail the whole save first.
    for (const auto& p : pemeriksaan(kode, web)) {
      sql::Batch cek;
      cek.tolak_bila(p.kondisi, p.pesan);
      perintah.push_back(cek[0]);
    }
    for (const auto& a : asal) {
      if (std::any_of(baris.begin(), baris.end(), [&](const auto& r) { return sama(a, r); })) continue;
      // The item's stock (and its branch's) follows the rows by the stock the editor read: it
      // takes the row's stock as read off. What documents moved on the row meanwhile is put
      // right first, so the item ends up without exactly what the row holds now.
      if (aktif) {
        const auto geser = [&](const std::string& tabel, const char* kolom, double dibaca) {
          return tabel + "." + kolom + "=" + tabel + "." + kolom + "+(" + sql::angka_polos(dibaca) + ")-COALESCE(s." +
                 kolom + ",0)";
        };
        std::string set = geser("b", "toko", a.toko) + "," + geser("b", "gudang", a.gudang);
        if (web) set += "," + geser("c", "toko", a.toko) + "," + geser("c", "gudang", a.gudang);
        perintah.push_back(
            "update stok_per_ukuran_warna s join barang b on b.kode=s.kode_barang" +
            std::string(web ? " left join stok_di_cabang c on c.kd_barang=s.kode_barang and c.kd_cabang=s.kd_cabang" : "") +
            " set " + set + " where s.kode_barang=" + sql::teks(kode) + " and s.kd_cabang=" + sql::teks(a.kd_cabang) +
            " and s.ukuran=" + sql::teks(a.ukuran) + " and s.warna=" + sql::teks(a.warna));
      }
      perintah.push_back("delete from stok_per_ukuran_warna" + where(a));
    }
    const std::string kolom = web ? "kode_barang,ukuran,warna,toko,gudang,harga,gambar,kd_cabang"
                                  : "kode_barang,ukuran,warna,toko,gudang,harga,gambar";
    for (const auto& r : baris) {
      auto a = std::find_if(asal.begin(), asal.end(), [&](const auto& x) { return sama(x, r); });
      std::string set;
      auto tambah = [&set](const std::string& s) { set += (set.empty() ? "" : ",") + s; };
      // A figure typed over the one shown (0 for a row the editor makes) is written as typed: the
      // check above found the row still holding the one shown, or none. One left as shown is not
      // written, so sales meanwhile stay taken.
      const double toko = a == asal.end() ? 0 : a->toko, gudang = a == asal.end() ? 0 : a->gudang;
      if (r.toko != toko) tambah("toko=" + sql::angka(r.toko));
      if (r.gudang != gudang) tambah("gudang=" + sql::angka(r.gudang));
      if (a == asal.end()) {
        // a row of this size and colour made meanwhile holding no stock (the check refused one
        // holding any) is not doubled: the row is made when there is none
        std::string v = sql::teks(kode) + "," + sql::teks(r.ukuran) + "," + sql::teks(r.warna) + ",0,0," +
                        sql::angka(r.harga) + "," + sql::teks(r.gambar);
        if (web) v += "," + sql::teks(r.kd_cabang);
        perintah.push_back("insert into stok_per_ukuran_warna (" + kolom + ") select " + v +
                           " from dual where not exists (select 1 from stok_per_ukuran_warna" + where(r) + ")");
        if (!set.empty()) perintah.push_back("update stok_per_ukuran_warna set " + set + where(r));
        continue;
      }
      if (r.harga != a->harga) tambah("harga=" + sql::angka(r.harga));
      if (r.gambar != a->gambar) tambah("gambar=" + sql::teks(r.gambar));
      if (!set.empty()) perintah.push_back("update stok_per_ukuran_warna set " + set + where(r));
    }
  }
  for (const auto& u : list_ukuran_baru) tab_sql::lookup(perintah, "ukuran", "kode", u);
  for (const auto& w : list_warna_baru) tab_sql::lookup(perintah, "warna", "kode", w);
}

void UkuranWarnaBarang::perbarui_daftar(std::vector<Stok_Per_Ukuran_Warna>& list_stok_per_ukuran_warna,
                                        const std::string& kode) const {
  if (!diubah) return;
  std::erase_if(list_stok_per_ukuran_warna, [&](const Stok_Per_Ukuran_Warna& r) { return r.kode_barang == kode; });
  for (auto r : baris) {
    r.kode_barang = kode;
    list_stok_per_ukuran_warna.push_back(r);
  }
}

/*
 * Keeps one item's serials as an editable list beside a snapshot of the ready ones as loaded, and
 * derives the save from the difference between the two. muat() fills both and must run first;
 * tambah() and hapus() then change the list and set the change flag, while the counts weigh its
 * ready serials against the stock held elsewhere in the editor. In the save, periksa_di_tempat()
 * goes first, since tulis() deletes rows relying on that check, and perbarui_daftar() follows once
 * the rows are written. While the change flag is off, none of the save methods produces anything.
 */
#include "screens/databarang/barang_serial.h"
#include "core/extensions.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include <glib.h>

#include "global/pergerakan.h"
#include "global/sql.h"
#include "screens/databarang/barang_tab_sql.h"


namespace {

// The SQL texts below spell this status out as a literal, so a change here has to be made there
// too.
constexpr const char* kReady = "READY STOK";

// An empty filter lets everything through; a serial whose own field is empty passes only such an
// open filter, not a named value.
bool semua(const std::string& f) { return f.empty() || f == "SEMUA"; }
bool semua_cabang(const std::string& f) { return f.empty() || f == "--"; }
bool cocok(const std::string& nilai, const std::string& filter) { return semua(filter) || nilai == filter; }

// Any location but the two names gives the sum: with 3 in the shop and 2 in the warehouse, "TOKO"
// gives 3, "GUDANG" 2 and "SEMUA" 5.
double sisi(double toko, double gudang, const std::string& lokasi) {
  return lokasi == "TOKO" ? toko : lokasi == "GUDANG" ? gudang : toko + gudang;
}

// How the database compares two serials of one item: case and trailing blanks do not count.
std::string kunci(const std::string& sn) { return pergerakan::kunci_serial(sn); }

std::string jumlah(double v) { return angka(double_to_string_formatted(v)); }

}  // namespace

void SerialBarang::muat(const std::vector<SerialNumber>& semua_sn, const std::string& kode_barang, bool aktif_) {
  list.clear();
  for (const auto& s : semua_sn)
    if (s.kd_barang == kode_barang) list.push_back(s);
  // `index` mirrors the position in `list`; tambah() and hapus() keep it so.
  for (std::size_t i = 0; i < list.size(); ++i) list[i].index = static_cast<int>(i);
  asal_.clear();
  // Only ready serials enter the snapshot, so one in another state can never turn up among those
  // the save deletes.
  for (const auto& s : list)
    if (s.status == kReady) asal_.emplace(kunci(s.sn), s);
  aktif = aktif_;
  diubah = false;
  filter_cabang = "--";
  filter_lokasi = filter_ukuran = filter_warna = filter_status = filter_transaksi = "SEMUA";
}

// Writes through the reference to one of the filter members, which is why it can be const. The
// branch filter has its own setter because its open value is "--", not "SEMUA".
void SerialBarang::set_filter(std::string& filter, const std::string& nilai) const {
  filter = nilai.empty() ? "SEMUA" : nilai;
}

// A listed serial in any state blocks switching off. hapus() removes ready ones only, so an item
// that lists a serial in another state keeps the switch on.
std::string SerialBarang::set_aktif(bool nilai) {
  if (!nilai && !list.empty()) return "Hapus dulu isi dalam list serial number";
  aktif = nilai;
  return "";
}

double SerialBarang::sudah_diisi(const std::string& L, const std::string& U, const std::string& W,
                                 const std::string& B, const KonteksSerial& k) const {
  double n = 0;
  const bool uw = k.ukuran_warna();
  for (const auto& s : list) {
    // Only serials in stock count as entered. Size and colour are tested only while they are
    // switched on, and the branch only in web mode, so a leftover filter value does not lower the
    // count otherwise.
    if (s.status != kReady || !cocok(s.lokasi, L)) continue;
    if (uw && (!cocok(s.ukuran, U) || !cocok(s.warna, W))) continue;
    if (k.web && !semua_cabang(B) && s.kd_cabang != B) continue;
    ++n;
  }
  return n;
}

// Takes the stock from one of three sources: the size-and-colour rows when they are on, else the
// item's stock fields, else, in web mode, the branch stock. With the fields at "5" and "3" and no
// sizes, "TOKO" needs 5 and "SEMUA" 8. Web mode without a branch list gives 0.
double SerialBarang::diperlukan(const std::string& L, const std::string& U, const std::string& W,
                                const std::string& B, const KonteksSerial& k) const {
  double n = 0;
  if (k.ukuran_warna()) {
    for (const auto& r : k.uw->baris)
      if (cocok(r.warna, W) && cocok(r.ukuran, U) && (!k.web || semua_cabang(B) || r.kd_cabang == B))
        n += sisi(r.toko, r.gudang, L);
  } else if (!k.web) {
    n = sisi(KonteksSerial::stok(k.toko), KonteksSerial::stok(k.gudang), L);
  } else if (k.stok_cabang) {
    for (const auto& c : *k.stok_cabang)
      if (c.kd_barang == k.kode && (semua_cabang(B) || c.kd_cabang == B)) n += sisi(c.toko, c.gudang, L);
  }
  return n;
}

double SerialBarang::sudah_diisi(const KonteksSerial& k) const {
  return sudah_diisi(filter_lokasi, filter_ukuran, filter_warna, filter_cabang, k);
}
double SerialBarang::diperlukan(const KonteksSerial& k) const {
  return diperlukan(filter_lokasi, filter_ukuran, filter_warna, filter_cabang, k);
}

// More serials than stock also counts as complete. Without sizes and colours this stays false, so
// input remains open and stok_mengikuti() can raise the stock instead.
bool SerialBarang::lengkap(const KonteksSerial& k) const {
  return k.ukuran_warna() && diperlukan(k) - sudah_diisi(k) <= 0;
}

// Returns positions rather than copies, so that a shown row can be handed to hapus(); any deletion
// makes earlier results stale. Unlike the counts, the size and colour filters apply here even when
// sizes and colours are off.
std::vector<std::size_t> SerialBarang::tampil(bool web) const {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& s = list[i];
    if (cocok(s.lokasi, filter_lokasi) && cocok(s.status, filter_status) && cocok(s.jenistrx, filter_transaksi) &&
        cocok(s.ukuran, filter_ukuran) && cocok(s.warna, filter_warna) &&
        (!web || semua_cabang(filter_cabang) || s.kd_cabang == filter_cabang))
      out.push_back(i);
  }
  return out;
}

// The checks run in a fixed order and the first refusal wins; nothing in the editor changes until
// all have passed. `fokus_ulang` is cleared first, so it is true only after the duplicate refusal.
std::string SerialBarang::tambah(const std::string& teks, const KonteksSerial& k, const std::string& tanggal,
                                 bool* fokus_ulang) {
  if (fokus_ulang) *fokus_ulang = false;
  if (k.web && semua_cabang(filter_cabang)) return "Pilih lokasi dulu outlet (cabang)";
  const std::string kn = kunci(teks);
  // Compares with the whole list, not just the filtered part. Text with an empty compared form
  // skips this test and is left to the check for blank input below.
  if (!kn.empty() && std::any_of(list.begin(), list.end(), [&](const SerialNumber& s) { return kunci(s.sn) == kn; })) {
    if (fokus_ulang) *fokus_ulang = true;
    return "Serial number ini sudah dimasukkan";
  }
  if (semua(filter_lokasi)) return "Pilih dulu lokasi simpan (TOKO atau GUDANG)";
  if (k.ukuran_warna() && semua(filter_ukuran)) return "Pilih dulu ukuran";
  if (k.ukuran_warna() && semua(filter_warna)) return "Pilih dulu warna";
  if (teks.find_first_not_of(' ') == std::string::npos) return "Serial number harus diisi";
  // The cast matters: where char is signed, the bytes of a non-ASCII letter are negative and would
  // pass for control characters.
  if (std::any_of(teks.begin(), teks.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return "Serial number tidak boleh berisi baris baru atau tab: masukkan satu serial number sekali input";
  // The limit is in characters, not bytes: 100 two-byte letters take 200 bytes and still pass.
  // Validation comes first because g_utf8_strlen() needs valid UTF-8.
  if (!g_utf8_validate(teks.c_str(), static_cast<gssize>(teks.size()), nullptr) ||
      g_utf8_strlen(teks.c_str(), static_cast<gssize>(teks.size())) > static_cast<glong>(kPanjangMaks))
    return "Serial number terlalu panjang (maksimal " + std::to_string(kPanjangMaks) + " karakter)";

  SerialNumber s;
  s.kd_barang = k.kode;
  s.sn = teks;
  s.index = static_cast<int>(list.size());
  // The filters double as the new serial's values. The checks above have already ruled out the
  // open choices, so "SEMUA" or "--" is not stored as a location, size, colour or branch.
  s.lokasi = filter_lokasi;
  if (k.ukuran_warna()) s.ukuran = filter_ukuran, s.warna = filter_warna;
  s.status = kReady;
  s.lokasi_before = "[none]";
  s.jenistrx = "INPUT LANGSUNG";
  s.ket = "Input langsung dari master barang";
  s.no_faktur = "[BARU]";
  s.update_terakhir = tanggal;
  if (k.web) s.kd_cabang = filter_cabang;
  list.push_back(std::move(s));
  diubah = true;
  return "";
}

// Only ever raises the stock: 4 entered against 3 needed gives 4, while 3 against 3 gives -1. With
// sizes and colours on the answer is -1, as update_stok() sets those rows.
double SerialBarang::stok_mengikuti(const KonteksSerial& k) const {
  if (k.ukuran_warna()) return -1;
  const double e = sudah_diisi(k);
  return e > diperlukan(k) ? e : -1;
}

// `posisi` counts in `list`, not in the filtered view. A position out of range or a serial not in
// stock is ignored without a message, and the change flag stays as it was.
void SerialBarang::hapus(std::size_t posisi) {
  if (posisi >= list.size() || list[posisi].status != kReady) return;
  list.erase(list.begin() + static_cast<long>(posisi));
  for (std::size_t i = posisi; i < list.size(); ++i) list[i].index = static_cast<int>(i);
  diubah = true;
}

// Ignores the current filters and checks shop and warehouse apart, so a surplus in one does not
// cover a shortage in the other. With 5 needed and 3 entered at "TOKO" it reports 2 more.
std::string SerialBarang::kurang(const KonteksSerial& k) const {
  if (!aktif) return "";
  std::string baris;
  auto periksa = [&](const std::string& L, const std::string& U, const std::string& W, const std::string& B,
                     const std::string& label) {
    const double sisa = diperlukan(L, U, W, B, k) - sudah_diisi(L, U, W, B, k);
    if (sisa > 0) baris += "\r\nlokasi: " + L + label + ", perlu " + jumlah(sisa) + " lagi";
  };
  for (const char* L : {"TOKO", "GUDANG"}) {
    if (!k.ukuran_warna()) {
      // Without sizes the branches are taken together, so in web mode this compares totals per
      // location.
      periksa(L, "SEMUA", "SEMUA", "--", "");
      continue;
    }
    for (const auto& r : k.uw->baris)
      periksa(L, r.ukuran, r.warna, k.web ? r.kd_cabang : "--", ", ukuran:" + r.ukuran + ", warna:" + r.warna);
  }
  return baris.empty() ? "" : "Serial number yang dimasukkan masih kurang" + baris;
}

// Compares the filters directly instead of through cocok(), so "SEMUA" does not act as a wildcard
// here: one definite row is needed to write a stock to. The first match is taken.
int SerialBarang::cari_baris(const UkuranWarnaBarang& uw, const KonteksSerial& k) const {
  if (filter_lokasi != "TOKO" && filter_lokasi != "GUDANG") return -1;
  for (std::size_t i = 0; i < uw.baris.size(); ++i) {
    const auto& r = uw.baris[i];
    if (r.ukuran == filter_ukuran && r.warna == filter_warna && (!k.web || r.kd_cabang == filter_cabang))
      return static_cast<int>(i);
  }
  return -1;
}

std::string SerialBarang::pertanyaan_update_stok(const KonteksSerial& k) const {
  if (!k.uw || cari_baris(*k.uw, k) < 0) return "";
  return "Update stok ukuran:" + filter_ukuran + ",warna:" + filter_warna + ",lokasi:" + filter_lokasi +
         " sesuai dengan jumlah serial number??\r\nStok awal sebelum update : " + jumlah(diperlukan(k)) +
         "\r\nUbah menjadi : " + jumlah(sudah_diisi(k));
}

// Overwrites just the filtered side of the row, downwards as well: a shop stock of 5 with 3 ready
// serials becomes 3. The change flag set is that of the size-and-colour rows, not the serials'
// own.
bool SerialBarang::update_stok(UkuranWarnaBarang& uw, const KonteksSerial& k) const {
  const int i = cari_baris(uw, k);
  if (i < 0) return false;
  const double e = sudah_diisi(k);
  auto& r = uw.baris[static_cast<std::size_t>(i)];
  (filter_lokasi == "TOKO" ? r.toko : r.gudang) = e;
  uw.diubah = true;
  return true;
}

// Finds the serial by its compared form but then wants the exact text, so "ab1" entered again as
// "AB1" counts as changed. A serial deleted and entered again unchanged at the same place counts
// as untouched, and the save leaves its row alone. The status is not tested here; callers do that
// first.
bool SerialBarang::seperti_dimuat(const SerialNumber& s) const {
  auto it = asal_.find(kunci(s.sn));
  return it != asal_.end() && it->second.sn == s.sn && it->second.lokasi == s.lokasi &&
         it->second.ukuran == s.ukuran && it->second.warna == s.warna && it->second.kd_cabang == s.kd_cabang;
}

// Returns quoted serials joined by commas, without the brackets, and "" when there are none. If A
// and B were loaded, B was deleted and A was entered again at another location, both are returned
// but `hapus` receives only B.
std::string SerialBarang::dibuang(std::vector<std::string>* hapus) const {
  // By change: the ready serials this editor dropped or changed go (a changed one comes again).
  std::unordered_set<std::string> ada;
  for (const auto& s : list) ada.insert(kunci(s.sn));
  std::string hilang;
  for (const SerialNumber* s : dibuang_urut()) {
    hilang += (hilang.empty() ? "" : ",") + sql::teks(s->sn);
    if (hapus && !ada.count(kunci(s->sn))) hapus->push_back(s->sn);  // gone from the tab, not only changed
  }
  return hilang;
}

// The pointers lead into the snapshot and hold until the next muat(). The map has no defined
// order, so without the sort two saves could lock the same rows in opposite orders and deadlock.
std::vector<const SerialNumber*> SerialBarang::dibuang_urut() const {
  std::unordered_set<std::string> tetap;
  for (const auto& s : list)
    if (s.status == kReady && seperti_dimuat(s)) tetap.insert(kunci(s.sn));
  std::vector<const SerialNumber*> out;
  for (const auto& [k, s] : asal_)
    if (!tetap.count(k)) out.push_back(&s);
  // the order every save locks serials in
  std::sort(out.begin(), out.end(), [](const SerialNumber* a, const SerialNumber* z) { return a->sn < z->sn; });
  return out;
}

namespace {
// The stored row of `s` in stock where the editor read it (its branch where it has one: mode "web").
std::string di_tempat(const std::string& kode, const SerialNumber& s) {
  // Takes no lock itself; kondisi_di_tempat() appends "for update" inside the brackets, while the
  // checks read after a refusal use it plain.
  return "select 1 from serialnumber where kd_barang=" + sql::teks(kode) + " and sn=" + sql::teks(s.sn) +
         " and status='READY STOK' and lokasi=" + sql::teks(s.lokasi) +
         (s.kd_cabang.empty() ? "" : " and kd_cabang=" + sql::teks(s.kd_cabang));
}
}  // namespace

// One failing serial is enough to make the whole condition true. The locks taken keep a row from
// being sold or moved between this check and the delete, provided both run in one transaction.
std::string SerialBarang::kondisi_di_tempat(const std::string& kode) const {
  std::string kondisi;
  for (const SerialNumber* s : dibuang_urut())
    kondisi += std::string(kondisi.empty() ? "" : " or ") + "not exists (" + di_tempat(kode, *s) + " for update)";
  return kondisi;
}

// Gives three checks per serial, which tell sold, moved and deleted apart. The first two also
// require that the row is not where it was loaded, because the table may hold several rows of one
// serial: an old sold row beside one still in stock is no reason to refuse.
std::vector<sql::Batch::Pemeriksaan> SerialBarang::pemeriksaan_di_tempat(const std::string& kode) const {
  std::vector<sql::Batch::Pemeriksaan> out;
  const std::string K = sql::teks(kode);
  for (const SerialNumber* s : dibuang_urut()) {
    const std::string siap = "not exists (" + di_tempat(kode, *s) + ")",
                      baris = "select 1 from serialnumber where kd_barang=" + K + " and sn=" + sql::teks(s->sn),
                      awal = "Serial number " + s->sn + " barang " + kode + " sudah ",
                      akhir = " di tempat lain selama form dibuka: tutup form, lalu buka lagi barang ini";
    out.push_back({siap + " and exists (" + baris + " and status<>'READY STOK')", awal + "terjual" + akhir});
    out.push_back({siap + " and exists (" + baris + " and status='READY STOK')",
                   awal + "dipindah dari " + s->lokasi + (s->kd_cabang.empty() ? "" : " cabang " + s->kd_cabang) + akhir});
    out.push_back({"not exists (" + baris + ")", awal + "dihapus" + akhir});
  }
  return out;
}

std::optional<sql::Batch::Pemeriksaan> SerialBarang::pemeriksaan_dibuang(const std::string& kode) const {
  std::vector<std::string> sn;
  // Uses only the serials gone from the list. One that was merely changed is written again by the
  // save, so a document naming it still finds a row.
  dibuang(&sn);
  if (sn.empty()) return std::nullopt;
  const std::string semua = sql::daftar(sn);
  std::string kondisi, daftar;
  for (const char* t : {"item_beli_serial", "item_jual_serial", "item_mutasi_serial"})
    kondisi += std::string(kondisi.empty() ? "" : " or ") + "exists (select 1 from " + t + " where kd_barang=" +
               sql::teks(kode) + " and nomor_seri in " + semua + " for update)";
  for (const auto& s : sn) daftar += (daftar.empty() ? "" : ", ") + s;
  return sql::Batch::Pemeriksaan{kondisi, "Serial number " + daftar + " barang " + kode +
                                              " masih dipakai transaksi (dibawa pembelian, penjualan atau mutasi), data "
                                              "tidak bisa dihapus"};
}

std::optional<sql::Batch::Pemeriksaan> SerialBarang::pemeriksaan_ditambah(const std::string& kode) const {
  // A serial read as ready and added again (elsewhere) is deleted first; another workstation
  // cannot bring it in while it is in stock. The others must not be in stock now.
  std::string sn, nama;
  for (const auto& s : list)
    if (s.status == kReady && !asal_.count(kunci(s.sn))) {
      sn += (sn.empty() ? "" : ",") + sql::teks(s.sn);
      nama += (nama.empty() ? "" : ", ") + s.sn;
    }
  if (sn.empty()) return std::nullopt;
  return sql::Batch::Pemeriksaan{"exists (select 1 from serialnumber where kd_barang=" + sql::teks(kode) +
                                     " and status='READY STOK' and sn in (" + sn + ") for update)",
                                 "Serial number " + nama + " barang " + kode +
                                     " sudah masuk stok dari tempat lain selama form dibuka: tutup form, lalu buka "
                                     "lagi barang ini"};
}

std::vector<sql::Batch::Pemeriksaan> SerialBarang::pemeriksaan(const std::string& kode) const {
  std::vector<sql::Batch::Pemeriksaan> semua;
  if (!diubah) return semua;
  // The checks on loaded rows come before those on added serials, the same order in which the
  // save's statements make them.
  semua = pemeriksaan_di_tempat(kode);
  // The elements of a braced list are const, so the loop takes each by value to be able to move
  // from it.
  for (auto p : {pemeriksaan_dibuang(kode), pemeriksaan_ditambah(kode)})
    if (p) semua.push_back(std::move(*p));
  return semua;
}

namespace {
// A scratch batch turns the condition into its refusing statement, and just that text is passed on
// to the caller's list. An absent check adds nothing.
void tolak(std::vector<std::string>& perintah, const std::optional<sql::Batch::Pemeriksaan>& p) {
  if (!p) return;
  sql::Batch cek;
  cek.tolak_bila(p->kondisi, p->pesan);
  perintah.push_back(cek[0]);
}
}  // namespace

void SerialBarang::periksa_di_tempat(std::vector<std::string>& perintah, const std::string& kode) const {
  if (!diubah) return;
  // A serial sold, moved or deleted elsewhere since the editor loaded refuses the save, as does one
  // a document names: each of those is read locked, in one statement, where the editor read it.
  if (const std::string di_tempat = kondisi_di_tempat(kode); !di_tempat.empty()) {
    // Both conditions share one statement, so it can carry only one message, which may not fit the
    // actual cause; pemeriksaan() separates the cases. front() is valid because a non-empty
    // condition means at least one serial was dropped or changed.
    const std::optional<sql::Batch::Pemeriksaan> dipakai = pemeriksaan_dibuang(kode);
    tolak(perintah, sql::Batch::Pemeriksaan{di_tempat + (dipakai ? " or " + dipakai->kondisi : ""),
                                            dipakai ? dipakai->pesan : pemeriksaan_di_tempat(kode).front().pesan});
  }
}

void SerialBarang::tulis(std::vector<std::string>& perintah, const std::string& kode, bool web,
                         bool ukuran_warna_kolom) const {
  if (!diubah) return;
  // By change: the ready serials this editor dropped go (periksa_di_tempat checked them first), the
  // ones it added come.
  const std::string hilang = dibuang(nullptr);
  // Must come before the insert: a changed serial is in both, and a later delete would remove its
  // new row. The status test spares rows of the same serial that are no longer in stock.
  if (!hilang.empty())
    perintah.push_back("delete from serialnumber where kd_barang=" + sql::teks(kode) + " and status='READY STOK' and sn in (" +
                       hilang + ")");
  // A serial the editor adds that came into stock meanwhile (a purchase on another workstation)
  // would be in stock twice: the save is refused instead.
  tolak(perintah, pemeriksaan_ditambah(kode));
  // The optional columns are appended in the same order as their values in the loop below; the two
  // have to be changed together.
  std::string kolom = "kd_barang,sn,status,lokasi,lokasi_before,no_faktur,update_terakhir,ket,sn_plus_kd_brg,jenistrx";
  if (ukuran_warna_kolom) kolom += ",ukuran,warna";
  if (web) kolom += ",kd_cabang";
  // one multi-row insert: thousands of serials stay one statement of the batch
  std::string nilai;
  for (const auto& s : list) {
    // Serials in another state and untouched ones are left as stored, so an edit that only deletes
    // yields no insert at all.
    if (s.status != kReady || seperti_dimuat(s)) continue;
    // The column sn_plus_kd_brg takes the serial followed directly by the item code: serial "A1"
    // of item "B7" is stored as "A1B7".
    nilai += (nilai.empty() ? "(" : ",(") + sql::teks(kode) + "," + sql::teks(s.sn) + "," + sql::teks(s.status) + "," + sql::teks(s.lokasi) + "," +
             sql::teks(s.lokasi_before) + "," + sql::teks(s.no_faktur) + "," + safe_date(s.update_terakhir) + "," + sql::teks(s.ket) + "," +
             sql::teks(s.sn + kode) + "," + sql::teks(s.jenistrx);
    if (ukuran_warna_kolom) nilai += "," + sql::teks(s.ukuran) + "," + sql::teks(s.warna);
    if (web) nilai += "," + sql::teks(s.kd_cabang);
    nilai += ")";
  }
  if (!nilai.empty()) perintah.push_back("insert into serialnumber (" + kolom + ") values " + nilai);
}

// Picks serials by the same test as the insert in tulis(), so the outlets named are those of the
// rows being written; a change to one test belongs in both.
void SerialBarang::sebut_cabang(rujukan::Periksa& cek) const {
  if (!diubah) return;
  for (const auto& s : list)
    if (s.status == kReady && !seperti_dimuat(s)) cek.baris("serialnumber", {{"kd_cabang", s.kd_cabang}});
}

void SerialBarang::perbarui_daftar(std::vector<SerialNumber>& list_serialnumber, const std::string& kode) const {
  if (!diubah) return;
  // Serials of the item in other states stay in the shared list untouched, which is why just the
  // ready ones are added back below.
  std::erase_if(list_serialnumber, [&](const SerialNumber& s) { return s.kd_barang == kode && s.status == kReady; });
  for (auto s : list)
    if (s.status == kReady) {
      // tambah() stamped the code the item field held at that moment; the rows are saved under
      // `kode`, so the copy takes that one.
      s.kd_barang = kode;
      list_serialnumber.push_back(std::move(s));
    }
}

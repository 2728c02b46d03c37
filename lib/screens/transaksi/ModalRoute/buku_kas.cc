/*
 * Turns a cash transfer, an income or an expense into the SQL batch that stores its row and moves
 * the account balances. gerak builds the balance statements from a Jenis and a document number, so
 * the accounts and the amount come from the stored row and not from the form. That makes the order
 * binding: a row is booked after it is written, and taken back before it is rewritten or deleted.
 * DokumenKas::tulis keeps that order for saves and batch_hapus for deletes, while the dokumen_kas
 * overloads bring the three record types into the one document form that tulis understands.
 */
#include "screens/transaksi/ModalRoute/buku_kas.h"

#include <algorithm>

#include "core/extensions.h"
#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "screens/datamaster/master_list.h"
#include "screens/transaksi/form_dokumen.h"

namespace buku_kas {
namespace {

// Booking and taking back share this one routine, so the two cannot drift apart; `balik` merely
// turns the directions round. The document's row must exist, with the amount to be moved, when the
// statements run.
void gerak(pergerakan::Perintah& b, const Jenis& j, const std::string& kode, bool balik) {
  if (j.kas.size() > 1) {
    // Several accounts (a transfer): one statement moves them all, so their rows are locked in
    // the order of their codes whichever way the money goes. Two transfers in opposite
    // directions then never hold one account each while waiting for the other.
    const std::string t = j.tabel, jumlah = t + "." + j.kolom_jumlah;
    std::string beda, di;
    // For a transfer the loop yields
    // "-if(kas.kode=mutasikas.kredit,mutasikas.rupiah,0)+if(kas.kode=mutasikas.debet,mutasikas.rupiah,0)".
    // The paying account's row matches the first term and the receiving one's the second. If both
    // columns name the same account, both terms apply to its one row and cancel out.
    for (const auto& [kolom, arah] : j.kas) {
      // The inequality works as an exclusive or: a '-' account gives false when booked, so money
      // leaves it, and true when taken back, so the money returns.
      const bool masuk = (arah == '+') != balik;
      beda += std::string(masuk ? "+" : "-") + "if(kas.kode=" + t + "." + kolom + "," + jumlah + ",0)";
      di += std::string(di.empty() ? "" : ",") + t + "." + kolom;
    }
    b.tambah("update kas," + t + " set kas.saldo=kas.saldo" + beda + " where " + t + ".kode=" + sql::teks(kode) +
             " and kas.kode in (" + di + ")");
    return;
  }
  for (const auto& [kolom, arah] : j.kas) {
    const pergerakan::KasDokumen d{j.tabel, kolom, j.kolom_jumlah, kode};
    if ((arah == '+') != balik)
      pergerakan::kas_masuk(b, d);
    else
      pergerakan::kas_keluar(b, d);
  }
}

}  // namespace

// The kinds are shared statics whose address is their identity: rekam() and the dialog's simpan()
// compare pointers, so pass the reference on and do not copy the Jenis.
const Jenis& mutasikas() {
  static const Jenis j{"mutasikas", "Mutasi kas", "rupiah", {{"kredit", '-'}, {"debet", '+'}}, "SELECT KODE MUTASIKAS BARU"};
  return j;
}

const Jenis& pemasukan() {
  static const Jenis j{"pemasukan", "Pemasukan", "jumlah", {{"kode_kas", '+'}}, "SELECT KODE PEMASUKAN BARU"};
  return j;
}

const Jenis& pengeluaran() {
  static const Jenis j{"pengeluaran", "Pengeluaran", "jumlah", {{"kode_kas", '-'}}, "SELECT KODE PENGELUARAN BARU"};
  return j;
}

// Any Jenis that is neither of the first two objects gets the expense's columns, so a fourth kind
// needs its own branch here. A column added to what an edit writes belongs in these lists too.
const sidik::Rekam& rekam(const Jenis& j) {
  static const sidik::Rekam m{"mutasikas",
                              {"kode", "tanggal", "keterangan", "kredit", "debet", "rupiah", "lokasi_cabang", "operator"}};
  static const sidik::Rekam p{"pemasukan", {"kode", "tanggal", "keterangan", "kode_kas", "jumlah", "lokasi_cabang", "operator"}};
  static const sidik::Rekam k{
      "pengeluaran", {"kode", "tanggal", "keterangan", "kode_kas", "kd_biaya", "jumlah", "lokasi_cabang", "operator"}};
  return &j == &mutasikas() ? m : &j == &pemasukan() ? p : k;
}

void bukukan(pergerakan::Perintah& b, const Jenis& j, const std::string& kode) { gerak(b, j, kode, false); }
void batalkan(pergerakan::Perintah& b, const Jenis& j, const std::string& kode) { gerak(b, j, kode, true); }

namespace {
// Shared by periksa() and isi(), so an empty amount is refused in the same words by the form check
// and by the document.
constexpr const char* kJumlahKosong = "Jumlah belum diisi";
}  // namespace

// The order of the tests matters: `nilai` is dereferenced once it is known to hold a number. The
// limit itself still passes, so 1e12 is accepted and anything above it is not.
std::string periksa(const std::string& nomor, const std::string& tanggal, const AngkaKetikan& jumlah) {
  if (nomor.empty()) return "No. Faktur belum diisi";
  if (!tanggal_nyata(tanggal)) return "Tanggal \"" + tanggal + "\" bukan tanggal yang benar (yyyy-MM-dd)";
  if (!jumlah.nilai) return jumlah.salah;
  if (*jumlah.nilai < 0) return "Jumlah tidak boleh kurang dari nol";
  // an empty field reads as 0: a document that moves no money is a mistake, not a save
  if (*jumlah.nilai == 0) return kJumlahKosong;
  if (*jumlah.nilai > kJumlahMaks) return "Jumlah terlalu besar";
  return "";
}

std::string DokumenKas::periksa(const dokumen::Konteks&) const {
  // The qualified name is needed because the member periksa hides the free function.
  if (std::string e = buku_kas::periksa(isi_.kode, isi_.tanggal, isi_.jumlah); !e.empty()) return e;
  for (const Akun& a : isi_.akun)
    if (a.kode.empty()) return std::string(a.caption) + " belum dipilih";
  return "";
}

// An edit works as take back, rewrite, book again. If an income of 100 becomes 150, the account
// first loses the stored 100, the row is then updated, and booking it adds 150, a net change of
// 50.
void DokumenKas::tulis(sql::Batch& b, const dokumen::Konteks& k) const {
  sql::Kolom kolom = {{"kode", isi_.kode}, {"tanggal", isi_.tanggal}, {"keterangan", isi_.keterangan}};
  for (const Akun& a : isi_.akun) kolom.emplace_back(a.kolom, a.kode);
  for (const auto& l : isi_.lain) kolom.push_back(l);
  kolom.emplace_back(jenis_.kolom_jumlah, form_dokumen::bulat_sen(isi_.jumlah.nilai.value_or(0)));
  kolom.emplace_back("lokasi_cabang", k.cabang);
  // When an edit leaves this column out, the update does not touch it and the row keeps its
  // recorded operator.
  if (simpan_.baru || isi_.operator_saat_edit) kolom.emplace_back("operator", k.operator_);
  // every master the document names is still there: its cost type, branch and user shared-locked
  // before anything is written, its cash accounts after they moved
  rujukan::Periksa cek;
  // The check gets the complete column list, so columns have to be added above this point to be
  // covered by it.
  cek.baris(jenis_.tabel, kolom);
  cek.sebelum(b);
  if (!simpan_.baru) {
    // deleted from another workstation meanwhile: the edit stores nothing and says so
    dokumen::harus_ada(b, jenis_.tabel, simpan_.kode_awal, jenis_.nama);
    sidik::harus_sama(b, rekam(jenis_), simpan_.kode_awal, simpan_.sidik, jenis_.nama, false, dikirim_lagi);
    // Must come before the update: it reads the old accounts and amount from the row, which is
    // still filed under its old number.
    batalkan(b, jenis_, simpan_.kode_awal);
  }
  // The columns include "kode", so an edit can renumber the document. The row is found by its old
  // number here, and from then on it answers to isi_.kode, which is what bukukan() below uses.
  b.tambah(simpan_.baru ? sql::insert(jenis_.tabel, kolom)
                        : sql::update(jenis_.tabel, kolom, sql::sama("kode", simpan_.kode_awal)));
  if (!simpan_.baru)
    sidik::harus_sama_akhir(b, rekam(jenis_), simpan_.kode_awal, isi_.kode, simpan_.sidik, jenis_.nama, dikirim_lagi);
  dokumen::tolak_kosong(b, isi());
  bukukan(b, jenis_, isi_.kode);
  // an account deleted after the form opened was moved by nothing: refused (a transfer's two read
  // in code order, as the statement above locked them)
  cek.sesudah(b);
}

// An edit holds no reservation, and a number typed by the user was not reserved for this form;
// both give "".
std::string DokumenKas::perintah_lepas() const {
  return simpan_.baru && !simpan_.nomor_lepas.empty() ? buku_kas::perintah_lepas(simpan_.nomor_lepas) : "";
}

dokumen::Isi DokumenKas::isi() const {
  // Rounded by the same function as the column in tulis(), so the figure described here equals the
  // one stored. An amount that could not be read stays absent instead of turning into 0.
  const std::optional<double> jumlah =
      isi_.jumlah.nilai ? std::optional(form_dokumen::bulat_sen(*isi_.jumlah.nilai)) : std::nullopt;
  return dokumen::Isi::dengan_jumlah(jenis_.tabel, isi_.kode, jenis_.kolom_jumlah, jumlah, kJumlahKosong);
}

std::optional<dokumen::Tanda> DokumenKas::tanda() const {
  if (!simpan_.baru && isi_.kode == simpan_.kode_awal) return std::nullopt;
  return dokumen::Tanda(jenis_.tabel, isi_.kode, "", 0, simpan_.baru);
}

// Without a separate reading, the record's own amount stands in as one that was read with no error
// text. The captions are what periksa() puts in front of "belum dipilih".
DokumenKas dokumen_kas(const MutasiKas& r, const Simpan& s, std::optional<AngkaKetikan> jumlah) {
  return {mutasikas(), s,
          {r.kode, r.tanggal, r.keterangan,
           {{"kredit", "Kredit dari Kas", r.kredit}, {"debet", "Debet ke", r.debet}},
           jumlah.value_or(AngkaKetikan{r.rupiah, ""})}};
}

DokumenKas dokumen_kas(const Pemasukan& r, const Simpan& s, std::optional<AngkaKetikan> jumlah) {
  return {pemasukan(), s, {r.kode, r.tanggal, r.keterangan, {{"kode_kas", "Kode Kas", r.kode_kas}}, jumlah.value_or(AngkaKetikan{r.jumlah, ""})}};
}

DokumenKas dokumen_kas(const Pengeluaran& r, const Simpan& s, std::optional<AngkaKetikan> jumlah) {
  // The cost type moves no balance, so it travels as a further column and not as an account. The
  // closing `true` lets an edit replace the operator.
  return {pengeluaran(), s,
          {r.kode, r.tanggal, r.keterangan, {{"kode_kas", "Kas / Bank", r.kode_kas}}, jumlah.value_or(AngkaKetikan{r.jumlah, ""}),
           {{"kd_biaya", r.kd_biaya}}, true}};
}

namespace {

template <class T>
std::string batch_dari(const T& r, const Simpan& s) {
  dokumen::Konteks k;
  k.operator_ = r.operator_;
  k.cabang = r.lokasi_cabang;
  return dokumen::batch_simpan(dokumen_kas(r, s), k).teks();
}

}  // namespace

std::string batch_mutasikas(const MutasiKas& r, const Simpan& s) { return batch_dari(r, s); }
std::string batch_pemasukan(const Pemasukan& r, const Simpan& s) { return batch_dari(r, s); }
std::string batch_pengeluaran(const Pengeluaran& r, const Simpan& s) { return batch_dari(r, s); }

std::string batch_hapus(const Jenis& j, const std::vector<std::string>& kode) {
  // With no documents there is no batch, and the caller gets "".
  if (kode.empty()) return "";
  sql::Batch b;
  // The reversals come first because they read the rows that the last statement deletes. List a
  // code once: its row is still there during the loop, so a repeated code would be taken back
  // again.
  for (const auto& k : kode) batalkan(b, j, k);
  b.tambah(daftar_master::sql_hapus_master(j.tabel, kode));
  return b.teks();
}

std::string perintah_lepas(const std::string& nomor) { return "delete from request where kode=" + sql::teks(nomor); }

}  // namespace buku_kas

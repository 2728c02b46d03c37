/*
 * Builds the queries behind the item search and its two pickers, turns their replies into lists,
 * and completes a picked item with its stock side, tier rows and choices. The size-and-colour and
 * serial-number notifiers share one load path: a template sends the notifier's sql(), gives the
 * reply text to its proses() and emits the change signal before and after. The barcode lookup
 * drives a DataBarangChangeNotifier instead, first for items and then for packages, and answers
 * through a callback. Errors travel as text: a result other than "OK" is the message to show.
 */
#include "screens/databarang/cari_barang.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/catat.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "models/row.h"

using nlohmann::json;

namespace cari_barang {

namespace {

// The match is exact, capitals included. harga_varian tests the same four strings, so a new sale
// kind has to be added in both places.
bool jenis_jual(const std::string& jenis) {
  return jenis == "PENJUALAN TOKO" || jenis == "PENJUALAN PARTAI" || jenis == "PENJUALAN CABANG" ||
         jenis == "PENJUALAN LAIN";
}

// Only what is still in stock is offered in a sale or a transfer.
bool hanya_ada_stok(const std::string& jenis) { return jenis_jual(jenis) || jenis == "MUTASIBARANG"; }

// std::tolower is undefined for negative values, so each char passes through unsigned char first.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The rows of the result "barang" of a picker's reply; throws with the text to show.
const json& baris_reply(const BalasanQuery& b) {
  // The rows come back as a reference, so callers keep the BalasanQuery in a named local for as
  // long as they loop over them.
  if (!b.ok()) throw std::runtime_error(b.error());
  return b.baris("barang");
}

// One load of a picker: sends `sql` as result "barang", hands the reply to `proses` and
// notifies. Only the newest load's reply counts.
template <class N>
void muat(N& n, EditorSender& kirim, unsigned long long& urutan_, const Lifetime& lifetime) {
  // The flag is set and announced before sending, because the picker windows take over new rows
  // only after they have seen a load begin.
  n.isLoading = true;
  n.signal_changed().emit();
  // With two quick searches the first load gets number 1 and the second 2. Reply 1 then finds
  // urutan_ at 2 and is dropped, and isLoading stays true until reply 2 arrives.
  const unsigned long long urutan = ++urutan_;
  // The callback refers to the notifier and its counter by reference. The guard comes from that
  // same notifier's lifetime, so a reply that arrives after its end does not touch them.
  kirim(query_envelope(n.sql(), "barang"), false, lifetime.guard([&n, &urutan_, urutan](const Reply& reply) {
    if (urutan != urutan_) return;
    const std::string hasil = reply.ok ? n.proses(reply.text) : reply.teks_gagal();
    n.ada_error = hasil != "OK";
    n.pesan_error = n.ada_error ? hasil : "";
    // Rows of an earlier load must not stay pickable under an error message.
    if (n.ada_error) n.list.clear();
    n.isLoading = false;
    n.signal_changed().emit();
  }));
}

}  // namespace

std::string keycari_awal(const std::string& keycari) { return keycari == kAutoFokusCari ? "" : keycari; }

// The search text passes through keycari_awal here, so the focus marker does not end up as a
// search term.
std::unique_ptr<DataBarangChangeNotifier> buat_model(const Argumen& a, DataBarangChangeNotifier::Sender sender) {
  return std::make_unique<DataBarangChangeNotifier>(a.kdgrouphrg, keycari_awal(a.keycari), a.barang_inputed,
                                                    a.kode_cabang, a.lokasi_stok, "barang", a.jenis,
                                                    DataBarangOpsi{a.jenis, true}, std::move(sender));
}

bool popup_lokasi(const std::string& jenis) { return jenis != "MUTASIBARANG"; }

// Names are compared exactly and the order of `semua` is kept: with A, B, C in the list and a page
// holding items of C and A, the result is A, C.
std::vector<std::string> kategori_tampil(const std::vector<std::string>& semua, const std::vector<Barang>& page) {
  std::vector<std::string> out;
  for (const auto& k : semua)
    if (std::any_of(page.begin(), page.end(), [&](const Barang& b) { return b.kategori == k; })) out.push_back(k);
  return out;
}

// The order of the tests matters. An item with both sizes and serials goes to the size-and-colour
// picker, which asks for the serials itself, and the report price group ends the choice before
// either flag is read.
Langkah langkah_pilih(const Barang& b, const Argumen& a) {
  if (a.kdgrouphrg == kSnDisableView) return Langkah::selesai;
  if (b.stok_by_ukuran_warna) return Langkah::pilih_ukuran_warna;
  if (b.sn && a.jenis != "PEMBELIAN") return Langkah::pilih_serial;
  return Langkah::selesai;
}

// Only the price of the given kind changes: 15000 with "PENJUALAN PARTAI" sets harga_partai and
// leaves the other three alone. For a kind outside the four, such as "PEMBELIAN", no price
// changes.
void harga_varian(Barang& b, const std::string& jenis, double harga) {
  if (harga <= 0) return;
  if (jenis == "PENJUALAN TOKO") b.harga_toko = harga;
  else if (jenis == "PENJUALAN PARTAI") b.harga_partai = harga;
  else if (jenis == "PENJUALAN CABANG") b.harga_cabang = harga;
  else if (jenis == "PENJUALAN LAIN") b.harga_lain = harga;
}

Barang lengkapi(Barang b, const std::string& lokasi, const std::vector<Barang_Diskon>& diskon, const std::string& jenis,
                const Stok_Per_Ukuran_Warna* uw, const std::vector<SerialNumber_Lokasi>* serial) {
  b.lokasi_stok = lokasi;
  // The item may already carry tier rows, and appending to them would list a tier twice.
  b.barang_diskon.clear();
  for (const auto& d : diskon)
    if (d.kode == b.kode) b.barang_diskon.push_back(d);
  if (uw) {
    b.ukuran_terpilih = uw->ukuran;
    b.warna_terpilih = uw->warna;
    b.toko_ukuran_warna = uw->toko;
    b.gudang_ukuran_warna = uw->gudang;
    b.toko_ukuran_warna_di_form = uw->toko_di_form;
    b.gudang_ukuran_warna_di_form = uw->gudang_di_form;
    // Serials chosen after a size and colour arrive inside `uw`, so `serial` is read only when
    // there was no such choice.
    b.sn_terpilih = uw->sn_terpilih;
    harga_varian(b, jenis, uw->harga);
  } else if (serial) {
    b.sn_terpilih = *serial;
  }
  return b;
}

// ---- barcode lookup ----------------------------------------------------------------------------

CariBarcode::CariBarcode(ArgumenBarcode a, std::function<void(HasilBarcode)> done, DataBarangChangeNotifier::Sender sender)
    : a_(std::move(a)), done_(std::move(done)), sender_(std::move(sender)) {
  muat("BARANG");
}

// Each run builds a fresh model with the same arguments; only the kind of item differs. The kind
// and the search field are set before the query is started.
void CariBarcode::muat(const std::string& jenisbarang) {
  model_ = std::make_unique<DataBarangChangeNotifier>(a_.kdgrouphrg, a_.barcode, a_.inputed, a_.kode_cabang, "toko",
                                                      "barang", a_.jenis, DataBarangOpsi{a_.jenis, false}, sender_);
  model_->set_jenisbarang(jenisbarang);
  model_->keycari_by = "barcode_atau_kode";
  // two rows tell one match from several
  model_->generateEmployeeList("barcode_atau_kode", "", "", "", 1, 2,
                               lifetime_.guard([this, jenisbarang](const std::string& hasil) {
                                 HasilBarcode h;
                                 if (hasil != "OK") {
                                   h.error = hasil;
                                 } else if (!model_->pesan_hitung.empty()) {
                                   h.error = model_->pesan_hitung;  // one match is told from several by the count
                                 } else {
                                   // This is the model's total, not the length of the short page,
                                   // so it can be larger than the number of rows loaded.
                                   h.jumlah = static_cast<int>(model_->recordsTotal);
                                   if (h.jumlah == 1 && !model_->list_barang->empty()) {
                                     h.barang = lengkapi(model_->list_barang->front(), "toko",
                                                         model_->list_barang_diskon, a_.jenis, nullptr, nullptr);
                                     const Barang& b = *h.barang;
                                     const std::string* kode[] = {&b.kode_barcode, &b.kode_barcode2,
                                                                  &b.kode_barcode3, &b.kode_barcode4};
                                     // Counting down lets the lowest unit win: a text that is the
                                     // barcode of units 2 and 4 first sets 4 and then 2. When the
                                     // item was found by its code and no barcode equals the text,
                                     // satuan_ke keeps its 1.
                                     for (int k = 4; k >= 1; --k)
                                       if (*kode[k - 1] == a_.barcode) h.satuan_ke = k;
                                   }
                                 }
                                 // the model that answers is not replaced or dropped under its own reply
                                 run_later(lifetime_.guard([this, h, jenisbarang] {
                                   // Only an error-free search without a match goes on to the
                                   // packages. The second run carries "PAKET", so it reports its
                                   // result, even 0, instead of searching again.
                                   if (h.error.empty() && h.jumlah == 0 && jenisbarang == "BARANG") return muat("PAKET");
                                   auto done = done_;  // the owner may drop this lookup from `done`
                                   done(h);
                                 }));
                               }));
}

// ---- size and colour ---------------------------------------------------------------------------

CariBarang_UkuranWarnaChangeNotifier::CariBarang_UkuranWarnaChangeNotifier(
    const std::string& j, const std::string& l, const std::string& c, const std::string& k,
    std::vector<BarangInputed> inputed, EditorSender kirim)
    : jenis(j), lokasi(l), kode_cabang(c), kode_barang(k), barang_inputed(std::move(inputed)),
      kirim_(kirim ? std::move(kirim) : gateway_sender()) {
  // NaN stands for a column without a chosen width; the view's kolom() uses the same value for a
  // name that is not in the map.
  for (const char* n : {"ukuran", "warna", "toko", "gudang", "kode_barang", "nama_barang", "harga", "kategori", "satuan"})
    columnWidths[n] = std::numeric_limits<double>::quiet_NaN();
  // The first load starts before anyone can connect to signal_changed, so a window has to draw
  // once by itself after connecting.
  generateEmployeeList();
}

std::string CariBarang_UkuranWarnaChangeNotifier::sql() const {
  const bool web = konteks.web;
  if (web && jenis == "PEMBELIAN") {
    // A purchase may bring a size and colour to a branch that holds none of it yet: every size and
    // colour the item has at any branch, with this branch's stock (0 without a row) and price.
    const std::string C = sql::teks(kode_cabang), di = "kd_cabang=" + C;
    // For example, branch A holds 5 in the shop at price 12000 and branch B has price 15000. Asked
    // for A, the row shows 5 and 12000; asked for a branch C without a row, it shows 0 and 15000,
    // the highest price at any branch. The column order must match the query below, since one
    // fromList reads both.
    std::string s = "select kode_barang,ukuran,warna,sum(if(" + di + ",toko,0)),sum(if(" + di + ",gudang,0)),"
                    "coalesce(max(if(" + di + ",harga,null)),max(harga)),max(gambar)," + C +
                    " from stok_per_ukuran_warna where kode_barang=" + sql::teks(kode_barang);
    // The outer brackets keep the `or` inside the item's own condition; without them a colour
    // match would bring in other items.
    if (!keycari.empty()) s += " and (ukuran like " + sql::mirip(keycari) + " or warna like " + sql::mirip(keycari) + ")";
    return s + " group by kode_barang,ukuran,warna order by min(id)";
  }
  std::string s = "select stok_per_ukuran_warna.kode_barang,stok_per_ukuran_warna.ukuran,stok_per_ukuran_warna.warna,"
                  "COALESCE(stok_per_ukuran_warna.toko),COALESCE(stok_per_ukuran_warna.gudang),"
                  "COALESCE(stok_per_ukuran_warna.harga),stok_per_ukuran_warna.gambar";
  if (web) s += ",stok_per_ukuran_warna.kd_cabang";
  s += " from barang,stok_per_ukuran_warna where stok_per_ukuran_warna.kode_barang=barang.kode and barang.kode=" +
       sql::teks(kode_barang);
  if (web) s += " and stok_per_ukuran_warna.kd_cabang=" + sql::teks(kode_cabang);
  if (!keycari.empty())
    s += " and ((stok_per_ukuran_warna.ukuran like " + sql::mirip(keycari) + ") or (stok_per_ukuran_warna.warna like " +
         sql::mirip(keycari) + "))";
  const std::string lok = lower(lokasi);
  // `lok` is written into the query as a column name, so it is used only when it equals one of the
  // two stock columns. Other locations are not filtered by stock.
  if (hanya_ada_stok(jenis) && (lok == "toko" || lok == "gudang")) s += " and stok_per_ukuran_warna." + lok + ">0";
  return s;
}

std::string CariBarang_UkuranWarnaChangeNotifier::proses(const std::string& reply) {
  try {
    std::vector<Stok_Per_Ukuran_Warna> out;
    const BalasanQuery b = BalasanQuery::dari_teks(reply);
    for (const auto& r : baris_reply(b))
      out.push_back(Stok_Per_Ukuran_Warna::fromList(r, barang_inputed));
    const std::string lok = lower(lokasi);
    // The query tested the stored stock, but fromList has since taken off what is already entered:
    // a stored 3 with 3 on the form leaves 0, and the row goes here.
    if (hanya_ada_stok(jenis))
      out.erase(std::remove_if(out.begin(), out.end(),
                               [&](const Stok_Per_Ukuran_Warna& u) {
                                 return (lok == "toko" && u.toko <= 0) || (lok == "gudang" && u.gudang <= 0);
                               }),
                out.end());
    // The list is replaced only after the whole reply has been read, so a bad row cannot leave
    // half a list.
    list = std::move(out);
    return "OK";
  } catch (const std::exception& e) {
    return e.what();
  }
}

void CariBarang_UkuranWarnaChangeNotifier::generateEmployeeList() {
  catat::jejak("jenistransaksi = " + jenis + "\n" + sql());
  muat(*this, kirim_, urutan_, lifetime_);
}

// ---- serial numbers -----------------------------------------------------------------------------

CariBarang_SerialNumberChangeNotifier::CariBarang_SerialNumberChangeNotifier(
    const std::string& k, const std::string& u, const std::string& w, const std::string& l, const std::string& c,
    std::vector<SnInputed> inputed, EditorSender kirim)
    : kode_barang(k), ukuran(u), warna(w), lokasi(l), kode_cabang(c), sn_inputed(std::move(inputed)),
      kirim_(kirim ? std::move(kirim) : gateway_sender()) {
  for (const char* n : {"sn", "update_terakhir", "jenistrx", "ket", "ukuran", "warna", "kd_cabang", "lokasi", "status"})
    columnWidths[n] = std::numeric_limits<double>::quiet_NaN();
  generateEmployeeList();
}

// Size and colour are part of the condition even for an item without variants, so a serial is
// found only under the exact pair the picker was opened with.
std::string CariBarang_SerialNumberChangeNotifier::sql() const {
  std::string s = "select " + get_select_field_sn(konteks) + " from serialnumber where lokasi=" + sql::teks(lokasi);
  if (konteks.web) s += " and kd_cabang=" + sql::teks(kode_cabang);
  s += " and kd_barang=" + sql::teks(kode_barang) + " and status='READY STOK' and ukuran=" + sql::teks(ukuran) + " and warna=" + sql::teks(warna);
  if (!keycari.empty()) s += " and sn like " + sql::mirip(keycari);
  return s;
}

std::string CariBarang_SerialNumberChangeNotifier::proses(const std::string& reply) {
  try {
    std::vector<SerialNumber> out;
    const BalasanQuery b = BalasanQuery::dari_teks(reply);
    for (const auto& r : baris_reply(b)) {
      // fromList marks a serial that is among sn_inputed; leaving it out keeps the same serial
      // from being entered twice.
      SerialNumber s = SerialNumber::fromList(r, sn_inputed);
      if (!s.selected) out.push_back(std::move(s));
    }
    catat::jejak("cek element inputed " + std::to_string(sn_inputed.size()));
    for (const auto& s : sn_inputed) catat::jejak(s.kode_barang + "-" + s.sn);
    list = std::move(out);
    return "OK";
  } catch (const std::exception& e) {
    return e.what();
  }
}

void CariBarang_SerialNumberChangeNotifier::generateEmployeeList() { muat(*this, kirim_, urutan_, lifetime_); }

// Indexes past the end are skipped: with serials A, B, C, ticks 2, 0, 9 give C, A. The indexes
// must refer to this list in its own order.
std::optional<std::vector<SerialNumber_Lokasi>> pilih_sn(const std::vector<SerialNumber>& list,
                                                         const std::vector<std::size_t>& dicentang) {
  std::vector<SerialNumber_Lokasi> out;
  for (std::size_t i : dicentang)
    if (i < list.size()) out.push_back(SerialNumber_Lokasi{list[i].sn, list[i].lokasi});
  if (out.empty()) return std::nullopt;
  return out;
}

// Statements and result names are both joined by semicolons and must stay in the same order. The
// item query serves twice, once by itself and once inside the tier query.
std::string envelope_tambah_paket(const Konteks& k, const std::string& kode_cabang) {
  const std::string s = select_query_barang(k, kode_cabang, "PAKET");
  return query_envelope(s + ";" + sql_barang_diskon(tanpa_found_rows(s)), "barang;barang_diskon");
}

// Only the "barang" result is read, so the returned items are not joined with the tier rows of the
// same reply.
std::vector<Barang> baca_tambah_paket(const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  std::vector<Barang> out;
  for (const auto& r : baris_reply(b))
    out.push_back(Barang::fromList(r, {}, "SEMUA", nullptr, {}, "", "PENJUALAN TOKO", {}));
  return out;
}

}  // namespace cari_barang

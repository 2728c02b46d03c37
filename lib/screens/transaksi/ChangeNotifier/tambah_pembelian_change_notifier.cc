/*
 * Runs the purchase entry form's logic: it sets header defaults once a number request has
 * finished, turns picked items into lines, applies typed cells and keeps the totals in step. The
 * constructor starts the load; its reply goes through baca_lookup into the lists, then
 * setelah_muat fills the defaults. Line and total edits end in kalkulasikan, which refreshes
 * `total` and emits changed_ for the screen. Undoing a refused text needs a snapshot, so
 * mulai_ketik or mulai_ketik_total has to run before the matching ganti_ method. Checking and
 * writing the purchase are handed to simpan_pembelian.
 */
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/sender.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"
#include "screens/transaksi/serial_pembelian.h"
#include "screens/transaksi/simpan_pembelian.h"

namespace fd = form_dokumen;

namespace {

// The name order decides the default account: setelah_muat keeps the last row flagged
// default_toko, so with flagged accounts "Bank" and "Kas" the form starts on "Kas".
constexpr const char* kSqlKas =
    "select kode,nama,COALESCE(saldo) as saldo,default_toko,default_pembelian,default_return_pembelian,"
    "default_service,kasreal from kas order by nama";

// The tax rate a new purchase starts with: the company's automatic rate when it fills one in and
// prices do not already hold the tax.
double pajak_awal(const dokumen::Konteks& k) {
  return k.ppn_otomatis && k.ppn_otomatis_senilai > 0 && !k.harga_jual_include_pajak ? k.ppn_otomatis_senilai : 0;
}

}  // namespace

std::string jt_pembelian(const std::string& p) {
  static const std::pair<const char*, const char*> hari[] = {{"1 Minggu", "7"}, {"2 Minggu", "14"}, {"3 Minggu", "21"},
                                                             {"1 Bulan", "30"}, {"2 Bulan", "60"},  {"3 Bulan", "90"}};
  for (const auto& [term, jt] : hari)
    if (p == term) return jt;
  return "0";
}

// Members are built in the order the header declares them, not the order written here. `nomor`
// comes before sender_, so it copies `sender` before that is moved from; outlet_ comes after
// sender_, from which it is built. Moving those declarations would break this.
TambahPembelianChangeNotifier::TambahPembelianChangeNotifier(EditorSender sender, Jam jam)
    : nomor({"SELECT KODE PEMBELIAN BARU", "request", {{"pengiriman", "select kode from pengiriman"}, {"kas", kSqlKas}}},
            sender ? sender : gateway_sender()),
      sender_(sender ? std::move(sender) : gateway_sender()),
      outlet_(sender_, "Harga beli"),
      jam_(std::move(jam)) {
  nomor.signal_changed().connect([this] { changed_.emit(); });
  // The second callback ignores the text it is given, so the defaults are filled in whatever the
  // outcome; if no cash accounts came, the account stays empty.
  nomor.muat([this](const nlohmann::json& reply) { baca_lookup(reply); }, [this](const std::string&) { setelah_muat(true); });
}

std::tm TambahPembelianChangeNotifier::sekarang() const {
  if (jam_) return jam_();
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  localtime_r(&t, &now);
  return now;
}

// Both lists are read into locals before either member changes, so an empty courier row, which
// makes row.at(0) throw, leaves both lists as they were.
void TambahPembelianChangeNotifier::baca_lookup(const nlohmann::json& reply) {
  std::vector<std::string> kurir;
  for (const auto& row : jenis_daftar::rows_of(reply, "pengiriman")) kurir.push_back(blank_jika_null(row.at(0)));
  auto kas = jenis_daftar::baca_daftar<Kas>(reply, "kas");
  list_pengiriman = std::move(kurir);
  list_kas = std::move(*kas);
}

// Runs after the first load (`pertama`) and after later renewals of the number. The default
// account is worked out once and reused; date, term, account and tax rate are set afresh, so a tax
// rate typed for the previous purchase does not carry over.
void TambahPembelianChangeNotifier::setelah_muat(bool pertama) {
  if (pertama) {
    // the last shop account in name order
    kode_kas_default.clear();
    for (const Kas& k : list_kas)
      if (k.default_toko) kode_kas_default = k.kode;
  }
  tanggal = tanggal_sekarang(sekarang());
  pembayaran = "Cash";
  kode_kas = kode_kas_default;
  total.pajak_persen = pajak_awal(konteks);
  kalkulasikan();
}

void TambahPembelianChangeNotifier::reload_kode_baru() {
  nomor.reload_kode_baru([this](const std::string&) { setelah_muat(false); });
}

// ---- the outlet -----------------------------------------------------------------------------

void TambahPembelianChangeNotifier::ganti_outlet(const std::string& kode,
                                                 std::function<void(const std::string&, bool)> done) {
  konteks.cabang = kode;
  notify();
  if (!konteks.web) return;
  fd::BacaOutlet::Permintaan p;
  for (const ItemPembelian& l : listitempembelian) p.barang.push_back(l.kode_barang);
  outlet_.baca(std::move(p), konteks, kode, [this, done = std::move(done)](fd::BacaOutlet::Hasil h) {
    if (h.error.empty())
      for (ItemPembelian& l : listitempembelian) {
        // an item gone meanwhile keeps its line as it was: the save's check of the masters names it
        const Barang* b = fd::barang_dibaca(h, l.kode_barang);
        if (!b) continue;
        // The unit list is renewed even where the price was typed; just `harga` is spared. A unit
        // is matched by name and piece count: at a cost of 1,000 here, a line in a box of 12
        // becomes 12,000. A line whose unit is not in the new list keeps its old price.
        l.daftar_satuan = satuan_beli(*b);
        if (!l.harga_diketik)
          for (const SatuanPlusHargaJual& s : l.daftar_satuan)
            if (s.satuan == l.satuan && s.isi == l.isi) l.harga = s.harga;
        fd::hitung_baris(l);
      }
    kalkulasikan();
    if (done) done(h.error.empty() ? "" : outlet_.pesan_gagal(), !h.error.empty());
  });
  notify();
}

// ---- the supplier ---------------------------------------------------------------------------

void TambahPembelianChangeNotifier::isi_supplier(const Supplier& s) {
  kode_supplier = s.kode;
  nama_supplier = s.nama;
  telp = s.telp;
  alamat = s.alamat;
  alamat2 = s.alamat2;
  kdgrouphrg = s.kdgrouphrg;
}

void TambahPembelianChangeNotifier::pilih_supplier(const Supplier& s) {
  isi_supplier(s);
  notify();
}

void TambahPembelianChangeNotifier::clear_supplier() { pilih_supplier(Supplier{}); }

// ---- lines ------------------------------------------------------------------------------------

namespace {

// The size and colour an item was picked in ("" for an item without them).
std::string ukuran_dari(const Barang& b) { return b.stok_by_ukuran_warna ? b.ukuran_terpilih : ""; }
std::string warna_dari(const Barang& b) { return b.stok_by_ukuran_warna ? b.warna_terpilih : ""; }

// The serials typed for the item onto the line, each once (as the database compares them); the
// line's quantity is their count.
void tambah_serial(ItemPembelian& l, const Barang& b) {
  // Both sides are compared by serial_pembelian::kunci, and against a list that grows as it goes,
  // so a serial repeated within one pick is dropped as well.
  for (const SerialNumber_Lokasi& s : b.sn_terpilih) {
    const std::string k = serial_pembelian::kunci(s.sn);
    const bool sudah = std::any_of(l.list_serial.begin(), l.list_serial.end(),
                                   [&](const Item_Beli_Serial& x) { return serial_pembelian::kunci(x.nomor_seri) == k; });
    if (!sudah) l.list_serial.push_back({b.kode, s.sn, "PEMBELIAN", s.lokasi.empty() ? "TOKO" : s.lokasi});
  }
  // Set from the list, not added to: two serials on the line and a pick of three, one of them
  // already there, give 4.
  l.qty = static_cast<double>(l.list_serial.size());
}

}  // namespace

// The unit looked for is `b.satuan`. tambah_barang overwrites it with the box's unit when the item
// came in one, so the same search serves both cases.
bool TambahPembelianChangeNotifier::kode_sudah_ada(const Barang& b) {
  // One pick adds to one line: the first of the item in its base unit (and the same size and
  // colour). A line moved to another unit is left alone.
  for (ItemPembelian& l : listitempembelian) {
    if (l.kode_barang != b.kode || l.satuan != b.satuan) continue;
    if (l.stok_by_ukuran_warna && (l.ukuran != ukuran_dari(b) || l.warna != warna_dari(b))) continue;
    if (b.sn)
      tambah_serial(l, b);
    else
      l.qty += 1;
    fd::hitung_baris(l);
    lompat_ke_akhir = true;
    kalkulasikan();
    return true;
  }
  return false;
}

// Example: a cost of 500 with unit 2 "BOX" of 12 and unit 3 "PCS" of 1 gives the base unit at 500
// and "BOX" at 6,000; unit 3 is left out. The base unit comes first and is listed without
// conditions.
std::vector<SatuanPlusHargaJual> satuan_beli(const Barang& b) {
  std::vector<SatuanPlusHargaJual> out{SatuanPlusHargaJual::fromList(b.satuan, 1, b.hpp)};
  const std::pair<const std::string*, double> lain[] = {{&b.satuan2, b.isi2}, {&b.satuan3, b.isi3}, {&b.satuan4, b.isi4}};
  // a serial names one piece: a serial item is bought in its base unit only
  for (const auto& [satuan, isi] : lain)
    if (!b.sn && !satuan->empty() && isi > 1) out.push_back(SatuanPlusHargaJual::fromList(*satuan, isi, b.hpp * isi));
  return out;
}

void TambahPembelianChangeNotifier::input_ke_itempenjualan(const Barang& b) {
  ItemPembelian l;
  l.kode = nomor.kode;
  fd::baris_barang(l, b);
  l.stok_by_ukuran_warna = b.stok_by_ukuran_warna;
  l.ukuran = ukuran_dari(b);
  l.warna = warna_dari(b);
  l.harga = b.hpp;
  l.daftar_satuan = satuan_beli(b);
  if (b.sn)
    tambah_serial(l, b);
  else
    l.qty = 1;
  fd::hitung_baris(l);
  listitempembelian.push_back(std::move(l));
  lompat_ke_akhir = true;
  kalkulasikan();
}

void TambahPembelianChangeNotifier::tambah_barang(const Barang& b, int satuan_ke) {
  if (b.sn && b.sn_terpilih.empty()) return;  // a serial item comes with the serials bought
  const std::string* satuan[] = {&b.satuan, &b.satuan2, &b.satuan3, &b.satuan4};
  const double isi[] = {1, b.isi2, b.isi3, b.isi4};
  const bool lain = satuan_ke >= 2 && satuan_ke <= 4 && !satuan[satuan_ke - 1]->empty() && isi[satuan_ke - 1] > 1;
  // A copy, because the two calls need different units: the search for a line looks for the box,
  // while input_ke_itempenjualan needs the true base unit, or satuan_beli would list the box's
  // name with one piece.
  Barang dalam_satuan = b;
  if (lain) dalam_satuan.satuan = *satuan[satuan_ke - 1];
  if (kode_sudah_ada(dalam_satuan)) return;
  input_ke_itempenjualan(b);
  if (!lain) return;
  const auto& daftar = listitempembelian.back().daftar_satuan;
  // The position has to be searched for: units left out of the list shift the rest, so unit 4
  // stands at index 1 when units 2 and 3 are unnamed.
  for (std::size_t k = 0; k < daftar.size(); ++k)
    if (daftar[k].satuan == *satuan[satuan_ke - 1] && daftar[k].isi == isi[satuan_ke - 1])
      return ganti_satuan(static_cast<int>(listitempembelian.size()) - 1, k);
}

std::vector<BarangInputed> TambahPembelianChangeNotifier::barang_inputed() const {
  std::vector<BarangInputed> out;
  for (const ItemPembelian& l : listitempembelian) out.push_back({l.kode_barang, "TOKO", l.ukuran, l.warna, 0});
  return out;
}

std::vector<SnInputed> TambahPembelianChangeNotifier::sn_inputed() const {
  std::vector<SnInputed> out;
  for (const ItemPembelian& l : listitempembelian)
    for (const Item_Beli_Serial& s : l.list_serial) out.push_back({s.nomor_seri, s.lok_simpan_stok, s.kd_barang});
  return out;
}

std::string TambahPembelianChangeNotifier::ubah_baris(int i, const std::string& teks,
                                                     std::string (*ubah)(fd::BarisDokumen&, const std::string&)) {
  if (i < 0 || static_cast<std::size_t>(i) >= listitempembelian.size()) return "Baris tidak ada";
  const std::string pesan = ubah(listitempembelian[static_cast<std::size_t>(i)], teks);
  // An accepted text leads straight to the recalculation. A refused one first puts the line back
  // from the mulai_ketik snapshot; if pulihkan reports that it restored nothing, no recalculation
  // and no change signal follow.
  if (pesan.empty() || salinan_.pulihkan(listitempembelian, static_cast<std::size_t>(i))) kalkulasikan();
  return pesan;
}

void TambahPembelianChangeNotifier::mulai_ketik(int i) {
  if (i >= 0) salinan_.simpan(listitempembelian, static_cast<std::size_t>(i));
}

std::string TambahPembelianChangeNotifier::ganti_qty(int i, const std::string& teks) {
  // The bounds are checked here as well because `.sn` is read before ubah_baris gets to its own
  // check; a bad index falls through to it and gets "Baris tidak ada".
  if (i >= 0 && static_cast<std::size_t>(i) < listitempembelian.size() && listitempembelian[std::size_t(i)].sn)
    return "Jumlah barang berserial mengikuti nomor serinya";  // never takes a text: nothing to put back
  return ubah_baris(i, teks, fd::ganti_qty);
}

std::string TambahPembelianChangeNotifier::ganti_harga(int i, const std::string& teks) {
  const std::string pesan = ubah_baris(i, teks, fd::ganti_harga);
  // An empty answer also means the index was valid, so the access needs no check. From here on
  // ganti_outlet leaves the price alone until ganti_satuan clears the mark.
  if (pesan.empty()) listitempembelian[static_cast<std::size_t>(i)].harga_diketik = true;
  return pesan;
}

std::string TambahPembelianChangeNotifier::ganti_diskon_persen(int i, const std::string& teks) {
  return ubah_baris(i, teks, fd::ganti_diskon_persen);
}

std::string TambahPembelianChangeNotifier::ganti_diskon_rupiah(int i, const std::string& teks) {
  return ubah_baris(i, teks, fd::ganti_diskon_rupiah);
}

void TambahPembelianChangeNotifier::ganti_satuan(int i, std::size_t pilihan) {
  if (i < 0 || static_cast<std::size_t>(i) >= listitempembelian.size()) return;
  ItemPembelian& l = listitempembelian[static_cast<std::size_t>(i)];
  // A choice that is turned down leaves the typed-price mark as it is and emits nothing.
  if (!fd::ganti_satuan(l, pilihan)) return;
  l.harga_diketik = false;  // the unit's price, as the outlet's cost gives it
  kalkulasikan();
}

void TambahPembelianChangeNotifier::hapus_baris(int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= listitempembelian.size()) return;
  listitempembelian.erase(listitempembelian.begin() + i);
  kalkulasikan();
}

// ---- totals -----------------------------------------------------------------------------------

std::string TambahPembelianChangeNotifier::tolak_total(bool diskon, std::string pesan) {
  if (!awal_total_) return pesan;
  if (diskon) {
    // Unit, percent and amount go back together, because they describe one discount. The tax rate
    // is left as it stands, and a refused tax likewise leaves the discount.
    total.jenis_diskon = awal_total_->jenis_diskon;
    total.diskon_persen = awal_total_->diskon_persen;
    total.diskon_rupiah = awal_total_->diskon_rupiah;
  } else {
    total.pajak_persen = awal_total_->pajak_persen;
  }
  kalkulasikan();
  return pesan;
}

std::string TambahPembelianChangeNotifier::ganti_diskon_global_persen(const std::string& teks) {
  const AngkaKetikan a = fd::baca_angka("Diskon", teks);
  if (!a.nilai) return tolak_total(true, a.salah);
  const std::optional<double> d = a.nilai;
  if (*d > 100) return tolak_total(true, "Diskon paling banyak 100%");
  total.jenis_diskon = "PERSEN";
  total.diskon_persen = *d;
  kalkulasikan();
  return "";
}

std::string TambahPembelianChangeNotifier::ganti_diskon_global_rupiah(const std::string& teks) {
  const AngkaKetikan a = fd::baca_angka("Diskon", teks);
  if (!a.nilai) return tolak_total(true, a.salah);
  const std::optional<double> d = a.nilai;
  // The limit is the sum of the lines, before discount and tax: on 50,000 a discount of 50,000
  // passes and 50,001 is refused.
  if (*d > total.subtotal) return tolak_total(true, "Diskon melebihi jumlah pembelian");
  total.jenis_diskon = "RUPIAH";
  total.diskon_rupiah = fd::bulat_sen(*d);
  kalkulasikan();
  return "";
}

std::string TambahPembelianChangeNotifier::ganti_pajak(const std::string& teks) {
  const AngkaKetikan a = baca_ketikan("Pajak", teks);
  if (!a.nilai) return tolak_total(false, a.salah);
  const std::optional<double> d = a.nilai;
  if (std::string salah = fd::periksa_persen("Pajak", *d); !salah.empty()) return tolak_total(false, salah);
  total.pajak_persen = *d;
  kalkulasikan();
  return "";
}

void TambahPembelianChangeNotifier::kalkulasikan() {
  // The return type is spelled out so that the lambda yields a reference; left out, it would copy
  // the whole line with its serials. Lines are passed as const, so their own amounts have to be
  // current already.
  total.hitung(listitempembelian, [](const ItemPembelian& l) -> const fd::BarisDokumen& { return l; });
  changed_.emit();
}

void TambahPembelianChangeNotifier::reset_form() {
  lompat_ke_akhir = true;
  // Dropped so that a text refused later cannot bring back the discount or tax of the purchase
  // just cleared.
  awal_total_.reset();
  outlet_.lupakan();
  isi_supplier(Supplier{});
  listitempembelian.clear();
  total.jenis_diskon = "PERSEN";
  total.diskon_persen = total.diskon_rupiah = 0;
  kalkulasikan();
}

void TambahPembelianChangeNotifier::mulai_dokumen_baru() {
  keterangan.clear();
  jasakirim.clear();
  biayakirim.clear();
  // The form is emptied before the number is asked for, as that reply comes later; setelah_muat
  // then fills date, term, account and tax rate, which the reset leaves alone.
  reset_form();
  reload_kode_baru();
}

std::vector<std::string> TambahPembelianChangeNotifier::serial_barang(const std::string& kode_barang) const {
  std::vector<std::string> out;
  for (const ItemPembelian& l : listitempembelian)
    for (const Item_Beli_Serial& s : l.list_serial)
      if (s.kd_barang == kode_barang) out.push_back(s.nomor_seri);
  return out;
}

void TambahPembelianChangeNotifier::jelaskan_gagal(const Reply&, std::function<void(const std::string&)> done) {
  // A serial another workstation brought in since it was typed: read which, so that the message
  // names them (not one this purchase stored, should its answer have been lost).
  std::vector<serial_pembelian::Serial> semua;
  for (const ItemPembelian& l : listitempembelian)
    for (const Item_Beli_Serial& s : l.list_serial) semua.push_back({s.kd_barang, s.nomor_seri});
  // The guard drops the answer if the notifier is gone by then. `done` gets "" when there is no
  // serial to name.
  serial_pembelian::baca_di_stok(
      [this](const std::string& q, ServerReply d) { sender_(q, false, std::move(d)); }, semua,
      lifetime_.guard([done = std::move(done)](const std::string&, std::vector<serial_pembelian::DiStok> ada) {
        const std::string pesan = serial_pembelian::pesan_di_stok(ada);
        done(pesan.empty() ? "" : pesan + "\r\nTidak ada yang disimpan");
      }),
      kode());
}

dokumen::Isi TambahPembelianChangeNotifier::isi() const {
  return dokumen::Isi::dengan_baris("pembelian", kode(), "itempembelian", listitempembelian.size(),
                                    "Belum ada barang yang dibeli");
}

std::string TambahPembelianChangeNotifier::periksa(const dokumen::Konteks& k) const {
  return simpan_pembelian::periksa(*this, k);
}

void TambahPembelianChangeNotifier::tulis(sql::Batch& b, const dokumen::Konteks& k) const {
  simpan_pembelian::tulis(b, *this, k);
}

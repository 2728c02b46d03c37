/*
 * Runs the sale form's logic: loading, line building, pricing, stock figures and totals. The
 * constructor takes one of two paths: a new sale asks for a number through muat_nomor, a stored
 * one is read by bukadatabase, whose reply proses_json unpacks. Parked lines enter through
 * ambil_ditahan; these and stored lines both become ItemPenjualan in isi_baris, which needs
 * list_barang filled first. hitung works out one line and the header figures, and kalkulasikan
 * adds the notification. stok_tersimpan is shared state: loading, adding an item and reading an
 * outlet write to it, and stok_baris weighs the lines against it.
 */
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "global/balasan_query.h"
#include "global/global.h"
#include "global/server.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "models/item_barang.h"
#include "models/row.h"
#include "models/stok_per_ukuran_warna.h"
#include "screens/databarang/cari_barang.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/transaksi/cetak_nota.h"

namespace {

constexpr const char* kSelectKas =
    "select kode,nama,COALESCE(saldo) as saldo,default_toko,default_pembelian,default_return_pembelian,"
    "default_service,kasreal from kas order by nama";
constexpr const char* kSelectPengiriman = "select kode from pengiriman";

// Gives an empty array when the named result is absent, is no object or has no array under "data",
// so callers can loop without checking. Otherwise the reference points into `reply` and must not
// outlive it.
const nlohmann::json& rows_of(const nlohmann::json& reply, const char* name) {
  static const nlohmann::json none = nlohmann::json::array();
  auto it = reply.find(name);
  if (it == reply.end() || !it->is_object()) return none;
  auto data = it->find("data");
  return data != it->end() && data->is_array() ? *data : none;
}

struct HargaSatuan {
  double h1, h2, h3, h4;
};

// List prices of units 1-4 of `b` for sale kind `jenis`; group prices replace them for the
// shop and bulk kinds where the customer's group has a price above 0.
std::optional<HargaSatuan> harga_menurut_jenis(const Barang& b, const std::string& jenis, bool ada_group) {
  // A group price of 0 counts as none: against an ordinary price of 10,000, a group price of 9,000
  // is used, while a group price of 0 leaves 10,000.
  auto pilih = [&](double group, double biasa) { return ada_group && group > 0 ? group : biasa; };
  if (jenis == kPenjualanToko)
    return HargaSatuan{pilih(b.harga_pelanggan_satuan_1, b.harga_toko), pilih(b.harga_pelanggan_satuan_2, b.harga_toko2),
                       pilih(b.harga_pelanggan_satuan_3, b.harga_toko3), pilih(b.harga_pelanggan_satuan_4, b.harga_toko4)};
  if (jenis == kPenjualanPartai)
    return HargaSatuan{pilih(b.harga_pelanggan_satuan_1, b.harga_partai),
                       pilih(b.harga_pelanggan_satuan_2, b.harga_partai2),
                       pilih(b.harga_pelanggan_satuan_3, b.harga_partai3),
                       pilih(b.harga_pelanggan_satuan_4, b.harga_partai4)};
  if (jenis == kPenjualanCabang) return HargaSatuan{b.harga_cabang, b.harga_cabang2, b.harga_cabang3, b.harga_cabang4};
  if (jenis == kPenjualanLain) return HargaSatuan{b.harga_lain, b.harga_lain2, b.harga_lain3, b.harga_lain4};
  // Not one of the four kinds: satuan_jual turns this into prices of 0, while isi_list_satuan
  // lists no units.
  return std::nullopt;
}

}  // namespace

// The base unit goes in first and without conditions, which input_item_penjualan relies on when it
// takes `front()`. Larger units carry their own list price, not the base price times the pieces.
std::vector<SatuanPlusHargaJual> satuan_jual(const Barang& b, const std::string& jenis, bool ada_group) {
  // a kind that is no sale kind has no price (its lines are refused at 0 unless one is typed)
  const HargaSatuan h = harga_menurut_jenis(b, jenis, ada_group).value_or(HargaSatuan{0, 0, 0, 0});
  std::vector<SatuanPlusHargaJual> out{SatuanPlusHargaJual::fromList(b.satuan, 1, h.h1)};
  if (!b.satuan2.empty() && b.isi2 > 1) out.push_back(SatuanPlusHargaJual::fromList(b.satuan2, b.isi2, h.h2));
  if (!b.satuan3.empty() && b.isi3 > 1) out.push_back(SatuanPlusHargaJual::fromList(b.satuan3, b.isi3, h.h3));
  if (!b.satuan4.empty() && b.isi4 > 1) out.push_back(SatuanPlusHargaJual::fromList(b.satuan4, b.isi4, h.h4));
  return out;
}

// Example: 10 percent of 50,000 against a stored 5,000 gives "PERSEN"; a stored 5,001 gives
// "RUPIAH". Both sides are rounded to cents first so that floating-point noise does not decide. No
// discount at all, 0 against 0, counts as "PERSEN".
std::string tipe_diskon_tersimpan(const std::string& tersimpan, double persen, double dasar, double rupiah) {
  if (tersimpan == "PERSEN" || tersimpan == "RUPIAH") return tersimpan;
  return bulat_sen(persen * dasar / 100) == bulat_sen(rupiah) ? "PERSEN" : "RUPIAH";
}

bool kena_pajak(const ItemPenjualan& l, const dokumen::Konteks& k) { return l.sudah_ppn || k.semua_kena_pajak; }

double angka_teks(const std::string& s) {
  if (auto d = cells::desimal(s)) return *d;
  return string_formatted_to_double(s);
}

TambahPenjualanChangeNotifier::TambahPenjualanChangeNotifier(const std::string& kode, EditorSender sender)
    : nomor({"SELECT KODE PENJUALAN BARU", "request_faktur_penjualan",
             {{"pengiriman", kSelectPengiriman}, {"kas", kSelectKas}}},
            sender),
      sender_(std::move(sender)),
      outlet_(sender_) {
  is_baru = kode == kKodeBaru;
  set_isLoading(true);
  // Shared by both paths. kas_default is found for a stored sale as well, since reload_kode_baru
  // uses it when the form goes on to a new one. The result text is ignored, so a new sale gets its
  // defaults even if no number came; is_error tells the two outcomes apart.
  auto siap = [this](const std::string&) {
    kas_default.clear();
    for (const Kas& k : list_kas)
      if (k.default_toko) kas_default = k.kode;
    if (is_baru) {
      penjualan.tanggal = tanggal_sekarang();
      penjualan.cara_bayar = "Cash";
      penjualan.kode_kas = kas_default;
      ppn_dari_setup = konteks.harga_jual_include_pajak;
    }
    notify();
  };
  if (is_baru)
    muat_nomor(true, siap);
  else
    bukadatabase(kode, siap);
}

void TambahPenjualanChangeNotifier::muat_nomor(bool baca_daftar, std::function<void(const std::string&)> done) {
  auto selesai = [this, done](const std::string& hasil) {
    penjualan.kode = nomor.kode;
    // The branch is taken over on success alone. Consult is_error before pesan_error, which keeps
    // its last text after a success.
    if (hasil == "OK") penjualan.lokasi_cabang = konteks.cabang;
    is_error = hasil != "OK";
    if (is_error) pesan_error = hasil;
    set_isLoading(false);
    if (done) done(hasil);
  };
  if (!baca_daftar) return nomor.reload_kode_baru(selesai);
  nomor.muat([this](const nlohmann::json& reply) { isi_daftar(reply); }, selesai);
}

void TambahPenjualanChangeNotifier::isi_daftar(const nlohmann::json& reply) {
  // a gateway's own failure text comes as "error"
  if (auto e = reply.find("error"); e != reply.end()) {
    // Thrown before the lists are cleared, so a failed reply leaves the earlier lists in place.
    std::string t = blank_jika_null(*e);
    if (!t.empty()) throw std::runtime_error(t);
  }
  list_pengiriman.clear();
  for (const auto& r : rows_of(reply, "pengiriman")) list_pengiriman.push_back(cells::text(r, 0));
  list_kas.clear();
  for (const auto& r : rows_of(reply, "kas")) list_kas.push_back(Kas::fromList(r));
}

void TambahPenjualanChangeNotifier::set_isLoading(bool v) {
  isLoading = v;
  notify();
}

std::string TambahPenjualanChangeNotifier::jenis_penjualan() const {
  return penjualan.jenis.empty() ? std::string(kPenjualanToko) : penjualan.jenis;
}

// Lists the header, line and serial columns for the fingerprint that perintah_load reads, with the
// column tying each child table to the sale (`kode`, `kd_jual`). Built on first use and shared by
// reference afterwards.
const sidik::Rekam& rekam_penjualan() {
  static const sidik::Rekam r{
      "penjualan",
      {"kode", "tanggal", "jam", "jt", "pelanggan", "nama_pelanggan", "alamat_pelanggan", "kode_kas", "keterangan",
       "subtotal", "diskon", "diskon_rupiah", "tax", "tax_rupiah", "jumlah", "operator", "jasakirim", "biayakirim",
       "jenis", "sales", "agen", "visa", "nama_visa", "alamatpengiriman", "no_resi", "lokasi_cabang", "courier",
       "subdistrict_id", "city_id", "province_id", "subdistrict_name", "city_name", "province_name", "tipe_diskon",
       "stok_cabang"},
      {{"itempenjualan",
        "kode",
        {"kode_barang", "nama_barang", "satuan", "ukuran", "warna", "stok_by_ukuran_warna", "isi", "qty",
         "qty_terima", "hpp", "modal", "satuanbeli", "harga", "diskon", "diskon_rupiah", "subtotal", "detail_deb_cc",
         "detail_ongkir", "detail_disc_global", "detail_tax", "barang_paket", "lokasistok", "tipe_diskon"}},
       {"item_jual_serial", "kd_jual", {"kd_barang", "nomor_seri", "transaksi", "lok_before"}}}};
  return r;
}

// Joins twelve statements with ";" and returns twelve result names in the same order. proses_json
// finds the results by these names, so a statement added or moved needs its name at the same
// place.
std::pair<std::string, std::string> TambahPenjualanChangeNotifier::perintah_load(const std::string& kode,
                                                                               const dokumen::Konteks& konteks) {
  const std::string k = sql::teks(kode);
  const std::string barang = select_query_barang(konteks, konteks.cabang, "BARANG") +
                             ",itempenjualan where itempenjualan.kode_barang=barang.kode and itempenjualan.kode=" + k;
  // Outside web mode this keeps the place of the stock statement, so the names after it still fit
  // their results.
  std::string stok = "select 0";
  if (konteks.web) {
    // The item query becomes a derived table here, where MySQL does not accept
    // SQL_CALC_FOUND_ROWS, so the keyword is cut out.
    std::string tanpa_calc = barang;
    const std::string calc = " SQL_CALC_FOUND_ROWS";
    if (auto at = tanpa_calc.find(calc); at != std::string::npos) tanpa_calc.erase(at, calc.size());
    stok = "select stok_di_cabang.kode,stok_di_cabang.kd_barang,stok_di_cabang.kd_cabang,COALESCE(stok_di_cabang.toko),"
           "COALESCE(stok_di_cabang.gudang) from (" + tanpa_calc +
           ") as virbarang,stok_di_cabang where stok_di_cabang.kd_barang=virbarang.kode";
  }
  std::vector<std::string> s = {
      // first: a change committed while the rest is read makes the form's save refused, never
      // a fingerprint newer than what the form shows
      sidik::perintah_baca(rekam_penjualan(), kode),
      get_select_query_penjualan(konteks) + " where penjualan.kode=" + k,
      "select kode,kode_barang,nama_barang,satuan,qty,harga,diskon,diskon_rupiah,subtotal,qty_terima,isi,hpp,ukuran,"
      "warna,lokasistok,tipe_diskon from itempenjualan where kode=" + k + " order by id",
      kSelectPengiriman,
      kSelectKas,
      barang,
      stok,
      "select " + get_select_field_pelanggan(konteks) + " from penjualan,pelanggan" + sql_join_pelanggan() +
          " where penjualan.pelanggan = pelanggan.kode and penjualan.kode=" + k,
      // The serials and package components of the stored lines, so that saving the sale again
      // writes them again, with the components' stock at the sale's branch.
      "select kd_jual,kd_barang,nomor_seri,transaksi,lok_before from item_jual_serial where kd_jual=" + k +
          " order by id",
      "select kdbuat,tglbuat,kode,kode_barang,nama_barang,satuan,qty,harga," + sql_hpp_komponen() + ",harga_jual," +
          sql_stok_komponen("(select p.lokasi_cabang from penjualan p where p.kode=" + k + ")") +
          " from item_barang where kode in (select kode_barang from itempenjualan where kode=" + k + ") order by id",
      // The stock of the sizes and colours sold, for the stock each line may take.
      "select kode_barang,ukuran,warna,COALESCE(toko),COALESCE(gudang),COALESCE(harga),gambar,kd_cabang from "
      "stok_per_ukuran_warna where kode_barang in (select kode_barang from itempenjualan where kode=" + k + ")",
      // the header discount's unit as the cashier typed it
      "select tipe_diskon from penjualan where kode=" + k,
  };
  std::string perintah;
  for (const auto& st : s) perintah += (perintah.empty() ? "" : ";") + st;
  return {perintah,
          "sidik;penjualan;itempenjualan;pengiriman;kas;barang;stok_di_cabang;pelanggan;item_jual_serial;item_barang;"
          "stok_per_ukuran_warna;tipe_diskon"};
}

void TambahPenjualanChangeNotifier::bukadatabase(const std::string& kode,
                                                 std::function<void(const std::string&)> done) {
  auto [perintah, tabel] = perintah_load(kode, konteks);
  auto selesai = [this, done](const std::string& hasil) {
    is_error = hasil != "OK";
    if (is_error) pesan_error = hasil;
    set_isLoading(false);
    if (done) done(hasil);
  };
  sender_(query_envelope(perintah, tabel), false, lifetime_.guard([this, kode, selesai](const Reply& reply) {
    // Failures come in three layers: the request itself failed, the body is no JSON, or the JSON
    // reports an error. They all end in `selesai`, which takes the form out of its loading state.
    if (!reply.ok) return selesai(reply.message().empty() ? reply.text : reply.message());
    const BalasanQuery b(reply);
    if (b.bukan_json()) return selesai(reply.text.empty() ? "Balasan server kosong" : reply.text);
    std::string hasil;
    // Unpacking may throw, for instance from isi_daftar; caught here, the exception becomes the
    // load's message instead of leaving the form loading.
    try {
      hasil = b.ok() ? proses_json(b.utuh(), kode) : b.error();
    } catch (const std::exception& e) {
      hasil = e.what();
    }
    selesai(hasil);
  }));
}

// The order matters: the header gives the branch that Barang::fromList is handed, the branch stock
// and package components are read before the items built from them, and the items before isi_baris
// looks them up.
std::string TambahPenjualanChangeNotifier::proses_json(const nlohmann::json& reply, const std::string& kode) {
  isi_daftar(reply);  // a gateway error throws from here
  const auto& pel = rows_of(reply, "pelanggan");
  pelanggan = Pelanggan::fromList(pel.empty() ? nlohmann::json() : pel[0], {});
  const auto& kepala = rows_of(reply, "penjualan");
  if (kepala.empty()) return "Data penjualan " + kode + " tidak ditemukan";
  penjualan = Penjualan::fromList(kepala[0]);
  const auto& sidik_baris = rows_of(reply, "sidik");
  sidik = sidik_baris.empty() ? "" : cells::text(sidik_baris[0], 0);
  list_stok_di_cabang.clear();
  // Outside web mode the statement was "select 0", whose single cell is no stock row.
  if (konteks.web)
    for (const auto& r : rows_of(reply, "stok_di_cabang")) list_stok_di_cabang.push_back(StokDiCabang::fromList(r));
  std::vector<Item_Barang> komponen;
  for (const auto& r : rows_of(reply, "item_barang")) komponen.push_back(Item_Barang::fromList(r));
  list_barang.clear();
  for (const auto& r : rows_of(reply, "barang"))
    list_barang.push_back(Barang::fromList(r, list_stok_di_cabang, penjualan.lokasi_cabang, nullptr, {}, "", "", komponen));
  penjualan.cara_bayar = jt_to_caption_bayar(penjualan.jt);
  // The stored tax rate stays the sale's rate, and the header discount keeps the unit it was typed
  // in (a sale stored before the unit was kept: a percent that gives the stored amount was typed as
  // a percent, any other amount was typed in rupiah).
  ppn_persen = penjualan.tax;
  {
    double sub = 0;
    for (const auto& r : rows_of(reply, "itempenjualan")) sub += cells::number(r, 8);
    const auto& tipe = rows_of(reply, "tipe_diskon");
    tipe_diskon_global = tipe_diskon_tersimpan(tipe.empty() ? "" : cells::text(tipe[0], 0), angka_teks(penjualan.diskon),
                                               sub, penjualan.diskon_rupiah);
  }
  alamat_pelanggan = pelanggan.alamat;
  alamat2_pelanggan = pelanggan.alamat2;
  kdgrouphrg = pelanggan.kdgrouphrg;
  belum_isi_data_setelah_load_database = true;

  isi_baris(reply, true);
  // -1 names no line, so the stored line amounts stand and just the header figures are worked out.
  // They start from ppn_persen and tipe_diskon_global, which therefore have to be set by now.
  kalkulasikan(-1);
  return "OK";
}

// Serves stored rows (`tersimpan`) and parked ones, which share their first fifteen cells. Stored
// rows have 16 cells, ending with the discount's unit; parked rows have 18, and their last three
// are read separately further down.
void TambahPenjualanChangeNotifier::isi_baris(const nlohmann::json& reply, bool tersimpan) {
  std::vector<Stok_Per_Ukuran_Warna> uw;
  for (const auto& r : rows_of(reply, "stok_per_ukuran_warna"))
    uw.push_back(Stok_Per_Ukuran_Warna::fromList(r, {}));
  listitempenjualan.clear();
  for (const auto& r : rows_of(reply, "itempenjualan")) {
    ItemPenjualan item = ItemPenjualan::fromList(r);
    // the discount cell the cashier typed, so touching the line keeps the amount typed
    item.jenis_diskon =
        tipe_diskon_tersimpan(cells::text(r, 15), item.diskon_persen, item.qty * item.harga, item.diskon_rp);
    // The stored cost is that of the chosen unit; the line keeps the cost of the base unit.
    if (item.isi > 0) item.hpp /= item.isi;
    // An item that list_barang does not hold leaves its line with what the row gave: no flags, no
    // components and no stock figure are set from here.
    for (const Barang& b : list_barang) {
      if (b.kode != item.kode_barang) continue;
      item.sn = b.sn;
      item.sudah_ppn = b.sudah_ppn;
      item.ukuran_warna = b.stok_by_ukuran_warna;
      item.nol_price = b.nol_price;
      item.nol_price_diskon = b.nol_price_diskon;
      item.paket = b.paket;
      item.item_barang = b.paket ? b.item_barang : std::vector<Item_Barang>{};
      catat_stok_muat(b, item, uw);
      break;
    }
    // a stored line's price is the one the shop wrote: it stays what it is, 0 too
    item.harga_diketik = tersimpan;
    // a parked line carries what the stored columns do not: its price before tiers, how its
    // discount was typed and whether its price was typed
    if (r.size() > 17) {
      // For a parked row cell 15 is the price before tiers, so the discount unit derived from it
      // above is replaced by cell 16. Without the typed-price mark from cell 17, hitung would
      // price the line by its quantity again.
      item.harga = cells::number(r, 5);
      item.harga_normal = cells::number(r, 15);
      item.jenis_diskon = cells::text(r, 16, "PERSEN");
      item.harga_diketik = cells::text(r, 17) == "True";
    }
    isi_list_satuan(item);
    listitempenjualan.push_back(std::move(item));
  }
  // Each serial goes back to a line of its item that still lacks serials for its quantity.
  std::vector<Item_Jual_Serial> serial;
  for (const auto& r : rows_of(reply, "item_jual_serial"))
    serial.push_back({cells::text(r, 0), cells::text(r, 1), cells::text(r, 2), cells::text(r, 3), cells::text(r, 4)});
  bagi_serial(listitempenjualan, std::move(serial));
  // Copied after the serials are dealt out. stok_baris gives back what these lines took; parked
  // lines have nothing to give back, so for them the list is empty.
  baris_tersimpan = tersimpan ? listitempenjualan : std::vector<ItemPenjualan>{};
  cabang_tersimpan = tersimpan ? penjualan.lokasi_cabang : "";
}

nlohmann::json TambahPenjualanChangeNotifier::baris_ditahan() const {
  nlohmann::json rows = nlohmann::json::array();
  for (const ItemPenjualan& l : listitempenjualan) {
    // Fifteen significant digits are as many as a double carries through text reliably, and they
    // hide binary noise: 0.1 + 0.2 goes out as 0.3.
    auto angka = [](double x) {
      char t[32];
      std::snprintf(t, sizeof t, "%.15g", x);
      return std::string(t);
    };
    // The cell order is the one isi_baris reads. The cost goes out per chosen unit because
    // isi_baris divides it again: a base cost of 1,000 in a box of 12 is written as 12,000 and
    // comes back as 1,000.
    rows.push_back({"", l.kode_barang, l.nama_barang, l.satuan, angka(l.qty), angka(l.harga), angka(l.diskon_persen),
                    angka(l.diskon_rp), angka(l.subtotal), angka(l.qty_terima), angka(l.isi),
                    angka(l.hpp * (l.isi > 0 ? l.isi : 1)), l.ukuran, l.warna, l.lokasi, angka(l.harga_normal),
                    l.jenis_diskon, l.harga_diketik ? "True" : "False"});
  }
  return rows;
}

nlohmann::json TambahPenjualanChangeNotifier::serial_ditahan() const {
  nlohmann::json rows = nlohmann::json::array();
  for (const ItemPenjualan& l : listitempenjualan)
    for (const Item_Jual_Serial& s : l.serial) rows.push_back({"", s.kd_barang, s.nomor_seri, s.transaksi, s.lok_before});
  return rows;
}

void TambahPenjualanChangeNotifier::ambil_ditahan(
    const nlohmann::json& baris, const nlohmann::json& serial, const std::string& kode_meja,
    std::function<void(const std::string&, const std::string&, const std::string&)> done) {
  std::vector<std::string> kode;
  for (const auto& r : baris) {
    const std::string k = cells::text(r, 1);
    if (std::find(kode.begin(), kode.end(), k) == kode.end()) kode.push_back(k);
  }
  std::string daftar;
  for (const auto& k : kode) daftar += (daftar.empty() ? "" : ",") + sql::teks(k);
  // Keeps the statements valid when there are no rows to fetch: `in ()` is a syntax error in
  // MySQL.
  if (daftar.empty()) daftar = "''";
  const std::string cabang = penjualan.lokasi_cabang.empty() ? konteks.cabang : penjualan.lokasi_cabang;
  const bool cek_meja = konteks.web && !kode_meja.empty();
  const std::string barang = select_query_barang(konteks, konteks.cabang, "BARANG") + " where barang.kode in (" + daftar + ")";
  std::string stok = "select 0";
  if (konteks.web)
    stok = "select kode,kd_barang,kd_cabang,COALESCE(toko),COALESCE(gudang) from stok_di_cabang where kd_barang in (" +
           daftar + ")";
  // Five statements for the five names passed to query_envelope; "select 0" fills the place of one
  // that does not apply.
  const std::string perintah =
      barang + ";" + stok + ";select kdbuat,tglbuat,kode,kode_barang,nama_barang,satuan,qty,harga," +
      sql_hpp_komponen() + ",harga_jual," + sql_stok_komponen(sql::teks(cabang)) + " from item_barang where kode in (" +
      daftar + ") order by id" +
      ";select kode_barang,ukuran,warna,COALESCE(toko),COALESCE(gudang),COALESCE(harga),gambar,kd_cabang from "
      "stok_per_ukuran_warna where kode_barang in (" + daftar + ")" +
      // the room as it is now: another sale may stand on it, or it may be gone
      (cek_meja ? ";select kode,no_faktur from room where kode=" + sql::teks(kode_meja) : ";select 0");
  sender_(query_envelope(perintah, "barang;stok_di_cabang;item_barang;stok_per_ukuran_warna;room"), false,
          lifetime_.guard([this, kode, baris, serial, cek_meja, done](const Reply& reply) {
            std::string hasil = "OK", hilang, meja;
            try {
              if (!reply.ok) throw std::runtime_error(reply.message().empty() ? reply.text : reply.message());
              const BalasanQuery b(reply);
              if (b.bukan_json()) throw std::runtime_error(reply.text.empty() ? "Balasan server kosong" : reply.text);
              if (!b.ok()) throw std::runtime_error(b.error());
              const nlohmann::json& j = b.utuh();
              std::vector<StokDiCabang> stok;
              if (konteks.web)
                for (const auto& r : rows_of(j, "stok_di_cabang")) stok.push_back(StokDiCabang::fromList(r));
              std::vector<Item_Barang> komponen;
              for (const auto& r : rows_of(j, "item_barang")) komponen.push_back(Item_Barang::fromList(r));
              std::vector<Barang> ada;
              for (const auto& r : rows_of(j, "barang"))
                ada.push_back(Barang::fromList(r, stok, penjualan.lokasi_cabang, nullptr, {}, "", "", komponen));
              // an item deleted since the sale was parked: its lines and serials stay out, named
              const auto masih = [&](const std::string& k) {
                return std::any_of(ada.begin(), ada.end(), [&](const Barang& b) { return b.kode == k; });
              };
              nlohmann::json baris_ada = nlohmann::json::array(), serial_ada = nlohmann::json::array();
              // The code in brackets doubles as the mark for having been named: a second line of
              // the same deleted item finds "(code)" in `hilang` and is not added again.
              for (const auto& r : baris) {
                const std::string k = cells::text(r, 1);
                if (masih(k))
                  baris_ada.push_back(r);
                else if (hilang.find("(" + k + ")") == std::string::npos)
                  hilang += (hilang.empty() ? "" : ", ") + cells::text(r, 2) + " (" + k + ")";
              }
              for (const auto& r : serial)
                if (masih(cells::text(r, 1))) serial_ada.push_back(r);
              if (cek_meja) {
                const nlohmann::json& room = rows_of(j, "room");
                if (room.empty())
                  meja = "sudah dihapus";
                else if (const std::string lain = cells::text(room[0], 1); !lain.empty())
                  meja = "sedang dipakai penjualan " + lain;
              }
              // The members change after the reply has been read and filtered, so a failure before
              // this point leaves the lines and items as they were. list_barang has to be in place
              // before isi_baris searches it.
              list_stok_di_cabang = std::move(stok);
              list_barang = std::move(ada);
              // Built in the shape of a query reply, results by name with rows under "data",
              // because isi_baris reads its input through rows_of.
              nlohmann::json isi = {{"itempenjualan", {{"data", baris_ada}}},
                                    {"item_jual_serial", {{"data", serial_ada}}},
                                    {"stok_per_ukuran_warna", j.value("stok_per_ukuran_warna", nlohmann::json::object())}};
              isi_baris(isi, false);
              kalkulasikan(-1);
            } catch (const std::exception& e) {
              hasil = e.what();
              hilang.clear();
              meja.clear();
            }
            if (done) done(hasil, hilang, meja);
          }));
}

void TambahPenjualanChangeNotifier::catat_stok_muat(const Barang& b, const ItemPenjualan& item,
                                                    const std::vector<Stok_Per_Ukuran_Warna>& uw) {
  // Writes the item's stock first. Its figure for size and colour comes from the variant fields of
  // `b`, so the rows in `uw` replace it below with that of the line's own variant.
  catat_stok(b, item.lokasi, item.ukuran, item.warna);
  if (b.paket || !item.ukuran_warna) return;
  // The variant's row (at the sale's branch in web mode); outside web mode the sale takes from
  // every row of the variant, so the smallest limits it.
  const bool toko = cells::upper(item.lokasi) == "TOKO";
  std::optional<double> stok;
  for (const Stok_Per_Ukuran_Warna& r : uw) {
    if (r.kode_barang != item.kode_barang || r.ukuran != item.ukuran || r.warna != item.warna) continue;
    if (konteks.web && r.kd_cabang != penjualan.lokasi_cabang) continue;
    const double v = toko ? r.toko : r.gudang;
    // Example outside web mode: rows of 5 and 3 for the same variant give 3. In web mode rows of
    // other branches have been skipped by now.
    stok = stok ? std::min(*stok, v) : v;
  }
  stok_tersimpan[form_dokumen::sumber_stok(b.kode, item.lokasi, true, item.ukuran, item.warna)] = stok.value_or(0);
}

void TambahPenjualanChangeNotifier::catat_stok(const Barang& b, const std::string& lokasi, const std::string& ukuran,
                                               const std::string& warna) {
  // Letter case does not matter, and a place other than "TOKO" counts as the warehouse. For an
  // item that is no package, 7 shown by the search after 3 were taken off for lines in the form is
  // recorded as 10.
  const bool toko = cells::upper(lokasi) == "TOKO";
  // a package holds no stock of its own: its components do
  if (b.paket) {
    for (const Item_Barang& c : b.item_barang)
      stok_tersimpan[form_dokumen::sumber_stok(c.kode_barang, lokasi)] = toko ? c.stok_toko : c.stok_gudang;
    return;
  }
  // what the search took off for the lines already in the form belongs to the stock as stored
  stok_tersimpan[form_dokumen::sumber_stok(b.kode, lokasi)] =
      toko ? b.toko + b.toko_di_form : b.gudang + b.gudang_di_form;
  if (b.stok_by_ukuran_warna)
    stok_tersimpan[form_dokumen::sumber_stok(b.kode, lokasi, true, ukuran, warna)] =
        toko ? b.toko_ukuran_warna + b.toko_ukuran_warna_di_form
             : b.gudang_ukuran_warna + b.gudang_ukuran_warna_di_form;
}

form_dokumen::KebutuhanStok TambahPenjualanChangeNotifier::kebutuhan_stok(const ItemPenjualan& l) const {
  // The quantity is in base units and `ambil` says what one of them draws: three packages holding
  // a component twice need 6 of that component.
  form_dokumen::KebutuhanStok k{qty_dasar(l), {}};
  if (l.paket) {
    for (const Item_Barang& c : l.item_barang)
      k.ambil.emplace_back(form_dokumen::sumber_stok(c.kode_barang, l.lokasi), c.qty);
    return k;
  }
  k.ambil.emplace_back(form_dokumen::sumber_stok(l.kode_barang, l.lokasi), 1);
  // A line with size and colour draws on two figures, the item's and the variant's, so both are
  // asked for.
  if (l.ukuran_warna)
    k.ambil.emplace_back(form_dokumen::sumber_stok(l.kode_barang, l.lokasi, true, l.ukuran, l.warna), 1);
  return k;
}

void TambahPenjualanChangeNotifier::baca_outlet(std::function<void(const std::string&, bool)> done) {
  if (!konteks.web) return;
  form_dokumen::BacaOutlet::Permintaan p;
  for (const ItemPenjualan& l : listitempenjualan) {
    (l.paket ? p.paket : p.barang).push_back(l.kode_barang);
    if (l.ukuran_warna) p.varian.push_back({l.kode_barang, l.ukuran, l.warna});
    for (const auto& [s, per] : kebutuhan_stok(l).ambil) p.sumber.push_back(s);
    for (const Item_Jual_Serial& x : l.serial) p.serial.push_back({x.kd_barang, x.nomor_seri, l.lokasi});
  }
  p.kdgrouphrg = kdgrouphrg;
  p.jenis = jenis_penjualan();
  // Copied, so that the message names the outlet that was asked even if the sale's branch has
  // changed by the time the reply comes.
  const std::string cabang = penjualan.lokasi_cabang;
  outlet_.baca(std::move(p), konteks, cabang,
               [this, cabang, done = std::move(done)](form_dokumen::BacaOutlet::Hasil h) {
                 std::string pesan;
                 if (!h.error.empty()) {
                   // the lines keep what they showed; they show it as not the outlet's, and the
                   // save waits for a reading that works
                   pesan = outlet_.pesan_gagal();
                 } else {
                   form_dokumen::ganti_stok(stok_tersimpan, h.stok);
                   // Serials are sorted out before prices: dropping one changes the line's
                   // quantity, from which ikuti_harga_outlet then works out the amounts.
                   const std::string lepas = form_dokumen::ikuti_serial(
                       listitempenjualan, &ItemPenjualan::serial, &ItemPenjualan::qty, &ItemPenjualan::sn, h.ada);
                   if (!lepas.empty())
                     pesan = "Serial number " + lepas + " tidak ada di stok outlet " + cabang +
                             ": dilepas dari penjualan ini";
                   // every line's prices are the outlet's, and its amounts follow them (a serial
                   // line's quantity is its serials' count)
                   ikuti_harga_outlet(h);
                 }
                 // Runs after a failed reading as well, so that the screen redraws with the new
                 // state. No line is named because ikuti_harga_outlet has already worked them out.
                 kalkulasikan(-1);
                 if (done) done(pesan, !h.error.empty());
               });
  notify();
}

void TambahPenjualanChangeNotifier::ikuti_harga_outlet(const form_dokumen::BacaOutlet::Hasil& h) {
  const std::string jenis = jenis_penjualan();
  for (std::size_t i = 0; i < listitempenjualan.size(); ++i) {
    ItemPenjualan& l = listitempenjualan[i];
    // an item gone meanwhile keeps what its line showed: the save's check of the masters names it
    if (const Barang* ada = form_dokumen::barang_dibaca(h, l.kode_barang)) {
      // A copy, as harga_varian puts the variant's price into it and other lines of the same item
      // still need the item's own prices.
      Barang b = *ada;
      if (l.ukuran_warna)
        if (auto v = h.harga_varian.find({l.kode_barang, l.ukuran, l.warna}); v != h.harga_varian.end())
          cari_barang::harga_varian(b, jenis, v->second);
      l.daftar_satuan = satuan_jual(b, jenis, !kdgrouphrg.empty());
      // the line stays in its unit, at that unit's price here
      for (const SatuanPlusHargaJual& s : l.daftar_satuan)
        if (s.satuan == l.satuan && s.isi == l.isi) {
          // Sets the price before tiers, not `harga`: hitung below derives that from the quantity
          // and leaves a typed price alone. A line whose unit is not listed here keeps its old
          // normal price.
          l.harga_normal = s.harga;
          break;
        }
      l.hpp = b.hpp;
      l.nol_price = b.nol_price;
      l.nol_price_diskon = b.nol_price_diskon;
    }
    // Runs for lines whose item is gone as well, because ikuti_serial may have changed their
    // quantity. hitung sums the header on each pass too, and the last pass sees the whole list up
    // to date.
    hitung(static_cast<int>(i));
  }
}

std::vector<form_dokumen::StokBaris> TambahPenjualanChangeNotifier::stok_baris() const {
  // what was read is another outlet's: no figure, no mark, until this one's is read
  if (outlet_.sedang() || !outlet_.gagal().empty())
    return std::vector<form_dokumen::StokBaris>(listitempenjualan.size(), {0, false, false});
  std::vector<form_dokumen::KebutuhanStok> baris;
  baris.reserve(listitempenjualan.size());
  for (const ItemPenjualan& l : listitempenjualan) baris.push_back(kebutuhan_stok(l));
  std::vector<form_dokumen::StokBaris> out;
  if (baris_tersimpan.empty()) {
    out = form_dokumen::stok_keranjang(stok_tersimpan, baris);
  } else {
    // an edit gives back what the stored sale took before it takes the lines' stock
    std::vector<form_dokumen::KebutuhanStok> lama;
    for (const ItemPenjualan& l : baris_tersimpan) lama.push_back(kebutuhan_stok(l));
    form_dokumen::StokTersimpan stok = stok_tersimpan;
    // Works on a copy, so stok_tersimpan keeps the stock as stored. With 2 left and 3 taken by the
    // stored sale, the edited lines may take up to 5.
    for (const auto& [sumber, qty] : form_dokumen::diambil(lama)) stok[sumber] += qty;
    out = form_dokumen::stok_keranjang(stok, baris);
  }
  if (konteks.stok_boleh_minus)
    for (auto& s : out) s.kurang = false;
  return out;
}

void TambahPenjualanChangeNotifier::isi_list_satuan(ItemPenjualan& item) const {
  item.daftar_satuan.clear();
  for (const Barang& b : list_barang) {
    if (b.kode != item.kode_barang) continue;
    // `false` leaves group prices aside. The list made here offers units to choose from; the
    // line's own price is not touched.
    auto harga = harga_menurut_jenis(b, penjualan.jenis, false);
    if (!harga) continue;
    item.daftar_satuan.push_back(SatuanPlusHargaJual::fromList(b.satuan, 1, harga->h1));
    if (!b.satuan2.empty()) item.daftar_satuan.push_back(SatuanPlusHargaJual::fromList(b.satuan2, b.isi2, harga->h2));
    if (!b.satuan3.empty()) item.daftar_satuan.push_back(SatuanPlusHargaJual::fromList(b.satuan3, b.isi3, harga->h3));
    if (!b.satuan4.empty()) item.daftar_satuan.push_back(SatuanPlusHargaJual::fromList(b.satuan4, b.isi4, harga->h4));
  }
}

// Turns the form to a new sale, also after a stored one was open. The lists are not read again, so
// kas_default from the first load is used, and the header values below are set even when the
// number could not be fetched.
void TambahPenjualanChangeNotifier::reload_kode_baru(std::function<void(const std::string&)> done) {
  set_isLoading(true);
  muat_nomor(false, [this, done](const std::string& hasil) {
    is_baru = true;
    penjualan.tanggal = tanggal_sekarang();
    penjualan.cara_bayar = "Cash";
    penjualan.kode_kas = kas_default;
    penjualan.jumlah = 0;
    notify();
    if (done) done(hasil);
  });
}

std::string TambahPenjualanChangeNotifier::jt_to_caption_bayar(double jt) {
  // The cast drops decimals, so the cases compare the full value again: 7 gives "1 Minggu", while
  // 7.5 lands in the same case and gives "".
  switch (static_cast<int>(jt)) {
    case 0: return jt == 0 ? "Cash" : "";
    case 7: return jt == 7 ? "1 Minggu" : "";
    case 14: return jt == 14 ? "2 Minggu" : "";
    case 21: return jt == 21 ? "3 Minggu" : "";
    case 30: return jt == 30 ? "1 Bulan" : "";
    case 60: return jt == 60 ? "2 Bulan" : "";
    case 90: return jt == 90 ? "3 Bulan" : "";
    default: return "";
  }
}

double TambahPenjualanChangeNotifier::harga_per_qty(double qty, const ItemPenjualan& item) const {
  // A customer in a price group gets no quantity tiers. Otherwise the first tier that fits wins,
  // limits included: with 10 to 20 at 900, a quantity of 10 costs 900 each and 9 keeps the normal
  // price. The tier has to match the line's unit and piece count, so one for pieces does not apply
  // to boxes.
  if (!kdgrouphrg.empty() || !item.barang_diskon) return item.harga_normal;
  for (const Barang_Diskon& d : *item.barang_diskon)
    if (d.operator_ == "Antara" && d.jum1 <= qty && qty <= d.jum2 && d.satuan == item.satuan && d.isi == item.isi)
      return d.nilai;
  return item.harga_normal;
}

// hitung does not notify, so a loop such as the one in ikuti_harga_outlet can call it per line and
// have the screen redrawn once at the end.
void TambahPenjualanChangeNotifier::kalkulasikan(int index) {
  hitung(index);
  notify();
}

void TambahPenjualanChangeNotifier::hitung(int index) {
  if (index >= 0 && index < static_cast<int>(listitempenjualan.size())) {
    ItemPenjualan& l = listitempenjualan[static_cast<size_t>(index)];
    // One price per line: a typed price stays, otherwise the quantity prices the line; the
    // discount and the subtotal both come from that price.
    if (!l.harga_diketik) l.harga = harga_per_qty(l.qty, l);
    // Amounts are money: each is rounded to cents where it is made, so the figures stored add
    // up to the figures shown.
    const double bruto = l.qty * l.harga;
    // The unit says which figure was typed; the other follows. 3 at 10,000 with 10 percent gives a
    // discount of 3,000 and a subtotal of 27,000; 3,000 typed in rupiah gives back 10 percent. A
    // line worth 0 gets 0 percent in rupiah mode, which avoids dividing by zero.
    if (l.jenis_diskon == "PERSEN")
      l.diskon_rp = bulat_sen(bruto * l.diskon_persen / 100);
    else
      l.diskon_persen = l.diskon_rp != 0 && bruto != 0 ? l.diskon_rp * 100 / bruto : 0;
    l.subtotal = bulat_sen(bruto - l.diskon_rp);
  }
  total_qty = 0;
  subtotal = 0;
  for (const auto& l : listitempenjualan) {
    total_qty += l.qty;
    subtotal += l.subtotal;
  }
  subtotal = bulat_sen(subtotal);
  jumlah_jenis_barang = static_cast<double>(listitempenjualan.size());
  double p = angka_teks(penjualan.diskon);
  // In percent the amount moves with the subtotal; in rupiah the amount stays and the percent
  // moves: 5,000 on 50,000 is 10, on 100,000 it is 5. A subtotal of 0 gives 0 percent in rupiah
  // mode.
  if (tipe_diskon_global == "PERSEN")
    penjualan.diskon_rupiah = bulat_sen(p * subtotal / 100);
  else
    p = penjualan.diskon_rupiah != 0 && subtotal != 0 ? penjualan.diskon_rupiah * 100 / subtotal : 0;
  penjualan.diskon = double_to_string_english(p);
  total_setelah_diskon = bulat_sen(subtotal - penjualan.diskon_rupiah);
  // The header's tax rate is charged on the taxable lines only, after their part of the header
  // discount: a sale of untaxed goods only carries no tax, and the tax always lands on lines.
  double kena = 0;
  for (const auto& l : listitempenjualan)
    if (kena_pajak(l, konteks)) kena += l.subtotal;
  kena = bulat_sen(kena);
  // Example: lines of 100,000, of which 60,000 taxable, and a header discount of 10,000 leave
  // 90,000; the base is 90,000 * 60,000 / 100,000 = 54,000, and 11 percent of it is 5,940. When
  // the whole sale is taxable the discounted total is used as it stands, without going through the
  // division.
  const double dasar_pajak = kena == subtotal ? total_setelah_diskon
                             : subtotal > 0   ? bulat_sen(total_setelah_diskon * kena / subtotal)
                                              : 0;
  penjualan.tax = ppn_persen;
  penjualan.tax_rupiah = bulat_sen(ppn_persen * dasar_pajak / 100);
  // Shipping is added after the tax and so carries none: 90,000 + 5,940 + 5,000 makes 100,940.
  penjualan.jumlah = bulat_sen(total_setelah_diskon + penjualan.tax_rupiah + penjualan.biayakirim);
}

// Appends the line without refreshing the totals or notifying; kalkulasikan has to follow for
// both.
void TambahPenjualanChangeNotifier::input_item_penjualan(const Barang& b, const std::vector<Barang_Diskon>& harga_bertingkat,
                                                         const std::string& jenis) {
  ItemPenjualan l;
  l.kode = penjualan.kode;
  form_dokumen::baris_barang(l, b);
  l.lokasi = b.lokasi_stok.empty() ? "toko" : b.lokasi_stok;
  l.barang_diskon = harga_bertingkat;
  l.paket = b.paket;
  if (b.paket) l.item_barang = b.item_barang;
  if (b.stok_by_ukuran_warna) {
    l.ukuran = b.ukuran_terpilih;
    l.warna = b.warna_terpilih;
    l.ukuran_warna = true;
  }
  // Comes after place, size and colour are set, as they are part of the key the stock is recorded
  // under.
  catat_stok(b, l.lokasi, l.ukuran, l.warna);
  if (b.sn) {
    for (const auto& s : b.sn_terpilih) l.serial.push_back({penjualan.kode, b.kode, s.sn, jenis, s.lokasi});
    l.qty = static_cast<double>(l.serial.size());
  } else {
    l.qty = 1;
  }
  l.daftar_satuan = satuan_jual(b, jenis, !kdgrouphrg.empty());
  l.harga_normal = l.daftar_satuan.front().harga;
  // Needs the quantity and the normal price set above: a tier may already apply to the first
  // piece, or to the number of serials.
  l.harga = harga_per_qty(l.qty, l);
  l.subtotal = l.harga;
  l.nol_price = b.nol_price;
  l.nol_price_diskon = b.nol_price_diskon;
  l.hpp = b.hpp;
  listitempenjualan.push_back(std::move(l));
}

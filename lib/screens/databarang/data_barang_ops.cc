/*
 * Builds the SQL the item screens send besides the page load, decodes the replies, and runs the
 * export, the package editor's loading and the item settings. An export passes from envelope()
 * through the notifier's sender to baca_reply() and baris(), and ends as workbook bytes handed to
 * the save hook. The package editor reads components and fingerprint from one reply, and
 * perintah_simpan() takes that fingerprint as the condition of an update, so an edit has to be
 * loaded before it is saved. The decoders throw on a bad reply, and the callbacks turn the
 * exception into text on their notifier.
 */
#include "screens/databarang/data_barang_ops.h"

#include <map>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/catat.h"
#include "core/configuration_saving.h"
#include "global/balasan_query.h"
#include "global/config.h"
#include "global/format_kode.h"
#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "import-data/kolom_import.h"
#include "models/row.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/datamaster/master_list.h"

using nlohmann::json;

namespace {



// The reply read as a query reply; throws with the text to show when it is none, or holds an error.
BalasanQuery baca_balasan(const std::string& reply) {
  BalasanQuery b = BalasanQuery::dari_teks(reply);
  if (!b.ok()) throw std::runtime_error(b.error());
  return b;
}

// Returns a reference into `j`, so the caller keeps the BalasanQuery in a local while it loops
// over the rows. A result that is missing or has no data array throws, so it cannot pass for an
// empty list.
const json& data_of(const json& j, const char* nama) {
  auto it = j.find(nama);
  if (it == j.end() || !it->is_object() || !it->contains("data") || !(*it)["data"].is_array())
    throw std::runtime_error(std::string("Data '") + nama + "' tidak ada");
  return (*it)["data"];
}

}  // namespace

// ---- export --------------------------------------------------------------------------------

namespace export_barang {

// Position alone ties a cell to its caption in kolom_import::caption_export_barang(): a cell
// added, dropped or moved here shifts every later column unless the captions change with it. The
// empty text cells hold the places of columns that get no value.
export_master::Baris baris(const Barang& b, const std::string& kode_supplier) {
  auto t = [](const std::string& s) { return export_master::Sel{s, 0, false}; };
  auto n = [](double x) { return export_master::Sel{"", x, true}; };
  auto f = [](bool v) { return export_master::Sel{v ? "true" : "false", 0, false}; };
  return {t(b.kode),          t(b.nama),          t(b.kategori),      t(b.golongan),      t(kode_supplier),
          t(b.tgl_terakhir),  n(b.isi2),          n(b.isi3),          n(b.isi4),          t(b.satuan),
          t(b.satuan2),       t(b.satuan3),       t(b.satuan4),       n(b.toko),          n(b.gudang),
          n(b.hpp),           n(b.harga_toko),    n(b.harga_toko2),   n(b.harga_toko3),   n(b.harga_toko4),
          n(b.harga_partai),  n(b.harga_partai2), n(b.harga_partai3), n(b.harga_partai4), n(b.harga_cabang),
          n(b.harga_cabang2), n(b.harga_cabang3), n(b.harga_cabang4), n(b.harga_lain),    n(b.harga_lain2),
          n(b.harga_lain3),   n(b.harga_lain4),   t(b.nama2),         t(b.nama3),         t(b.nama4),
          t(b.kode_barcode),  t(b.kode_barcode2), t(b.kode_barcode3), t(b.kode_barcode4), t(b.ukuran),
          t(b.warna),         t(b.merk),          t(b.lokasi),        n(b.stokmin),       n(b.stokmax),
          n(b.stokmin_gudang), n(b.stokmax_gudang), f(b.nol_price),   f(b.nol_price_diskon), f(b.sudah_ppn),
          f(b.stok_by_ukuran_warna), t(""),        n(b.point_m),       n(b.point),         t(b.tipe_disc_member),
          n(b.jum_diskon_member), n(b.jum_komisi_sales), t(b.diskon_toko), t(""),         t("")};
}

// Statements and result names are matched by position, so outside web mode "select 0" keeps the
// second place filled and the suppliers stay third. P is the list's statement without its row
// count marker, which MySQL does not accept inside a derived table.
std::string envelope(const std::string& sql_utama) {
  const std::string P = tanpa_found_rows(sql_utama);
  return query_envelope(sql_utama + ";" + (mode_web() ? sql_stok_di_cabang(P) : "select 0") +
                            ";select barang.kode,barang.supplier from (" + P +
                            ") as virbarang,barang where barang.kode=virbarang.kode",
                        "barang;stok_di_cabang;supplier_barang");
}

// Stock and suppliers are read before the items because each item row is decoded and written with
// them. An item without a supplier row gets an empty supplier cell.
std::vector<export_master::Baris> baca_reply(const std::string& reply, const std::string& jenispenjualan) {
  const BalasanQuery b = baca_balasan(reply);
  const json& j = b.utuh();
  std::vector<StokDiCabang> stok;
  // Outside web mode this result is only the row of "select 0", which is no branch stock.
  if (mode_web())
    for (const auto& r : data_of(j, "stok_di_cabang")) stok.push_back(StokDiCabang::fromList(r));
  std::map<std::string, std::string> supplier;
  for (const auto& r : data_of(j, "supplier_barang")) supplier[cells::text(r, 0)] = cells::text(r, 1);
  std::vector<export_master::Baris> out;
  const std::vector<BarangInputed> tanpa;
  for (const auto& r : data_of(j, "barang")) {
    // This `b` hides the reply of the same name; `j` still refers to the outer one. "SEMUA" asks
    // for every branch, whatever outlet the list shows.
    Barang b = Barang::fromList(r, stok, "SEMUA", &tanpa, {}, "", jenispenjualan, {});
    auto s = supplier.find(b.kode);
    out.push_back(baris(b, s == supplier.end() ? "" : s->second));
  }
  return out;
}

// Returns as soon as the request is sent; the rest happens in the callbacks, which use `n` by
// reference and are therefore wrapped in its lifetime guard. Every failure goes through `gagal`,
// which sets the message before it notifies, so a listener finds the flag and the text together.
void jalankan(DataBarangChangeNotifier& n) {
  n.sedang_export = true;
  n.ada_error = false;
  n.notifyListeners();
  auto gagal = [&n](const std::string& teks) {
    n.pesan_error = teks;
    n.ada_error = true;
    n.sedang_export = false;
    n.notifyListeners();
  };
  // Copied at the time of the request: the reply is decoded with the sale kind its statement was
  // built for, even if the notifier's has changed since.
  const std::string jenis = n.jenispenjualan;
  n.sender()(envelope(n.sql_utama.teks()), n.lifetime().guard([&n, gagal, jenis](const Reply& reply) {
    std::string bytes;
    // Reading the reply and building the workbook share one try, so a failed request, an unusable
    // reply and a workbook error end alike, with the busy flag cleared.
    try {
      if (!reply.ok) throw std::runtime_error(reply.teks_gagal());
      bytes = export_master::buat_xlsx(kolom_import::caption_export_barang(), baca_reply(reply.text, jenis));
    } catch (const std::exception& e) {
      gagal(e.what());
      return;
    }
    // The export counts as finished once the bytes exist, before they are stored. An error in
    // storing comes later and is reported through `gagal` again.
    n.sedang_export = false;
    n.notifyListeners();
    const auto& simpan = export_master::simpan();
    if (!simpan) return gagal("Export gagal: tidak ada tempat menyimpan file");
    // An empty text means the file was stored; anything else is the reason it was not.
    simpan(bytes, n.lifetime().guard([gagal](const std::string& salah) {
      if (!salah.empty()) gagal(salah);
    }));
  }));
}

}  // namespace export_barang

// ---- package ---------------------------------------------------------------------------------

namespace paket_barang {

// The components of package `kode`, and its fingerprint.
std::string komponen_envelope(const std::string& kode) {
  // The fingerprint is read in the same request as the components. Asked for later, it could
  // already include another workstation's change, and the save would then overwrite that change
  // unnoticed.
  return query_envelope("select kdbuat,tglbuat,item_barang.kode,kode_barang,nama_barang,item_barang.satuan,qty,harga,"
                        "item_barang.hpp,harga_jual from item_barang where kode=" + sql::teks(kode) + ";" +
                            sidik::perintah_baca(rekam_paket(), kode),
                        "item_barang;sidik");
}

// Reads the components only; buka_data() takes the fingerprint from the same reply. A package
// without components gives an empty list, while a failed query throws.
std::vector<Item_Barang> baca_komponen(const std::string& reply) {
  std::vector<Item_Barang> out;
  const BalasanQuery b = baca_balasan(reply);
  const json& j = b.utuh();
  for (const auto& r : data_of(j, "item_barang")) out.push_back(Item_Barang::fromList(r));
  return out;
}

// `kode` holds the component's own code here, not the package's; perintah_simpan() writes the
// package code itself. Price and cost stay in memory, as the save stores neither.
Item_Barang komponen_dari(const Barang& b) {
  Item_Barang i;
  i.kode = b.kode;
  i.kode_barang = b.kode;
  i.nama_barang = b.nama;
  i.satuan = b.satuan;
  i.qty = 1;
  i.harga = b.harga_toko;
  i.hpp = 0;
  return i;
}

// The unit "PAKET", isi2 = 1 and the package flag repeat the constants of the insert in
// perintah_simpan(), so a new package looks the same in the list as in its stored row.
Barang record_paket(const std::string& kode, const std::string& nama, const std::string& harga_teks) {
  Barang b;
  b.kode = kode;
  b.nama = nama;
  b.harga_toko = baca_ketikan(harga_teks).nilai.value_or(0);  // periksa_simpan refused what does not read
  b.kategori = "";
  b.isi2 = 1;
  b.satuan = "PAKET";
  b.paket = true;
  return b;
}

// The first reason found is the one shown. Components must be loaded because a save deletes the
// stored ones and writes this list in their place: saving before the load ends would empty the
// package. The quantity test is written !(qty > 0) so that it refuses NaN as well, which qty <= 0
// would let through.
std::string periksa_simpan(const TambahBarangPaketChangeNotifier& n, const std::string& kode, const std::string& harga_teks) {
  if (n.sedang_simpan) return "Penyimpanan sedang berjalan";
  if (!n.komponen_dimuat)
    return n.pesan_error.empty() ? "Isi paket belum selesai dimuat, tunggu sebentar"
                                 : "Isi paket gagal dimuat (" + n.pesan_error + "), paket tidak dapat disimpan";
  // A code of spaces and tabs alone counts as empty.
  if (kode.find_first_not_of(" \t") == std::string::npos) return "Kode paket harus diisi";
  // a package is an item: a code the item editor refuses could not be sold
  if (std::string salah = alasan_kode_tidak_sah(kode, "Kode paket"); !salah.empty()) return salah;
  if (const AngkaKetikan h = baca_ketikan("Harga Jual", harga_teks); !h.nilai) return h.salah;
  // a component of 0 or less would give stock back with every package sold
  for (const Item_Barang& k : n.komponen)
    if (!(k.qty > 0)) return "QTY " + k.nama_barang + " harus berupa angka lebih dari 0";
  return "";
}

// A column or table that perintah_simpan() starts to write belongs here too, or another
// workstation's change to it would be overwritten without notice. Columns not listed, such as
// stock, can change without refusing a save.
const sidik::Rekam& rekam_paket() {
  static const sidik::Rekam r{"barang",
                              {"kode", "nama", "harga_toko", "paket"},
                              {{"item_barang", "kode", {"kode_barang", "nama_barang", "satuan", "qty"}}}};
  return r;
}

// The checks come before the writes. Renaming P1 to P2 with two components gives, after the
// checks, the update of the row P1, a delete of components under P1, another under P2, two inserts
// under P2 and the closing fingerprint check.
sql::Batch perintah_simpan(bool baru, const std::string& kode_lama, const Barang& p,
                           const std::vector<Item_Barang>& komponen, const std::string& sidik,
                           bool dikirim_lagi) {
  sql::Batch b;
  // every component is still an item, shared-locked before anything is written: a component
  // deleted meanwhile would make every later sale of the package refused
  rujukan::Periksa cek(false);
  for (const auto& k : komponen) cek.baris("item_barang", {{"kode_barang", k.kode_barang}});
  cek.sebelum(b);
  // Keyed by the loaded code, which the row still has at this point. A new package has no loaded
  // state to compare with.
  if (!baru) sidik::harus_sama(b, rekam_paket(), kode_lama, sidik, "Paket", true, dikirim_lagi);
  const bool ganti_kode = !baru && !kode_lama.empty() && kode_lama != p.kode;
  if (ganti_kode) {
    // The rows that keep an item from being deleted name its code: renamed under them, they would
    // name an item that no longer exists. Read with locks, so none lands before the update.
    const std::string L = sql::teks(kode_lama);
    // These are the rules the item list uses for deleting, so a table added there also blocks a
    // rename. For table T and column K the test joins T on T.K=barang.kode for the old code,
    // adding the rule's own condition when it has one.
    for (const auto& r : daftar_master::aturan_barang(mode_web()).rujukan)
      b.tolak_bila(std::string("exists (select 1 from barang join ") + r.tabel + " on " + r.tabel + "." + r.kolom +
                       "=barang.kode" + (*r.syarat ? std::string(" and ") + r.syarat : "") + " where barang.kode=" + L +
                       " for update)",
                   "Kode paket " + kode_lama + (r.dokumen ? " sudah dipakai " : " masih ") + r.nama +
                       ", kode paket tidak bisa diganti");
  }
  // The update leaves unit, content and package flag alone; only the insert sets them.
  if (baru)
    b.tambah("insert into barang (kode,nama,harga_toko,paket,satuan,isi2) values (" + sql::teks(p.kode) + "," +
             sql::teks(p.nama) + "," + sql::angka_polos(p.harga_toko) + ",'True','PAKET',1)");
  else
    b.tambah("update barang set kode=" + sql::teks(p.kode) + ",nama=" + sql::teks(p.nama) + ",harga_toko=" +
             sql::angka_polos(p.harga_toko) + " where kode=" + sql::teks(kode_lama));
  // A changed code leaves nothing under the old one.
  if (ganti_kode) b.tambah("delete from item_barang where kode=" + sql::teks(kode_lama));
  // Runs for new and unchanged codes too: rows left under this code would otherwise mix with the
  // ones inserted next, and an ordinary edit would double its components.
  b.tambah("delete from item_barang where kode=" + sql::teks(p.kode));
  for (const auto& k : komponen)
    b.tambah("insert into item_barang (kode,kode_barang,nama_barang,satuan,qty) values (" + sql::teks(p.kode) + "," +
             sql::teks(k.kode_barang) + "," + sql::teks(k.nama_barang) + ",'PCS'," + sql::angka_polos(k.qty) + ")");
  // Added after the writes and given both codes, because the row loaded as kode_lama now stands
  // under p.kode.
  if (!baru) sidik::harus_sama_akhir(b, rekam_paket(), kode_lama, p.kode, sidik, "Paket", dikirim_lagi);
  return b;
}

// An empty `kirim` falls back to the gateway's sender. With a code, loading starts here, so its
// first notification goes out before anyone can have connected: the creator has to read isloading
// itself.
TambahBarangPaketChangeNotifier::TambahBarangPaketChangeNotifier(const std::string& kode_lama, EditorSender kirim)
    : kirim_(kirim ? std::move(kirim) : gateway_sender()) {
  komponen_dimuat = kode_lama.empty();  // a new package has no components to load
  if (!kode_lama.empty()) buka_data(kode_lama);
}

void TambahBarangPaketChangeNotifier::set_isloading(bool v) {
  isloading = v;
  catat::jejak(std::string("isloading set ") + (v ? "True" : "False"));
  notifyListeners();
}

// top_ has no notifying setter; set before this call, it is covered by the same notification.
void TambahBarangPaketChangeNotifier::set_left(double v) {
  left_ = v;
  notifyListeners();
}

// komponen_dimuat is set last, after components and fingerprint have both been read. If the first
// load fails it stays false, and periksa_simpan() refuses the save with the text in pesan_error.
void TambahBarangPaketChangeNotifier::buka_data(const std::string& kode) {
  set_isloading(true);
  kirim_(komponen_envelope(kode), false, lifetime_.guard([this](const Reply& reply) {
    try {
      if (!reply.ok) throw std::runtime_error(reply.teks_gagal());
      komponen = baca_komponen(reply.text);
      const BalasanQuery b(reply);
      // No fingerprint row leaves "", without asking for the first cell of a row that is not
      // there.
      sidik = b.baris("sidik").empty() ? "" : b.sel_pertama("sidik");
      pesan_error.clear();
      komponen_dimuat = true;
    } catch (const std::exception& e) {
      pesan_error = e.what();
    }
    // Outside the try, so loading ends on failure too, and one notification shows components or
    // error together with the finished state.
    set_isloading(false);
  }));
}

// A save changes what the fingerprint covers. Without this new reading, the next save from the
// same editor would be compared with the state before its own last write.
void TambahBarangPaketChangeNotifier::baca_sidik(const std::string& kode) {
  sidik::baca(kirim_, rekam_paket(), kode, lifetime_.guard([this](std::optional<std::string> s) {
                // unread, the old one stays: the next save is refused rather than let through
                if (s) sidik = *s;
              }));
}

}  // namespace paket_barang

// ---- settings ---------------------------------------------------------------------------------

namespace setup_barang {

// Filled by position from five bools, so a changed order in Pilihan still compiles and swaps
// settings silently.
Pilihan sekarang() {
  return Pilihan{kode_barang_otomatis, aktifkan_penjualan_partai, aktifkan_penjualan_cabang, aktifkan_penjualan_lain,
                 dual_stok};
}

void simpan(const Pilihan& p, std::function<void(const std::string& error)> done) {
  const char* s = "masterbarang";
  simpan_config({{s, "kode_barang_otomatis", booltostr(p.kode_barang_otomatis)},
                 {s, "aktifkan_penjualan_partai", booltostr(p.aktifkan_penjualan_partai)},
                 {s, "aktifkan_penjualan_cabang", booltostr(p.aktifkan_penjualan_cabang)},
                 {s, "aktifkan_penjualan_lain", booltostr(p.aktifkan_penjualan_lain)},
                 {s, "dual_stok", booltostr(p.dual_stok)}},
                [p, done = std::move(done)](const std::string& error) {
                  // the running program takes only what the file holds
                  if (error.empty()) {
                    kode_barang_otomatis = p.kode_barang_otomatis;
                    aktifkan_penjualan_partai = p.aktifkan_penjualan_partai;
                    aktifkan_penjualan_cabang = p.aktifkan_penjualan_cabang;
                    aktifkan_penjualan_lain = p.aktifkan_penjualan_lain;
                    dual_stok = p.dual_stok;
                  }
                  // Called on success and failure alike, after the running values are set, so it
                  // can already read the new ones.
                  if (done) done(error);
                });
}

}  // namespace setup_barang

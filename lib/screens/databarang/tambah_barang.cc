/*
 * Keeps the working state of one open item editor and turns it into the batch of SQL statements
 * that stores the item. load_data gets the stored stock or a new code first and then fills the
 * text map, while the per-branch methods work on copies of the list's stock and price rows. A save
 * needs periksa_simpan first, then simpandata, which moves the texts into the record and lays out
 * checks and writes in a fixed order, and terapkan_sesudah_ok once the database took the batch, to
 * carry the result to the shared lists. stok_awal, sidik and kode_lama describe the item as last
 * read or stored, and edits are measured against them. Replies arrive later through sender_, and
 * those that touch the editor are guarded by lifetime_.
 */
#include "screens/databarang/tambah_barang.h"
#include "core/extensions.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "global/balasan_query.h"
#include "global/floating_editor.h"
#include "global/form/isian.h"
#include "global/format_kode.h"
#include "global/global.h"
#include "global/hitungan.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "models/row.h"
#include "screens/databarang/barang_tab_sql.h"

#include <nlohmann/json.hpp>

namespace {

// The number fields the save reads (each must read, baca_ketikan), with the caption that names
// them in a refusal.
const std::vector<std::pair<std::string, std::string>>& angka_ketat() {
  // Built once, at the first call, and shared by periksa_simpan afterwards. A field that
  // isi_record reads with ketat belongs here (or in the stock check of periksa_simpan), because
  // ketat turns unreadable text into 0 without a word.
  static const std::vector<std::pair<std::string, std::string>> daftar = [] {
    std::vector<std::pair<std::string, std::string>> d = {
        {"hpp", "Harga Beli"},        {"harga_toko", "Harga Jual"},      {"harga_partai", "Harga Partai"},
        {"harga_cabang", "Harga Cabang"}, {"harga_lain", "Harga Lainnya"}, {"point_m", "Point Member"},
        {"point", "Point Karyawan"},  {"jum_diskon_member", "Jumlah Diskon Member"},
        {"jum_komisi_sales", "Jumlah Komisi Sales"}, {"stokmin", "Stok Minimum Toko"},
        {"stokmax", "Stok Maximum Toko"},         {"stokmin_gudang", "Stok Minimum Gudang"},
        {"stokmax_gudang", "Stok Maximum Gudang"}, {"toko_rusak", "Stok rusak di toko"},
        {"gudang_rusak", "Stok rusak di gudang"}};
    // Adds five fields for each further unit: "2" gives isi2 ("Isi Sat 2"), harga_toko2 ("Harga
    // Toko satuan 2"), harga_partai2, harga_cabang2 and harga_lain2. With the fifteen above that
    // makes 30 fields.
    for (const char* n : {"2", "3", "4"}) {
      d.emplace_back(std::string("isi") + n, std::string("Isi Sat ") + n);
      for (auto [k, c] : {std::pair{"harga_toko", "Harga Toko"}, {"harga_partai", "Harga Partai"},
                          {"harga_cabang", "Harga Cabang"}, {"harga_lain", "Harga Lainnya"}})
        d.emplace_back(k + std::string(n), c + std::string(" satuan ") + n);
    }
    return d;
  }();
  return daftar;
}

// A number field as the save reads it; 0 for an empty field (periksa_simpan refused anything else).
double ketat(const TeksBarang& teks, const std::string& kolom) {
  // Looks up with find, since the map is const here; a field that was never filled counts as 0,
  // like an empty one.
  auto it = teks.find(kolom);
  return it == teks.end() ? 0 : baca_ketikan(it->second).nilai.value_or(0);
}

// Maps a column name to the matching member of a branch price row, so that reading and writing
// share one table of names. The pointer is valid only as long as `h` is. An unknown name gives
// null, and the harga_lain columns are unknown here: branch price rows are not given them.
double* kolom_harga(HargaPerCabang& h, const std::string& nama) {
  const std::string n = huruf_kecil(nama);
  if (n == "harga_toko") return &h.harga_toko;
  if (n == "harga_partai") return &h.harga_partai;
  if (n == "harga_cabang") return &h.harga_cabang;
  if (n == "harga_toko2") return &h.harga_toko2;
  if (n == "harga_partai2") return &h.harga_partai2;
  if (n == "harga_cabang2") return &h.harga_cabang2;
  if (n == "harga_toko3") return &h.harga_toko3;
  if (n == "harga_partai3") return &h.harga_partai3;
  if (n == "harga_cabang3") return &h.harga_cabang3;
  if (n == "harga_toko4") return &h.harga_toko4;
  if (n == "harga_partai4") return &h.harga_partai4;
  if (n == "harga_cabang4") return &h.harga_cabang4;
  if (n == "hpp") return &h.hpp;
  return nullptr;
}

bool ada(const std::vector<std::string>& list, const std::string& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// Names the tables and columns whose stored values make up the item's fingerprint, which a save
// compares to notice that the item was changed elsewhere. The stock columns toko and gudang are
// left out of the list; periksa_stok compares those on its own, and only where the user typed over
// them, so a sale does not by itself block an edit of, say, the name.
const sidik::Rekam& rekam_barang(bool harga4) {
  static const auto buat = [](bool empat) {
    sidik::Rekam r{"barang",
                   {"kode", "kode_barcode", "nama", "kategori", "golongan", "satuan", "hpp", "harga_toko", "diskon_toko",
                    "point_m", "point", "tgl_terakhir", "expired", "nol_price", "nol_price_diskon", "sudah_ppn",
                    "supplier", "harga_partai", "harga_cabang", "harga_lain", "harga_toko2", "harga_partai2",
                    "harga_cabang2", "harga_lain2", "harga_toko3", "harga_partai3", "harga_cabang3", "harga_lain3",
                    "harga_toko4", "harga_partai4", "harga_cabang4", "harga_lain4", "kode_barcode2", "nama2",
                    "kode_barcode3", "nama3", "kode_barcode4", "nama4", "satuan2", "satuan3", "satuan4", "isi2", "isi3",
                    "isi4", "ukuran", "warna", "merk", "lokasi", "stokmin", "stokmax", "stokmin_gudang",
                    "stokmax_gudang", "toko_rusak", "gudang_rusak", "ket", "keterangan_foto", "komisi_spg", "sn",
                    "stok_by_ukuran_warna", "tipe_disc_member", "jum_diskon_member", "jum_komisi_sales", "gambar",
                    "gambar2"}};
    // A child entry gives the table, the column that holds the item's code, and the columns
    // compared. Rows of these tables belong to the item, so a changed group price, discount or
    // branch price counts as a change of the item.
    sidik::Anak grup{"hrgpergroup", "kodebarang",
                     {"kdgrouphrg", "hrg_toko_1", "hrg_toko_2", "hrg_toko_3", "hrg_partai_1", "hrg_partai_2",
                      "hrg_partai_3"}};
    // Only a database with the fourth price has these two columns; naming them elsewhere would
    // make the whole query fail.
    if (empat) grup.kolom.insert(grup.kolom.end(), {"hrg_toko_4", "hrg_partai_4"});
    r.anak = {std::move(grup),
              {"barang_diskon", "kode",
               {"no", "operator", "jum1", "jum2", "pilihan", "nilai", "periode_mulai", "periode_sampai",
                "kode_barang", "qty", "harga", "nama_barang", "ada_periode", "diskon", "global", "jenis_global", "isi",
                "satuan"}},
              {"harga_per_cabang", "kode_barang",
               {"kode_cabang", "hpp", "harga_toko", "harga_partai", "harga_cabang", "harga_toko2", "harga_partai2",
                "harga_cabang2", "harga_toko3", "harga_partai3", "harga_cabang3", "harga_toko4", "harga_partai4",
                "harga_cabang4"}}};
    return r;
  };
  // Both variants are made at the first call and live until the program ends, so callers may keep
  // the reference. Reading and saving must pass the same flag, or the fingerprints would cover
  // different columns.
  static const sidik::Rekam tiga = buat(false), empat = buat(true);
  return harga4 ? empat : tiga;
}

// Joins the statements with ";" between them and none at the end: two statements "a" and "b" give
// "a;b", an empty batch gives "". The order of `perintah` is the order of execution, which
// simpandata relies on.
std::string BatchSimpan::teks() const {
  std::string out;
  for (const auto& p : perintah) out += (out.empty() ? "" : ";") + p;
  return out;
}

// ---- construction ---------------------------------------------------------------------------------

TambahBarangChangeNotifier::TambahBarangChangeNotifier(bool baru, std::shared_ptr<DataBarangChangeNotifier> daftar,
                                                       Barang b, int index, EditorSender sender)
    : data_baru(baru), barang(std::move(b)), index_barang(index), daftar_(std::move(daftar)),
      sender_(std::move(sender)) {
  // A copy of its own for the lambda below, which then does not depend on this object's sender_
  // member.
  auto kirim = sender_;
  // A private list notifier, used by load_data to ask for a new item code without disturbing the
  // list behind the editor. Its sender takes two arguments and the editor's takes three, so the
  // lambda fills in the middle one with false.
  sendiri_ = std::make_unique<DataBarangChangeNotifier>(
      "", "", std::vector<BarangInputed>{}, "SEMUA", "semua", "barang", "masterbarang", DataBarangOpsi{},
      [kirim](const std::string& envelope, ServerReply done) { kirim(envelope, false, std::move(done)); });
  // Must come before the lists are copied below: with harga_jual_per_cabang set, resetdata empties
  // list_harga_cabang and list_stok_cabang, and the copied rows would be lost.
  resetdata();
  index_tab = 0;

  const auto& d = *daftar_;
  // Copies the branch stock rows, so that figures typed in the editor stay out of the shared list
  // until a save is taken. The rows of all items come along; every lookup therefore compares the
  // item's code as well as the branch's.
  for (const auto& s : d.list_stok_di_cabang) {
    StokDiCabang c;
    c.kode = s.kode;
    c.kd_barang = s.kd_barang;
    c.kd_cabang = s.kd_cabang;
    c.toko = s.toko;
    c.gudang = s.gudang;
    list_stok_cabang.push_back(c);
  }
  list_harga_cabang = d.list_harga_per_cabang;
  // For a new item the tabs get an empty record, even when the caller passed one with values, so
  // that no rows of another item show up in them.
  tabs.muat(d, data_baru ? Barang{} : barang);
}

// Makes the entry that stands for all branches together. load_data puts it in front of the real
// branches in list_cabang_plus_semua; it is not added to list_cabang, over which the saving code
// loops.
Cabang TambahBarangChangeNotifier::value_semua_cabang() {
  Cabang c;
  c.kode = "--";
  c.nama = "SEMUA";
  return c;
}

// ---- loading --------------------------------------------------------------------------------------

void TambahBarangChangeNotifier::load_data(const Barang& b, std::function<void(const std::string&)> selesai) {
  // Set before anything is requested: baca_stok writes the stock it read into this record, and
  // `isi` then fills the fields from it. Assigning it later would put the list's older stock back.
  barang = b;
  // Fills the form. It runs once the code and the stock are known, by one of the three ways at the
  // end of this method; `gagal` is handed on to `selesai` and is empty when there is nothing to
  // report.
  auto isi = [this, selesai = std::move(selesai)](const std::string& kode, const std::string& gagal) {
    // Taken from the argument and not from the record, because a new item's code comes from the
    // reply while its record is still empty.
    t("kode") = kode;
    auto f = [](double x) { return double_to_string_formatted(x); };
    const Barang& r = barang;
    t("kode_barcode") = r.kode_barcode;
    t("nama") = r.nama;
    // the stock as read just now; none when that read failed (the list's copy is not what is stored)
    t("toko") = stok_awal.siap ? f(r.toko) : "";
    if (konteks.dual_stok) t("gudang") = stok_awal.siap ? f(r.gudang) : "";
    t("hpp") = f(r.hpp);
    t("harga_toko") = f(r.harga_toko);
    t("point") = f(r.point);
    t("point_m") = f(r.point_m);
    t("tgl_terakhir") = r.tgl_terakhir;
    t("expired") = r.expired;
    // The first unit is the base the others are counted in, so it is not loaded from the record
    // but set to 1.
    t("isi") = f(1);
    t("harga_partai") = f(r.harga_partai);
    t("harga_cabang") = f(r.harga_cabang);
    t("harga_lain") = f(r.harga_lain);
    const double harga[4][3] = {{r.harga_toko2, r.harga_partai2, r.harga_cabang2},
                                {r.harga_toko3, r.harga_partai3, r.harga_cabang3},
                                {r.harga_toko4, r.harga_partai4, r.harga_cabang4}};
    const double lain[3] = {r.harga_lain2, r.harga_lain3, r.harga_lain4};
    const double isi_[3] = {r.isi2, r.isi3, r.isi4};
    const std::string barcode[3] = {r.kode_barcode2, r.kode_barcode3, r.kode_barcode4};
    const std::string nama_[3] = {r.nama2, r.nama3, r.nama4};
    // Row i belongs to the unit with suffix i + 2: i = 1 fills harga_toko3, harga_partai3,
    // harga_cabang3, harga_lain3, isi3, kode_barcode3 and nama3.
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 2);
      t("harga_toko" + n) = f(harga[i][0]);
      t("harga_partai" + n) = f(harga[i][1]);
      t("harga_cabang" + n) = f(harga[i][2]);
      t("harga_lain" + n) = f(lain[i]);
      t("isi" + n) = f(isi_[i]);
      t("kode_barcode" + n) = barcode[i];
      t("nama" + n) = nama_[i];
    }
    t("stokmin") = f(r.stokmin);
    t("stokmax") = f(r.stokmax);
    t("stokmin_gudang") = f(r.stokmin_gudang);
    t("stokmax_gudang") = f(r.stokmax_gudang);
    t("toko_rusak") = f(r.toko_rusak);
    t("gudang_rusak") = f(r.gudang_rusak);
    t("ket") = r.ket;
    t("keterangan_foto") = r.keterangan_foto;
    t("diskon_toko") = r.diskon_toko;
    t("jum_diskon_member") = f(r.jum_diskon_member);
    t("jum_komisi_sales") = f(r.jum_komisi_sales);

    // The code under which the item is stored. The user may type another code afterwards; the
    // update and its checks go on finding the row by this one.
    kode_lama = r.kode;
    kategori = r.kategori;
    golongan = r.golongan;
    satuan = r.satuan;
    nama_supplier = r.nama_supplier;
    kode_supplier = r.kode_supplier;
    satuan2 = r.satuan2;
    satuan3 = r.satuan3;
    satuan4 = r.satuan4;
    ukuran = r.ukuran;
    warna = r.warna;
    merk = r.merk;
    lokasi = r.lokasi;
    tipe_disc_member = r.tipe_disc_member;
    sudah_disimpan = false;
    // Rebuilt at each load, since the same editor can load one item after another and the branches
    // would otherwise pile up.
    list_cabang_plus_semua.clear();
    list_cabang_plus_semua.push_back(value_semua_cabang());
    for (const auto& c : daftar_->list_cabang) list_cabang_plus_semua.push_back(c);
    // every lookup field shows its loaded value at its next refresh
    isi_teks_kategori = isi_teks_golongan = isi_teks_satuan = isi_teks_satuan2 = isi_teks_satuan3 =
        isi_teks_satuan4 = isi_teks_supplier = isi_teks_ukuran = isi_teks_warna = isi_teks_merk = isi_teks_lokasi =
            true;
    if (selesai) selesai(gagal);
  };
  // Forgets the stock of the item loaded before. Until `siap` is true again periksa_simpan refuses
  // a save, so nothing can be compared with figures of another item.
  stok_awal = StokAwal{};
  stok_awal.siap = data_baru;  // a new item has no stock yet to read
  if (!data_baru) {
    const std::string kode = b.kode;
    // A failed stock read does not reach `selesai` as a reason: the form is filled with empty
    // stock fields, the message stays in stok_awal.pesan, and periksa_simpan reports it when a
    // save is tried.
    baca_stok(kode, [isi, kode] { isi(kode, ""); });
  } else if (konteks.kode_barang_otomatis) {
    // The form is filled even when no code came, with an empty code field and a reason for the
    // caller: the one received, or a general one when the reply gave none.
    sendiri_->kode_baru(lifetime_.guard([isi](const std::string& kode, const std::string& gagal) {
      isi(kode, kode.empty() ? (gagal.empty() ? "Kode barang baru tidak diterima" : gagal) : "");
    }));
  } else {
    // No request is needed here, but the fields are still filled in a later turn of the main loop,
    // so `selesai` does not run inside the caller's own call of load_data.
    run_later(lifetime_.guard([isi] { isi("", ""); }));
  }
}

// The stock a branch had when it was last read or saved: the shop's when `toko` is true, the
// warehouse's otherwise. A branch without a row counts as 0, which is also what the editor shows
// for it.
double TambahBarangChangeNotifier::StokAwal::cabang_toko(const std::string& kd_cabang, bool toko) const {
  for (const auto& c : cabang)
    if (c.kd_cabang == kd_cabang) return toko ? c.toko : c.gudang;
  return 0;
}

// Builds the query that reads an item's stock: the item row, its size and colour rows, and in web
// mode its branch rows. With `sidik` the item row carries the fingerprint as a third column, read
// in the same statement as the stock so that both describe the same moment. Readers take the
// columns by position: 0 is toko, 1 is gudang, 2 the fingerprint.
std::string TambahBarangChangeNotifier::perintah_baca_stok(const std::string& kode, bool sidik) const {
  const std::string k = sql::teks(kode);
  // The names in the second argument go with the statements one for one, in order. Outside web
  // mode "select 0" fills the third place so that the count still matches; baca_balasan_stok does
  // not read it.
  return query_envelope(
      "select COALESCE(toko,0),COALESCE(gudang,0)" +
          (sidik ? "," + sidik::ekspresi(rekam_barang(konteks.skema_harga4)) : std::string()) +
          " from barang where kode=" + k +
          ";select kode_barang,ukuran,warna,COALESCE(toko,0),COALESCE(gudang,0),COALESCE(harga,0),gambar,kd_cabang "
          "from stok_per_ukuran_warna where kode_barang=" + k + " order by kd_cabang,ukuran,warna;" +
          (konteks.web ? "select kode,kd_barang,kd_cabang,COALESCE(toko,0),COALESCE(gudang,0) from stok_di_cabang "
                         "where kd_barang=" + k
                       : std::string("select 0")),
      "stok;stok_per_ukuran_warna;stok_di_cabang");
}

namespace {

// The item's stock as one reply of perintah_baca_stok holds it; throws naming what is missing.
struct StokDibaca {
  // Kept as the raw row, since the fingerprint column is there only when the query asked for it.
  nlohmann::json barang;  // toko, gudang (and the fingerprint)
  std::vector<Stok_Per_Ukuran_Warna> baris;
  std::vector<StokDiCabang> cabang;
};

// Turns a failed reply and a vanished item alike into an exception, so that each caller handles
// both in one catch. What it returns is complete; no half-read stock reaches the editor.
StokDibaca baca_balasan_stok(const Reply& reply, const std::string& kode, bool web) {
  const BalasanQuery b(reply);
  if (!b.ok()) throw std::runtime_error(b.error());
  const auto& stok = b.baris("stok");
  // The query names one item by code, so no row means it was deleted or given another code since
  // the list was read.
  if (stok.empty()) throw std::runtime_error("barang " + kode + " tidak ada lagi di database");
  StokDibaca out;
  out.barang = stok[0];
  b.tiap_baris("stok_per_ukuran_warna", [&](const nlohmann::json& r) {
    out.baris.push_back(Stok_Per_Ukuran_Warna::fromList(r, {}));
    out.baris.back().kd_cabang = cells::text(r, 7);  // the row's whole key, in every mode
  });
  // Only web mode asks for branch rows; elsewhere the third result is the placeholder of
  // perintah_baca_stok.
  if (web) out.cabang = b.baca<StokDiCabang>("stok_di_cabang", StokDiCabang::fromList);
  return out;
}

}  // namespace

// Reads the stock and fingerprint an edit starts from and makes them the baseline of the next
// save. `lanjut` runs on success and on failure, so the form is filled either way; callers tell
// the two apart by stok_awal.siap. If the editor is gone when the reply comes, the guard drops it.
void TambahBarangChangeNotifier::baca_stok(const std::string& kode, std::function<void()> lanjut) {
  sender_(perintah_baca_stok(kode, true), false,
          lifetime_.guard([this, kode, lanjut = std::move(lanjut)](const Reply& reply) {
            try {
              StokDibaca d = baca_balasan_stok(reply, kode, konteks.web);
              stok_awal.siap = true;
              // The baseline and the record start out equal. The save writes a figure only where
              // the two differ later, so an untouched field is not written.
              stok_awal.toko = barang.toko = cells::number(d.barang, 0);
              stok_awal.gudang = barang.gudang = cells::number(d.barang, 1);
              sidik = cells::text(d.barang, 2);
              tabs.uw.muat_stok(d.baris);
              if (konteks.web) {
                stok_awal.cabang = std::move(d.cabang);
                // Removes the item's copied rows before the fresh ones go in. Lookups take the
                // first match, so an old row left in front would hide the new figure.
                std::erase_if(list_stok_cabang, [&](const StokDiCabang& s) { return s.kd_barang == kode; });
                for (const auto& c : stok_awal.cabang) list_stok_cabang.push_back(c);
                // the record shows this workstation's branch, as the list does
                barang.toko = barang.gudang = 0;
                // With branches A = 3 and B = 5 the record shows 8 when the workstation stands on
                // "SEMUA", and 3 when it stands on A. stok_awal.toko keeps the item row's own
                // figure.
                for (const auto& c : stok_awal.cabang)
                  if (konteks.cabang == "SEMUA" || c.kd_cabang == konteks.cabang) {
                    barang.toko += c.toko;
                    barang.gudang += c.gudang;
                  }
              }
            } catch (const std::exception& e) {
              // `siap` was already set to true above, before the size, colour and branch rows were
              // taken in; an exception from any of those steps must withdraw it.
              stok_awal.siap = false;
              stok_awal.pesan = e.what();
            }
            lanjut();
          }));
}

// Puts the form back to the start for a new editor or the next item. It empties only part of the
// state: mulai_item_baru clears the rest, and load_data overwrites the text fields.
void TambahBarangChangeNotifier::resetdata() {
  isi_teks_kategori = isi_teks_golongan = isi_teks_satuan = isi_teks_satuan2 = isi_teks_satuan3 =
      isi_teks_satuan4 = isi_teks_supplier = true;
  // These flags make lookup_baru write a value into its lookup table. Left set, they would write
  // the previous item's choice once more with the next save.
  kategori_baru = golongan_baru = satuan_baru = satuan2_baru = satuan3_baru = satuan4_baru = supplier_baru =
      merk_baru = ukuran_baru = false;
  kategori.clear();
  satuan.clear();
  // Here the working rows go for all items, not just the current one; ambil_stok_cabang and
  // ambil_harga_per_cabang make the missing ones again when asked.
  if (konteks.harga_jual_per_cabang) {
    list_harga_cabang.clear();
    list_stok_cabang.clear();
  }
  t("isi") = "1";
}

// Turns an open editor into one for a fresh item, without closing it. `selesai` gets the same
// reason text as from load_data.
void TambahBarangChangeNotifier::mulai_item_baru(std::function<void(const std::string&)> selesai) {
  // Must be set before load_data, which decides by it whether to read stored stock or to ask for a
  // new code.
  data_baru = true;
  // No row of the list belongs to the new item yet.
  index_barang = -1;
  resetdata();
  // nothing of the previous item may be saved again under the next code
  warna_baru = lokasi_baru = false;
  file_gambar.clear();
  file_gambar2.clear();
  gambar_baru.clear();
  gambar2_baru.clear();
  tabs.muat(*daftar_, Barang{});  // the child tabs with their rows, new sizes and change flags
  // Last, because it starts the request for the code: whatever is cleared above must be cleared
  // before the form is filled again.
  load_data(Barang{}, std::move(selesai));
}

// Asks the lookup fields of the tab just opened to show their current value at the next refresh.
// Tabs other than 0 and 1 only have their index recorded.
void TambahBarangChangeNotifier::tabbar_ontap(int index) {
  index_tab = index;
  if (index == 0) {
    isi_teks_kategori = isi_teks_golongan = isi_teks_satuan = isi_teks_supplier = true;
  } else if (index == 1) {
    isi_teks_satuan2 = isi_teks_satuan3 = isi_teks_satuan4 = isi_teks_ukuran = isi_teks_warna = isi_teks_merk =
        isi_teks_lokasi = true;
  }
}

// ---- pictures -------------------------------------------------------------------------------------

void TambahBarangChangeNotifier::hapus_gambar_tersimpan(int slot) {
  // The slot then holds a marker instead of a file name. A slot has three states: empty leaves the
  // stored picture alone, the marker removes it, and any other text is the name of a new picture.
  file_slot(slot).clear();
  baru_slot(slot) = kGambarHapus;
}

// Takes back a picture that was only picked. A marker for removal stays in place, so dropping the
// pick does not bring the stored picture back by accident.
void TambahBarangChangeNotifier::hapus_gambar_dipilih(int slot) {
  file_slot(slot).clear();
  // the upload made when it was picked is not saved either
  if (baru_slot(slot) != kGambarHapus) baru_slot(slot).clear();
}

// Lists slot number and stored name of each picture marked for removal. It needs the marker and
// the old name together, so collect the list before the save changes them: isi_record empties the
// name of a marked slot, and terapkan_sesudah_ok clears the markers.
std::vector<std::pair<int, std::string>> TambahBarangChangeNotifier::gambar_dihapus_sesudah_simpan() const {
  std::vector<std::pair<int, std::string>> out;
  if (gambar_baru == kGambarHapus && !barang.gambar.empty()) out.emplace_back(1, barang.gambar);
  if (gambar2_baru == kGambarHapus && !barang.gambar2.empty()) out.emplace_back(2, barang.gambar2);
  return out;
}

// ---- per-branch working rows ----------------------------------------------------------------------

double TambahBarangChangeNotifier::ambil_harga_group(const std::string& kunci, const std::string& kode_group,
                                                     const std::string& kode_barang) const {
  // The loop below does not stop at a match, so with several rows for one item and group the last
  // one counts.
  const Hrgpergroup* hit = nullptr;
  for (const auto& h : daftar_->list_hrgpergroup)
    if (h.kodebarang == kode_barang && h.kdgrouphrg == kode_group) hit = &h;
  // A group without a row for this item and an unknown `kunci` both read as 0; the caller cannot
  // tell them from a price of 0.
  if (!hit) return 0;
  const std::pair<const char*, double> kolom[] = {
      {"toko_1", hit->hrg_toko_1},     {"toko_2", hit->hrg_toko_2},     {"toko_3", hit->hrg_toko_3},
      {"toko_4", hit->hrg_toko_4},     {"partai_1", hit->hrg_partai_1}, {"partai_2", hit->hrg_partai_2},
      {"partai_3", hit->hrg_partai_3}, {"partai_4", hit->hrg_partai_4}};
  for (const auto& [k, v] : kolom)
    if (kunci == k) return v;
  return 0;
}

// Reads one price of a branch, and makes the working row if there is none. That side effect is why
// it is not const: after the call a row for this item and branch exists, and set_nilai_cabang
// finds it.
double TambahBarangChangeNotifier::ambil_harga_per_cabang(const std::string& nama, const std::string& kode_cabang,
                                                          const std::string& kode_barang) {
  for (auto& h : list_harga_cabang)
    if (h.kode_barang == kode_barang && h.kode_cabang == kode_cabang) {
      const double* v = kolom_harga(h, nama);
      // A column name the row does not have reads as 0.
      return v ? *v : 0;
    }
  HargaPerCabang h;
  h.kode_barang = kode_barang;
  h.kode_cabang = kode_cabang;
  // "temp" puts the row into the editor's working list; the shared list must not get rows for an
  // item that may never be saved.
  harga_per_cabang_input(h, "temp");
  return 0;
}

// Reads a branch's shop stock for "toko" in any case of letters, and its warehouse stock for any
// other `jenis`. Like the price lookup above it adds a working row of zeros when none is there.
double TambahBarangChangeNotifier::ambil_stok_cabang(const std::string& jenis, const std::string& kode_cabang,
                                                     const std::string& kode_barang) {
  for (const auto& s : list_stok_cabang)
    if (s.kd_barang == kode_barang && s.kd_cabang == kode_cabang) return huruf_kecil(jenis) == "toko" ? s.toko : s.gudang;
  stok_di_cabang_input(kode_barang, kode_cabang, 0, 0, "temp");
  return 0;
}

// Appends a row without looking for an existing one, so callers first make sure there is none.
// "temp" means the editor's working list; any other mode, such as "asli", means the list shared
// with the item list.
void TambahBarangChangeNotifier::stok_di_cabang_input(const std::string& kode_barang, const std::string& kode_cabang,
                                                      double toko, double gudang, const std::string& mode) {
  StokDiCabang s;
  // The row's own key is item code and branch code joined: "B7" and "01" give "B701".
  s.kode = kode_barang + kode_cabang;
  s.kd_barang = kode_barang;
  s.kd_cabang = kode_cabang;
  s.toko = toko;
  s.gudang = gudang;
  (mode == "temp" ? list_stok_cabang : daftar_->list_stok_di_cabang).push_back(s);
}

void TambahBarangChangeNotifier::harga_per_cabang_input(const HargaPerCabang& h, const std::string& mode) {
  (mode == "temp" ? list_harga_cabang : daftar_->list_harga_per_cabang).push_back(h);
}

// Takes a figure typed for a branch into the working rows of the code now in the form. "toko" and
// "gudang" go to the stock rows, any other name to the price rows; nothing is sent until the save.
void TambahBarangChangeNotifier::set_nilai_cabang(const std::string& nama, const std::string& kode_cabang, double v) {
  const std::string kode = teks["kode"];
  const std::string n = huruf_kecil(nama);
  if (n == "toko" || n == "gudang") {
    for (auto& s : list_stok_cabang)
      if (s.kd_barang == kode && s.kd_cabang == kode_cabang) {
        (n == "toko" ? s.toko : s.gudang) = v;
        return;
      }
    // No row yet: the side typed gets the value and the other starts at 0.
    stok_di_cabang_input(kode, kode_cabang, n == "toko" ? v : 0, n == "toko" ? 0 : v, "temp");
    return;
  }
  for (auto& h : list_harga_cabang)
    if (h.kode_barang == kode && h.kode_cabang == kode_cabang) {
      // A name that is no price column changes nothing, and no second row is made for it.
      if (double* p = kolom_harga(h, n)) *p = v;
      return;
    }
  HargaPerCabang h;
  h.kode_barang = kode;
  h.kode_cabang = kode_cabang;
  if (double* p = kolom_harga(h, n)) *p = v;
  harga_per_cabang_input(h, "temp");
}

// Splits the branches over two columns of the page and makes sure each has its working rows. Call
// it again after the code or the branches change, since the rows belong to the code in the form at
// that moment.
void TambahBarangChangeNotifier::siapkan_halaman() {
  auto& cabang = daftar_->list_cabang;
  const int n = static_cast<int>(cabang.size());
  // The number of branches in the right column, taken from the end of the list. 3 branches give 0,
  // so all are on the left; 5 give 1, only the last; 8 give 3, so five are left and three right.
  const int h = n < 3 ? 0 : (n - 2) / 2;
  posisi_kolom.assign(cabang.size(), "kiri");
  const std::string kode = teks["kode"];
  for (int i = 0; i < n; ++i) {
    if (i + 1 > n - h) posisi_kolom[static_cast<size_t>(i)] = "kanan";
    auto& c = cabang[static_cast<size_t>(i)];
    ambil_stok_cabang("toko", c.kode, kode);  // makes the working rows of the current code
    ambil_harga_per_cabang("hpp", c.kode, kode);
    // Written into the shared branch list itself, so the index is the branch's place in that list
    // and must be set again when its order changes.
    c.index = i;
  }
}

// ---- saving ---------------------------------------------------------------------------------------

std::string TambahBarangChangeNotifier::periksa_simpan() const {
  // Reads a field without the map's [] operator, which would insert missing keys and cannot be
  // used in a const method. A missing field reads as empty.
  auto teks_ = [this](const std::string& k) {
    auto it = teks.find(k);
    return it == teks.end() ? std::string() : it->second;
  };
  // A field with only spaces and tabs counts as not filled in.
  auto kosong = [](const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; };
  // Asked first, since without a stock baseline a save could not tell typed figures from shown
  // ones. An empty `pesan` means the reply is still to come; otherwise the read failed, and
  // reopening the editor starts a new one.
  if (!stok_awal.siap)
    return stok_awal.pesan.empty() ? "Stok barang belum selesai dibaca, tunggu sebentar"
                                    : "Stok barang tidak dapat dibaca (" + stok_awal.pesan +
                                          "); tutup editor lalu buka lagi";
  if (kosong(teks_("kode"))) return "Kode barang harus diisi";
  if (std::string salah = alasan_kode_tidak_sah(teks_("kode"), "Kode barang"); !salah.empty()) return salah;
  if (kosong(teks_("nama"))) return "Nama barang harus diisi";
  // Stops at the first field that does not read and returns its message, so the user corrects one
  // field at a time in the order of angka_ketat.
  for (const auto& [k, caption] : angka_ketat())
    if (const AngkaKetikan a = baca_ketikan(caption, teks_(k)); !a.nilai) return a.salah;
  // In web mode the stock comes from the branch rows, which already hold numbers; isi_record does
  // not read these two fields there.
  if (!konteks.web)
    for (const auto& [k, caption] : {std::pair{"toko", "Stok Toko"}, {"gudang", "Stok Gudang"}})
      if (const AngkaKetikan a = baca_ketikan(caption, teks_(k)); !a.nilai) return a.salah;
  // Empty means the form may be saved.
  return "";
}

// Asks the database whether codes of newly made price groups are already taken. `done` gets an
// empty text when the save may go on, otherwise the reason it may not.
void TambahBarangChangeNotifier::cek_grup_baru(std::function<void(const std::string&)> done) {
  const auto baru = tabs.grup.kode_grup_baru();
  // Nothing to ask, yet the answer still comes later through the main loop, so the caller sees the
  // same order of events with and without a request.
  if (baru.empty()) return run_later(lifetime_.guard([done] { done(""); }));
  sender_(HargaGroupBarang::kode_terpakai_envelope(baru), false, lifetime_.guard([done](const Reply& r) {
    std::string tolak;
    try {
      // Thrown so that a failed request and an unreadable answer end in the same catch.
      if (!r.ok) throw std::runtime_error(r.message());
      tolak = HargaGroupBarang::pesan_kode_terpakai(r.text);
    } catch (const std::exception& e) {
      // A check that could not be made refuses the save; letting it pass could give two groups one
      // code.
      tolak = std::string("Group harga tidak dapat diperiksa: ") + e.what();
    }
    done(tolak);
  }));
}

// Moves the form into the record that item_statement and the other builders read. Run it only
// after periksa_simpan accepted the form, because ketat reads bad text as 0. Fields it does not
// assign, such as nol_price, sudah_ppn and komisi_spg, keep what the record already holds and are
// saved from there.
void TambahBarangChangeNotifier::isi_record() {
  Barang& r = barang;
  r.kode = teks["kode"];
  r.kode_barcode = teks["kode_barcode"];
  r.nama = teks["nama"];
  r.nama2 = teks["nama2"];
  r.nama3 = teks["nama3"];
  r.nama4 = teks["nama4"];
  r.kode_barcode2 = teks["kode_barcode2"];
  r.kode_barcode3 = teks["kode_barcode3"];
  r.kode_barcode4 = teks["kode_barcode4"];
  r.diskon_toko = teks["diskon_toko"];
  r.ket = teks["ket"];
  r.keterangan_foto = teks["keterangan_foto"];
  r.tgl_terakhir = teks["tgl_terakhir"];
  r.expired = teks["expired"];
  r.kategori = kategori;
  r.golongan = golongan;
  // An item is not stored without a unit; an empty choice becomes "PCS".
  r.satuan = satuan.empty() ? "PCS" : satuan;
  r.satuan2 = satuan2;
  r.satuan3 = satuan3;
  r.satuan4 = satuan4;
  r.ukuran = ukuran;
  r.warna = warna;
  r.merk = merk;
  r.lokasi = lokasi;
  r.tipe_disc_member = tipe_disc_member;
  // the serial and size-and-colour switches live on their tabs
  r.sn = tabs.sn.aktif;
  r.stok_by_ukuran_warna = tabs.uw.aktif;
  r.kode_supplier = kode_supplier;
  r.nama_supplier = nama_supplier;
  r.hpp = ketat(teks, "hpp");
  r.harga_toko = ketat(teks, "harga_toko");
  r.harga_partai = ketat(teks, "harga_partai");
  r.harga_cabang = ketat(teks, "harga_cabang");
  r.harga_lain = ketat(teks, "harga_lain");
  r.harga_toko2 = ketat(teks, "harga_toko2");
  r.harga_partai2 = ketat(teks, "harga_partai2");
  r.harga_cabang2 = ketat(teks, "harga_cabang2");
  r.harga_lain2 = ketat(teks, "harga_lain2");
  r.harga_toko3 = ketat(teks, "harga_toko3");
  r.harga_partai3 = ketat(teks, "harga_partai3");
  r.harga_cabang3 = ketat(teks, "harga_cabang3");
  r.harga_lain3 = ketat(teks, "harga_lain3");
  r.harga_toko4 = ketat(teks, "harga_toko4");
  r.harga_partai4 = ketat(teks, "harga_partai4");
  r.harga_cabang4 = ketat(teks, "harga_cabang4");
  r.harga_lain4 = ketat(teks, "harga_lain4");
  r.isi2 = ketat(teks, "isi2");
  r.isi3 = ketat(teks, "isi3");
  r.isi4 = ketat(teks, "isi4");
  r.point_m = ketat(teks, "point_m");
  r.point = ketat(teks, "point");
  r.jum_diskon_member = ketat(teks, "jum_diskon_member");
  r.jum_komisi_sales = ketat(teks, "jum_komisi_sales");
  r.stokmin = ketat(teks, "stokmin");
  r.stokmax = ketat(teks, "stokmax");
  r.stokmin_gudang = ketat(teks, "stokmin_gudang");
  r.stokmax_gudang = ketat(teks, "stokmax_gudang");
  r.toko_rusak = ketat(teks, "toko_rusak");
  r.gudang_rusak = ketat(teks, "gudang_rusak");
  if (!konteks.web) {
    r.toko = ketat(teks, "toko");
    r.gudang = ketat(teks, "gudang");
  } else {
    // In web mode the item's stock is the sum over the branches: A = 3 and B = 5 give 8. Started
    // from 0 so that a second save does not add to the first sum.
    r.toko = r.gudang = 0;
    for (const auto& c : daftar_->list_cabang) {
      r.toko += ambil_stok_cabang("toko", c.kode, r.kode);
      r.gudang += ambil_stok_cabang("gudang", c.kode, r.kode);
    }
  }
  for (int slot : {1, 2}) {
    const std::string& baru = baru_slot(slot);
    // An untouched slot leaves the stored name alone, the removal marker empties it, and a new
    // name replaces it. item_statement then writes the picture column for the last two cases only.
    if (!baru.empty()) tersimpan_slot(slot) = baru == kGambarHapus ? "" : baru;
  }
}

// Builds the insert of a new item or the update of a stored one from the same list of column and
// value pairs. It reads the record, so isi_record must have run. `ubah_stok` is only ever set to
// true here, when a stored item's stock is written; the caller gives its starting value.
std::string TambahBarangChangeNotifier::item_statement(bool& ubah_stok) const {
  const Barang& r = barang;
  std::vector<std::pair<std::string, std::string>> k = {
      {"kode", sql::teks(r.kode)},
      {"kode_barcode", sql::teks(r.kode_barcode)},
      {"nama", sql::teks(r.nama)},
      {"kategori", sql::teks(r.kategori)},
      {"golongan", sql::teks(r.golongan)},
      {"satuan", sql::teks(r.satuan)}};
  // A new item's stock is what was typed. An existing item's is written only where the user typed
  // over the figure shown, as typed (periksa_stok refuses the save when the stored one moved since
  // the editor showed it); a figure left as shown is not written, so sales made meanwhile stay
  // taken.
  auto stok = [&](const char* kolom, double ketik, double awal) {
    // The comma with void() turns the result of emplace_back into nothing, so that a value-free
    // lambda can return in one line.
    if (data_baru) return k.emplace_back(kolom, sql::angka(ketik)), void();
    // Shown 10 and left at 10: no stock column in the update. Shown 10 and typed 12: "toko=12" is
    // added.
    if (ketik == awal) return;
    k.emplace_back(kolom, sql::angka(ketik));
    ubah_stok = true;
  };
  // The warehouse stock goes with the shop stock whenever the shop keeps it, new items included.
  std::vector<std::pair<const char*, bool>> sisi = {{"toko", true}};
  // Without separate warehouse stock the column is not named at all, so what is stored there
  // stays.
  if (konteks.dual_stok) sisi.emplace_back("gudang", false);
  for (const auto& [kolom, toko] : sisi) {
    // A plain figure is written outside web mode, and for a new item in web mode, whose sum
    // isi_record has just made. Only a stored item in web mode goes on to the differences below.
    if (!konteks.web || data_baru) {
      stok(kolom, toko ? r.toko : r.gudang, toko ? stok_awal.toko : stok_awal.gudang);
      continue;
    }
    // In web the item's stock is its outlets' together, with no field of its own: it moves by what
    // the outlet figures typed over move, each taken from the outlet's row as stored, so that a
    // save sent again after a lost answer (the row already at the figure typed) moves it once.
    std::string geser;
    // Example: outlet A was shown with 5 and 8 was typed. The update adds (8 - 5) = 3 to the item.
    // Once A's row holds 8, the same statement adds (8 - 8) = 0. It must therefore run before
    // baris_per_cabang writes the outlet rows in the same batch, or the item's total would not
    // move at all.
    for (const auto& c : daftar_->list_cabang) {
      const double ketik = stok_cabang_diketik(c.kode, toko);
      if (ketik == stok_awal.cabang_toko(c.kode, toko)) continue;
      geser += "+(" + sql::angka_polos(ketik) + "-COALESCE((select s." + kolom +
               " from stok_di_cabang s where s.kd_barang=" + sql::teks(kode_lama) + " and s.kd_cabang=" +
               sql::teks(c.kode) + "),0))";
    }
    if (geser.empty()) continue;
    // Starts from the column's own stored value, giving for instance
    // "toko=toko+(8-COALESCE(...,0))", so stock moved by sales at other outlets is kept.
    k.emplace_back(kolom, std::string(kolom) + geser);
    ubah_stok = true;
  }
  for (auto& kv : std::vector<std::pair<std::string, std::string>>{
           {"hpp", sql::angka(r.hpp)},
           {"harga_toko", sql::angka(r.harga_toko)},
           {"diskon_toko", sql::teks(r.diskon_toko)},
           {"point_m", sql::angka(r.point_m)},
           {"point", sql::angka(r.point)},
           {"tgl_terakhir", safe_date(r.tgl_terakhir)},
           {"expired", safe_date(r.expired)},
           {"nol_price", sql::bendera(r.nol_price)},
           {"nol_price_diskon", sql::bendera(r.nol_price_diskon)},
           {"sudah_ppn", sql::bendera(r.sudah_ppn)},
           {"supplier", sql::teks(r.kode_supplier)},
           {"harga_partai", sql::angka(r.harga_partai)},
           {"harga_cabang", sql::angka(r.harga_cabang)},
           {"harga_lain", sql::angka(r.harga_lain)},
           {"harga_toko2", sql::angka(r.harga_toko2)},
           {"harga_partai2", sql::angka(r.harga_partai2)},
           {"harga_cabang2", sql::angka(r.harga_cabang2)},
           {"harga_lain2", sql::angka(r.harga_lain2)},
           {"harga_toko3", sql::angka(r.harga_toko3)},
           {"harga_partai3", sql::angka(r.harga_partai3)},
           {"harga_cabang3", sql::angka(r.harga_cabang3)},
           {"harga_lain3", sql::angka(r.harga_lain3)},
           {"harga_toko4", sql::angka(r.harga_toko4)},
           {"harga_partai4", sql::angka(r.harga_partai4)},
           {"harga_cabang4", sql::angka(r.harga_cabang4)},
           {"harga_lain4", sql::angka(r.harga_lain4)},
           {"kode_barcode2", sql::teks(r.kode_barcode2)},
           {"nama2", sql::teks(r.nama2)},
           {"kode_barcode3", sql::teks(r.kode_barcode3)},
           {"nama3", sql::teks(r.nama3)},
           {"kode_barcode4", sql::teks(r.kode_barcode4)},
           {"nama4", sql::teks(r.nama4)},
           {"satuan2", sql::teks(r.satuan2)},
           {"satuan3", sql::teks(r.satuan3)},
           {"satuan4", sql::teks(r.satuan4)},
           {"isi2", sql::angka(r.isi2)},
           {"isi3", sql::angka(r.isi3)},
           {"isi4", sql::angka(r.isi4)},
           {"ukuran", sql::teks(r.ukuran)},
           {"warna", sql::teks(r.warna)},
           {"merk", sql::teks(r.merk)},
           {"lokasi", sql::teks(r.lokasi)},
           {"stokmin", sql::angka(r.stokmin)},
           {"stokmax", sql::angka(r.stokmax)},
           {"stokmin_gudang", sql::angka(r.stokmin_gudang)},
           {"stokmax_gudang", sql::angka(r.stokmax_gudang)},
           {"toko_rusak", sql::angka(r.toko_rusak)},
           {"gudang_rusak", sql::angka(r.gudang_rusak)},
           {"ket", sql::teks(r.ket)},
           {"keterangan_foto", sql::teks(r.keterangan_foto)},
           {"komisi_spg", sql::bendera(r.komisi_spg)},
           {"sn", sql::bendera(r.sn)},
           {"stok_by_ukuran_warna", sql::bendera(r.stok_by_ukuran_warna)},
           {"tipe_disc_member", sql::teks(r.tipe_disc_member)},
           {"jum_diskon_member", sql::angka(r.jum_diskon_member)},
           {"jum_komisi_sales", sql::angka(r.jum_komisi_sales)}})
    k.push_back(std::move(kv));
  // An empty slot means the picture was not touched; leaving the column out keeps the stored name
  // even if it changed since the list was read.
  if (!gambar_baru.empty()) k.emplace_back("gambar", sql::teks(r.gambar));
  if (!gambar2_baru.empty()) k.emplace_back("gambar2", sql::teks(r.gambar2));

  std::string a, b;
  if (data_baru) {
    // Columns and values are collected in one pass, which keeps the two lists of the insert in the
    // same order.
    for (const auto& [kolom, nilai] : k) {
      a += (a.empty() ? "" : ",") + kolom;
      b += (b.empty() ? "" : ",") + nilai;
    }
    return "insert into barang (" + a + ") values (" + b + ")";
  }
  for (const auto& [kolom, nilai] : k) a += (a.empty() ? "" : ",") + kolom + "=" + nilai;
  // Found by the old code, while `kode` among the columns carries the new one: this is how an item
  // changes its code in place.
  return "update barang set " + a + " where kode=" + sql::teks(kode_lama);
}

// Reads a branch's working figure without adding a row, for the const methods. It goes by the
// record's code, so isi_record must have set that first; a branch without a row counts as 0.
double TambahBarangChangeNotifier::stok_cabang_diketik(const std::string& kd_cabang, bool toko) const {
  for (const auto& s : list_stok_cabang)
    if (s.kd_barang == barang.kode && s.kd_cabang == kd_cabang) return toko ? s.toko : s.gudang;
  return 0;
}

namespace {

// "toko 150, gudang 20": the figures a check compares, as the editor showed them.
std::string sebut_dimuat(const std::vector<hitungan::Angka>& angka) {
  std::string out;
  for (const auto& a : angka) out += (out.empty() ? "" : ", ") + a.kolom + " " + double_to_string_formatted(a.dimuat);
  return out;
}

}  // namespace

// Puts checks into the batch that refuse the save when stock the user typed over has moved since
// it was shown. Example: 10 was shown, 12 typed, and a sale made it 9 meanwhile; writing 12 would
// wipe out the sale. A new item has no stored stock to compare.
void TambahBarangChangeNotifier::periksa_stok(sql::Batch& b) const {
  if (data_baru) return;
  // Takes in only figures that were typed over. An untouched one is not written, so it may move
  // freely and needs no check. `ada` tells whether the row was stored when the stock was read.
  const auto ketik = [](std::vector<hitungan::Angka>& v, const char* kolom, double dimuat, double diketik, bool ada) {
    if (diketik != dimuat) v.push_back({kolom, {}, dimuat, diketik, ada});
  };
  const std::string pesan = " sudah berubah sejak form ini menampilkannya (";
  const std::string sebab = "): ada transaksi yang mengubah stoknya";
  if (!konteks.web) {
    std::vector<hitungan::Angka> v;
    ketik(v, "toko", stok_awal.toko, barang.toko, true);
    if (konteks.dual_stok) ketik(v, "gudang", stok_awal.gudang, barang.gudang, true);
    // jawaban_hilang goes along because a batch sent again after a lost answer may find the typed
    // figures already stored by its first sending.
    hitungan::tolak_bila_berubah(b, {"barang", sql::sama("kode", kode_lama)}, v, jawaban_hilang,
                                 "Stok barang " + kode_lama + pesan + sebut_dimuat(v) + sebab);
    return;
  }
  // the branches' rows in code order, the order sales lock them in
  std::vector<std::string> cabang;
  for (const auto& c : daftar_->list_cabang) cabang.push_back(c.kode);
  std::sort(cabang.begin(), cabang.end());
  for (const auto& c : cabang) {
    // Tells a branch whose row holds 0 from one that has no row yet; both are shown as 0 in the
    // editor.
    const bool ada = std::any_of(stok_awal.cabang.begin(), stok_awal.cabang.end(),
                                 [&](const StokDiCabang& s) { return s.kd_cabang == c; });
    std::vector<hitungan::Angka> v;
    ketik(v, "toko", stok_awal.cabang_toko(c, true), stok_cabang_diketik(c, true), ada);
    ketik(v, "gudang", stok_awal.cabang_toko(c, false), stok_cabang_diketik(c, false), ada);
    const std::string baris = "kd_barang=" + sql::teks(kode_lama) + " and kd_cabang=" + sql::teks(c);
    hitungan::tolak_bila_berubah(b, {"stok_di_cabang", baris}, v, jawaban_hilang,
                                 "Stok barang " + kode_lama + " di outlet " + c + pesan + sebut_dimuat(v) + sebab);
  }
}

// Reads the stock again and takes what changed into the open form, leaving the other fields as
// typed. `done` gets nothing when the read failed, an empty text when no figure moved, and
// otherwise a list such as "toko 8; gudang 3".
void TambahBarangChangeNotifier::baca_stok_tersimpan(std::function<void(std::optional<std::string>)> done) {
  auto dibaca = [this, done = std::move(done)](const Reply& reply) {
    StokDibaca d;
    try {
      d = baca_balasan_stok(reply, kode_lama, konteks.web);
    } catch (const std::exception&) {
      // Neither the form nor the baseline was touched up to here, so a failed read changes
      // nothing.
      return done(std::nullopt);
    }
    const auto f = [](double x) { return double_to_string_formatted(x); };
    std::vector<std::string> berubah;
    if (!konteks.web) {
      for (const bool toko : {true, false}) {
        const double tersimpan = cells::number(d.barang, toko ? 0 : 1);
        // A reference, so that the assignment below moves the baseline itself and the next save
        // compares with the new figure.
        double& dimuat = toko ? stok_awal.toko : stok_awal.gudang;
        // Shown 10, typed 15, stored still 10: the 15 stays. Stored 8 now: field and baseline both
        // become 8 and the typed 15 is given up, so the user decides again from the true figure.
        if (tersimpan == dimuat || (!toko && !konteks.dual_stok)) continue;
        berubah.push_back(std::string(toko ? "toko " : "gudang ") + f(tersimpan));
        dimuat = tersimpan;
        t(toko ? "toko" : "gudang") = f(tersimpan);
      }
    } else {
      for (const auto& c : daftar_->list_cabang) {
        // Left as made when the branch has no row in the reply.
        StokDiCabang tersimpan;
        for (const auto& s : d.cabang)
          if (s.kd_cabang == c.kode) tersimpan = s;
        std::string t_;
        for (const bool toko : {true, false}) {
          const double v = toko ? tersimpan.toko : tersimpan.gudang;
          if (v == stok_awal.cabang_toko(c.kode, toko)) continue;
          // Overwrites the working figure only where the stored one moved away from the baseline;
          // figures typed at other branches stay.
          set_nilai_cabang(toko ? "toko" : "gudang", c.kode, v);
          // The warehouse figure is taken over either way, but named to the user only where
          // warehouse stock is kept.
          if (toko || konteks.dual_stok)
            t_ += (t_.empty() ? " " : ", ") + std::string(toko ? "toko " : "gudang ") + f(v);
        }
        if (!t_.empty()) berubah.push_back("outlet " + c.kode + t_);
      }
      // After the loop, for two reasons: cabang_toko compares with the old baseline during it, and
      // the move empties the rows it reads.
      stok_awal.cabang = std::move(d.cabang);
    }
    // The size and colour tab does the same for its rows and returns its own descriptions, which
    // join the list.
    for (auto& s : tabs.uw.muat_tersimpan(d.baris, konteks.web)) berubah.push_back(std::move(s));
    // a total that follows the size and colour rows the user changed is their total again, as the
    // tab sets it
    if (tabs.uw.aktif && !konteks.web && tabs.uw.ubah_stok(false)) {
      t("toko") = f(tabs.uw.total("TOKO"));
      t("gudang") = f(tabs.uw.total("GUDANG"));
    }
    if (tabs.uw.aktif && konteks.web)
      for (const auto& c : daftar_->list_cabang)
        if (tabs.uw.ubah_stok(true, &c.kode)) {
          // Written after the stored figures above, so that a branch whose size and colour rows
          // were changed ends with the sum of those rows.
          set_nilai_cabang("toko", c.kode, tabs.uw.total_cabang("TOKO", c.kode));
          set_nilai_cabang("gudang", c.kode, tabs.uw.total_cabang("GUDANG", c.kode));
        }
    std::string out;
    for (const auto& s : berubah) out += (out.empty() ? "" : "; ") + s;
    done(out);
  };
  // Asks without the fingerprint on purpose of scope: only the stock is brought up to date here,
  // so `sidik` stays that of the earlier read, and a change to the item's other columns is still
  // noticed by the save.
  sender_(perintah_baca_stok(kode_lama, false), false, lifetime_.guard(std::move(dibaca)));
}

// Brings the item's row in the list up to the stock now stored, after a save. It works without the
// editor: the callback holds the list by shared pointer and copies of the code and mode, not
// `this`, and needs no lifetime guard.
void TambahBarangChangeNotifier::baca_stok_daftar(const std::string& kode) {
  // the list outlives the editor: its row takes the figures whenever they come
  sender_(perintah_baca_stok(kode, false), false, [daftar = daftar_, kode, web = konteks.web](const Reply& reply) {
    StokDibaca d;
    try {
      d = baca_balasan_stok(reply, kode, web);
    } catch (const std::exception&) {
      // The row simply keeps the figures it has; the save itself was already taken.
      return;
    }
    if (web) {
      // Swaps the item's branch rows as a whole, so that a row gone from the database disappears
      // here too. This must precede stok_dari_cabang below, which works from that list.
      std::erase_if(daftar->list_stok_di_cabang, [&](const StokDiCabang& s) { return s.kd_barang == kode; });
      for (const auto& s : d.cabang) daftar->list_stok_di_cabang.push_back(s);
    }
    bool ada = false;
    for (Barang& b : *daftar->list_barang) {
      if (b.kode != kode) continue;
      ada = true;
      if (web) {
        b.stok_dari_cabang(daftar->list_stok_di_cabang, daftar->kode_cabang);
      } else {
        b.toko = cells::number(d.barang, 0);
        b.gudang = cells::number(d.barang, 1);
      }
    }
    // The list may have moved to another page or search by now; then there is no row to redraw.
    if (!ada) return;
    if (const auto& src = daftar->barangDataSource()) {
      src->update_datagridrow(*daftar->list_barang);
      src->notifyListeners();
    }
  });
}

// Adds the branch stock and price statements of a web save, and the step that brings the shared
// lists in line afterwards. It must follow item_statement in the batch, whose stock difference is
// measured against the outlet rows before they change.
void TambahBarangChangeNotifier::baris_per_cabang(BatchSimpan& b) {
  if (!konteks.web) return;
  const std::string kode = barang.kode;
  // Price rows are replaced as a whole: all go, and the loop below inserts one for each branch
  // with a price. A branch whose prices were all set to 0 thus ends without a row.
  b.perintah.push_back("delete from harga_per_cabang where kode_barang=" + sql::teks(kode));
  // the branch rows below come after the check that their branches are still there
  const std::size_t sebelum_baris = b.perintah.size();
  // Collects, during the loop, which branches the new rows refer to; the checks themselves are
  // made at the end and put in before those rows.
  rujukan::Periksa cek(false);
  std::vector<StokDiCabang> stok;
  std::vector<HargaPerCabang> harga;
  for (const auto& c : daftar_->list_cabang) {
    StokDiCabang s;
    s.kode = kode + c.kode;
    s.kd_barang = kode;
    s.kd_cabang = c.kode;
    s.toko = ambil_stok_cabang("toko", c.kode, kode);
    s.gudang = ambil_stok_cabang("gudang", c.kode, kode);
    HargaPerCabang h;
    h.kode_barang = kode;
    h.kode_cabang = c.kode;
    // The order must match the column list of the insert below, where the values are pasted in as
    // one string, with hpp last. Each name must also be known to kolom_harga, whose result is used
    // without a null test.
    static const char* const nama[] = {"harga_toko",  "harga_partai",  "harga_cabang",  "harga_toko2",  "harga_partai2",
                                       "harga_cabang2", "harga_toko3", "harga_partai3", "harga_cabang3", "harga_toko4",
                                       "harga_partai4", "harga_cabang4", "hpp"};
    bool ada_harga = false;
    std::string nilai;
    for (const char* n : nama) {
      const double v = ambil_harga_per_cabang(n, c.kode, kode);
      *kolom_harga(h, n) = v;
      // One price above 0 is enough for a row; the others are then stored as 0.
      ada_harga = ada_harga || v > 0;
      nilai += "," + sql::angka(v);
    }
    const std::string baris = "insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) values (" +
                              sql::teks(s.kode) + "," + sql::teks(kode) + "," + sql::teks(c.kode) + ",";
    // A new item gets a row only at branches with stock. With 5 typed the row is inserted with 5,
    // or 5 is added to a row already there; the brackets keep a negative figure valid, as in
    // toko+(-2).
    if (data_baru) {
      if (s.toko != 0 || s.gudang != 0) {
        cek.baris("stok_di_cabang", {{"kd_cabang", c.kode}});
        const std::string t = sql::angka_polos(s.toko), g = sql::angka_polos(s.gudang);
        b.perintah.push_back(baris + "'" + t + "','" + g + "') on duplicate key update toko=toko+(" + t +
                             "),gudang=gudang+(" + g + ")");
      }
    } else {
      // A figure the user typed over the one shown is written as typed (periksa_stok checked that
      // the branch still holds the one shown); one left as shown is not written, so sales at the
      // branch meanwhile stay taken. A row not stored yet was shown as 0.
      std::string set;
      // Shown 5 and 2, typed 8 and 2: the insert carries 8 and 2 for a branch without a row, but
      // an existing row only gets "toko=8" and keeps its warehouse stock.
      if (s.toko != stok_awal.cabang_toko(c.kode, true)) set = "toko=" + sql::angka(s.toko);
      if (s.gudang != stok_awal.cabang_toko(c.kode, false))
        set += (set.empty() ? "" : ",") + std::string("gudang=") + sql::angka(s.gudang);
      // An empty `set` means nothing was typed over, and the branch's row is not mentioned at all.
      if (!set.empty()) {
        cek.baris("stok_di_cabang", {{"kd_cabang", c.kode}});
        b.ubah_stok = true;
        b.perintah.push_back(baris + sql::angka(s.toko) + "," + sql::angka(s.gudang) + ") on duplicate key update " +
                             set);
      }
    }
    if (ada_harga) cek.baris("harga_per_cabang", {{"kode_cabang", c.kode}});
    if (ada_harga)
      b.perintah.push_back(
          "insert into harga_per_cabang (kode_barang,kode_cabang,harga_toko,harga_partai,harga_cabang,harga_toko2,"
          "harga_partai2,harga_cabang2,harga_toko3,harga_partai3,harga_cabang3,harga_toko4,harga_partai4,harga_cabang4,"
          "hpp) values (" +
          sql::teks(kode) + "," + sql::teks(c.kode) + nilai + ")");
    // Remembered as sent, for the step after the save: the form may be edited again before the
    // answer comes.
    stok.push_back(s);
    harga.push_back(h);
  }
  // the outlets of the serials and of the size and colour rows its tabs add (written above)
  tabs.sn.sebut_cabang(cek);
  tabs.uw.sebut_cabang(cek, true);
  sql::Batch periksa;
  cek.sebelum(periksa);
  // Inserts the checks at the position noted before the loop. That is kept as an index and not an
  // iterator, because the push_backs in between may have moved the vector's storage.
  b.perintah.insert(b.perintah.begin() + static_cast<std::ptrdiff_t>(sebelum_baris), periksa.begin(), periksa.end());
  for (const auto& p : periksa.pemeriksaan()) b.pemeriksaan.push_back(p);
  // Runs from terapkan_sesudah_ok only, so the shared lists do not change when the database
  // refuses the batch.
  b.sesudah_ok.push_back([this, kode, stok = std::move(stok), harga = std::move(harga)] {
    auto& ds = daftar_->list_stok_di_cabang;
    // The old rows go first, since the two input methods only append; otherwise each save would
    // leave another copy of the item's rows.
    ds.erase(std::remove_if(ds.begin(), ds.end(), [&](const StokDiCabang& s) { return s.kd_barang == kode; }),
             ds.end());
    auto& dh = daftar_->list_harga_per_cabang;
    dh.erase(std::remove_if(dh.begin(), dh.end(), [&](const HargaPerCabang& h) { return h.kode_barang == kode; }),
             dh.end());
    for (const auto& s : stok) stok_di_cabang_input(s.kd_barang, s.kd_cabang, s.toko, s.gudang, "asli");
    for (const auto& h : harga) harga_per_cabang_input(h, "asli");
    // the list shows the values of this workstation's branch
    for (const auto& h : harga)
      if (h.kode_cabang == konteks.cabang) {
        // From here the record holds this branch's prices instead of the item's general ones,
        // ready for the list row that terapkan_sesudah_ok writes next.
        if (konteks.harga_jual_per_cabang) barang.harga_toko = h.harga_toko;
        if (konteks.harga_beli_per_cabang) barang.hpp = h.hpp;
      }
    for (const auto& s : stok)
      if (s.kd_cabang == konteks.cabang) {
        // Replaces the sum over the branches made by isi_record. When no branch carries the
        // workstation's code the sum stays.
        barang.toko = s.toko;
        barang.gudang = s.gudang;
      }
  });
}

// Writes the values the user made new in the editor into their lookup tables, in the same batch as
// the item. A value picked from the existing ones has no flag set and adds no statement.
void TambahBarangChangeNotifier::lookup_baru(BatchSimpan& b) {
  const Barang& r = barang;
  if (kategori_baru) tab_sql::lookup(b.perintah, "kategori", "kode", r.kategori);
  if (golongan_baru && !r.golongan.empty()) {
    // A group is known by category and code together, so only that pair is removed and written
    // again; the same code under another category stays. Deleting first keeps the pair from being
    // stored twice.
    b.perintah.push_back("delete from golongan where kode=" + sql::teks(r.golongan) +
                         " and kategori=" + sql::teks(r.kategori));
    b.perintah.push_back("insert into golongan (kategori,kode) values (" + sql::teks(r.kategori) + "," +
                         sql::teks(r.golongan) + ")");
  }
  if (satuan_baru) tab_sql::lookup(b.perintah, "satuanjual", "nama", r.satuan);
  if (satuan2_baru) tab_sql::lookup(b.perintah, "satuanjual", "nama", r.satuan2);
  if (satuan3_baru) tab_sql::lookup(b.perintah, "satuanjual", "nama", r.satuan3);
  if (satuan4_baru) tab_sql::lookup(b.perintah, "satuanjual", "nama", r.satuan4);
  if (supplier_baru && !r.kode_supplier.empty()) {
    // A supplier of that code stored meanwhile (another workstation, or beyond the list this editor
    // read) stays as it is, with its balances and the purchases that name it.
    const std::string K = sql::teks(r.kode_supplier);
    // Selecting the two literals from dual gives one row, or none when the code exists, so the
    // insert does nothing for a supplier already stored and does not fail.
    b.perintah.push_back("insert into supplier (kode,nama) select " + K + "," + sql::teks(r.nama_supplier) +
                         " from dual where not exists (select 1 from supplier where kode=" + K + ")");
  }
  // a size or colour made new on the "Ukuran & Warna" tab as well is written there, once
  if (ukuran_baru && !ada(tabs.uw.list_ukuran_baru, r.ukuran)) tab_sql::lookup(b.perintah, "ukuran", "kode", r.ukuran);
  // The same rule as for the size above: skipped here when the tab lists the colour among its own
  // new ones.
  if (warna_baru && !ada(tabs.uw.list_warna_baru, r.warna)) tab_sql::lookup(b.perintah, "warna", "kode", r.warna);
  if (lokasi_baru) tab_sql::lookup(b.perintah, "lokasi", "kode", r.lokasi);
}

// Builds the whole save as one ordered batch and sends nothing itself. Checks come before the
// writes they protect, the item before its branch rows, and a closing check last. It may be called
// again for the same edit; jawaban_hilang then tells the checks that the first sending may have
// been stored.
BatchSimpan TambahBarangChangeNotifier::simpandata() {
  // First, since every builder below reads the record and not the text fields.
  isi_record();
  BatchSimpan b;
  // An edit starts with the item as its editor read it (after a lost answer: or as this very
  // edit stored it); a new item has nothing stored to compare.
  const sidik::Rekam& rekam = rekam_barang(konteks.skema_harga4);
  // The checks are written into a Batch of another type; this carries over both the statements and
  // the entries that describe them, in the order they were made.
  const auto periksa = [&b](const std::function<void(sql::Batch&)>& tulis) {
    sql::Batch cek;
    tulis(cek);
    for (const auto& p : cek) b.perintah.push_back(p);
    for (const auto& p : cek.pemeriksaan()) b.pemeriksaan.push_back(p);
  };
  // the serials it drops first, then the stock rows, in the order sales lock them (a sale's serials,
  // then its outlets and items): a sale and this save wanting one serial wait for each other, never
  // in a circle, and a serial sold meanwhile is what the refusal names
  tabs.sn.periksa_di_tempat(b.perintah, barang.kode);
  if (!data_baru) {
    periksa([&](sql::Batch& cek) { periksa_stok(cek); });
    periksa([&](sql::Batch& cek) { sidik::harus_sama(cek, rekam, kode_lama, sidik, "Barang", true, jawaban_hilang); });
  }
  // Before baris_per_cabang, so that the outlet figures it subtracts are still the stored ones.
  b.perintah.push_back(item_statement(b.ubah_stok));
  // Both tabs need to know before `tulis` builds their statements whether the batch may already
  // have been stored once.
  tabs.grup.dikirim_lagi = jawaban_hilang;
  tabs.uw.dikirim_lagi = jawaban_hilang;
  tabs.tulis(b.perintah, barang.kode, satuan_editor(*this), konteks);
  // Stock counts as changed when either the item statement or a size and colour row changes it;
  // baris_per_cabang may still set it for an outlet.
  b.ubah_stok = b.ubah_stok || tabs.uw.ubah_stok(konteks.web);
  // one update of every shared list the child tabs write, once the database took the batch
  b.sesudah_ok.push_back([this, kode = barang.kode] { tabs.perbarui_daftar(*daftar_, kode); });
  baris_per_cabang(b);
  // a new item's stock rows are made with it: sent again, the batch fails on the item stored
  b.ubah_stok = b.ubah_stok && !data_baru;
  // Reads the tabs' lists of new sizes and colours to avoid writing the same value twice.
  lookup_baru(b);
  if (!data_baru)
    periksa([&](sql::Batch& cek) {
      // Placed after all writes of the batch. It gets the old and the new code, since the update
      // may have renamed the item by then.
      sidik::harus_sama_akhir(cek, rekam, kode_lama, barang.kode, sidik, "Barang", jawaban_hilang);
    });
  return b;
}

// Notes whether the answer to the last save was lost, so that nobody knows if it was stored. Pass
// it each save's reply: a reply that did arrive sets the flag back, and the next batch is then
// checked as a first sending.
void TambahBarangChangeNotifier::catat_jawaban(const Reply& reply) { jawaban_hilang = reply.hilang; }

// Carries a save that the database took into the editor and the shared lists. Call it once for
// each batch, and only after success.
void TambahBarangChangeNotifier::terapkan_sesudah_ok(BatchSimpan& batch) {
  // First, because these steps may put this branch's prices and stock into the record, which is
  // copied to the list row further down.
  for (auto& f : batch.sesudah_ok) f();
  // Emptied so that the same batch cannot apply its steps a second time.
  batch.sesudah_ok.clear();
  auto& d = *daftar_;
  const Barang& r = barang;
  // Makes a value known to the lookup lists without reading them again; empty values and those
  // already there are left out.
  auto tambah = [](std::vector<std::string>& list, const std::string& v) {
    if (!v.empty() && !ada(list, v)) list.push_back(v);
  };
  tambah(d.list_kategori, r.kategori);
  for (const auto* s : {&r.satuan, &r.satuan2, &r.satuan3, &r.satuan4}) tambah(d.list_satuan, *s);
  if (!r.golongan.empty() &&
      std::none_of(d.list_golongan.begin(), d.list_golongan.end(),
                   [&](const Golongan& g) { return g.kategori == r.kategori && g.kode == r.golongan; })) {
    Golongan g;
    g.kategori = r.kategori;
    g.kode = r.golongan;
    d.list_golongan.push_back(g);
  }
  tambah(d.list_ukuran, r.ukuran);
  tambah(d.list_warna, r.warna);
  tambah(d.list_lokasi, r.lokasi);
  // a supplier created with the item is a known one from now on
  if (!r.kode_supplier.empty() &&
      std::none_of(d.list_supplier.begin(), d.list_supplier.end(),
                   [&](const Supplier& s) { return s.kode == r.kode_supplier; })) {
    Supplier s;
    s.kode = r.kode_supplier;
    s.nama = r.nama_supplier;
    d.list_supplier.push_back(s);
  }
  // The supplier is stored now, so a further save does not try to insert it again.
  supplier_baru = false;
  // the pictures are saved: the names stand as stored
  gambar_baru.clear();
  gambar2_baru.clear();
  sudah_disimpan = true;
  auto& list = *d.list_barang;
  terapkan_ke_daftar(list, data_baru, index_barang, barang);
  // The row just written shows what was typed; this then fetches the figures really stored, which
  // include sales made meanwhile.
  baca_stok_daftar(barang.kode);
  // The item may have been given another code by this save; the next update must look for it under
  // that one.
  kode_lama = barang.kode;
  // the stock now stored is what a further save of this item differs from
  stok_awal.toko = r.toko;
  stok_awal.gudang = r.gudang;
  // Rebuilds the branch baseline from the working rows. Only the branch code and the two figures
  // are filled, which is all that cabang_toko reads.
  stok_awal.cabang.clear();
  for (const auto& c : d.list_cabang) {
    StokDiCabang s;
    s.kd_cabang = c.kode;
    s.toko = ambil_stok_cabang("toko", c.kode, r.kode);
    s.gudang = ambil_stok_cabang("gudang", c.kode, r.kode);
    stok_awal.cabang.push_back(s);
  }
  // The size and colour rows get a new baseline as well, so that the next save does not count the
  // same changes again.
  tabs.uw.asal = tabs.uw.baris;
  // the item as this save stored it is what its next save compares
  sidik::baca(sender_, rekam_barang(konteks.skema_harga4), barang.kode,
              lifetime_.guard([this](std::optional<std::string> s) {
                // unread, the old one stays: the next save is refused rather than let through
                if (s) sidik = *s;
              }));
}

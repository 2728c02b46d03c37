// The item editor's state and save, without GTK: the edited item and its field texts, the lists
// it shares with the item list, the pending lookup values with their new-value flags, the models
// of the child tabs, the pictures, loading an item into the fields, the per-branch working rows,
// and the one batch that saves the item.
//
// The editor works on a copy of the item, with the item's stock read afresh when it opens. The
// item list's record, its page and its lookup lists
// change only after the database took the save (terapkan_sesudah_ok); a failed save leaves them
// as they were. The editor holds the item list's notifier by shared ownership, so the lists it
// points into live as long as the editor does.
//
// Main-loop only; no locking.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global/konteks.h"

#include "global/async.h"
#include "global/sender.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "models/barang.h"
#include "models/cabang.h"
#include "models/harga_per_cabang.h"
#include "screens/databarang/barang_tabs.h"
#include "screens/databarang/data_barang_change_notifier.h"

// One save: the statements in their order and what the item list's lists take once the database
// answered "OK".
struct BatchSimpan {
  std::vector<std::string> perintah;
  std::vector<std::function<void()>> sesudah_ok;
  // It writes stock typed over an existing item's (the item's, a branch's or a size/colour row's):
  // refused, the editor reads the stored stock again.
  bool ubah_stok = false;
  // The checks among the statements, read again after a refusal to tell which stopped it.
  std::vector<sql::Batch::Pemeriksaan> pemeriksaan;
  // The statements joined by ";".
  std::string teks() const;
};

// What an item's fingerprint is made of: the columns and child rows the editor writes as they
// stand (names, prices, units, tiered prices, group and branch prices), not the stock documents
// move. Nor the size and colour rows and serial numbers: documents make them too (a transfer
// brings in a new size), and the editor writes them by row, by difference, with checks of their
// own. `harga4`: the price groups have a fourth level.
const sidik::Rekam& rekam_barang(bool harga4);

// Marker of a pending picture name: the stored picture is removed with the next save.
inline constexpr const char* kGambarHapus = "__DELETE__";

// The text fields of the editor, keyed by the item column they edit.
using TeksBarang = std::map<std::string, std::string>;

class TambahBarangChangeNotifier {
 public:
  // `daftar` is the item list's notifier: its lookup lists, page and child lists are shared.
  // `barang` is the record to edit (a blank one for a new item) and `index_barang` its row in the
  // page (-1 for a new item).
  TambahBarangChangeNotifier(bool data_baru, std::shared_ptr<DataBarangChangeNotifier> daftar, Barang barang,
                             int index_barang, EditorSender sender);
  TambahBarangChangeNotifier(const TambahBarangChangeNotifier&) = delete;
  TambahBarangChangeNotifier& operator=(const TambahBarangChangeNotifier&) = delete;

  DataBarangChangeNotifier& daftar() { return *daftar_; }
  const DataBarangChangeNotifier& daftar() const { return *daftar_; }

  // The settings as the editor opened: mode, branch, warehouse stock, per-branch prices, optional
  // columns, automatic codes.
  Konteks konteks = Konteks::sekarang();

  // ---- the record ------------------------------------------------------------------------------
  bool data_baru;
  Barang barang;           // the editor's copy of the item
  int index_barang;        // row in the page, -1 for a new item
  std::string kode_lama;   // the code as loaded: key of the update
  TeksBarang teks;         // the text fields by column name ("kode", "harga_toko2", "isi", ...)
  std::string& t(const std::string& kolom) { return teks[kolom]; }

  // ---- chosen lookup values and their flags ---------------------------------------------------
  std::string kategori, golongan, satuan, satuan2, satuan3, satuan4, nama_supplier, kode_supplier, ukuran, warna,
      merk, lokasi, tipe_disc_member;
  bool kategori_baru = false, golongan_baru = false, satuan_baru = false, satuan2_baru = false,
       satuan3_baru = false, satuan4_baru = false, supplier_baru = false, ukuran_baru = false, warna_baru = false,
       merk_baru = false, lokasi_baru = false;
  // At the next refresh of that lookup field, show the chosen value and clear the flag.
  bool isi_teks_kategori = true, isi_teks_golongan = true, isi_teks_satuan = true, isi_teks_satuan2 = true,
       isi_teks_satuan3 = true, isi_teks_satuan4 = true, isi_teks_supplier = true, isi_teks_ukuran = true,
       isi_teks_warna = true, isi_teks_merk = true, isi_teks_lokasi = true;
  std::vector<std::string> list_subkategori;  // sub-categories of the chosen category

  // ---- flags ---------------------------------------------------------------------------------
  bool sudah_disimpan = false;
  bool sedang_menyimpan = false;  // a save runs: no second one starts, from any key or button
  int index_tab = 0;

  // ---- child rows of the edited item (the editor's own) ---------------------------------------
  std::vector<StokDiCabang> list_stok_cabang;     // working rows per (item code, branch)
  std::vector<HargaPerCabang> list_harga_cabang;  // working rows per (item code, branch)
  std::vector<Cabang> list_cabang_plus_semua;     // "SEMUA" (code "--"), then every branch
  // Price groups, tiered prices, sizes and colours (with the new sizes and colours) and serial
  // numbers of the item, with what was typed on their tabs (barang_tabs.h).
  TabsBarang tabs;
  // Column of each branch's stock card on the "Standart" tab ("kiri" or "kanan"), by list position.
  std::vector<std::string> posisi_kolom;

  // ---- pictures (slot 1 and 2) ----------------------------------------------------------------
  std::string file_gambar, file_gambar2;   // picked local files, "" for none
  std::string gambar_baru, gambar2_baru;   // "" unchanged, kGambarHapus, or the uploaded name
  std::string& file_slot(int slot) { return slot == 2 ? file_gambar2 : file_gambar; }
  std::string& baru_slot(int slot) { return slot == 2 ? gambar2_baru : gambar_baru; }
  std::string& tersimpan_slot(int slot) { return slot == 2 ? barang.gambar2 : barang.gambar; }
  // The stored picture of a slot goes with the next save (the host deletes it once the database
  // took the save).
  void hapus_gambar_tersimpan(int slot);
  // Drops a picked, not yet saved picture of a slot.
  void hapus_gambar_dipilih(int slot);
  // Pictures whose file the host is to delete after a successful save: (slot, stored name).
  std::vector<std::pair<int, std::string>> gambar_dihapus_sesudah_simpan() const;

  // ---- stock as read when the editor opened ---------------------------------------------------
  // An existing item's stock is read from the database when the editor opens (the list's copy may
  // be older than sales made since). A figure typed over it (a count) is written as typed, and
  // only while the stored one is still this; a figure left as shown is not written, so what
  // documents moved meanwhile stays moved.
  struct StokAwal {
    bool siap = false;    // read (always for a new item, which has none)
    std::string pesan;    // why it could not be read
    double toko = 0, gudang = 0;
    std::vector<StokDiCabang> cabang;  // web mode: the item's branch rows
    double cabang_toko(const std::string& kd_cabang, bool toko) const;
  };
  StokAwal stok_awal;
  // The stored item's fingerprint (rekam_barang), read with its stock when the editor opens and
  // again after each save; a save of an edit is refused when the item no longer has it.
  std::string sidik;

  // ---- loading ---------------------------------------------------------------------------------
  // Loads `b` into the fields. For a new item with automatic codes the code is asked for first;
  // `selesai` gets "" or, when that failed, the reason (the code field is then left empty and
  // editable). `selesai` runs later, never on the caller's stack.
  void load_data(const Barang& b, std::function<void(const std::string& gagal)> selesai);
  // Readies the flags and fields for a further new item.
  void resetdata();
  // After "YES" in the success dialog: a blank new item without any child row, change flag or
  // picture of the previous one. Then load_data with a blank record.
  void mulai_item_baru(std::function<void(const std::string& gagal)> selesai);
  // What choosing tab `index` prepares.
  void tabbar_ontap(int index);
  static Cabang value_semua_cabang();

  // ---- per-branch working rows ----------------------------------------------------------------
  double ambil_harga_group(const std::string& kunci, const std::string& kode_group, const std::string& kode_barang) const;
  double ambil_harga_per_cabang(const std::string& nama, const std::string& kode_cabang, const std::string& kode_barang);
  double ambil_stok_cabang(const std::string& jenis, const std::string& kode_cabang, const std::string& kode_barang);
  void stok_di_cabang_input(const std::string& kode_barang, const std::string& kode_cabang, double toko, double gudang,
                            const std::string& mode);
  void harga_per_cabang_input(const HargaPerCabang& h, const std::string& mode);
  // A typed per-branch value ("toko", "gudang", "hpp", "harga_toko" .. "harga_cabang4") of the
  // branch, under the code field's current text.
  void set_nilai_cabang(const std::string& nama, const std::string& kode_cabang, double nilai);
  // The column of every branch card and each branch's row number; run before a page is drawn.
  void siapkan_halaman();

  // ---- saving ---------------------------------------------------------------------------------
  // What stops a save before anything is sent ("" when nothing does): an empty code or name, a
  // number field whose text is no number.
  std::string periksa_simpan() const;
  // A price group added here takes the code the editor chose; another workstation may have made a
  // group of that code meanwhile, which this save must not take over. `done` gets "" when no new
  // group's code is taken, else the refusal (later, never on the caller's stack).
  void cek_grup_baru(std::function<void(const std::string& tolak)> done);
  // A supplier typed by hand that is in no list gets its code from the database first.
  bool perlu_kode_supplier() const { return supplier_baru && !nama_supplier.empty() && kode_supplier.empty(); }
  // Fills `barang` from the fields and builds the batch. Nothing shared changes here: the
  // batch's sesudah_ok does that, after "OK".
  BatchSimpan simpandata();
  // After "OK": runs the batch's deferred changes, adds the new lookup values to the shared lists,
  // puts the record into the page and sets sudah_disimpan. The page's row then takes the item's
  // stock as stored, read again (baca_stok_daftar).
  void terapkan_sesudah_ok(BatchSimpan& batch);
  // Reads the stock of item `kode` as stored (a sale made while the editor was open moved it from
  // what the editor showed) into its row of the item list and redraws the list, also once the
  // editor has closed; in mode "web" its outlets' rows too, the row showing the list's outlet as
  // the list does. Unread, the row keeps what the save wrote.
  void baca_stok_daftar(const std::string& kode);
  // Notes the answer of a save sent.
  void catat_jawaban(const Reply& reply);
  // The last save went out and its answer was lost: the stored item may be that very edit, so a
  // stock already at the figure typed passes the next save's check (written as typed, once).
  bool jawaban_hilang = false;
  // After a refused save that typed stock: reads the item's stock as stored now. Every figure
  // that moved since the editor showed it is what the editor shows (and its next save compares
  // with) from then on, in place of what was typed there; a figure that did not move keeps what
  // was typed. A total that follows the size and colour rows the user changed is their total
  // again. `done` gets the figures that moved, named with their stored values ("" when none), or
  // none when the stock could not be read (later, never on the caller's stack).
  void baca_stok_tersimpan(std::function<void(std::optional<std::string> berubah)> done);

  const EditorSender& sender() const { return sender_; }
  const Lifetime& lifetime() const { return lifetime_; }

 private:
  // Reads the item's stock rows into the record, the tabs and the working branch rows.
  void baca_stok(const std::string& kode, std::function<void()> lanjut);
  // The request reading the item's stock (and, with `sidik`, its fingerprint).
  std::string perintah_baca_stok(const std::string& kode, bool sidik) const;
  // The checks that the stock figures typed over an existing item's are still stored as shown.
  void periksa_stok(sql::Batch& b) const;
  // Branch `kd_cabang`'s shop (`toko`) or warehouse stock as typed, 0 without a working row.
  double stok_cabang_diketik(const std::string& kd_cabang, bool toko) const;
  std::string item_statement(bool& ubah_stok) const;
  void isi_record();
  void baris_per_cabang(BatchSimpan& b);
  void lookup_baru(BatchSimpan& b);

  std::shared_ptr<DataBarangChangeNotifier> daftar_;
  std::unique_ptr<DataBarangChangeNotifier> sendiri_;  // never loads: asks for the next item code
  EditorSender sender_;
  Lifetime lifetime_;
};

// The serial-number check that runs before a save: the message that stops it and the tab to
// show, or nothing.
struct CekSimpan {
  std::string judul, pesan;
  int tab = 0;
};
std::optional<CekSimpan> cek_serial_number(const TambahBarangChangeNotifier& s);

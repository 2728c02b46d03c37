#pragma once
// The state behind the settings screen: company row, branches, couriers, access levels with their
// rights, users, the account's wallet and profile, the shipping origin and the printer names.
// One batch of nine statements fills it when it is created and again after a rights save; the
// wallet's later pages come one at a time. The saves of the five tabs live here too, so that the
// screen only shows their outcome.
//
// Main-loop only. Replies that arrive after the notifier is gone do nothing.
#include <sigc++/signal.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "global/async.h"
#include "global/sender.h"
#include "global/server.h"
#include "global/sidik.h"
#include "models/cabang.h"
#include "models/data_invoice.h"
#include "models/karyawan.h"
#include "models/level.h"
#include "models/pengiriman.h"
#include "models/wilayah.h"

namespace daftar_master {
struct AturanHapus;
}

// A message for the screen's dialog: title and text.
struct PesanSetting {
  std::string judul;
  std::string teks;
};
using HasilSetting = std::function<void(std::optional<PesanSetting>)>;

// A line of the access levels tab: a list's or a screen's rights, a check box each, named by their
// columns of `level` (global/hak_akses.h). The first box is captioned by the line, the next three
// "Tambah", "Edit" and "Hapus"; an empty column: no box there.
struct BarisHak {
  const char* grup;                 // the group's label, on its first line ("" on the others)
  const char* caption;              // "Master Barang"; the boxes' names start with it
  std::array<std::string, 4> hak;   // the line's right, then its add, edit and delete rights
  const char* caption_lain = "";    // a box of its own caption after them ("Auto login kasir otomatis")
  std::string hak_lain = "";        // and its right
};

class SettingChangeNotifier123 {
 public:
  static constexpr int kInvoicePerHalaman = 20;
  // The lines of the access levels tab, in order: every right that a level grants and the
  // program reads has one box there, and no right has two.
  static const std::vector<BarisHak>& baris_hak();
  // The lines tests extend with one of their own for their run (tests/support/hak_uji.h).
  static std::vector<BarisHak>& baris_hak_uji();
  // The rights the tab writes: those with a box that the database has, as places in
  // hak_akses::semua().
  static std::vector<std::size_t> hak_diubah();

  // Starts the full load at once (through the gateway unless `sender` is given).
  explicit SettingChangeNotifier123(EditorSender sender = {}, bool mulai_load = true);
  ~SettingChangeNotifier123();
  SettingChangeNotifier123(const SettingChangeNotifier123&) = delete;
  SettingChangeNotifier123& operator=(const SettingChangeNotifier123&) = delete;

  bool isLoading = false;
  bool selesai_load_data = false;
  // Set once a full load has been decoded; a tab whose data never arrived is not saved.
  bool sudah_dimuat = false;
  // Why the last full load failed ("" when it did not): the tabs then show no figure of an
  // earlier load, nor the empty ones of none.
  std::string pesan_gagal;
  // Why the last page of the wallet's invoices could not be read ("": it was).
  std::string pesan_dompet;

  std::string nama_toko, alamat_toko, kota_toko;
  bool harga_beli_beda_cabang = false, harga_jual_beda_cabang = false;
  std::string metode_hpp;

  // Fingerprints of what the General and access tabs save (global/sidik.h), as loaded or as their
  // last save left them: a save stores nothing once another workstation changed them meanwhile.
  std::string sidik_setup;
  std::map<std::string, std::string> sidik_level, sidik_karyawan;
  // The answer of the last save was lost: the next one may find its own edit stored.
  bool jawaban_hilang_ = false;

  std::vector<Cabang> listcabang;
  std::vector<Pengiriman> listpengiriman;
  std::vector<Level> listlevel;
  std::vector<Karyawan> listkaryawan;
  std::vector<Karyawan_Di_Cabang> listkaryawan_di_cabang;
  std::vector<DataInvoice> listinvoice;
  std::vector<Provinsi> listprovinsi;
  std::vector<Kota> listkota;
  std::vector<Kecamatan> listkecamatan;
  std::vector<std::string> listprinter{"Pilih Printer"};

  std::string level_selected;
  // Editing copy of the rights of level_selected, by their places in hak_akses::semua().
  std::vector<bool> hak;

  std::string menu_akun = "SALDO_DOMPET";
  std::string nama_depan, nama_belakang, email, telp;
  int halaman_dompet = 1;
  int jumlah_halaman_dompet = 0;
  long long jumlah_invoice = 0;
  double total_amount = 0, total_paid = 0, total_unpaid = 0, saldo_dompet = 0;

  bool ongkir_otomatis = false;
  std::string kode_provinsi_asal, kode_kota_asal, kode_kecamatan_asal;
  std::optional<Provinsi> provinsi_selected;
  std::optional<Kota> kota_selected;
  std::optional<Kecamatan> kecamatan_selected;

  sigc::signal<void()>& signal_changed() { return changed_; }
  void notifyListeners() { changed_.emit(); }

  void set_isLoading(bool v);
  void set_menu_akun(const std::string& v);
  void set_ongkir_otomatis(bool v);
  void set_provinsi_selected(std::optional<Provinsi> v);
  void set_kota_selected(std::optional<Kota> v);
  void set_kecamatan_selected(std::optional<Kecamatan> v);

  // ---- loading ----
  static std::string batch_perintah(bool web);
  static const char* kTabel;
  // The full load; `done` gets "OK" or the failure's text.
  void generateEmployeeList(std::function<void(const std::string&)> done = {});
  // Decodes one full reply; "OK" or the reply's error text. Throws on a missing or mistyped
  // member (the fields decoded before it keep their new values).
  std::string proses_json(const nlohmann::json& reply);
  void buka_data_dompet(int page);
  static int jumlah_halaman(long long jumlah_invoice);

  // ---- users and levels ----
  void pilih_karyawan(std::size_t index);
  // A user its editor saved (`r`, by its code): the list shows it, and the access save checks it
  // against the fingerprint stored now, read again.
  void user_tersimpan(const Karyawan& r);
  // Reads user `kode` again as stored (its name, level, phone and fingerprint) into the list: after
  // its editor's save, or its refusal, the editor opened next starts from what is stored.
  void baca_user(const std::string& kode);
  // A user or an access level its editor added: the list shows it, and the access save checks it
  // against the fingerprint it is stored with, read now (unread: that save is refused).
  void user_ditambah(const Karyawan& r);
  void level_ditambah(const Level& l);
  void pilih_level(const std::string& kode);
  void tampilkan_check_list_status();
  Karyawan* karyawan_terpilih();
  // Why the selected user may not be deleted, or nothing.
  std::optional<PesanSetting> tolak_hapus_user(const Karyawan& k) const;
  void hapus_user(const std::string& kode, HasilSetting done);
  void hapus_level(HasilSetting done);

  // ---- branches, couriers, shipping origin ----
  void hapus_cabang_terpilih(HasilSetting done);
  void hapus_pengiriman_terpilih(HasilSetting done);
  void pilih_provinsi(const Provinsi& p);
  void pilih_kota(const Kota& k);
  std::vector<Kota> kota_dari_provinsi() const;
  std::vector<Kecamatan> kecamatan_dari_kota() const;

  // ---- saves of the tabs ----
  void simpan_general(HasilSetting done);
  void simpan_akses(HasilSetting done);
  void simpan_password(const std::string& lama, const std::string& baru, const std::string& konfirmasi,
                       HasilSetting done);
  void simpan_profile(const std::string& depan, const std::string& belakang, const std::string& mail,
                      const std::string& telepon, HasilSetting done);
  void simpan_pengiriman(const std::string& jasa_pengiriman, HasilSetting done);

  static std::string sql_simpan_general(const SettingChangeNotifier123& n, bool web);
  std::string sql_simpan_akses() const;
  // What the fingerprints of the company row, a level's rights and a user's level are made of.
  static const sidik::Rekam& rekam_setup(bool web);
  static sidik::Rekam rekam_level();
  static const sidik::Rekam& rekam_karyawan();

 private:
  void kirim(const std::string& text, bool execute, ServerReply done);
  // Sends a batch with checks; `done` gets "" or the message, refusals told in the user's words.
  void kirim_batch(sql::Batch b, std::function<void(const std::string& pesan)> done);
  void pilih_kecamatan_pertama();
  // Deletes record `kode` by `aturan`: what the shop's data still names stays, and `done` gets why.
  void hapus_dari(std::string kode, std::function<void()> hapus_lokal, HasilSetting done,
                  const daftar_master::AturanHapus& aturan);
  void muat_printer();
  template <class T>
  void hapus_terpilih(std::vector<T>& list, HasilSetting done, const daftar_master::AturanHapus& aturan);

  EditorSender sender_;
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};

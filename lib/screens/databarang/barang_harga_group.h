// The item editor's customer and agent price groups ("Harga Pelanggan", "Harga Agen"): the two
// group lists with the eight price texts of each group for this item, adding, renaming and
// deleting groups, and the statements the item's save batch takes from them.
//
// The typed price texts live here, beside their group, so adding or deleting a group, a tab
// switch or a window resize never puts the stored prices back over what was typed. The group
// table is written by change: a group this editor deleted, added or renamed is written, and the
// groups another workstation made meanwhile stay as they are; a new group whose code another
// workstation took meanwhile refuses the save.
//
// GTK-free; main-loop only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "global/rujukan.h"
#include "global/sql.h"
#include "models/grouphrgpelanggan.h"
#include "models/hrgpergroup.h"

// One group and its price texts for this item, in the order hrg_toko_1..4, hrg_partai_1..4.
struct IsianHargaGroup {
  Grouphrgpelanggan grup;
  std::array<std::string, 8> harga;
};

class HargaGroupBarang {
 public:
  static constexpr const char* kPelanggan = "PELANGGAN";
  static constexpr const char* kAgen = "AGEN";

  // Splits `semua_grup` by the sign of the code (negative: agents) and prepares the price texts
  // from the item's rows of `harga` (0 shows as empty text). Clears both change flags.
  void muat(const std::vector<Grouphrgpelanggan>& semua_grup, const std::vector<Hrgpergroup>& harga,
            const std::string& kode_barang);

  std::vector<IsianHargaGroup>& daftar(const std::string& jenis);
  const std::vector<IsianHargaGroup>& daftar(const std::string& jenis) const;

  // The smallest free code of the kind: 1, 2, 3, ... or -1, -2, -3, ...
  std::string kode_baru(const std::string& jenis) const;
  // The name of the group with that code, "" when there is none.
  std::string nama(const std::string& jenis, const std::string& kode) const;
  // A new group (any name, an empty one too) at the end of its list; returns its code.
  std::string tambah(const std::string& jenis, const std::string& nama);
  void ganti_nama(const std::string& jenis, const std::string& kode, const std::string& nama);
  // Drops the group at `index` of its list, with its typed prices.
  void hapus(const std::string& jenis, std::size_t index);
  // kolom 0..3 shop price of units 1..4, 4..7 wholesale price of units 1..4.
  void set_harga(const std::string& jenis, std::size_t index, int kolom, const std::string& teks);

  // "" when every typed price of the kind's groups reads (baca_ketikan), else why the first one
  // does not, naming its group and column.
  std::string periksa(const std::string& jenis) const;

  bool grup_diubah = false;   // the group list changed: the save writes the group table
  bool harga_diubah = false;  // a price was typed or a group deleted: the save rewrites this item's prices
  // The editor's last save lost its answer: a group it renames may be stored with the new name.
  bool dikirim_lagi = false;

  // The statements of the save for item `kode` (nothing for a flag that is not set): the group
  // table, then this item's group prices. `level4`: the database has hrg_toko_4 / hrg_partai_4.
  void tulis(std::vector<std::string>& perintah, const std::string& kode, bool level4) const {
    tulis_grup(perintah, kode);
    tulis_harga(perintah, kode, level4);
  }
  void tulis_grup(std::vector<std::string>& perintah, const std::string& kode) const;
  // The checks inside the save of item `kode`, in the order the save runs them: each group
  // renamed or deleted here still has the name this editor loaded (another workstation's rename
  // is not overwritten), and none of the rows or records of a group deleted here names it any
  // more; then every group this item's prices name is still there.
  std::vector<sql::Batch::Pemeriksaan> pemeriksaan(const std::string& kode) const;
  void tulis_harga(std::vector<std::string>& perintah, const std::string& kode, bool level4) const;
  // After tulis(): brings the item list's shared lists in line with what was written.
  void perbarui_daftar(std::vector<Grouphrgpelanggan>& list_grouphrgpelanggan,
                       std::vector<Hrgpergroup>& list_hrgpergroup, const std::string& kode) const;

  // The codes of the groups this editor added (they are inserted by the save).
  std::vector<std::string> kode_grup_baru() const;
  // Which of those codes the group table holds by now (made on another workstation meanwhile):
  // result "terpakai", one row (code, name) per code taken.
  static std::string kode_terpakai_envelope(const std::vector<std::string>& kode);
  // "" when no code is taken, else the refusal to show. Throws std::runtime_error for a reply
  // that cannot be read.
  static std::string pesan_kode_terpakai(const std::string& reply);

  // How many items and customers use a group, asked before it is deleted. Result "pakai": one
  // row with the count of items that carry prices of the group and of customers in it.
  static std::string pemakaian_envelope(const std::string& kode);
  // The question to ask, from a reply to pemakaian_envelope(). Throws std::runtime_error for a
  // reply that cannot be read.
  static std::string pertanyaan_hapus(const std::string& nama, const std::string& reply);

 private:
  std::vector<sql::Batch::Pemeriksaan> pemeriksaan_grup(const std::string& kode) const;
  rujukan::Periksa grup_dipakai() const;

  std::vector<IsianHargaGroup> pelanggan_, agen_;
  std::vector<Grouphrgpelanggan> asal_;  // the groups as loaded
};

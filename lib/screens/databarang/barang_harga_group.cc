/*
 * Keeps the price groups and one item's prices per group while they are edited, then produces the
 * checks and statements for saving them. muat() splits the groups into customers and agents by the
 * sign of their code and keeps the loaded state in `asal_`, against which later group changes are
 * worked out. `grup_diubah` and `harga_diubah` switch the group part and the price part of the
 * save on separately. Prices stay as typed text until the save, so periksa() should pass for both
 * kinds before tulis_harga() runs.
 */
#include "screens/databarang/barang_harga_group.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "global/balasan_query.h"
#include "global/rujukan.h"
#include "global/server.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "models/row.h"
#include "screens/databarang/barang_tab_sql.h"


namespace {

// The sign of the code decides the kind: "-3" is an agent group, "3" a customer group. An empty
// code counts as customer.
bool agen(const std::string& kode) { return !kode.empty() && kode[0] == '-'; }

std::string teks_harga(double v) { return double_to_string_formatted(v); }

}  // namespace

void HargaGroupBarang::muat(const std::vector<Grouphrgpelanggan>& semua_grup, const std::vector<Hrgpergroup>& harga,
                            const std::string& kode_barang) {
  pelanggan_.clear();
  agen_.clear();
  // The untouched copy is what tells new, renamed and deleted groups apart at save time.
  asal_ = semua_grup;
  for (const auto& g : semua_grup) {
    IsianHargaGroup isi{g, {}};
    // The kind is derived from the code, whatever `jenis` the loaded group carries.
    isi.grup.jenis = agen(g.kode) ? kAgen : kPelanggan;
    for (const auto& h : harga) {
      if (h.kodebarang != kode_barang || h.kdgrouphrg != g.kode) continue;
      // Positions 0..3 are the toko prices of units 1 to 4, positions 4..7 the partai prices.
      // set_harga(), periksa(), tulis_harga() and perbarui_daftar() all rely on this order.
      isi.harga = {teks_harga(h.hrg_toko_1),   teks_harga(h.hrg_toko_2),   teks_harga(h.hrg_toko_3),
                   teks_harga(h.hrg_toko_4),   teks_harga(h.hrg_partai_1), teks_harga(h.hrg_partai_2),
                   teks_harga(h.hrg_partai_3), teks_harga(h.hrg_partai_4)};
      // The first price row of a group wins; a group without one keeps empty texts.
      break;
    }
    (isi.grup.jenis == kAgen ? agen_ : pelanggan_).push_back(std::move(isi));
  }
  grup_diubah = harga_diubah = false;
}

// Any text other than kAgen selects the customer list.
std::vector<IsianHargaGroup>& HargaGroupBarang::daftar(const std::string& jenis) {
  return jenis == kAgen ? agen_ : pelanggan_;
}
const std::vector<IsianHargaGroup>& HargaGroupBarang::daftar(const std::string& jenis) const {
  return jenis == kAgen ? agen_ : pelanggan_;
}

// Returns the lowest free number in the current list: with "1", "2" and "4" taken it gives "3",
// and for agents with "-1" taken it gives "-2". The code of a group deleted in this session is
// free again; if reused, the save compares it with the loaded group and sees at most a rename.
std::string HargaGroupBarang::kode_baru(const std::string& jenis) const {
  const auto& d = daftar(jenis);
  const int arah = jenis == kAgen ? -1 : 1;
  for (int i = 1;; ++i) {
    const std::string kode = std::to_string(arah * i);
    if (std::none_of(d.begin(), d.end(), [&](const IsianHargaGroup& g) { return g.grup.kode == kode; })) return kode;
  }
}

std::string HargaGroupBarang::nama(const std::string& jenis, const std::string& kode) const {
  for (const auto& g : daftar(jenis))
    if (g.grup.kode == kode) return g.grup.nama;
  return "";
}

// Only the group flag is set, so by itself a new group does not cause the item's prices to be
// rewritten.
std::string HargaGroupBarang::tambah(const std::string& jenis, const std::string& nama) {
  IsianHargaGroup g;
  g.grup.kode = kode_baru(jenis);
  g.grup.nama = nama;
  g.grup.jenis = jenis == kAgen ? kAgen : kPelanggan;
  daftar(jenis).push_back(g);
  grup_diubah = true;
  return g.grup.kode;
}

// The flag is set even if the name stays the same; the save compares names and then sends nothing
// for that group.
void HargaGroupBarang::ganti_nama(const std::string& jenis, const std::string& kode, const std::string& nama) {
  for (auto& g : daftar(jenis))
    if (g.grup.kode == kode) g.grup.nama = nama;
  grup_diubah = true;
}

// Both flags are needed: the group itself goes, and the item's price rows have to be rewritten
// without it. Later groups move down one index.
void HargaGroupBarang::hapus(const std::string& jenis, std::size_t index) {
  auto& d = daftar(jenis);
  if (index >= d.size()) return;
  d.erase(d.begin() + static_cast<long>(index));
  grup_diubah = harga_diubah = true;
}

// Stores the text unread; whether it is a number is decided in periksa(). An index or column out
// of range is ignored.
void HargaGroupBarang::set_harga(const std::string& jenis, std::size_t index, int kolom, const std::string& teks) {
  auto& d = daftar(jenis);
  if (index >= d.size() || kolom < 0 || kolom > 7) return;
  d[index].harga[static_cast<std::size_t>(kolom)] = teks;
  harga_diubah = true;
}

namespace {
bool ada_kode(const std::vector<IsianHargaGroup>& d, const std::string& kode) {
  return std::any_of(d.begin(), d.end(), [&](const IsianHargaGroup& g) { return g.grup.kode == kode; });
}
}  // namespace

// Each condition describes a reason to refuse, so the save may go on only when all of them are
// false. `kode` is the item being saved, whose own prices do not keep a group from being deleted.
std::vector<sql::Batch::Pemeriksaan> HargaGroupBarang::pemeriksaan_grup(const std::string& kode) const {
  std::vector<sql::Batch::Pemeriksaan> out;
  if (!grup_diubah) return out;
  for (const auto& g : asal_) {
    // For a deleted group `sekarang` is merely "", which is why `dihapus` is tested first below.
    const bool dihapus = !ada_kode(pelanggan_, g.kode) && !ada_kode(agen_, g.kode);
    const std::string sekarang = ada_kode(pelanggan_, g.kode) ? nama(kPelanggan, g.kode) : nama(kAgen, g.kode);
    if (!dihapus && sekarang == g.nama) continue;
    // Compared byte for byte: a rename that changes only the case is a change too. Sent again
    // after a lost answer, the rename this very edit stored passes as well.
    std::vector<std::string> nama_sah{g.nama};
    if (dikirim_lagi && !dihapus) nama_sah.push_back(sekarang);
    // Refuses when the stored row is gone or has another name than expected. Loaded as "A" and
    // renamed here to "B", a group that someone else has meanwhile named "C" stops the save
    // instead of being overwritten.
    out.push_back({"not exists (select 1 from grouphrgpelanggan where kode=" + sql::teks(g.kode) + " and " +
                       sql::persis_salah_satu("nama", nama_sah) + " for update)",
                   sidik::pesan_diubah("Group harga " + g.nama)});
  }
  // Second pass, for deleted groups only: each must no longer be referenced elsewhere.
  for (const auto& g : asal_) {
    if (ada_kode(pelanggan_, g.kode) || ada_kode(agen_, g.kode)) continue;
    const std::string K = sql::teks(g.kode), awal = "Group harga " + g.nama + " masih dipakai ";
    const std::string akhir = ", data tidak bisa dihapus";
    // what names a group, from the table of references (this item's own prices of the group go
    // with the save)
    for (const rujukan::Rujukan& r : rujukan::semua())
      if (std::string(r.master) == "grouphrgpelanggan" && r.hapus.nama)
        out.push_back({std::string("exists (select 1 from ") + r.tabel + " where " + r.kolom[0] + "=" + K +
                           (std::string(r.tabel) == "hrgpergroup" ? " and kodebarang<>" + sql::teks(kode) : "") +
                           " for update)",
                       awal + r.hapus.nama + akhir});
  }
  return out;
}

rujukan::Periksa HargaGroupBarang::grup_dipakai() const {
  // the groups this item's prices name that the group table held when the editor loaded and that
  // this save neither adds nor renames: still there, shared-locked until the save ends
  rujukan::Periksa cek(false);
  if (!harga_diubah) return cek;
  for (const auto* d : {&pelanggan_, &agen_})
    for (const auto& g : *d) {
      // A group missing from `asal_` is new and has no stored row to check yet. Renamed groups are
      // left to pemeriksaan_grup(), which already locks their rows.
      auto a = std::find_if(asal_.begin(), asal_.end(), [&](const Grouphrgpelanggan& x) { return x.kode == g.grup.kode; });
      if (a != asal_.end() && (!grup_diubah || a->nama == g.grup.nama)) cek.baris("hrgpergroup", {{"kdgrouphrg", g.grup.kode}});
    }
  return cek;
}

// Returns as conditions with messages the same checks that tulis_grup() and tulis_harga() place
// among their statements. The batch here only collects them and is never sent.
std::vector<sql::Batch::Pemeriksaan> HargaGroupBarang::pemeriksaan(const std::string& kode) const {
  std::vector<sql::Batch::Pemeriksaan> out = pemeriksaan_grup(kode);
  sql::Batch b;
  grup_dipakai().sebelum(b);
  for (const auto& p : b.pemeriksaan()) out.push_back(p);
  return out;
}

void HargaGroupBarang::tulis_grup(std::vector<std::string>& perintah, const std::string& kode) const {
  if (grup_diubah) {
    // a group still named elsewhere stops the whole save before anything is written
    for (const auto& p : pemeriksaan_grup(kode)) {
      // A scratch batch turns the condition and its message into a single statement that can be
      // put in `perintah`.
      sql::Batch cek;
      cek.tolak_bila(p.kondisi, p.pesan);
      perintah.push_back(cek[0]);
    }
    // Both lists fit in one map because the codes kode_baru() hands out differ in sign. Loaded 1
    // "A" and 2 "B", now 1 "X" and 3 "C", gives a delete of 2, an update of 1 and an insert of 3.
    std::map<std::string, std::string> sekarang;
    for (const auto* d : {&pelanggan_, &agen_})
      for (const auto& g : *d) sekarang[g.grup.kode] = g.grup.nama;
    std::map<std::string, std::string> lama;
    for (const auto& g : asal_) lama[g.kode] = g.nama;
    for (const auto& [k, nm] : lama)
      if (!sekarang.count(k)) perintah.push_back("delete from grouphrgpelanggan where kode=" + sql::teks(k));
    for (const auto& [k, nm] : sekarang) {
      auto it = lama.find(k);
      if (it == lama.end()) {
        // A group of the same code made elsewhere since this editor loaded (with its customers)
        // stays: the insert then fails and the whole save with it.
        perintah.push_back("insert into grouphrgpelanggan (kode,nama) values (" + sql::teks(k) + "," + sql::teks(nm) + ")");
      } else if (it->second != nm) {
        perintah.push_back("update grouphrgpelanggan set nama=" + sql::teks(nm) + " where kode=" + sql::teks(k));
      }
    }
  }
}

// Codes absent from the loaded groups, in the form kode_terpakai_envelope() takes. A reused code
// of a deleted group is not among them.
std::vector<std::string> HargaGroupBarang::kode_grup_baru() const {
  std::vector<std::string> out;
  if (!grup_diubah) return out;
  for (const auto* d : {&pelanggan_, &agen_})
    for (const auto& g : *d)
      if (std::none_of(asal_.begin(), asal_.end(), [&](const Grouphrgpelanggan& a) { return a.kode == g.grup.kode; }))
        out.push_back(g.grup.kode);
  return out;
}

// `kode` must not be empty, since "in ()" is not valid SQL.
std::string HargaGroupBarang::kode_terpakai_envelope(const std::vector<std::string>& kode) {
  std::string daftar;
  for (const auto& k : kode) daftar += (daftar.empty() ? "" : ",") + sql::teks(k);
  return query_envelope("select kode,nama from grouphrgpelanggan where kode in (" + daftar + ") order by kode",
                        "terpakai");
}

// Returns "" when none of the codes is taken. A failed query throws instead, so that it cannot
// pass for "all free".
std::string HargaGroupBarang::pesan_kode_terpakai(const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  if (!b.ok()) throw std::runtime_error(b.error());
  std::string out;
  b.tiap_baris("terpakai", [&](const nlohmann::json& r) {
    out += (out.empty() ? "" : ", ") + cells::text(r, 0) + " (" + cells::text(r, 1) + ")";
  });
  if (out.empty()) return "";
  return "Kode group harga " + out +
         " sudah dibuat di workstation lain sejak editor ini dibuka; barang belum disimpan. Tutup editor lalu buka "
         "lagi untuk menambah group.";
}

// Covers one kind per call, so both lists need their own. Stops at the first text that does not
// read as a number.
std::string HargaGroupBarang::periksa(const std::string& jenis) const {
  if (!harga_diubah) return "";
  for (const auto& g : daftar(jenis))
    for (std::size_t i = 0; i < g.harga.size(); ++i) {
      // Position 6, for example, is named "Harga Partai satuan 3".
      const std::string kolom = std::string(i < 4 ? "Harga Toko" : "Harga Partai") + " satuan " + std::to_string(i % 4 + 1);
      if (const AngkaKetikan a = baca_ketikan(kolom, g.harga[i]); !a.nilai)
        return std::string(jenis == kAgen ? "Harga Agen" : "Harga Pelanggan") + " (group " + g.grup.nama + "): " + a.salah;
    }
  return "";
}

void HargaGroupBarang::tulis_harga(std::vector<std::string>& perintah, const std::string& kode, bool level4) const {
  if (harga_diubah) {
    sql::Batch cek;
    // The group checks must come before the delete, so that a missing group stops the save before
    // prices are touched.
    grup_dipakai().sebelum(cek);
    for (const auto& p : cek) perintah.push_back(p);
    perintah.push_back("delete from hrgpergroup where kodebarang=" + sql::teks(kode));
    // Without level4 the two columns of unit 4 are not named at all, so the new rows get whatever
    // the table defaults to.
    const std::string kolom = level4 ? "kdgrouphrg,hrg_toko_1,hrg_toko_2,hrg_toko_3,hrg_toko_4,hrg_partai_1,"
                                       "hrg_partai_2,hrg_partai_3,hrg_partai_4,kodebarang"
                                     : "kdgrouphrg,hrg_toko_1,hrg_toko_2,hrg_toko_3,hrg_partai_1,hrg_partai_2,"
                                       "hrg_partai_3,kodebarang";
    for (const auto* d : {&pelanggan_, &agen_})
      for (const auto& g : *d) {
        std::string v = sql::teks(g.grup.kode);
        // Must yield values in the order of `kolom`: without level4 positions 0, 1, 2, 4, 5 and 6
        // are sent. Each group gets a row, even if none of its prices was typed.
        for (std::size_t i = 0; i < 8; ++i)
          if (level4 || (i != 3 && i != 7)) v += "," + tab_sql::isian(g.harga[i]);
        perintah.push_back("insert into hrgpergroup (" + kolom + ") values (" + v + "," + sql::teks(kode) + ")");
      }
  }
}

// Brings the shared lists in line with the editor. The group list is rebuilt whole, customers
// before agents, while in the price list only this item's rows are replaced and moved to the end.
void HargaGroupBarang::perbarui_daftar(std::vector<Grouphrgpelanggan>& list_grouphrgpelanggan,
                                       std::vector<Hrgpergroup>& list_hrgpergroup, const std::string& kode) const {
  if (grup_diubah) {
    list_grouphrgpelanggan.clear();
    for (const auto* d : {&pelanggan_, &agen_})
      for (const auto& g : *d) list_grouphrgpelanggan.push_back(g.grup);
  }
  if (harga_diubah) {
    std::erase_if(list_hrgpergroup, [&](const Hrgpergroup& h) { return h.kodebarang == kode; });
    for (const auto* d : {&pelanggan_, &agen_})
      for (const auto& g : *d) {
        Hrgpergroup h;
        h.kdgrouphrg = g.grup.kode;
        h.kodebarang = kode;
        double* p[8] = {&h.hrg_toko_1,   &h.hrg_toko_2,   &h.hrg_toko_3,   &h.hrg_toko_4,
                        &h.hrg_partai_1, &h.hrg_partai_2, &h.hrg_partai_3, &h.hrg_partai_4};
        // A text that does not read as a number becomes 0.
        for (std::size_t i = 0; i < 8; ++i) *p[i] = baca_ketikan(g.harga[i]).nilai.value_or(0);
        list_hrgpergroup.push_back(h);
      }
  }
}

// Both counts come back in one row, items first, then customers. Items are counted once however
// many price rows they have for the group.
std::string HargaGroupBarang::pemakaian_envelope(const std::string& kode) {
  return query_envelope("select (select count(distinct kodebarang) from hrgpergroup where kdgrouphrg=" + sql::teks(kode) +
                            "),(select count(*) from pelanggan where kdgrouphrg=" + sql::teks(kode) + ")",
                        "pakai");
}

// An error or a reply without rows throws, so the user is not asked to confirm a deletion without
// knowing the counts.
std::string HargaGroupBarang::pertanyaan_hapus(const std::string& nama, const std::string& reply) {
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  if (!b.ok()) throw std::runtime_error(b.error());
  const auto& rows = b.baris("pakai");
  if (rows.empty()) throw std::runtime_error(reply);
  const auto& r = rows[0];
  return "Hapus group \"" + nama + "\"?\r\nGroup ini dipakai oleh " + cells::text(r, 0) + " barang dan " +
         cells::text(r, 1) + " pelanggan.";
}

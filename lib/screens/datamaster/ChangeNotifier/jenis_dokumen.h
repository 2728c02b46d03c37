// The document lists (sales, purchases, payments of payables and receipts of receivables, stock
// and cash transfers, income, expenses) as data: one `DefinisiDokumen` per kind says its table,
// select list, searches, filters, sums and grid columns, and `JenisDokumenOf` turns it into the
// list engine's kind.
//
// Every kind loads a page in the same two statements: the page's codes from the (tanggal, kode)
// index, newest first, and only those documents read whole with their joins; then, in a request
// of its own that the page does not wait for, the count and every sum in one pass over the
// documents alone. Nothing reads a matching document twice, and a
// deep page does not join every document before it.
//
// A new document list is one definition in jenis_dokumen.cc, one small class below (its record
// list under the name the screens know) and one line in the kind table of jenis_daftar.cc.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/wajib.h"
#include "models/biaya.h"
#include "models/cabang.h"
#include "models/grouphrgpelanggan.h"
#include "models/hutang.h"
#include "models/kas.h"
#include "models/kas_keluar_masuk.h"
#include "models/mutasi_barang.h"
#include "models/pelanggan.h"
#include "models/pembelian.h"
#include "models/penjualan.h"
#include "models/piutang.h"
#include "models/room.h"
#include "models/supplier.h"
#include "models/wilayah.h"
#include "global/sidik.h"
#include "screens/datamaster/ChangeNotifier/jenis_daftar.h"

// One grid column of a document kind: caption, alignment, minimum width, how a record fills its
// cell (the cell's name is the column's) and how it stands in a narrow grid: the amounts a list is
// read for are `tampak`, the free texts before them (names, notes) `lentur`.
template <class T>
struct KolomDokumen {
  const char* name;
  const char* caption;
  Rata align;
  int min;
  Wajib<SelGrid(const T&), "sel"> sel;
  Lebar lebar = Lebar::tetap;
};

// Cells of the columns: a text, or an amount in the shop's number format (0 shows empty),
// right-aligned.
SelGrid sel_teks(std::string value);
SelGrid sel_angka(double value);
// An open balance: "Lunas " with a green tick when nothing is left, else the amount with an
// orange clock.
SelGrid sel_sisa(double value);

// The lookup lists a kind loads with its first page: the screens' drop-downs and the entry forms'
// pickers.
struct LookupDokumen {
  bool supplier = false;
  bool pelanggan = false;
  bool cabang = true;
  bool kas = false;
  bool biaya = false;
};

// What every document kind says of itself apart from its record type.
struct DasarDokumen {
  const char* tabel;                  // the documents' table; also the page's result name
  // "select <the cells the record's row reader reads> from <tabel> <joins>", without a condition.
  Wajib<std::string(const Konteks&), "pilih"> pilih;
  std::map<std::string, JenisDaftar::Cari> cari{};  // search column -> clause
  const char* gabung_cari = "";       // the join a search clause needs ("" when it reads the table alone)
  // Columns of the conditions, as the select list's joins leave them unambiguous.
  const char* kolom_pihak = "";       // customer or supplier column (`pelanggan_supplier`); "" none
  const char* kolom_sisa = "";        // open balance: `status_lunas` keeps documents where it is > 0
  const char* syarat_sisa = "";       // and what else an open document must meet ("" nothing)
  const char* kolom_jenis = "";       // document type (`jenis_transaksi`); "" none
  const char* semua_jenis = "";       // the type label that means every type
  const char* kolom_cabang = "lokasi_cabang";  // branch column of mode "web"; "" none
  // Sums over every matching document, into total_jumlah, total_bayar and total_sisa in order.
  std::vector<std::string> jumlah{};
  LookupDokumen lookup{};
};

template <class T>
struct DefinisiDokumen : DasarDokumen {
  std::vector<KolomDokumen<T>> kolom;
};

const DefinisiDokumen<Penjualan>& definisi_penjualan();
// The sales list's grid row of a sale: a cell per column of definisi_penjualan(), the first holding
// the invoice code, which is how the screens find a row's sale.
BarisGrid baris_grid(const Penjualan& r);
const DefinisiDokumen<Pembelian>& definisi_pembelian();
const DefinisiDokumen<Hutang>& definisi_hutang();
const DefinisiDokumen<Piutang>& definisi_piutang();
const DefinisiDokumen<MutasiBarang>& definisi_mutasibarang();
const DefinisiDokumen<MutasiKas>& definisi_mutasikas();
const DefinisiDokumen<Pemasukan>& definisi_pemasukan();
const DefinisiDokumen<Pengeluaran>& definisi_pengeluaran();

// The part of a document kind that does not depend on its record type: the page and its count
// and sums, the lookup lists, the columns.
class JenisDokumenData : public JenisDokumen {
 public:
  explicit JenisDokumenData(const DasarDokumen& d, std::vector<KolomJenis> kolom)
      : dasar_(d), kolom_(std::move(kolom)) {}

  Daftar<Supplier> list_supplier = daftar_baru<Supplier>();
  Daftar<Pelanggan> list_pelanggan = daftar_baru<Pelanggan>();
  std::vector<Cabang> list_cabang;
  Daftar<Kas> list_kas = daftar_baru<Kas>();
  Daftar<Biaya> list_biaya = daftar_baru<Biaya>();

  // "<tabel>.kode<>''" and every condition of the request: search, type, open balance, party,
  // period and branch.
  std::string syarat(const PermintaanHalaman& p) const;

  const std::map<std::string, Cari>& peta_cari() const override { return dasar_.cari; }
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override;
  void lookup(IsiBatch& b, const Konteks& k) const override;
  long long baca_halaman(const nlohmann::json& reply, const MasterDataChangeNotifier& n) override;
  long long baca_hitung(const nlohmann::json& reply) override;
  void baca_lookup(const nlohmann::json& reply, const Konteks& k) override;
  const std::vector<KolomJenis>& kolom() const override { return kolom_; }

  // The page's records and grid source as the list screens see them, whatever the record type.
  virtual const void* sumber_id() const = 0;
  virtual const std::vector<BarisGrid>& baris() const = 0;
  virtual sigc::signal<void()>& sinyal_sumber() = 0;
  virtual std::size_t jumlah_record() const = 0;
  std::size_t jumlah_baris() const override { return jumlah_record(); }
  // Drops the page's records with these codes and rebuilds the rows (after they were deleted).
  virtual void buang_record(const std::vector<std::string>& kode) = 0;

 protected:
  // The page's rows (result `tabel`) into the kind's records.
  virtual void baca_record(const nlohmann::json& reply, const char* tabel) = 0;

 private:
  const DasarDokumen& dasar_;
  std::vector<KolomJenis> kolom_;
};

// "Total transaksi : <jumlah>, lunas : <bayar>, belum lunas : <sisa>", the summary of the lists
// of documents that can stay open (sales, purchases); zero reads "0".
std::string teks_total_dokumen(const JenisDokumenData& j);
// "Total transaksi : <jumlah>", the summary of the lists of documents that are settled when saved
// (payments, receipts, the cash book).
std::string teks_total_jumlah(const JenisDokumenData& j);

// The grid row of a record by the column table: one cell per column, named after it.
template <class T>
BarisGrid baris_dokumen(const DefinisiDokumen<T>& d, const T& r) {
  BarisGrid b;
  b.cells.reserve(d.kolom.size());
  for (const auto& k : d.kolom) {
    SelGrid s = k.sel(r);
    s.columnName = k.name;
    b.cells.push_back(std::move(s));
  }
  return b;
}

// A document kind of record type `T`: its page's records, shared with the grid source made from
// them after each load.
template <class T>
class JenisDokumenOf : public JenisDokumenData {
 public:
  explicit JenisDokumenOf(const DefinisiDokumen<T>& d) : JenisDokumenData(d, kolom_dari(d)), definisi_(d) {}
  JenisDokumenOf(const JenisDokumenOf&) = delete;
  JenisDokumenOf& operator=(const JenisDokumenOf&) = delete;

 private:
  const DefinisiDokumen<T>& definisi_;  // first: the grid source below reads it

 public:
  Daftar<T> list = daftar_baru<T>();
  std::shared_ptr<GridSource<T>> sumber = sumber_dari(daftar_baru<T>());
  // the fingerprints of the page's documents whose list reads them, for their editor (global/sidik.h)
  std::shared_ptr<sidik::PetaSidik> peta_sidik = std::make_shared<sidik::PetaSidik>();

  void sumber_baru() override { sumber = sumber_dari(list); }
  void sumber_kosong() override { sumber = sumber_dari(daftar_baru<T>()); }

  const void* sumber_id() const override { return sumber.get(); }
  const std::vector<BarisGrid>& baris() const override { return sumber->rows(); }
  sigc::signal<void()>& sinyal_sumber() override { return sumber->signal_changed(); }
  std::size_t jumlah_record() const override { return list->size(); }
  void buang_record(const std::vector<std::string>& kode) override {
    auto& records = *sumber->records();
    std::erase_if(records, [&](const T& r) { return std::find(kode.begin(), kode.end(), r.kode) != kode.end(); });
    sumber->update_datagridrow(records);
    sumber->notifyListeners();
  }

 protected:
  void baca_record(const nlohmann::json& reply, const char* tabel) override;  // jenis_dokumen.cc

 private:
  static std::vector<KolomJenis> kolom_dari(const DefinisiDokumen<T>& d) {
    std::vector<KolomJenis> out;
    for (const auto& k : d.kolom) out.push_back({k.name, k.caption, k.align, k.min, k.lebar});
    return out;
  }
  std::shared_ptr<GridSource<T>> sumber_dari(Daftar<T> records) const {
    return std::make_shared<GridSource<T>>(std::move(records),
                                           [d = &definisi_](const T& r) { return baris_dokumen(*d, r); });
  }
};

// Made once, in jenis_dokumen.cc.
extern template class JenisDokumenOf<Penjualan>;
extern template class JenisDokumenOf<Pembelian>;
extern template class JenisDokumenOf<Hutang>;
extern template class JenisDokumenOf<Piutang>;
extern template class JenisDokumenOf<MutasiBarang>;
extern template class JenisDokumenOf<MutasiKas>;
extern template class JenisDokumenOf<Pemasukan>;
extern template class JenisDokumenOf<Pengeluaran>;

// ---- the kinds ---------------------------------------------------------------------------------

class JenisPembelian : public JenisDokumenOf<Pembelian> {
 public:
  JenisPembelian() : JenisDokumenOf(definisi_pembelian()) {}
  Daftar<Pembelian>& list_pembelian = list;
};

class JenisHutang : public JenisDokumenOf<Hutang> {
 public:
  JenisHutang() : JenisDokumenOf(definisi_hutang()) {}
  Daftar<Hutang>& list_hutang = list;
};

class JenisPiutang : public JenisDokumenOf<Piutang> {
 public:
  JenisPiutang() : JenisDokumenOf(definisi_piutang()) {}
  Daftar<Piutang>& list_piutang = list;
};

class JenisMutasiBarang : public JenisDokumenOf<MutasiBarang> {
 public:
  JenisMutasiBarang() : JenisDokumenOf(definisi_mutasibarang()) {}
  Daftar<MutasiBarang>& list_mutasibarang = list;
};

class JenisMutasiKas : public JenisDokumenOf<MutasiKas> {
 public:
  JenisMutasiKas() : JenisDokumenOf(definisi_mutasikas()) {}
  Daftar<MutasiKas>& list_mutasikas = list;
};

class JenisPemasukan : public JenisDokumenOf<Pemasukan> {
 public:
  JenisPemasukan() : JenisDokumenOf(definisi_pemasukan()) {}
  Daftar<Pemasukan>& list_pemasukan = list;
};

class JenisPengeluaran : public JenisDokumenOf<Pengeluaran> {
 public:
  JenisPengeluaran() : JenisDokumenOf(definisi_pengeluaran()) {}
  Daftar<Pengeluaran>& list_pengeluaran = list;
};

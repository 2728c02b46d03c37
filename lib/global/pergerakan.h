// Stock and money movements: the statements every document writes into its save batch, and every
// reversal writes when a document goes. Each moves a stored figure by a difference
// (`toko=toko-(5)`), never to a value read earlier, so two workstations saving at once both count.
//
//   stock      take or give an item's stock on one side ("toko" or "gudang"), per size and
//              colour where the item keeps it so, and per branch in mode "web" (the branch
//              command "UBAH_STOK_DI_CABANG#" of the gateway)
//   serials    out of stock (sold), back into stock (bought, or a sale reversed), moved
//   cash       into or out of a cash account (`kas.saldo`)
//   balances   a customer's receivable (`pelanggan.saldo_piutang`) and what the shop owes a
//              supplier (`supplier.saldo_piutang`), up or down
//   invoices   what a purchase or a sale is still owed (`pembelian.hutang`, `penjualan.piutang`),
//              paid down by a payment and given back when the payment goes
//   costs      what the stock a line takes cost as it left (a sale's lines and profit rows)
//
// Every text is escaped; a stock side that is neither column throws std::invalid_argument, and an
// item or branch code that the branch command cannot carry throws vr::relay::ArgumenTidakSah (the
// document checks its lines before it builds the batch). A row the save names as it writes it
// (an item, its size and colour row, a cash account, a customer or supplier: rujukan::Periksa,
// sql::Batch::sebut_baris) is moved by a statement that stops the request when the row is not
// there, which its check names after a refusal; the same movement in a reversal, or of a row no
// save names, is the plain update. GTK-free.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "global/pergerakan_stok.h"
#include "global/sql.h"

struct Reply;

namespace pergerakan {

// The batch a movement writes its statements into.
using Perintah = sql::Batch;

// The stock column of a side: "toko" or "gudang" whatever its case; "" for anything else.
std::string kolom_stok(const std::string& lokasi);

// A movement of stock is a `Stok` (global/pergerakan_stok.h).
// Takes `s.qty` off the stock (sale, transfer out) or gives it (purchase, reversal, transfer in).
void ambil_stok(Perintah& b, const Stok& s);
void beri_stok(Perintah& b, const Stok& s);

// Locks every stock row the movements `semua` touch, in the order every save takes them: item code
// order, and per item its branch row, its own row, then its size and colour rows. For a request
// whose movements come in two runs (an edit gives the stored document's stock back, then takes
// the new lines'), so that no balance is locked between two stock rows.
void kunci_stok(Perintah& b, const std::vector<Stok>& semua);

// ---- what leaves stock, and what it cost -----------------------------------------------------
//
// A document line that takes stock stores as its cost what that stock cost as it left: the base
// units it takes of each item at the item's stored cost of one base unit, rounded once to cents
// for the whole line (the line's `modal`, and its profit row's `hpp`). Where purchase prices differ
// per outlet, an item's cost is its row of the document's outlet (`harga_per_cabang.hpp`) when the
// outlet has one, else the item's own (`barang.hpp`). The costs are read inside the save's request,
// never taken from what the form read when it scanned the item, by a plain read: the items' rows
// are locked where the stock movements take them, in item-code order, and a read that locked them
// here would take them out of that order (an edit reads them after it locked its stock rows, so it
// reads them as they leave).
//
// A sale written again keeps the cost it stored for the quantity it does not change: per item (per
// package, for a package line) the lines of the stored sale hold a quantity and a cost; the new
// lines of that item take from that quantity first, in line order, at the stored lines' average
// cost (a share of the stored cost in proportion, so that taking it all takes exactly what is
// stored), and only the quantity beyond it is costed anew. Where purchase prices differ per outlet,
// a sale moved to another outlet costs everything anew.

// One line whose stock leaves: `qty` of a unit holding `isi` base units of item `stok.barang`,
// taken as `stok` says (side, size and colour, outlet; its qty is not read), or for a package
// (`paket`) of each component instead, `komponen` of it per package.
struct Keluar {
  Stok stok{};
  double qty = 0;
  double isi = 1;
  bool paket = false;
  std::vector<std::pair<std::string, double>> komponen{};  // a package's items, quantity per package
};
// The stock movements of `baris`, in item-code order (then size and colour): each line's item, or
// each component of a package line (its quantity per package times the line's base units).
std::vector<Stok> stok_keluar(const std::vector<Keluar>& baris);

// Where a save reads the cost of its lines.
struct AsalModal {
  // The outlet whose purchase prices apply, where they differ per outlet; nullopt: each item's own.
  std::optional<std::string> cabang{};
  // An edit: the stored sale it writes again, whose lines' costs it keeps ("" for a new document).
  std::string penjualan_lama{};
};
// One statement that reads the cost of every line of `baris` into its session variable, modal(i).
// For an edit it goes before the stored sale is taken back (it reads the stored lines). Nothing
// when `baris` is empty.
void baca_modal(Perintah& b, const std::vector<Keluar>& baris, const AsalModal& asal);
// The session variable holding the cost of line `i` after baca_modal.
std::string modal(std::size_t i);
// The same costs, each as one expression that reads everything itself: for a check that a refusal
// reads again (the stored sale is still there then).
std::vector<std::string> ekspresi_modal(const std::vector<Keluar>& baris, const AsalModal& asal);

// ---- stock limits, checked inside the request ------------------------------------------------
//
// Where negative stock is forbidden, a document's save ends its stock movements with stok_cukup:
// the updates before it read and wrote the stored figures, so the lines of one item (two lines, a
// unit of 12 beside loose pieces, a package's components beside a loose component) add up, and of
// two workstations taking the last pieces at once only the one the stock carries gets through.

// A stock row a movement takes from: the branch's row where stock is kept per branch (and its row
// of the size and colour), else the item's own stock (and its rows of the size and colour).
struct BarisStok {
  std::string tabel;    // "barang", "stok_di_cabang", "stok_per_ukuran_warna"
  std::string syarat;   // the where clause of the row(s), values escaped
  std::string kolom;    // "toko" or "gudang"
  std::string barang;   // item code
  bool per_ukuran_warna = false;  // a row of one size and colour
  std::string ukuran{}, warna{};
  std::string cabang;   // the branch, "" for the item's own stock
  double qty = 0;       // what the document takes from it, summed over its lines
};
// The rows that `diambil` (as given to ambil_stok) takes from, each once, in item-code order. A
// `Stok` with total_barang false and a branch (a transfer's source) takes from the branch only.
std::vector<BarisStok> baris_stok(const std::vector<Stok>& diambil);

// The last statement of a document's stock movements, where negative stock is forbidden: it fails,
// and with it the whole request, when a row that `diambil` took from now holds less than 0, or
// when there is no such row (nothing of that size and colour). Nothing when `diambil` is empty.
void stok_cukup(Perintah& b, const std::vector<Stok>& diambil);

// After a save with stok_cukup was refused: reads the stock of the rows again and gives `done` the
// message naming every item that is short now ("Stok barang dibawah ini tidak cukup" and a line
// per item with what is there and what the document takes), or "" when every row carries its
// share now (the request failed for another reason, or the stock came back meanwhile; its own
// text then stands). `penjualan_lama`: the stored sale that the save rewrites ("" for a new
// document): what it took counts as there, since the save gives it back first. `kirim` sends a
// query envelope (a form's sender with execute false).
using KirimQuery = std::function<void(const std::string& envelope, std::function<void(const Reply&)> done)>;
void baca_stok_kurang(const KirimQuery& kirim, const std::vector<Stok>& diambil, const std::string& penjualan_lama,
                      std::function<void(const std::string& pesan)> done);

// The message of baca_stok_kurang from the stock now in each row (in the order of baris_stok),
// and that reader's query (one result "stok": the row's index, the item's name, its stock).
std::string perintah_baca_stok(const std::vector<BarisStok>& baris, const std::string& penjualan_lama);
// `sekarang`: the item's name and the stock there is for the document; `diisi` names the quantity.
// Each line of it is teks_stok_kurang.
std::string pesan_stok_kurang(const std::vector<BarisStok>& baris, const std::vector<std::pair<std::string, double>>& sekarang,
                              const std::string& diisi = "stok yang diisi");
// One line of a stock message: what is there beside what is taken, both as figures (0 and below
// too), "<nama>, stok kosong 0, stok yang diisi 2" or "<nama>, stok tersedia 3, stok yang diisi 4".
std::string teks_stok_kurang(const std::string& nama, double stok, double qty,
                             const std::string& diisi = "stok yang diisi");

// One end of a transfer: a stock side, and in mode "web" its branch (nullopt in the other modes).
struct Ujung {
  std::string lokasi{};
  std::optional<std::string> cabang{};
};
// Moves `s.qty` of the item from `dari` to `ke` (a transfer; its reversal swaps the two). With
// branches, from the source branch's stock to the target branch's, per size and colour too, the
// item's total untouched; without, between the item's two stock columns, nothing when both ends
// are the same column. `s.lokasi`, `s.cabang` and `s.total_barang` are set from the ends.
void pindah_stok(Perintah& b, Stok s, const Ujung& dari, const Ujung& ke);

struct Serial {
  std::string barang{};    // item code
  std::string sn{};        // serial number
  std::string lokasi{};    // stock side it is (or goes back) on
  std::string cabang{};    // branch code ("" outside mode "web")
  std::string no_faktur{}; // document that brought it in
  std::string jenistrx{};  // "PEMBELIAN", ...
  std::string ukuran{}, warna{};
  std::string tanggal{};   // "yyyy-MM-dd" of the document
};

// The serial leaves the stock with `status` ("TERJUAL" for a sale); its side is kept as the side
// before.
void serial_keluar(Perintah& b, const std::string& barang, const std::string& sn, const std::string& status);
// A serial brought in by a document (a purchase): it is in stock ("READY STOK") on `s.lokasi`,
// on the item's row of that serial when there is one (sold before), else on a new row; the row
// names the document. Never a second row for the same item and serial. A serial of the item that
// is in stock already fails the request (a locking read of what is stored).
void serial_masuk(Perintah& b, const Serial& s);
// The serial moves to side `ke`, and to branch `cabang_ke` unless that is nullopt (the modes
// without branch stock keep its branch), its state unchanged.
void serial_pindah(Perintah& b, const std::string& barang, const std::string& sn, const std::string& ke,
                   const std::optional<std::string>& cabang_ke);

// How the database compares two serials of one item: case and trailing blanks do not count.
std::string kunci_serial(const std::string& sn);

// A serial a document takes out of stock (a sale) or moves (a transfer), and where it takes it from.
struct SerialDiambil {
  std::string barang{};                 // item code
  std::string sn{};                     // serial number
  std::string lokasi{};                 // stock side, "toko" or "gudang" in any case
  std::optional<std::string> cabang{};  // mode "web": the branch; nullopt in the other modes
};
// The statement before a document's serial_keluar / serial_pindah: it fails, and with it the whole
// request, unless every serial of `semua` is in stock ("READY STOK") on its side (and in its
// branch) as stored now. The serials' rows are read locked, in item-code and serial order, so two
// saves wanting one serial take it one after the other and the second sees what the first did.
// `penjualan_lama`: the stored sale an edit writes again ("" none); a serial that sale sold from
// the same place counts as in stock, since the edit gives it back first (its reversal checks that
// it is still sold by that sale). One statement for every serial; nothing when `semua` is empty. A
// serial named twice (as the database compares serials: case and trailing blanks aside) throws
// std::invalid_argument naming it.
void serial_siap(Perintah& b, const std::vector<SerialDiambil>& semua, const std::string& penjualan_lama = "");
// After a save with serial_siap was refused: reads the serials again and gives `done` a message
// naming every serial that is not where the document takes it from, with what happened to it
// (sold, and by which sale; moved, and where to; gone from the serial numbers), or "" when every
// one is there now.
void baca_serial_tidak_siap(const KirimQuery& kirim, const std::vector<SerialDiambil>& semua,
                            const std::string& penjualan_lama, std::function<void(const std::string& pesan)> done);
// A serial's rows as stored now (none when it is gone), with the last sale and the last transfer
// that named it (""), as baca_serial_tidak_siap reads them.
struct SerialTersimpan {
  std::string nama_barang{};
  struct Baris {
    std::string status, lokasi, cabang;
  };
  std::vector<Baris> baris{};
  std::string jual{}, mutasi{};
};
// That reader's query (one result "serial": the serial's index in `semua`, the item's name, its
// row's state, side and branch (NULL without a row), the last sale and transfer naming it) and its
// message from what it read, one entry per serial of `semua`.
std::string perintah_baca_serial(const std::vector<SerialDiambil>& semua);
std::string pesan_serial_tidak_siap(const std::vector<SerialDiambil>& semua, const std::vector<SerialTersimpan>& sekarang,
                                    const std::string& penjualan_lama);

void kas_masuk(Perintah& b, const std::string& kode_kas, double jumlah);
void kas_keluar(Perintah& b, const std::string& kode_kas, double jumlah);

// A stored document's own amount, into or out of the cash account its row names: row `kode` of
// `tabel`, the account in its column `kolom_kas`, the amount in its column `kolom_jumlah`. A
// document booked or taken back so moves exactly what is stored, and nothing once its row is
// gone. One statement per account a document names: a join updates a row of `kas` only once.
struct KasDokumen {
  std::string tabel;         // "pengeluaran" (columns are the program's own, never typed text)
  std::string kolom_kas;     // "kode_kas"
  std::string kolom_jumlah;  // "jumlah"
  std::string kode;          // the document's number
};
void kas_masuk(Perintah& b, const KasDokumen& d);
void kas_keluar(Perintah& b, const KasDokumen& d);

// What a customer owes the shop.
void piutang_naik(Perintah& b, const std::string& pelanggan, double jumlah);
void piutang_turun(Perintah& b, const std::string& pelanggan, double jumlah);

// What the shop owes a supplier.
void hutang_naik(Perintah& b, const std::string& supplier, double jumlah);
void hutang_turun(Perintah& b, const std::string& supplier, double jumlah);

// A stored payment's own amount, onto the balance of the partner its row names: row `kode` of
// `tabel`, the partner in its column `kolom_pihak`, the amount in "jumlah".
struct SaldoDokumen {
  std::string tabel;        // "hutang" (columns are the program's own, never typed text)
  std::string kolom_pihak;  // "supplier"
  std::string kode;         // the document's number
};
void piutang_naik(Perintah& b, const SaldoDokumen& d);  // the partner is a customer
void hutang_naik(Perintah& b, const SaldoDokumen& d);   // the partner is a supplier

// ---- a sale written again ----------------------------------------------------------------------
//
// An edit takes the stored sale back and writes it anew in one request. What a sale on credit has
// received (its down payment and the receipts since: its total less what is still open) stays
// received: the open amount after the edit is the new total less that. An edit that would leave
// less than was received open (a new total below it), make such a sale a cash sale or move it to
// another customer (whose receipts would then pay for a sale that is not theirs) is refused.

// Before the stored sale is taken back: what it has received, its down payment and its customer,
// read from its row as it stands now (locked), into the request's session.
void penjualan_lama(Perintah& b, const std::string& kode);
// After the new header and its balance: the open amount and the customer's receivable less what
// was received, the down payment kept; then the check that fails the request when the edit may
// not keep it. `kredit`: the new sale is on the customer's balance.
void tetap_diterima(Perintah& b, const std::string& kode, bool kredit, const std::string& pelanggan);
// After such a refusal: reads the stored sale again and gives `done` why ("" when the rule is kept
// now: the request failed for another reason).
void baca_diterima(const KirimQuery& kirim, const std::string& kode, double jumlah, bool kredit,
                   const std::string& pelanggan, std::function<void(const std::string& pesan)> done);
// That message, from the stored sale's received amount and customer.
std::string pesan_diterima(const std::string& kode, double diterima, const std::string& pelanggan_lama, double jumlah,
                           bool kredit, const std::string& pelanggan);

// The invoices a payment settles. `tabel` "pembelian" with `kolom_sisa` "hutang", or "penjualan"
// with "piutang" and `syarat` "jt<>0": only a sale on credit (or an opening receivable) is on the
// customer's balance; a cash sale still waiting for its online payment is settled by that payment.
struct Faktur {
  std::string tabel;
  std::string kolom_sisa;
  std::string syarat{};       // what else an invoice a payment may settle must meet ("" nothing)
  std::string pesan_syarat{}; // why an invoice that does not meet it is refused, after "Faktur <kode> "
};
// What a payment line keeps of the invoice it pays, as SQL expressions that read the invoice as
// the request finds it, locked, right before faktur_bayar pays it down: its date and what it still
// owed then. A payment another workstation stored after the form read the invoice counts, and the
// line keeps what was owed when this one was booked, not the form's copy. An invoice that is gone
// reads NULL (faktur_cukup then refuses the payment).
struct FakturDibaca {
  std::string tanggal, sisa;
};
FakturDibaca faktur_dibaca(const Faktur& f, const std::string& kode);
// `jumlah` paid on invoice `kode`: its open amount goes down, and it is marked paid ('True') once
// nothing is left. A payment ends with faktur_cukup.
void faktur_bayar(Perintah& b, const Faktur& f, const std::string& kode, double jumlah);
// A stored payment taken back: every invoice its lines (table `tabel_item`, number in "kode", the
// invoice in `kolom_faktur`, the amount in "jumlah") name gets back the sum paid on it by that
// payment, and is marked unpaid ('False') when something is owed again. Reads the lines: before
// they are deleted.
struct ItemBayar {
  std::string tabel_item;    // "itemhutang"
  std::string kolom_faktur;  // "kode_hutang"
  std::string kode;          // the payment's number
};
void faktur_kembali(Perintah& b, const Faktur& f, const ItemBayar& item);
// The last statement of a payment, after its lines and faktur_bayar: it fails, and with it the
// whole request, when an invoice a line names is gone, does not meet `f.syarat`, or now owes less
// than 0. Another workstation paid it in the meantime, and what the form read as owed no longer
// stands.
void faktur_cukup(Perintah& b, const Faktur& f, const ItemBayar& item);

// ---- what a save names must still be there ---------------------------------------------------

// Row `kode` of `tabel` is there (read locked): else the request stops with `pesan`. The stored
// document an edit or a payment writes over; the masters a save names are checked by
// `rujukan::Periksa` (global/rujukan.h), from the one table of what names a master.
void harus_ada(Perintah& b, const std::string& tabel, const std::string& kode, std::string pesan);

// ---- a refused request told ------------------------------------------------------------------
//
// The checks of a request (sql::Batch::tolak_bila) stop it with the database's own words. What
// stopped it is read again afterwards, the request's changes being gone by then.

// Whether a failed request was stopped by such a check.
bool ditolak_pemeriksaan(const Reply& r);
// Reads the checks that can be read again, in one query, and gives `done` the message of the
// first that holds now, or "" when none does.
void baca_pemeriksaan(const KirimQuery& kirim, const std::vector<sql::Batch::Pemeriksaan>& semua,
                      std::function<void(const std::string& pesan)> done);
// What to say of a refusal that nothing read again explains (what it checked has changed back
// meanwhile): the checks told by their documents, as the possible causes.
std::string pesan_pemeriksaan(const std::vector<sql::Batch::Pemeriksaan>& semua);

}  // namespace pergerakan

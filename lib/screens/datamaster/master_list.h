// Texts and rules of the master list screens that need no toolkit: the type-ahead keys, the
// search result line, the delete question and statement and the reading of a delete reply.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "global/sender.h"
#include "screens/datamaster/ChangeNotifier/master_data_grid.h"

namespace daftar_master {

// What a released key adds to the type-ahead text: a letter as labelled while Shift is held and in
// lower case otherwise, a digit, or a space; nothing for any other key.
std::optional<std::string> ketik_huruf(uint32_t unicode, bool shift);

// The search result line: "ditemukan <n> data barang[ dengan kata kunci : <text>]", or
// "Tidak ada data '<text>' yang ditemukan" when nothing matched.
std::string teks_hasil_cari(long long recordsTotal, const std::string& keycari);

// What the total area says while a page's count and sums are not there: "Menghitung jumlah data ..."
// while they are on their way, "Jumlah data tidak dapat dihitung: <why>" when counting failed, and
// "" once they came.
std::string teks_belum_terhitung(bool menghitung, const std::string& pesan_hitung);

// "Hapus <Kata> : <kode>??" for one chosen row, "Hapus <n> <kata> yang dipilih??" for several.
// `kata` is the lower-case word ("pelanggan"), written with a capital in the one-row question
// unless `kapital` is false ("Hapus barang : "); the question names the row's cells `sel`, those
// that are not empty, joined by ", " (a document: its number, party and date).
std::string pertanyaan_hapus(const std::string& kata, const std::vector<BarisGrid>& rows,
                             const std::vector<std::size_t>& dipilih, const std::vector<std::size_t>& sel = {1},
                             bool kapital = true);

// One statement deleting the rows of `tabel` with one of the codes (each escaped), in the given
// order, and only those that also meet `syarat` (" and ..." or "") when it runs. A row with an
// empty code is deleted only when that empty code was chosen. "" for no code.
std::string sql_hapus_master(const std::string& tabel, const std::vector<std::string>& kode,
                             const std::string& syarat = "");
// The same for a table keyed by several columns: the rows whose columns `kolom` hold one of the
// keys (a value per column, in their order, each escaped). "" for no key.
std::string sql_hapus_master(const std::string& tabel, const std::vector<std::string>& kolom,
                             const std::vector<std::vector<std::string>>& kunci);

// After a delete that a balance may have refused for some rows: the query reading back which of
// the chosen codes `tabel` still holds, with the name and the balance columns `saldo` of each.
std::string sql_sisa_hapus(const std::string& tabel, const std::vector<std::string>& kode,
                           const std::vector<std::string>& saldo);

// One record that a delete left in place, read back by that query.
struct SisaHapus {
  std::string kode, nama;
  std::vector<double> saldo;  // in the order of `saldo` above
};
// The records of the query's reply (result "sisa"). Throws std::runtime_error with the text to
// show when the reply is no usable answer.
std::vector<SisaHapus> baca_sisa_hapus(const std::string& reply);

// "Saldo <kata> <pemilik> <nama>\r\nmasih ada sebesar <saldo>, data tidak bisa dihapus" (an empty
// `kata` is left out)
std::string pesan_saldo(const std::string& kata, const std::string& pemilik, const std::string& nama,
                        const std::string& saldo);

// What keeps a master record from being deleted while the shop's data names it: a balance or
// stock it still holds, a state of its own row (a table with an open sale), and the stored
// documents, stock, price and serial rows that name its code. The delete statement keeps such a
// record whatever the list showed when it was loaded (a balance booked or a document saved since:
// the statement's reads lock what they find), and the read-back after it says why each kept one
// stayed. Rows that belong to the record alone (`anak`) go in the same request, only for the
// records the statement deleted.
//
// What names a record (`rujukan` and `anak`) comes from the one table of references,
// `rujukan::semua()` (global/rujukan.h), which the saves check with: a new column naming a master
// is a line there. A rule here holds what is the master's own, written by name:
//   {.tabel = "kas", .pemilik = "kas", .saldo = {{.kolom = "saldo", .kata = "", .minus_juga = true}}}
struct AturanHapus {
  struct Saldo {
    const char* kolom;       // "saldo_piutang"
    const char* kata;        // "piutang", the balance in the message ("" for the record's only one)
    bool minus_juga = false; // a balance below zero keeps the record too
    const char* awal = "Saldo";  // the message's first word ("Stok" for an item's stock)
  };
  // A state of the record's own row that keeps it: `kondisi` an SQL condition on the row (the
  // program's own text, never typed), `pesan` what follows the record's name in the message.
  struct Keadaan {
    const char* kondisi;  // "COALESCE(no_faktur,'')<>''"
    const char* pesan;    // "masih dipakai penjualan yang belum selesai"
  };
  // A kind of row that keeps the record (from `rujukan::Hapus`).
  struct Rujukan {
    const char* tabel;  // "penjualan"
    const char* kolom;  // "kode_kas": the column naming the master's code
    const char* nama;   // "penjualan": the documents in the message
    // What else a naming row must meet to keep the record ("" every row): written as the
    // program's own SQL over `tabel`, never a typed value.
    const char* syarat = "";
    // A stored document, counted among the "transaksi" of the message; else a row that tells its
    // own reason after "masih " ("ada stok di cabang").
    bool dokumen = true;
    // What the message counts of the naming rows: "" one per row; a column of lines
    // ("itempenjualan.kode") counts the documents those lines belong to.
    const char* per = "";
  };
  // A table whose rows belong to the record alone and go with it.
  struct Anak {
    const char* tabel;  // "hrgpergroup"
    const char* kolom;  // "kodebarang"
  };
  const char* tabel;    // "kas"
  const char* pemilik;  // "kas": the master in the messages
  std::vector<Saldo> saldo = {};
  std::vector<Keadaan> keadaan = {};
  const char* kolom_nama = "nama";  // the column that names the record in the messages
  // filled from the table of references
  std::vector<Rujukan> rujukan = {};
  std::vector<Anak> anak = {};
};
const AturanHapus& aturan_kas();
const AturanHapus& aturan_pelanggan();
const AturanHapus& aturan_supplier();
const AturanHapus& aturan_biaya();
// Items: in mode "web" (`web`) also the stock each branch holds.
const AturanHapus& aturan_barang(bool web);
const AturanHapus& aturan_cabang();
const AturanHapus& aturan_room();
const AturanHapus& aturan_level();
// Couriers: the sales and purchases record the one that carried them.
const AturanHapus& aturan_pengiriman();
// The delete of the chosen codes that keeps every record the rule keeps (with the rows of `anak`
// of the records it deleted), and the query reading back which of them are still there: code,
// name, the balances, the states and the count of each kind of naming row.
std::string sql_hapus_master(const AturanHapus& a, const std::vector<std::string>& kode);
std::string sql_sisa_hapus(const AturanHapus& a, const std::vector<std::string>& kode);
// Why a record read back by that query was kept: its first balance that keeps it ("Saldo ...
// masih ada sebesar ..."), else a state of its row, else the documents that name it ("Kas Laci
// masih dipakai 80 transaksi (penjualan 50, pengeluaran 30), data tidak bisa dihapus"), else the
// first other row that names it ("Barang Sabun masih ada stok di cabang, data tidak bisa dihapus").
std::string alasan_sisa(const AturanHapus& a, const SisaHapus& sisa);

// What a delete by a rule came to: the codes it deleted, and why each other one stayed (one line
// each); or `gagal`, the text of a request that failed (nothing deleted, or not known what).
struct HasilHapus {
  std::vector<std::string> terhapus = {};
  std::string alasan = {};
  std::string gagal = {};
};
// Deletes the codes by the rule in one request, then reads back which stayed and why. `done`
// runs once, later.
void hapus(const AturanHapus& a, const std::vector<std::string>& kode, const EditorSender& kirim,
           std::function<void(HasilHapus)> done);

// The text to show for a delete reply other than "OK": the "error" member of a JSON object reply
// ("" without one), else the reply itself.
std::string pesan_gagal(const std::string& reply);

// The first chosen row (in choosing order) whose cell at `kolom` reads above zero, or -1.
int baris_bersaldo(const std::vector<BarisGrid>& rows, const std::vector<std::size_t>& dipilih,
                   std::size_t kolom);

}  // namespace daftar_master

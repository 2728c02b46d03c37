// The pieces the document-save benchmarks share: a fresh database of a few items, a workstation's
// own MySQL connection and its forms' sender, the items and the cash cart they sell.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "global/relay/mysql_connection.h"
#include "global/sql.h"
#include "lantai.h"
#include "models/barang.h"
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "screens/transaksi/form_dokumen.h"

namespace vrbench {

// Runs `sql` (statements joined by ";") on a connection of its own. Throws with MySQL's error.
void run_direct(const std::string& sql);

// The first cell of `sql`'s first row in "toko_1_3", "" for none (or a failed statement).
std::string first_cell(const std::string& sql);

// A fresh "toko_1_3" with `items` items of 1,000,000 in shop stock and the user "bench" (the
// documents' operator).
void fresh_database(int items);

// A workstation's own connection (mode mysql5, the program's account), opened. Throws.
std::shared_ptr<vr::relay::MysqlConnection> connect();

// Item B<i> as the benchmarks' database holds it.
Barang barang(int i);

// A cash cart of `lines` lines (items B1.. in order, quantity 2), its number `kode`.
std::unique_ptr<TambahPenjualanChangeNotifier> keranjang(int lines, const std::string& kode);

// The cart's save batch, paid in cash to the cent.
sql::Batch batch_penjualan(TambahPenjualanChangeNotifier& m);
std::string batch_of(TambahPenjualanChangeNotifier& m);  // its text

// The other documents of the save benchmarks, filled as their cashiers fill the forms:
//   a cash purchase from KAS of one each of B3, B1 and B2 (lines out of item-code order);
void isi_pembelian(TambahPembelianChangeNotifier& m);
//   1,000 paid on the open invoice PB of supplier S1 (a payment of payables) or received on PJ of
//   customer P1 (a receipt of receivables), through KAS;
void isi_pembayaran(TambahHutangChangeNotifier& m);
//   one each of B2 and B1 from the warehouse to the shop;
void isi_mutasi(TambahMutasiBarangChangeNotifier& m);
//   a cash-book document `nomor` of kind `j` between KAS and K2 (its other direction when `balik`):
//   a transfer of 100, 100 of income or 70 of expense.
std::unique_ptr<buku_kas::DokumenKas> dokumen_kas(const buku_kas::Jenis& j, const std::string& nomor, bool balik);

// The forms of one till of a save road's floor (bench/lantai.h): those of the kinds it saves, each
// loaded through the relay on a connection of its own as on its workstation, then saving the
// floor's documents, each batch built by its form under the number the floor took, the form filled
// as the road's cashier fills it.
class FormLantai {
 public:
  enum Jenis { beli, hutang, piutang, mutasi };
  explicit FormLantai(std::initializer_list<Jenis> jenis);
  ~FormLantai();
  bool memuat() const;  // a form still loads
  // From now on the forms take the floor's numbers.
  void lantai();
  sql::Batch pembelian(const std::string& nomor);
  sql::Batch pembayaran(bool hutang, const std::string& nomor);
  sql::Batch mutasi_barang(const std::string& nomor);

 private:
  std::shared_ptr<vr::relay::MysqlConnection> c_;
  std::unique_ptr<lantai::Pengirim> pengirim_;
  std::unique_ptr<TambahPembelianChangeNotifier> beli_;
  std::unique_ptr<TambahHutangChangeNotifier> hutang_, piutang_;
  std::unique_ptr<TambahMutasiBarangChangeNotifier> mutasi_;
};

// A form's requests on `c`, as on a workstation of its own (`stasiun`: its id, which the relay
// stores with the numbers it reserves for it). A request the relay could not tell the end of
// comes back lost, as the relay's client reads it.
EditorSender sender_on(std::shared_ptr<vr::relay::MysqlConnection> c, const std::string& stasiun = "");

// Iterates the default main context until `siap` holds.
void tunggu(const std::function<bool()>& siap);

// Runs `f` on the default main context `ms` milliseconds from now.
void nanti(int ms, std::function<void()> f);

}  // namespace vrbench

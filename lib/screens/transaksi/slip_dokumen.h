// The slips the receipt printer prints after a document other than a sale was saved (purchase,
// payment of payables or receipt of receivables, stock transfer, cash transfer, other income,
// expense): plain text in the receipt's layout, made from the document's values as saved. The
// shop and the operator come in as values, so each slip is a function of what it is given.
#pragma once

#include <string>

#include "global/konteks.h"
#include "models/kas_keluar_masuk.h"

class TambahPembelianChangeNotifier;
class TambahHutangChangeNotifier;
class TambahMutasiBarangChangeNotifier;

namespace slip_dokumen {

// The shop on top of every slip and who saved the document.
struct Kop {
  std::string nama_toko, alamat_toko, operator_;
};
// The shop and the user of a form's context.
Kop kop(const Konteks& k);

// Each slip: the shop, the document's kind, number, date, party and operator, its lines, its
// totals and its note.
std::string pembelian(const Kop& k, const TambahPembelianChangeNotifier& m);
// `nama_pihak`: the supplier's or customer's name as the form shows it.
std::string pembayaran(const Kop& k, const TambahHutangChangeNotifier& m, const std::string& nama_pihak);
std::string mutasi_barang(const Kop& k, const TambahMutasiBarangChangeNotifier& m);
// The accounts and the cost type by the names their choosers showed.
std::string mutasi_kas(const Kop& k, const MutasiKas& r, const std::string& kas_kredit, const std::string& kas_debet);
std::string pemasukan(const Kop& k, const Pemasukan& r, const std::string& kas);
std::string pengeluaran(const Kop& k, const Pengeluaran& r, const std::string& kas, const std::string& biaya);

}  // namespace slip_dokumen

// The sales list's rules that need no toolkit: the sale kinds it offers, the period it shows, the
// delete batch, the summary line, the lists it hands the sale form and the sale setup statement.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global/konteks.h"
#include "models/penjualan.h"
#include "screens/transaksi/buka_penjualan_view.h"

class JenisPenjualan;

namespace transaksi_penjualan {

inline constexpr const char* kSemua = "SEMUA PENJUALAN";
inline constexpr const char* kToko = "PENJUALAN TOKO";
inline constexpr const char* kBaru = "[baru]";

// The kinds a new sale can be of: "PENJUALAN TOKO", then the optional kinds `k` enables.
std::vector<std::string> jenis_baru(const Konteks& k);
// The kinds the list filters by: "SEMUA PENJUALAN" and the kinds above.
std::vector<std::string> jenis_filter(const Konteks& k);
// Whether any optional kind is enabled (the "Data Baru" popup then offers the kinds).
bool banyak_jenis(const Konteks& k);

// The date that sets no limit on its side of the period.
std::tm tanpa_batas();
bool tanpa_batas(const std::tm& t);
// "yyyy-MM-dd" -> a date; nullopt for anything else.
std::optional<std::tm> baca_tanggal(const std::string& yyyy_mm_dd);
// The period as the filter bar shows it: "Semua" when both dates set no limit, else
// "dd MMM yyyy - dd MMM yyyy".
std::string teks_periode(const std::tm& mulai, const std::tm& akhir);
// "" for a period the list can show, else the message saying why not (an end before the start).
std::string periksa_periode(const std::tm& mulai, const std::tm& akhir);

// One batch deleting the sales, one gateway command per invoice in the given order, joined by
// ";". The command gives back stock, cash and receivables before removing the sale. Throws an
// exception whose text is the message for a number that the command cannot carry (";", "#",
// quotes...): such a sale is not deleted from here.
std::string perintah_hapus(const std::vector<std::string>& kode);

// "Total transaksi : <jumlah>,lunas : <bayar> ,belum lunas : <sisa>"
std::string teks_total(const JenisPenjualan& j);

// The sale of the page with this invoice code, or nullptr.
Penjualan* cari_kode(std::vector<Penjualan>& list, const std::string& kode);

// The lookup lists of the last load, as the sale form takes them.
std::shared_ptr<DaftarPenjualan> daftar_penjualan(const JenisPenjualan& j);

// The kind the sale form opens with: "SEMUA PENJUALAN" becomes "PENJUALAN TOKO".
std::string jenis_form(const std::string& jenis);

}  // namespace transaksi_penjualan

namespace setup_penjualan {

// "Aktiv" (prices below cost are refused) when selling below cost is not allowed, else
// "Non Aktiv".
std::string proteksi(bool boleh_dibawah_modal);
// Whether the stored protection text allows selling below cost: anything but "Aktiv".
bool boleh_dibawah_modal(const std::string& proteksi_harga_jual);
// The statement storing both rules in the company row.
std::string perintah_simpan(bool stok_boleh_minus, bool boleh_dibawah_modal);

}  // namespace setup_penjualan

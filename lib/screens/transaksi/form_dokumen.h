// What every entry form with lines shares, without a toolkit: a line's numbers and the edits a
// user types into its cells (each with its limits), the totals chain from the lines to the
// amount of the document, and the document's number: reserved by the gateway with the form's
// first load, given back when the form is left unsaved, and the next one fetched after a save.
//
// The sale, purchase and stock transfer forms keep their lines as records of their own; a record
// takes part through the `BarisDokumen` it holds (or is). Everything runs on the main loop.
#pragma once

#include <algorithm>
#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <sigc++/signal.h>

#include "global/async.h"
#include "global/global.h"
#include "global/sender.h"
#include "global/server.h"
#include "models/row.h"
#include "models/satuan_plus_harga_jual.h"

// The branch the forms' openers put back into kode_cabang once a form has closed ("" = none). Set
// by a form's outlet choice: "SEMUA" when the user picked an outlet for this document only.
inline std::string kode_cabang_sebelumnya;

namespace form_dokumen {

// A branch tapped on a form's outlet page: it becomes the current branch for this document only,
// or with `jangan_tanya` ("Jangan tanyakan lagi") the configured branch in config.ini (written
// without waiting) that stays once the form has closed.
void pilih_outlet(const std::string& kode, bool jangan_tanya);

// The parties (customers, suppliers) whose name, phone or code holds `teks` in either case, by
// their index in `list`, in list order; none for an empty text.
template <class T>
std::vector<std::size_t> saran_pihak(const std::vector<T>& list, const std::string& teks) {
  std::vector<std::size_t> out;
  const std::string t = cells::upper(teks);
  if (t.empty()) return out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const T& p = list[i];
    for (const std::string* f : {&p.nama, &p.telp, &p.kode})
      if (cells::upper(*f).find(t) != std::string::npos) {
        out.push_back(i);
        break;
      }
  }
  return out;
}

// `x` rounded to cents, half a cent away from zero (0 for what is no finite number). The one rule of
// money in the documents: every amount is rounded where it is made (a line's discount and subtotal,
// a header's discount, tax and total, a share), so a header equals the sum of what its lines and
// shares store, and the figure shown is the figure stored.
double bulat_sen(double x);

// The biggest quantity and line amount a cell takes.
inline constexpr double kQtyMaks = 1000000;
inline constexpr double kSubtotalMaks = 1e12;

// One line: an item in one of its units, how many, at what price, less a discount.
struct BarisDokumen {
  std::string kode_barang, nama_barang;
  std::string satuan;                     // unit of the line
  double isi = 1;                         // base units in one `satuan`
  double qty = 0;                         // in `satuan`
  double harga = 0;                       // per `satuan`
  std::string jenis_diskon = "PERSEN";    // the discount cell typed last: "PERSEN" or "RUPIAH"
  double diskon_persen = 0, diskon_rp = 0;
  double subtotal = 0;                    // qty x harga - diskon_rp, in cents
  std::vector<SatuanPlusHargaJual> daftar_satuan;  // the units the line may take

  double bruto() const { return qty * harga; }
  double qty_dasar() const { return qty * (isi > 0 ? isi : 1); }
};

// The line's discount from the cell typed last, and its subtotal, both in cents.
void hitung_baris(BarisDokumen& b);

// A new line's item `b` (a Barang) in its base unit: its code, name and unit, whether its price
// includes tax and whether it keeps serials.
template <class Baris, class Item>
void baris_barang(Baris& l, const Item& b) {
  l.kode_barang = b.kode;
  l.nama_barang = b.nama;
  l.satuan = b.satuan;
  l.isi = 1;
  l.sudah_ppn = b.sudah_ppn;
  l.sn = b.sn;
}

// A figure typed into the field or cell `nama` of a document, where nothing is below 0: read by
// baca_ketikan, and a negative one refused ("Harga tidak boleh kurang dari 0").
AngkaKetikan baca_angka(const std::string& nama, const std::string& teks);
// "" for a quantity a line may hold, else why not.
std::string periksa_qty(double qty);
// "" for a percentage of 0 to 100, else "<nama> harus 0 sampai 100%".
std::string periksa_persen(const std::string& nama, double persen);

// A cell typed: "" once the line has taken the text (and is recalculated), else the message
// saying why not; the line then stays as it was.
std::string ganti_qty(BarisDokumen& b, const std::string& teks);
std::string ganti_harga(BarisDokumen& b, const std::string& teks);
std::string ganti_diskon_persen(BarisDokumen& b, const std::string& teks);
std::string ganti_diskon_rupiah(BarisDokumen& b, const std::string& teks);
// The unit at `pilihan` of the line's units: its name, factor and price. False for no such unit.
bool ganti_satuan(BarisDokumen& b, std::size_t pilihan);
// The unit shown for a line: the first with its name and factor; -1 for none.
int satuan_terpilih(const BarisDokumen& b);

// A line as it stood before the user began typing into one of its cells (simpan, from the grid's
// `mulai`). A text that cell then refuses puts the line back (pulihkan): no figure stays at the
// reading of part of what is being typed ("1.50" on the way to a refused "1.500"), and the totals
// read the line as it was. Taken only while the lines are as they were then.
template <class Line>
class SalinanBaris {
 public:
  void simpan(const std::vector<Line>& lines, std::size_t i) {
    if (i >= lines.size()) return;
    salinan_ = lines[i];
    index_ = i;
    jumlah_ = lines.size();
  }
  // True when line `i` is back as the salinan holds it.
  bool pulihkan(std::vector<Line>& lines, std::size_t i) const {
    if (!salinan_ || i != index_ || lines.size() != jumlah_) return false;
    lines[i] = *salinan_;
    return true;
  }

 private:
  std::optional<Line> salinan_;
  std::size_t index_ = 0, jumlah_ = 0;
};

// ---- the stock a cart leaves ---------------------------------------------------------------------
//
// A line takes stock from stored rows: its item's own stock on its side and, for an item kept per
// size and colour, that size and colour's row too; a package line takes from each component's
// stock instead (the package holds none). These are the rows a save takes from and checks
// (pergerakan::baris_stok). What a line may take is worked out from the rows' stock as last read
// and every line of the cart as it stands, on every add, change and delete; no line keeps it.

// One stored row: the item's stock on a side ("toko" or "gudang"), or its size and colour's.
struct SumberStok {
  std::string barang;
  std::string lokasi;
  bool per_ukuran_warna = false;
  std::string ukuran{}, warna{};
  auto operator<=>(const SumberStok&) const = default;
};
// The row of item `barang` on side `lokasi` (any case), of the size and colour when `per_ukuran_warna`.
SumberStok sumber_stok(const std::string& barang, const std::string& lokasi, bool per_ukuran_warna = false,
                       const std::string& ukuran = "", const std::string& warna = "");

// What a line needs: its quantity in base units, and from each row what one base unit takes.
struct KebutuhanStok {
  double qty = 0;
  std::vector<std::pair<SumberStok, double>> ambil;
};

// The stock of each row as last read; a row read again takes the newer figure.
using StokTersimpan = std::map<SumberStok, double>;

struct StokBaris {
  double tersedia = 0;  // what the line may take, in base units: its rows' stock less the other lines'
  bool kurang = false;  // the line takes more than that
  // The stock was read where the line takes it from. False while the form's outlet is read again,
  // or after that reading failed (baca_outlet.h): the line then shows no figure and marks nothing.
  bool terbaca = true;
};

// Each line's stock, in line order. A row never read counts as empty; a line that takes from no
// row (a package without components) may take up to kQtyMaks.
std::vector<StokBaris> stok_keranjang(const StokTersimpan& tersimpan, const std::vector<KebutuhanStok>& baris);
// What the lines take of each row, summed.
StokTersimpan diambil(const std::vector<KebutuhanStok>& baris);

// The chain from the lines to the document's amount.
struct TotalDokumen {
  std::string jenis_diskon = "PERSEN";  // the header discount typed last: "PERSEN" or "RUPIAH"
  double diskon_persen = 0, diskon_rupiah = 0;
  double pajak_persen = 0;
  double ongkir = 0;  // shipping, added after the tax

  // results
  double subtotal = 0;        // sum of the line subtotals
  double setelah_diskon = 0;  // subtotal - diskon_rupiah
  double pajak_rupiah = 0;    // pajak_persen of setelah_diskon
  double total = 0;           // setelah_diskon + pajak_rupiah + ongkir

  // Recalculates from the lines' subtotal: the discount of the kind typed last gives the other
  // (a rupiah discount over no lines is 0 %). Every amount is in cents, so `total` is exactly
  // the lines' sum less the discount plus the tax and shipping.
  void hitung(double subtotal_baris);
  template <class Lines, class Baris>
  void hitung(const Lines& lines, Baris baris) {
    double s = 0;
    for (const auto& l : lines) s += baris(l).subtotal;  // each in cents already
    hitung(s);
  }
};

// The number and the loading state of one form. `nomor_baru` is the gateway's number request
// ("SELECT KODE PEMBELIAN BARU"); `tabel_request` the table its reservations live in
// ("request", or "request_faktur_penjualan" for sales).
class NomorDokumen {
 public:
  struct Setelan {
    std::string nomor_baru;
    std::string tabel_request;
    // The lookup lists loaded with the first number: result name and statement, in order.
    std::vector<std::pair<std::string, std::string>> lookup;
  };
  // "OK" or the failure text.
  using Selesai = std::function<void(const std::string& hasil)>;

  NomorDokumen(Setelan setelan, EditorSender sender);
  // A form that goes without giving its number back (closed by the desktop or with the window
  // below it, or after a save that failed) gives it back now, without waiting for the answer; a
  // number still on its way is given back when it comes.
  ~NomorDokumen();
  NomorDokumen(const NomorDokumen&) = delete;
  NomorDokumen& operator=(const NomorDokumen&) = delete;

  std::string kode;           // the reserved number; "" until one came
  bool isLoading = false;     // a request is under way
  bool ada_error = false;     // the last load failed
  std::string pesan_error;

  // The first load: the number and the lookup lists, which `baca_lookup` gets (a throw there is a
  // failed load). A reply without a number keeps the number as it was.
  void muat(std::function<void(const nlohmann::json& reply)> baca_lookup, Selesai done = nullptr);
  // After a save: the next number alone.
  void reload_kode_baru(Selesai done = nullptr);
  // Leaving unsaved: gives the number back. `done` gets the first answer; a release that fails
  // is sent again later (global/nomor/nomor_stasiun.h), so the form may go whatever it is.
  void lepas(ServerReply done);
  // The statement that gives the number back, also the last statement of a save batch
  // (dokumen::batch_simpan).
  std::string perintah_lepas() const;

  void set_isLoading(bool v);
  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  void kirim(const std::string& perintah, const std::string& tabel,
             std::function<void(const nlohmann::json& reply)> baca_lookup, Selesai done);

  // `kode` becomes the form's number, reserved for it.
  void pegang(const std::string& baru);
  // Gives the number held back (lepas_nomor); `done` at once when none is held.
  void lepaskan(ServerReply done);

  Setelan setelan_;
  EditorSender sender_;
  bool dipegang_ = false;  // `kode` is reserved for this form and neither stored nor given back yet
  std::shared_ptr<bool> ada_ = std::make_shared<bool>(true);  // false once the form has gone
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};

}  // namespace form_dokumen

// What an outlet says about the items on a form's lines, read in one request whenever the form's
// outlet is chosen or changed (a sale's, a purchase's, a stock transfer's source; mode "web",
// where prices, stock and serials are kept per outlet):
//
//   - each item as the item search reads it there (global/sql_columns.h, select_query_barang):
//     its selling prices per unit and level and its cost, the outlet's own where it has them and
//     the item's where it has none, with the customer's price-group prices;
//   - the price the outlet keeps for a size and colour;
//   - the stock of every row the lines take from, as the saves take it there;
//   - whether the outlet holds each serial on the lines.
//
// A reading overtaken by a newer one is dropped, and nothing runs once the form has gone. While
// one runs, or after the last one failed, the lines' figures are not the outlet's: belum_terbaca()
// says so, and the form's save refuses with it. GTK-free.
#pragma once

#include <compare>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "global/async.h"
#include "global/konteks.h"
#include "global/sender.h"
#include "models/barang.h"
#include "screens/transaksi/form_dokumen.h"

struct Reply;

namespace form_dokumen {

// The title a form shows a reading of its outlet that failed under, and its save refused for it.
inline constexpr const char* kJudulTidakTerbaca = "Outlet Tidak Terbaca";

// A serial number on a line: its item, the number and the side it is taken from.
struct SerialBaris {
  std::string barang, sn, lokasi;
  auto operator<=>(const SerialBaris&) const = default;
};

// A size and colour of an item.
struct VarianBaris {
  std::string barang, ukuran, warna;
  auto operator<=>(const VarianBaris&) const = default;
};

class BacaOutlet {
 public:
  // What the lines ask of the outlet. Empty lists read nothing of their kind.
  struct Permintaan {
    std::vector<std::string> barang;  // items priced as the item search prices them at the outlet
    std::vector<std::string> paket;   // packages, whose selling prices are the package's own
    std::vector<VarianBaris> varian;  // sizes and colours whose price the outlet keeps
    std::vector<SumberStok> sumber;   // stock rows
    std::vector<SerialBaris> serial;
    std::string kdgrouphrg;           // the customer's price group ("": none)
    std::string jenis;                // the sale kind its prices are for
  };
  struct Hasil {
    std::string error;                // why nothing could be read ("" when it was)
    std::vector<Barang> barang;       // the items (and packages) asked for that are still there
    std::map<VarianBaris, double> harga_varian;  // each size and colour's price there (0: none kept)
    StokTersimpan stok;               // each row asked for, with its stock at the outlet
    std::vector<SerialBaris> ada;     // the serials asked for that are in stock at the outlet and side
  };

  // `apa`: what the form's lines take from the outlet, as its messages name it ("Stok", or the
  // purchase's "Harga beli").
  explicit BacaOutlet(EditorSender sender, std::string apa = "Stok") : sender_(std::move(sender)), apa_(std::move(apa)) {}

  // Reads what `p` asks at outlet `cabang`, in the settings `k` (mode, per-outlet price switches,
  // price levels); `selesai` gets what was read, unless another reading began meanwhile. Nothing
  // is sent, and `selesai` never runs, when `p` asks for nothing.
  void baca(Permintaan p, const Konteks& k, const std::string& cabang, std::function<void(Hasil)> selesai);
  // A reading is under way: the figures of the lines are those of the outlet before.
  bool sedang() const { return sedang_; }
  // The last reading failed (and none ran since): why.
  const std::string& gagal() const { return gagal_; }
  // "" when the lines' figures are the outlet's as read, else why not, as the save refuses:
  // "Stok outlet <kode> belum terbaca: ...".
  std::string belum_terbaca() const;
  // What a failed reading tells the user: "Stok di outlet <kode> tidak terbaca: <why>" and how to
  // go on.
  std::string pesan_gagal() const;
  // The lines went (a reset, a saved document): nothing is waited for or missing any more, and a
  // reading still under way is dropped.
  void lupakan();

  // The request's statements and result names ("barang;paket;hrgpergroup;varian;stok;serial"),
  // and the reading of its reply.
  static std::pair<std::string, std::string> perintah(const Permintaan& p, const Konteks& k, const std::string& cabang);
  static Hasil baca_balasan(const Reply& reply, const Permintaan& p, const std::string& cabang);

 private:
  EditorSender sender_;
  std::string apa_;
  int urutan_ = 0;
  bool sedang_ = false;
  std::string cabang_;  // the outlet read last
  std::string gagal_;
  Lifetime lifetime_;
};

// The stock a reading of the outlet found, put in place of what `tersimpan` held for the same rows.
void ganti_stok(StokTersimpan& tersimpan, const StokTersimpan& baru);

// The item `kode` among those a reading found; nullptr when it is gone.
const Barang* barang_dibaca(const BacaOutlet::Hasil& h, const std::string& kode);

// What the serials the outlet does not hold leave of a form's lines: `serial` of each line (its
// own list of records with `kd_barang` and `nomor_seri`) keeps the ones in `ada`; the line's
// quantity follows them (`qty`), and a serial line left with none goes. The serials taken off, as
// "<sn> (<item name>)" joined by ", "; "" when none.
template <class Line, class Serial>
std::string ikuti_serial(std::vector<Line>& lines, std::vector<Serial> Line::*serial, double Line::*qty,
                         bool Line::*sn, const std::vector<SerialBaris>& ada) {
  std::string lepas;
  for (auto l = lines.begin(); l != lines.end();) {
    auto& daftar = (*l).*serial;
    if (!((*l).*sn)) {
      ++l;
      continue;
    }
    std::erase_if(daftar, [&](const Serial& x) {
      const bool masih = std::any_of(ada.begin(), ada.end(), [&](const SerialBaris& a) {
        return a.barang == x.kd_barang && a.sn == x.nomor_seri;
      });
      if (!masih) lepas += (lepas.empty() ? "" : ", ") + x.nomor_seri + " (" + l->nama_barang + ")";
      return !masih;
    });
    (*l).*qty = static_cast<double>(daftar.size());
    if (daftar.empty())
      l = lines.erase(l);
    else
      ++l;
  }
  return lepas;
}

}  // namespace form_dokumen

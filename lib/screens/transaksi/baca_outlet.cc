/*
 * Builds one batch of six SQL statements asking an outlet for prices, stock and serials, sends it,
 * and turns the reply into a Hasil. baca() drops duplicates from the request, numbers it and sends
 * what perintah() wrote; the guarded callback hands the reply to baca_balasan() with the same
 * request. Both work out the stock rows through baris_outlet(), because the reply names a stock
 * row only by its position in that list. urutan_, sedang_ and gagal_ carry the state between
 * calls, and belum_terbaca() turns it into the user's message.
 */
#include "screens/transaksi/baca_outlet.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "global/balasan_query.h"
#include "global/pergerakan.h"
#include "global/server.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "models/hrgpergroup.h"
#include "models/row.h"

namespace form_dokumen {

namespace {

// The stock rows of `sumber` at outlet `cabang` as the saves take them there, each once.
std::vector<pergerakan::BarisStok> baris_outlet(const std::vector<SumberStok>& sumber, const std::string& cabang) {
  std::vector<pergerakan::Stok> ambil;
  ambil.reserve(sumber.size());
  for (const SumberStok& s : sumber)
    ambil.push_back({.barang = s.barang,
                     .lokasi = s.lokasi,
                     .qty = 1,
                     .per_ukuran_warna = s.per_ukuran_warna,
                     .ukuran = s.ukuran,
                     .warna = s.warna,
                     .cabang = cabang});
  return pergerakan::baris_stok(ambil);
}

// An empty list gives "", which would leave `in ()` in the statement, so callers test for that
// first.
std::string daftar_kode(const std::vector<std::string>& kode) {
  std::string out;
  for (const std::string& k : kode) out += (out.empty() ? "" : ",") + sql::teks(k);
  return out;
}

template <class T>
void sekali(std::vector<T>& v) {
  // std::unique only drops equal neighbours, hence the sort: B, A, B becomes A, B, B and then A,
  // B.
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// The price group and sale kind do not count, as they only qualify prices of items asked for
// elsewhere in the request.
bool kosong(const BacaOutlet::Permintaan& p) {
  return p.barang.empty() && p.paket.empty() && p.varian.empty() && p.sumber.empty() && p.serial.empty();
}

}  // namespace

std::pair<std::string, std::string> BacaOutlet::perintah(const Permintaan& p, const Konteks& k,
                                                         const std::string& cabang) {
  // the items as the item search reads them at this outlet: its prices where it keeps its own
  Konteks di = k;
  di.cabang = cabang;
  const auto barang = [&](const std::vector<std::string>& kode, const char* jenis) {
    // An empty list still sends "select 0", so each of the six statements keeps its place beside
    // its result name.
    return kode.empty() ? std::string("select 0")
                        : select_query_barang(di, cabang, jenis) + " where barang.kode in (" + daftar_kode(kode) + ")";
  };
  std::vector<std::string> semua = p.barang;
  semua.insert(semua.end(), p.paket.begin(), p.paket.end());
  const std::string grup = p.kdgrouphrg.empty() || semua.empty()
                               ? "select 0"
                               : "select " + get_select_field_hrgpergroup(k.skema_harga4) +
                                     " from hrgpergroup where " + sql::sama("kdgrouphrg", p.kdgrouphrg) +
                                     " and kodebarang in (" + daftar_kode(semua) + ")";
  std::string varian = "select 0";
  if (!p.varian.empty()) {
    std::string mana;
    for (const VarianBaris& v : p.varian)
      mana += std::string(mana.empty() ? "" : " or ") + "(" + sql::sama("kode_barang", v.barang) + " and " +
              sql::sama("ukuran", v.ukuran) + " and " + sql::sama("warna", v.warna) + ")";
    // The brackets round `mana` matter: "and" binds tighter than "or", so without them the outlet
    // condition would cover only the first variant.
    varian = "select kode_barang,ukuran,warna,COALESCE(harga) from stok_per_ukuran_warna where " +
             (k.web ? sql::sama("kd_cabang", cabang) + " and " : std::string()) + "(" + mana + ")";
  }
  const std::vector<pergerakan::BarisStok> baris = baris_outlet(p.sumber, cabang);
  const std::string stok = baris.empty() ? "select 0" : pergerakan::perintah_baca_stok(baris, "");
  std::string sn = "select 0";
  if (!p.serial.empty()) {
    std::string mana;
    for (const SerialBaris& x : p.serial)
      mana += std::string(mana.empty() ? "" : " or ") + "(" + sql::sama("kd_barang", x.barang) + " and " +
              sql::sama("sn", x.sn) + " and " + sql::sama("lokasi", cells::upper(x.lokasi)) + ")";
    sn = "select kd_barang,sn,lokasi from serialnumber where status='READY STOK' and " + sql::sama("kd_cabang", cabang) +
         " and (" + mana + ")";
  }
  return {barang(p.barang, "BARANG") + ";" + barang(p.paket, "PAKET") + ";" + grup + ";" + varian + ";" + stok + ";" + sn,
          "barang;paket;hrgpergroup;varian;stok;serial"};
}

BacaOutlet::Hasil BacaOutlet::baca_balasan(const Reply& reply, const Permintaan& p, const std::string& cabang) {
  Hasil h;
  const BalasanQuery b(reply);
  if (!b.ok()) {
    // A failure without a text needs one here, since an empty error means success to
    // belum_terbaca().
    h.error = b.error().empty() ? "Balasan server kosong" : b.error();
    return h;
  }
  try {
    std::vector<Hrgpergroup> grup;
    if (!p.kdgrouphrg.empty() && !(p.barang.empty() && p.paket.empty()))
      grup = b.baca<Hrgpergroup>("hrgpergroup", Hrgpergroup::fromList);
    // an item deleted meanwhile is not among them: its line keeps what it showed, and the save's
    // check of the masters refuses it by name
    for (const auto* nama : {"barang", "paket"}) {
      // Nothing was asked under this name, so its result is the "select 0" placeholder and must
      // not be parsed as an item.
      if ((nama == std::string("barang") ? p.barang : p.paket).empty()) continue;
      b.tiap_baris(nama, [&](const nlohmann::json& row) {
        h.barang.push_back(Barang::fromList(row, {}, cabang, nullptr, grup, p.kdgrouphrg, p.jenis, {}));
      });
    }
    if (!p.varian.empty()) {
      for (const VarianBaris& v : p.varian) h.harga_varian[v] = 0;  // no row there: no price of its own
      b.tiap_baris("varian", [&](const nlohmann::json& row) {
        const VarianBaris v{cells::text(row, 0), cells::text(row, 1), cells::text(row, 2)};
        // Only variants asked for are filled in; a row whose codes are spelled differently from
        // the request finds no key and is ignored.
        if (auto i = h.harga_varian.find(v); i != h.harga_varian.end()) i->second = cells::number(row, 3);
      });
    }
    const std::vector<pergerakan::BarisStok> baris = baris_outlet(p.sumber, cabang);
    // a row the reply leaves out holds nothing there
    for (const pergerakan::BarisStok& r : baris)
      h.stok[sumber_stok(r.barang, r.kolom, r.per_ukuran_warna, r.ukuran, r.warna)] = 0;
    if (!baris.empty())
      b.tiap_baris("stok", [&](const nlohmann::json& row) {
        // Column 0 is the position in `baris` and column 2 the stock: a row (1, _, 7) sets the
        // second entry to 7. The request must therefore reach both functions with the same sources
        // in the same order.
        const auto i = static_cast<std::size_t>(cells::number(row, 0));
        if (i >= baris.size()) return;
        const pergerakan::BarisStok& r = baris[i];
        h.stok[sumber_stok(r.barang, r.kolom, r.per_ukuran_warna, r.ukuran, r.warna)] = cells::number(row, 2);
      });
    if (!p.serial.empty())
      b.tiap_baris("serial", [&](const nlohmann::json& row) {
        const SerialBaris ada{cells::text(row, 0), cells::text(row, 1), cells::text(row, 2)};
        // as the database compares them: the side in any case
        for (const SerialBaris& x : p.serial)
          if (x.barang == ada.barang && x.sn == ada.sn && cells::upper(x.lokasi) == cells::upper(ada.lokasi))
            h.ada.push_back(x);
      });
  } catch (const std::exception& e) {
    // An exception part way through discards what was already read, so a caller never gets half a
    // result along with an error.
    h = Hasil{};
    h.error = e.what();
  }
  return h;
}

void BacaOutlet::baca(Permintaan p, const Konteks& k, const std::string& cabang, std::function<void(Hasil)> selesai) {
  sekali(p.barang);
  sekali(p.paket);
  sekali(p.varian);
  sekali(p.sumber);
  // Taken even when the request turns out empty, so that a reply still on its way no longer
  // matches and is dropped.
  const int urutan = ++urutan_;
  cabang_ = cabang;
  gagal_.clear();
  if (kosong(p)) {
    sedang_ = false;  // an earlier reading, overtaken, is dropped all the same
    return;
  }
  // Set before sending, so that a reply handled inside the sender's own call is not overwritten by
  // it.
  sedang_ = true;
  const auto [teks, tabel] = perintah(p, k, cabang);
  sender_(query_envelope(teks, tabel), false,
          lifetime_.guard([this, urutan, p = std::move(p), cabang, selesai = std::move(selesai)](const Reply& reply) {
            if (urutan != urutan_) return;  // a newer reading is under way, or the lines went
            sedang_ = false;
            // `selesai` runs for a failed reading too, so it has to look at `error`. The state is
            // updated first, so belum_terbaca() already gives the new answer inside it.
            Hasil h = baca_balasan(reply, p, cabang);
            gagal_ = h.error;
            selesai(std::move(h));
          }));
}

std::string BacaOutlet::belum_terbaca() const {
  if (sedang_) return apa_ + " outlet " + cabang_ + " belum terbaca: sedang dibaca, tunggu sebentar lalu simpan lagi";
  if (!gagal_.empty()) return apa_ + " outlet " + cabang_ + " belum terbaca: " + gagal_ + "\r\nSimpan lagi untuk membacanya ulang";
  return "";
}

std::string BacaOutlet::pesan_gagal() const {
  return apa_ + " di outlet " + cabang_ + " tidak terbaca: " + gagal_ + "\r\nSimpan lagi untuk membacanya ulang";
}

void BacaOutlet::lupakan() {
  // A pending reply holds the old number, so it returns before touching the state or calling its
  // `selesai`.
  ++urutan_;
  sedang_ = false;
  gagal_.clear();
}

void ganti_stok(StokTersimpan& tersimpan, const StokTersimpan& baru) {
  // Rows missing from `baru` stay as they were: A=5, B=2 updated with A=0 gives A=0, B=2.
  for (const auto& [sumber, stok] : baru) tersimpan[sumber] = stok;
}

// The pointer leads into `h.barang`, so it is good only while `h` lives and that list is
// unchanged.
const Barang* barang_dibaca(const BacaOutlet::Hasil& h, const std::string& kode) {
  for (const Barang& b : h.barang)
    if (b.kode == kode) return &b;
  return nullptr;
}

}  // namespace form_dokumen

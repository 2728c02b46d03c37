/*
 * Works out the figures of a document with lines and looks after the number reserved for it. A
 * typed edit is read and checked against its limits before the line is written and hitung_baris
 * runs; the line subtotals then feed TotalDokumen::hitung, which goes on to discount, tax and
 * total. The stock functions only sum over the rows each line takes from. NomorDokumen asks for a
 * number through kirim, marks it held in pegang and gives it back in lepaskan, with dipegang_
 * deciding whether there is anything to give back.
 */
#include "screens/transaksi/form_dokumen.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/configuration_saving.h"
#include "global/balasan_query.h"
#include "global/config.h"
#include "global/global.h"
#include "global/nomor/nomor_stasiun.h"
#include "global/pergerakan.h"
#include "global/sql.h"
#include "models/row.h"

namespace form_dokumen {
namespace {


std::string terlalu_besar() {
  return "Subtotal terlalu besar (paling banyak " + double_to_string_formatted(kSubtotalMaks) + ")";
}

}  // namespace

double bulat_sen(double x) {
  if (!std::isfinite(x)) return 0;
  const double sen = std::round(x * 100) / 100;  // half a cent rounds away from zero
  // A tiny negative such as -0.001 rounds to -0.0; this turns it into plain 0, so a zero never
  // carries a minus sign.
  return sen == 0 ? 0 : sen;
}

// The discount cell typed last is kept and the other is derived from it. 3 x 3333.33 at 10% gives
// a gross of 9999.99, a discount of 999.999 rounded to 1000.00 and a subtotal of 8999.99. A
// derived percentage is not rounded, and it is 0 when the gross is 0, which avoids a division by
// zero.
void hitung_baris(BarisDokumen& b) {
  const double bruto = b.bruto();
  if (b.jenis_diskon == "PERSEN")
    b.diskon_rp = bulat_sen(bruto * b.diskon_persen / 100);
  else
    b.diskon_persen = b.diskon_rp != 0 && bruto != 0 ? b.diskon_rp * 100 / bruto : 0;
  b.subtotal = bulat_sen(bruto - b.diskon_rp);
}

std::string periksa_qty(double qty) {
  if (qty <= 0) return "Jumlah barang harus lebih dari 0";
  if (qty > kQtyMaks) return "Jumlah barang terlalu besar (paling banyak " + double_to_string_formatted(kQtyMaks) + ")";
  return "";
}

AngkaKetikan baca_angka(const std::string& nama, const std::string& teks) {
  AngkaKetikan a = baca_ketikan(nama, teks);
  if (a.nilai && *a.nilai < 0) return {std::nullopt, nama + " tidak boleh kurang dari 0"};
  return a;
}

std::string periksa_persen(const std::string& nama, double persen) {
  return persen >= 0 && persen <= 100 ? "" : nama + " harus 0 sampai 100%";
}

std::string ganti_qty(BarisDokumen& b, const std::string& teks) {
  const AngkaKetikan a = baca_ketikan("Jumlah barang", teks);
  if (!a.nilai) return a.salah;
  const double d = *a.nilai;
  if (std::string salah = periksa_qty(d); !salah.empty()) return salah;
  // Tested before the line is written, so a refusal leaves it as it was. A quantity of 1000000 at
  // a price of 1000000 makes exactly 1e12 and passes; at a price of 1000001 it is refused.
  if (d * b.harga > kSubtotalMaks) return terlalu_besar();
  b.qty = d;
  hitung_baris(b);
  return "";
}

std::string ganti_harga(BarisDokumen& b, const std::string& teks) {
  const AngkaKetikan a = baca_angka("Harga", teks);
  if (!a.nilai) return a.salah;
  const double h = *a.nilai;
  if (h * b.qty > kSubtotalMaks) return terlalu_besar();
  b.harga = h;
  hitung_baris(b);
  return "";
}

std::string ganti_diskon_persen(BarisDokumen& b, const std::string& teks) {
  const AngkaKetikan a = baca_angka("Diskon", teks);
  if (!a.nilai) return a.salah;
  const double d = *a.nilai;
  if (d > 100) return "Diskon paling banyak 100%";
  b.jenis_diskon = "PERSEN";
  b.diskon_persen = d;
  hitung_baris(b);
  return "";
}

std::string ganti_diskon_rupiah(BarisDokumen& b, const std::string& teks) {
  const AngkaKetikan a = baca_angka("Diskon", teks);
  if (!a.nilai) return a.salah;
  const double d = *a.nilai;
  if (d > b.bruto()) return "Diskon melebihi jumlah harga";
  // Has to be RUPIAH before hitung_baris runs: with PERSEN still there, the amount just typed
  // would be overwritten from the old percentage.
  b.jenis_diskon = "RUPIAH";
  b.diskon_rp = bulat_sen(d);
  hitung_baris(b);
  return "";
}

bool ganti_satuan(BarisDokumen& b, std::size_t pilihan) {
  if (pilihan >= b.daftar_satuan.size()) return false;
  const SatuanPlusHargaJual& s = b.daftar_satuan[pilihan];
  b.satuan = s.satuan;
  b.isi = s.isi;
  b.harga = s.harga;
  hitung_baris(b);
  return true;
}

int satuan_terpilih(const BarisDokumen& b) {
  for (std::size_t k = 0; k < b.daftar_satuan.size(); ++k)
    if (b.daftar_satuan[k].satuan == b.satuan && b.daftar_satuan[k].isi == b.isi) return static_cast<int>(k);
  return -1;
}

// The order matters, as each step reads the rounded result of the one before. A subtotal of 100000
// with 10% discount, 11% tax and 5000 shipping gives 10000 off, 90000 left, 9900 tax and a total
// of 104900.
void TotalDokumen::hitung(double subtotal_baris) {
  subtotal = bulat_sen(subtotal_baris);
  if (jenis_diskon == "PERSEN")
    diskon_rupiah = bulat_sen(diskon_persen * subtotal / 100);
  else
    diskon_persen = diskon_rupiah != 0 && subtotal != 0 ? diskon_rupiah * 100 / subtotal : 0;
  setelah_diskon = bulat_sen(subtotal - diskon_rupiah);
  pajak_rupiah = bulat_sen(pajak_persen * setelah_diskon / 100);
  total = bulat_sen(setelah_diskon + pajak_rupiah + ongkir);
}

// ---- the stock a cart leaves ---------------------------------------------------------------------

SumberStok sumber_stok(const std::string& barang, const std::string& lokasi, bool per_ukuran_warna,
                       const std::string& ukuran, const std::string& warna) {
  SumberStok s{barang, pergerakan::kolom_stok(lokasi), per_ukuran_warna};
  // Without the flag, size and colour stay empty even if the caller passed some, so requests for
  // the item's own row compare equal as map keys.
  if (per_ukuran_warna) s.ukuran = ukuran, s.warna = warna;
  return s;
}

StokTersimpan diambil(const std::vector<KebutuhanStok>& baris) {
  StokTersimpan out;
  for (const KebutuhanStok& b : baris)
    for (const auto& [sumber, per] : b.ambil) out[sumber] += std::max(b.qty, 0.0) * per;
  return out;
}

// With 10 in stock and two lines taking 4 and 7 of the same row, the total taken is 11: the first
// may take 10 - 7 = 3, the second 10 - 4 = 6, and both are marked short.
std::vector<StokBaris> stok_keranjang(const StokTersimpan& tersimpan, const std::vector<KebutuhanStok>& baris) {
  // Every row a line takes from, the rows side by side, so that what the lines take of one row is
  // summed once and its stock looked up once: a cart of hundreds of lines stays instant.
  struct Ambil {
    // Points into `baris`, which must stay unchanged while `semua` is in use; sorting moves the
    // pointers and not the strings.
    const SumberStok* sumber;
    std::size_t baris;
    double per;
  };
  std::vector<Ambil> semua;
  semua.reserve(baris.size() * 2);
  for (std::size_t i = 0; i < baris.size(); ++i)
    for (const auto& [sumber, per] : baris[i].ambil) semua.push_back({&sumber, i, per});
  std::sort(semua.begin(), semua.end(), [](const Ambil& a, const Ambil& z) { return *a.sumber < *z.sumber; });
  const auto qty = [&](std::size_t i) { return std::max(baris[i].qty, 0.0); };
  // Starts at the ceiling and is lowered row by row, so the scarcest row decides. A line that
  // takes 2 per unit from a row holding 10, with no other taker, may take 5.
  std::vector<double> tersedia(baris.size(), kQtyMaks);
  for (auto a = semua.begin(); a != semua.end();) {
    auto z = a;
    double diambil = 0;
    for (; z != semua.end() && *z->sumber == *a->sumber; ++z) diambil += qty(z->baris) * z->per;
    const auto t = tersimpan.find(*a->sumber);
    const double stok = t == tersimpan.end() ? 0 : t->second;
    // the row's stock less what the other lines take of it, in the line's base units
    for (; a != z; ++a)
      if (a->per > 0)
        tersedia[a->baris] = std::min(tersedia[a->baris], (stok - (diambil - qty(a->baris) * a->per)) / a->per);
  }
  std::vector<StokBaris> out;
  out.reserve(baris.size());
  // quantities and stock carry two decimals: what is left of a sum of them is not read as short
  for (std::size_t i = 0; i < baris.size(); ++i) out.push_back({bulat_sen(tersedia[i]), qty(i) > tersedia[i] + 1e-6});
  return out;
}

void pilih_outlet(const std::string& kode, bool jangan_tanya) {
  if (jangan_tanya) {
    kode_cabang_sebelumnya.clear();
    simpan_config({{"global", "kode_cabang", kode}});
  } else {
    kode_cabang_sebelumnya = "SEMUA";
  }
  kode_cabang = kode;
}

// ---- the number --------------------------------------------------------------------------------

NomorDokumen::NomorDokumen(Setelan setelan, EditorSender sender) : setelan_(std::move(setelan)), sender_(std::move(sender)) {}

// The flag inside ada_ is cleared first: kirim's reply handler holds its own share of it and so
// knows not to touch this object. Exceptions are caught because one leaving a destructor ends the
// program.
NomorDokumen::~NomorDokumen() {
  *ada_ = false;
  try {
    lepaskan([](const Reply&) {});
  } catch (const std::exception&) {
    // the next sign-in of this workstation gives it back
  }
}

void NomorDokumen::pegang(const std::string& baru) {
  // The old number's mark goes while `kode` still names it; after the assignment below it could no
  // longer be reached.
  if (dipegang_) nomor_dipegang(kode, false);
  kode = baru;
  dipegang_ = !baru.empty();
  if (dipegang_) nomor_dipegang(kode, true);
}

void NomorDokumen::lepaskan(ServerReply done) {
  if (!dipegang_ || kode.empty() || !sender_) return run_later([done] { done(Reply{true, "OK"}); });
  // Cleared before the request goes out, so a second call, such as the destructor's after lepas,
  // sends nothing. `kode` keeps its text.
  dipegang_ = false;
  nomor_dipegang(kode, false);
  // a release that does not come through is sent again later (the next sign-in does it too)
  lepas_nomor(setelan_.tabel_request, kode, sender_, std::move(done));
}

void NomorDokumen::set_isLoading(bool v) {
  isLoading = v;
  changed_.emit();
}

std::string NomorDokumen::perintah_lepas() const {
  return "delete from " + setelan_.tabel_request + " where kode=" + sql::teks(kode);
}

void NomorDokumen::muat(std::function<void(const nlohmann::json& reply)> baca_lookup, Selesai done) {
  // Statements and result names are joined in the same order, one name per statement, e.g.
  // "kodebaru;supplier" for a single lookup named supplier.
  std::string perintah = setelan_.nomor_baru, tabel = "kodebaru";
  for (const auto& [nama, sql] : setelan_.lookup) {
    perintah += ";" + sql;
    tabel += ";" + nama;
  }
  kirim(perintah, tabel, std::move(baca_lookup), std::move(done));
}

void NomorDokumen::reload_kode_baru(Selesai done) {
  // asked for after a stored document, whose batch gave this number back
  if (dipegang_) nomor_dipegang(kode, false);
  // With this cleared, the lepaskan in kirim finds nothing held and sends no release for a number
  // the save has dealt with.
  dipegang_ = false;
  kirim(setelan_.nomor_baru, "kodebaru", nullptr, std::move(done));
}

void NomorDokumen::kirim(const std::string& perintah, const std::string& tabel,
                         std::function<void(const nlohmann::json& reply)> baca_lookup, Selesai done) {
  set_isLoading(true);
  auto selesai = [this, done](const std::string& hasil) {
    ada_error = hasil != "OK";
    if (ada_error) pesan_error = hasil;
    set_isLoading(false);
    if (done) done(hasil);
  };
  // A number that comes after the form has gone is given back at once: it goes to the next form.
  sender_(query_envelope(perintah, tabel), false,
          [this, ada = ada_, tabel_request = setelan_.tabel_request, sender = sender_,
           baca_lookup = std::move(baca_lookup), selesai](const Reply& reply) {
            const BalasanQuery b(reply);
            std::string baru, salah;
            try {
              // "kodebaru": one row whose first cell is the number
              if (b.ok() && b.ada("kodebaru") && !b.baris("kodebaru").empty()) baru = cells::text(b.baris("kodebaru")[0], 0);
            } catch (const std::exception& e) {
              salah = e.what();
            }
            // Nothing above this line in the handler touches `this`, but what follows does,
            // `selesai` included. That is why the table name and the sender were copied into the
            // capture.
            if (!*ada) return lepas_nomor(tabel_request, baru, sender);
            if (!b.ok()) return selesai(b.error());
            if (!salah.empty()) return selesai(salah);
            try {
              if (!baru.empty()) {
                // a number still held is not needed any more once a new one came
                if (baru != kode) lepaskan([](const Reply&) {});
                // Comes after lepaskan, which still needs the old `kode`. If baca_lookup throws
                // afterwards, the number stays held and is given back in the usual way.
                pegang(baru);
              }
              if (baca_lookup) baca_lookup(b.utuh());
            } catch (const std::exception& e) {
              return selesai(e.what());
            }
            selesai("OK");
          });
}

void NomorDokumen::lepas(ServerReply done) {
  set_isLoading(true);
  lepaskan(lifetime_.guard([this, done = std::move(done)](const Reply& reply) {
    set_isLoading(false);
    if (done) done(reply);
  }));
}

}  // namespace form_dokumen

#include "screens/transaksi/simpan_penjualan.h"
#include "core/extensions.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <nlohmann/json.hpp>

#include "global/balasan_query.h"
#include "global/global.h"
#include "global/pergerakan.h"
#include "global/relay/perintah/penjualan.h"
#include "global/rujukan.h"
#include "global/format_kode.h"
#include "global/server.h"
#include "global/sql.h"
#include "models/row.h"
#include "screens/transaksi/cetak_nota.h"

std::vector<BagianBaris> hitung_bagian(const TambahPenjualanChangeNotifier& m) {
  const auto& lines = m.listitempenjualan;
  const Penjualan& p = m.penjualan;
  const double T = m.subtotal;
  const size_t n = lines.size();
  // The tax is charged on the taxable lines only: it is shared among them by their subtotals.
  double kena = 0;
  for (const auto& l : lines)
    if (kena_pajak(l, m.konteks)) kena += l.subtotal;
  // Each line's weight for the card and discount (w), tax (t) and shipping (h) shares.
  std::vector<double> w(n), t(n), h(n);
  for (size_t i = 0; i < n; ++i) {
    const double s = lines[i].subtotal;
    w[i] = T > 0 ? s / T * 100 : 5;
    t[i] = kena > 0 && kena_pajak(lines[i], m.konteks) ? s / kena * 100 : 0;
    h[i] = p.biayakirim > 0 && T != 0 ? s / T * 100 : 0;
  }
  // Every share is in cents; the last line with a weight takes what the others left, so the
  // shares add up to the header's amount exactly.
  auto bagi = [&](const std::vector<double>& bobot, double jumlah, double BagianBaris::*kolom,
                  std::vector<BagianBaris>& out) {
    size_t terakhir = n;
    for (size_t i = 0; i < n; ++i)
      if (bobot[i] > 0) terakhir = i;
    double sudah = 0;
    for (size_t i = 0; i < n; ++i) {
      if (bobot[i] <= 0) continue;
      out[i].*kolom = i == terakhir ? bulat_sen(jumlah - sudah) : bulat_sen(bobot[i] / 100 * jumlah);
      sudah += out[i].*kolom;
    }
  };
  std::vector<BagianBaris> out(n);
  bagi(w, p.card_rupiah, &BagianBaris::cc, out);
  bagi(w, p.diskon_rupiah, &BagianBaris::diskon, out);
  bagi(t, p.tax_rupiah, &BagianBaris::tax, out);
  bagi(h, p.biayakirim, &BagianBaris::ongkir, out);
  return out;
}

std::string pesan_baris_salah(const TambahPenjualanChangeNotifier& m) {
  // The codes that travel as arguments of the batch's gateway commands.
  if (!m.is_baru)
    if (std::string e = alasan_kode_tidak_sah(m.penjualan.kode, "Nomor faktur"); !e.empty()) return e;
  const bool web = m.konteks.web;
  if (web)
    if (std::string e = alasan_kode_boleh_kosong(m.penjualan.lokasi_cabang, "Kode cabang"); !e.empty()) return e;
  std::string out;
  for (const auto& l : m.listitempenjualan) {
    if (std::string pesan = form_dokumen::periksa_qty(l.qty); !pesan.empty() || !std::isfinite(l.qty))
      out += l.nama_barang + ": " + (pesan.empty() ? "Jumlah barang bukan angka" : pesan) + "\r\n";
    else if (pergerakan::kolom_stok(l.lokasi).empty())
      out += l.nama_barang + ": lokasi stok \"" + l.lokasi + "\" tidak dikenal\r\n";
    else if (!web)
      continue;
    else if (std::string e = alasan_kode_tidak_sah(l.kode_barang, "kode barang"); !e.empty())
      out += l.nama_barang + ": " + e + "\r\n";
    else
      for (const Item_Barang& c : l.paket ? l.item_barang : std::vector<Item_Barang>{})
        if (std::string e = alasan_kode_tidak_sah(c.kode_barang, "kode barang paket"); !e.empty())
          out += l.nama_barang + ": " + e + "\r\n";
  }
  return out.empty() ? "" : "Data barang dibawah ini tidak dapat disimpan\r\n" + out;
}

std::string pesan_kepala_salah(const TambahPenjualanChangeNotifier& m) {
  const Penjualan& p = m.penjualan;
  if (m.konteks.web && (p.lokasi_cabang.empty() || p.lokasi_cabang == "SEMUA"))
    return "Pilih dulu outlet (cabang) penjualan ini";
  if (std::string e = form_dokumen::periksa_persen("Pajak", p.tax); !e.empty()) return e;
  // a discount above the lines would pay the customer out of the till
  if (p.diskon_rupiah > m.subtotal || m.total_setelah_diskon < 0 || p.jumlah < 0)
    return "Diskon (" + double_to_string_formatted_nol(p.diskon_rupiah) + ") melebihi jumlah penjualan (" +
           double_to_string_formatted_nol(m.subtotal) + ")";
  if (jt_dari_cara_bayar(p.cara_bayar) != "0") {
    if (p.pelanggan.empty()) return "Penjualan kredit (" + p.cara_bayar + ") harus memilih pelanggan";
  } else if (p.kode_kas.empty()) {
    return "Pilih dulu kas yang menerima pembayaran";
  }
  return "";
}

std::string pesan_sidik_hilang(const TambahPenjualanChangeNotifier& m) {
  // The stored sale as this form last saw it is unknown: another workstation's edit could not be
  // told from it. Refused before the payment, as the save's request would refuse it.
  if (m.is_baru || !m.sidik.empty()) return "";
  return sidik::pesan_tak_diketahui("Penjualan " + m.penjualan.kode);
}

namespace {
std::string pesan_piutang_awal(const std::string& kode) {
  return "Penjualan " + kode +
         " adalah saldo piutang awal pelanggan (diisi di Master > Pelanggan), bukan penjualan barang, jadi tidak dapat "
         "diubah di form penjualan. Pembayarannya dicatat di Transaksi > Terima Piutang";
}
}  // namespace

std::string pesan_dokumen_awal(const TambahPenjualanChangeNotifier& m) {
  // The customer editor books a new customer's opening balance as a sale due in -1 days, with no
  // lines; it is settled by receipts, and the form would write it again as a sale of goods. (The
  // save's header values replace the days: its request checks the stored ones again.)
  if (m.is_baru || m.penjualan.jt >= 0) return "";
  return pesan_piutang_awal(m.penjualan.kode);
}

std::string pesan_stok_kurang(const TambahPenjualanChangeNotifier& m) {
  // the lines' figures are not the outlet's: its reading runs, or failed
  if (std::string e = m.outlet().belum_terbaca(); !e.empty() && !m.listitempenjualan.empty()) return e;
  if (m.konteks.stok_boleh_minus) return "";
  std::string out;
  // Worked out again from the cart as it stands, whatever the grid last drew: quantity and stock
  // both in base units.
  const std::vector<form_dokumen::StokBaris> stok = m.stok_baris();
  for (std::size_t i = 0; i < stok.size(); ++i) {
    if (!stok[i].kurang) continue;
    const ItemPenjualan& l = m.listitempenjualan[i];
    out += pergerakan::teks_stok_kurang(l.nama_barang, stok[i].tersedia, qty_dasar(l)) + "\r\n";
  }
  return out.empty() ? "" : "Stok barang dibawah ini tidak cukup\r\n" + out;
}

std::string pesan_harga_nol(const TambahPenjualanChangeNotifier& m) {
  std::string out;
  for (const ItemPenjualan& l : m.listitempenjualan) {
    if (l.harga != 0 || (l.nol_price && l.harga_diketik)) continue;
    out += l.nama_barang + (l.nol_price ? ": ketik harganya di kolom Harga"
                                        : ": isi harga jualnya di Master Barang (kasir tidak boleh edit harganya)") +
           "\r\n";
  }
  return out.empty() ? "" : "Harga jual barang dibawah ini masih 0\r\n" + out;
}

std::string pesan_harga_dibawah_modal(const TambahPenjualanChangeNotifier& m) {
  if (!m.konteks.proteksi_harga) return "";
  std::string out;
  for (const auto& l : m.listitempenjualan) {
    // The price is that of the chosen unit; so is the cost to compare it with. A package's cost is
    // its components' (the package item's own is none when the package editor made it).
    double dasar = l.hpp;
    if (l.paket) {
      dasar = 0;
      for (const Item_Barang& c : l.item_barang) dasar += c.qty * c.hpp;
    }
    const double modal = dasar * (l.isi > 0 ? l.isi : 1);
    if (l.harga >= modal) continue;
    out += l.nama_barang + ", harga jual (" + double_to_string_formatted(l.harga) + ") yang diisi dibawah harga modal (" +
           double_to_string_formatted(modal) + ")\r\n";
  }
  return out.empty() ? "" : "Harga jual yang diisi dibawah modal\r\n" + out;
}

std::string jt_dari_cara_bayar(const std::string& cara_bayar) {
  static const std::pair<const char*, const char*> kJt[] = {{"1 Minggu", "7"},  {"2 Minggu", "14"}, {"3 Minggu", "21"},
                                                            {"1 Bulan", "30"},  {"2 Bulan", "60"},  {"3 Bulan", "90"}};
  for (const auto& [caption, hari] : kJt)
    if (cara_bayar == caption) return hari;
  return "0";
}

void siapkan_kepala(TambahPenjualanChangeNotifier& m, const IsianLayarPenjualan& isian, const std::string& jam) {
  Penjualan& p = m.penjualan;
  // An edited sale keeps the cashier and the time its receipt showed; a new one is this user's, now.
  if (m.is_baru || p.jam.empty()) p.jam = jam;
  if (m.is_baru) p.operator_.clear();  // the signed-in user's, from the save's context
  if (const AngkaKetikan b = form_dokumen::baca_angka("Biaya Kirim", isian.biaya_kirim); b.nilai)
    p.biayakirim = bulat_sen(*b.nilai);
  if (!m.konteks.ongkir_otomatis) p.alamatpengiriman = isian.alamat_pengiriman;
  const bool tunai = p.cara_bayar == "Cash";
  p.piutang = tunai ? 0 : p.jumlah;
  p.jt = tunai ? 0 : std::stod(jt_dari_cara_bayar(p.cara_bayar));
}

std::string pesan_isian_salah(const IsianLayarPenjualan& isian) {
  return form_dokumen::baca_angka("Biaya Kirim", isian.biaya_kirim).salah;
}

std::string DokumenPenjualan::periksa(const dokumen::Konteks&) const {
  if (std::string e = pesan_isian_salah(isian_); !e.empty()) return e;
  for (auto* cek :
       {pesan_sidik_hilang, pesan_kepala_salah, pesan_baris_salah, pesan_stok_kurang, pesan_harga_nol,
        pesan_harga_dibawah_modal})
    if (std::string e = cek(m_); !e.empty()) return e;
  return "";
}

std::string DokumenPenjualan::perintah_lepas() const {
  // The sale is written under its own number, the one reserved for a new sale; an edit clears a
  // reservation its number may still hold, which is a no-op when there is none.
  return "delete from request_faktur_penjualan where kode=" + sql::teks(m_.penjualan.kode);
}

std::optional<dokumen::Tanda> tanda_penjualan(const TambahPenjualanChangeNotifier& m) {
  if (!m.is_baru) return std::nullopt;  // an edit keeps its number
  return dokumen::Tanda("penjualan", m.penjualan.kode, "itempenjualan", m.listitempenjualan.size());
}

std::optional<dokumen::Tanda> DokumenPenjualan::tanda() const { return tanda_penjualan(m_); }

dokumen::Isi isi_penjualan(const TambahPenjualanChangeNotifier& m) {
  return dokumen::Isi::dengan_baris("penjualan", m.penjualan.kode, "itempenjualan", m.listitempenjualan.size(),
                                    "Belum ada barang yang dijual");
}

namespace {

// The lines as their stock leaves: each line's item on its side (a size and colour where it keeps
// its stock so), or a package's components; and with the branch where stock is kept per branch.
std::vector<pergerakan::Keluar> keluar_baris(const std::vector<ItemPenjualan>& baris,
                                             const std::optional<std::string>& cabang) {
  std::vector<pergerakan::Keluar> out;
  out.reserve(baris.size());
  for (const ItemPenjualan& l : baris) {
    pergerakan::Keluar k{.stok = {.barang = l.kode_barang,
                                  .lokasi = pergerakan::kolom_stok(l.lokasi),
                                  .per_ukuran_warna = l.ukuran_warna,
                                  .ukuran = l.ukuran,
                                  .warna = l.warna,
                                  .cabang = cabang},
                         .qty = l.qty,
                         .isi = l.isi,
                         .paket = l.paket};
    if (l.paket)
      for (const Item_Barang& c : l.item_barang) k.komponen.emplace_back(c.kode_barang, c.qty);
    out.push_back(std::move(k));
  }
  return out;
}

std::vector<pergerakan::Stok> stok_baris(const std::vector<ItemPenjualan>& baris, const std::optional<std::string>& cabang) {
  return pergerakan::stok_keluar(keluar_baris(baris, cabang));
}

// The session variable the table a stored sale stands on is read into ('' for none).
constexpr const char* kMejaPenjualan = "@vr_meja_penjualan";

// Where the sale's lines read their cost: the outlet's purchase prices where those differ per
// outlet; an edit keeps what the stored sale's lines cost.
pergerakan::AsalModal asal_modal(const TambahPenjualanChangeNotifier& m, const dokumen::Konteks& k) {
  return {.cabang = k.web && k.harga_beli_per_cabang ? std::optional(m.penjualan.lokasi_cabang) : std::nullopt,
          .penjualan_lama = m.is_baru ? "" : m.penjualan.kode};
}

// Where a sale below cost is refused, each line is refused whose price is below what its stock
// costs as read inside the request (the form compared the cost it read when the item was scanned).
void harga_tidak_dibawah_modal(sql::Batch& b, const TambahPenjualanChangeNotifier& m,
                               const std::vector<pergerakan::Keluar>& keluar, const pergerakan::AsalModal& asal) {
  const std::vector<std::string> ulang = pergerakan::ekspresi_modal(keluar, asal);
  std::vector<sql::Batch::Pemeriksaan> cek;
  for (std::size_t i = 0; i < m.listitempenjualan.size(); ++i) {
    const ItemPenjualan& l = m.listitempenjualan[i];
    const std::string harga = sql::angka_polos(l.qty) + "*" + sql::angka_polos(l.harga);
    cek.push_back({pergerakan::modal(i) + ">" + harga,
                   "Harga jual " + l.nama_barang + " (" + double_to_string_formatted(l.harga) +
                       ") dibawah harga modal yang tersimpan sekarang",
                   true, ulang[i] + ">" + harga});
  }
  b.tolak_bila_salah_satu(std::move(cek));
}

}  // namespace

namespace {
// A line priced 0 is stored only for an item whose price the cashier may change, as the item is
// stored now: read after the check of the masters has locked the items, so a switch turned off by
// another workstation meanwhile refuses the sale.
void tolak_harga_nol(sql::Batch& b, const TambahPenjualanChangeNotifier& m) {
  std::vector<sql::Batch::Pemeriksaan> cek;
  for (const ItemPenjualan& l : m.listitempenjualan)
    if (l.harga == 0)
      cek.push_back({"exists(select 1 from barang where kode=" + sql::teks(l.kode_barang) +
                         " and coalesce(nol_price,'')<>'True' lock in share mode)",
                     l.nama_barang + ": harga jual 0, padahal kasir tidak boleh edit harganya (isi harga jualnya di "
                                     "Master Barang)"});
  b.tolak_bila_salah_satu(std::move(cek));
}
}  // namespace

std::vector<pergerakan::Stok> stok_penjualan(const TambahPenjualanChangeNotifier& m, const dokumen::Konteks& k) {
  // the sale's branch stock moves too where stock is kept per branch
  return stok_baris(m.listitempenjualan, k.web ? std::optional(m.penjualan.lokasi_cabang) : std::nullopt);
}

std::vector<pergerakan::SerialDiambil> serial_penjualan(const TambahPenjualanChangeNotifier& m, const dokumen::Konteks& k) {
  std::vector<pergerakan::SerialDiambil> out;
  for (const ItemPenjualan& l : m.listitempenjualan)
    for (const Item_Jual_Serial& sn : l.serial)
      out.push_back({sn.kd_barang, sn.nomor_seri, l.lokasi, k.web ? std::optional(m.penjualan.lokasi_cabang) : std::nullopt});
  return out;
}

std::string batch_simpan_penjualan(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian,
                                   const NilaiPembayaran& bayar) {
  return dokumen::batch_simpan(DokumenPenjualan(m, checkout, isian, bayar), m.konteks).teks();
}

namespace {

// The steps of a sale's batch, in the order DokumenPenjualan::tulis takes them, each over the sale,
// the save's context and the batch they write into.
class TulisPenjualan {
 public:
  TulisPenjualan(sql::Batch& b, const dokumen::Konteks& k, const TambahPenjualanChangeNotifier& m, bool checkout,
                 const IsianLayarPenjualan& isian, const NilaiPembayaran& bayar, bool lagi)
      : b(b),
        k(k),
        m(m),
        checkout(checkout),
        isian(isian),
        bayar(bayar),
        dikirim_lagi(lagi),
        p(m.penjualan),
        web(k.web),
        tunai(p.cara_bayar == "Cash"),
        K(sql::teks(p.kode)),
        kasir(p.operator_.empty() ? k.operator_ : p.operator_),
        keluar(keluar_baris(m.listitempenjualan, web ? std::optional(p.lokasi_cabang) : std::nullopt)),
        asal(asal_modal(m, k)),
        stok(stok_penjualan(m, k)) {}

  // Every master the sale names is still there, read inside this request: those no save moves (its
  // branch, courier and cashier) shared-locked before anything is written, the items and the cash
  // account by the statements that move them, the customer locked after the cash account. A
  // courier picked from the courier-rate service's rates is its name there (its code in
  // `courier`), no courier of the list.
  void periksa_master() {
    cek.baris("penjualan", {{"kode_kas", p.kode_kas},
                            {"pelanggan", p.pelanggan},
                            {"jasakirim", p.courier.empty() ? p.jasakirim : ""},
                            {"operator", kasir},
                            {"lokasi_cabang", web ? p.lokasi_cabang : ""}});
    for (const ItemPenjualan& l : m.listitempenjualan) {
      cek.baris("itempenjualan", {{"kode_barang", l.kode_barang}});
      if (l.paket)
        for (const Item_Barang& c : l.item_barang) cek.baris("itempenjualan_paket", {{"kode_barang", c.kode_barang}});
    }
    cek.stok(stok);
    cek.sebelum(b);
  }

  // What each line's stock costs as it leaves, read into the request's session (pergerakan.h); and,
  // where a sale below cost is refused, the lines' prices against it. An edit reads it before it
  // takes the stored sale back, whose lines' costs it keeps for the quantity it does not change.
  void baca_modal() {
    pergerakan::baca_modal(b, keluar, asal);
    if (k.proteksi_harga) harga_tidak_dibawah_modal(b, m, keluar, asal);
  }

  // An edit takes the stored sale back first, keeping what it received (locked and read first).
  // Giving its stock back moves its balances too, before the new lines take theirs: the stock rows
  // of both are locked first, in the order every save takes them. A sale another workstation
  // deleted meanwhile is not written again: its delete took back what it booked.
  void ambil_kembali() {
    dokumen::harus_ada(b, "penjualan", p.kode, "Penjualan");
    b.tolak_bila("exists (select 1 from penjualan where kode=" + K + " and jt<0)", pesan_piutang_awal(p.kode));
    sidik::harus_sama(b, rekam_penjualan(), p.kode, m.sidik, "Penjualan", false, dikirim_lagi);
    pergerakan::penjualan_lama(b, p.kode);
    pergerakan::serial_siap(b, serial_penjualan(m, k), p.kode);
    std::vector<pergerakan::Stok> kedua = stok_penjualan(m, k);
    for (pergerakan::Stok& s : stok_baris(m.baris_tersimpan, k.web ? std::optional(m.cabang_tersimpan) : std::nullopt))
      kedua.push_back(std::move(s));
    pergerakan::kunci_stok(b, kedua);
    baca_modal();  // with the stock rows held: the costs as they leave
    b.tambah(vr::relay::perintah_ubah_penjualan(p.kode));
  }

  // The header, its columns each quoted by its kind: text, number or flag.
  void kepala() {
    sql::Kolom kolom;
    auto add = [&](const char* c, const sql::Nilai& v) { kolom.emplace_back(c, v); };
    if (web) {
      add("lokasi_cabang", p.lokasi_cabang);
      add("courier", p.courier);
      add("subdistrict_id", p.subdistrict_id);
      add("city_id", p.city_id);
      add("province_id", p.province_id);
      add("subdistrict_name", p.subdistrict_name);
      add("city_name", p.city_name);
      add("province_name", p.province_name);
    }
    add("kode", p.kode);
    add("visa", bayar.visa);
    add("nama_visa", bayar.nama_visa);
    add("bayar", bayar.bayar.empty() ? "0" : bayar.bayar);
    add("kembali", bayar.kembali.empty() ? "0" : bayar.kembali);
    add("pelanggan", p.pelanggan);
    add("sales", p.sales);
    add("agen", p.agen);
    add("operator", kasir);
    add("keterangan", p.keterangan);
    add("nama_pelanggan", isian.nama_pelanggan);
    add("alamat_pelanggan", m.alamat_pelanggan);
    add("jenis", m.jenis_penjualan());
    // A sale waiting for its online payment is an open receivable: nothing is in cash yet.
    add("lunas", tunai && !bayar.belum_lunas);
    add("piutang", bayar.belum_lunas ? p.jumlah : p.piutang);
    add("kode_kas", p.kode_kas);
    add("jt", jt_dari_cara_bayar(p.cara_bayar));
    add("tanggal", p.tanggal);
    add("jam", p.jam);
    add("subtotal", m.subtotal);
    add("tax", p.tax);
    add("tax_rupiah", p.tax_rupiah);
    add("diskon", angka_teks(p.diskon));
    add("diskon_rupiah", p.diskon_rupiah);
    add("jumlah", p.jumlah);
    add("jasakirim", p.jasakirim);
    add("biayakirim", p.biayakirim);
    add("alamatpengiriman", p.alamatpengiriman);
    add("no_resi", p.no_resi);
    add("tipe_diskon", m.tipe_diskon_global);
    add("stok_cabang", web);  // where the stock below moves: what the sale's delete gives back
    b.tambah(sql::insert("penjualan", kolom));
  }

  // The table, in mode "web". A table holds one open sale. A checkout frees it only while it holds
  // this sale; a sale is parked on it only while it is there and free, or holds this sale already
  // (its existence and its sale read in one locked statement; the sale's reading names who holds it).
  void meja() {
    if (!web || m.kode_room.empty()) return;
    const std::string R = sql::teks(m.kode_room);
    // A stored sale stays on the table it stands on, whatever number the table editor gave that
    // table since the form took its code: the table is found by the sale (a plain read by the
    // sale's index, which locks no neighbour) and written by its key. It is read as it stands now:
    // this request holds the sale's row (harus_ada, above) and the table editor renumbers a table
    // only holding its sale's row.
    std::string meja = R;
    if (!m.is_baru) {
      b.tambah(std::string("select coalesce(max(kode),'') into ") + kMejaPenjualan + " from room where no_faktur=" + K);
      meja = std::string("if(") + kMejaPenjualan + "=''," + R + "," + kMejaPenjualan + ")";
    }
    if (checkout) {
      if (!m.is_baru)
        b.tambah(std::string("update room set no_faktur='',nama_pelanggan='' where kode=") + kMejaPenjualan + " and " +
                 kMejaPenjualan + "<>'' and no_faktur=" + K);
      b.tambah("update room set no_faktur='',nama_pelanggan='' where kode=" + R + " and no_faktur=" + K);
    } else {
      b.tolak_bila("coalesce((select coalesce(no_faktur,'') not in ('', " + K + ") from room where kode=" + meja +
                       " for update),1)",
                   "room / table " + m.kode_room + " sudah dihapus atau dipakai penjualan lain", false);
      b.tambah("update room set no_faktur=" + K + ",nama_pelanggan=" + sql::teks(isian.nama_pelanggan) +
               " where kode=" + meja);
    }
  }

  // The lines with their serials, profit rows and package components.
  void baris() {
    const std::vector<BagianBaris> bagian = hitung_bagian(m);
    for (size_t i = 0; i < m.listitempenjualan.size(); ++i) {
      const ItemPenjualan& l = m.listitempenjualan[i];
      const BagianBaris& s = bagian[i];
      const double N = l.qty * l.isi;  // handed over whole: qty_terima is qty
      const std::string L = pergerakan::kolom_stok(l.lokasi);
      // The line's cost is what its stock cost as it left, read above (a package: its components'),
      // the same figure in its profit row; `hpp` is that of one unit of the line's.
      const std::string C = pergerakan::modal(i);
      const std::string hpp = "coalesce(round(" + C + "/nullif(" + sql::angka_polos(l.qty) + ",0),2),0)";
      b.tambah(
          "insert into itempenjualan(kode,kode_barang,nama_barang,satuan,ukuran,warna,stok_by_ukuran_warna,isi,qty,"
          "qty_terima,hpp,modal,satuanbeli,harga,diskon,diskon_rupiah,subtotal,detail_deb_cc,detail_disc_global,"
          "detail_tax,detail_ongkir,lokasistok,barang_paket,tipe_diskon)values(" +
          K + "," + sql::teks(l.kode_barang) + "," + sql::teks(l.nama_barang) + "," + sql::teks(l.satuan) + "," +
          sql::teks(l.ukuran) + "," + sql::teks(l.warna) + "," + sql::bendera(l.ukuran_warna) + "," +
          sql::angka(l.isi) + "," + sql::angka(l.qty) + "," + sql::angka(l.qty) + "," + hpp + "," + C + ",'KECIL'," +
          sql::angka(l.harga) + "," + sql::angka(l.diskon_persen) + "," + sql::angka(l.diskon_rp) + "," +
          sql::angka(l.subtotal) + "," + sql::angka(s.cc) + "," + sql::angka(s.diskon) + "," + sql::angka(s.tax) + "," +
          sql::angka(s.ongkir) + "," + sql::teks(L) + "," + sql::bendera(l.paket) + "," + sql::teks(l.jenis_diskon) +
          ")");
      for (const Item_Jual_Serial& sn : l.serial) {
        b.tambah("insert into item_jual_serial (kd_jual,kd_barang,nomor_seri,transaksi,lok_before)values(" +
                 sql::teks(sn.kd_jual) + "," + sql::teks(sn.kd_barang) + "," + sql::teks(sn.nomor_seri) + "," +
                 sql::teks(sn.transaksi) + "," + sql::teks(sn.lok_before) + ")");
        pergerakan::serial_keluar(b, sn.kd_barang, sn.nomor_seri, "TERJUAL");
      }
      // The line's profit as the sales report counts it: its price less its own discount and its
      // share of the header discount, less its cost (the tax and card shares are no profit).
      const double bruto = bulat_sen(l.qty * l.harga);
      const double S = bulat_sen(bruto + s.cc + s.tax), diskon = bulat_sen(l.diskon_rp + s.diskon);
      b.tambah(
          "insert into labarugi (`tanggal`,`kode`,`kode_barang`,`nama_barang`,`penjualan`,`hpp`,`diskon`,`labarugi`,"
          "`operator`,`keterangan`)values(" +
          sql::teks(p.tanggal) + "," + K + "," + sql::teks(l.kode_barang) + "," + sql::teks(l.nama_barang) + "," +
          sql::angka(S) + "," + C + "," + sql::angka(diskon) + "," + sql::angka_polos(bruto - diskon) + "-" + C + "," +
          sql::teks(kasir) + ",'PENJUALAN BARANG')");
      if (l.paket) {
        for (const Item_Barang& c : l.item_barang) {
          // The components of every package sold on the line.
          const double qc = c.qty * N;
          b.tambah("insert into itempenjualan_paket (kode,kode_barang,nama_barang,qty,harga_jual,lokasi)values(" + K +
                   "," + sql::teks(c.kode_barang) + "," + sql::teks(c.nama_barang) + "," + sql::angka(qc) + "," +
                   sql::angka(c.harga) + "," + sql::teks(L) + ")");
        }
      }
    }
  }

  // The stock rows are written after the lines, in item code order: saves running at the same
  // time then take their locks in one order and never wait for each other in a circle. Where
  // negative stock is forbidden, the stock they leave is checked right after them.
  void stok_dan_saldo() {
    for (const pergerakan::Stok& s : stok) pergerakan::ambil_stok(b, s);
    if (!k.stok_boleh_minus) pergerakan::stok_cukup(b, stok);
    // Then the balances, and the day's last number after everything else, as every save does.
    // The cash account before the customer, as every save locks them: the check reads, locked, what
    // the movements before it did not move, the customer before its balance.
    if (tunai && !bayar.belum_lunas) pergerakan::kas_masuk(b, p.kode_kas, p.jumlah);
    cek.sesudah(b);
    tolak_harga_nol(b, m);
    if (!tunai) pergerakan::piutang_naik(b, p.pelanggan, p.jumlah);
    if (!m.is_baru) pergerakan::tetap_diterima(b, p.kode, !tunai, p.pelanggan);
  }

  // The day's last number, one row per day written by its key: a new sale leaves the greater of
  // its number and the one recorded (the greater counter; a number of another day or prefix is
  // replaced). An edit keeps its old number and records nothing.
  void nomor_terakhir() {
    const std::string today = sql::teks(k.hari_ini);
    const size_t dash = p.kode.rfind('-');
    const std::string stem = sql::mirip_awal(p.kode.substr(0, dash == std::string::npos ? 0 : dash + 7));
    b.tambah("insert into faktur_terakhir (faktur,tanggal)values(" + K + "," + today +
             ") on duplicate key update faktur=if(faktur not like " + stem + " or length(faktur)<length(" + K +
             ") or (length(faktur)=length(" + K + ") and faktur<" + K + ")," + K + ",faktur)");
  }

 private:
  sql::Batch& b;
  const dokumen::Konteks& k;
  const TambahPenjualanChangeNotifier& m;
  const bool checkout;
  const IsianLayarPenjualan& isian;
  const NilaiPembayaran& bayar;
  const bool dikirim_lagi;
  const Penjualan& p;
  const bool web, tunai;
  const std::string K;
  const std::string& kasir;
  const std::vector<pergerakan::Keluar> keluar;
  const pergerakan::AsalModal asal;
  // The stock rows the sale moves, in item-code order: named to the check of the masters, which
  // their movements carry.
  const std::vector<pergerakan::Stok> stok;
  rujukan::Periksa cek;
};

}  // namespace

void DokumenPenjualan::tulis(sql::Batch& b, const dokumen::Konteks& k) const {
  TulisPenjualan t(b, k, m_, checkout_, isian_, bayar_, dikirim_lagi);
  t.periksa_master();
  // The serials the lines take are where they take them from, locked before any stock row (an edit:
  // or sold from there by the sale it writes again, which it gives back first).
  if (m_.is_baru)
    pergerakan::serial_siap(b, serial_penjualan(m_, k));
  else
    t.ambil_kembali();
  t.kepala();
  t.meja();
  // A new sale reads its costs right before its lines, outside the stock rows every till waits for.
  if (m_.is_baru) t.baca_modal();
  t.baris();
  dokumen::tolak_kosong(b, isi());
  // sent again after a lost answer: the sale found stored was this form's own edit, or it was changed elsewhere
  const Penjualan& p = m_.penjualan;
  if (!m_.is_baru) sidik::harus_sama_akhir(b, rekam_penjualan(), p.kode, p.kode, m_.sidik, "Penjualan", dikirim_lagi);
  t.stok_dan_saldo();
  if (m_.is_baru) t.nomor_terakhir();
}

std::string perintah_lunas_online(const std::string& kode) {
  // Once only: a second report of the same payment finds the sale paid and moves nothing.
  const std::string K = sql::teks(kode);
  return "update kas set saldo=saldo+COALESCE((select p.jumlah from penjualan p where p.kode=" + K +
         " and p.lunas='False' and p.jt=0),0) where kode=(select p.kode_kas from penjualan p where p.kode=" + K +
         ");update penjualan set lunas='True',piutang=0,bayar=jumlah,kembali=0 where kode=" + K +
         " and lunas='False' and jt=0";
}

NilaiPembayaran baca_hasil_pembayaran(const std::string& hasil, std::string& status) {
  status = copy_kata(hasil, "<status>", "</status>");
  return {copy_kata(hasil, "<visa>", "</visa>"), copy_kata(hasil, "<nama_visa>", "</nama_visa>"),
          copy_kata(hasil, "<bayar>", "</bayar>"), copy_kata(hasil, "<kembali>", "</kembali>")};
}

SimpanPenjualan::SimpanPenjualan(AksiSimpanPenjualan aksi, dokumen::Penyimpan* penyimpan)
    : aksi_(std::move(aksi)),
      sendiri_(penyimpan ? nullptr : std::make_unique<dokumen::Penyimpan>()),
      penyimpan_(penyimpan ? penyimpan : sendiri_.get()) {}

void SimpanPenjualan::simpan(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian) {
  if (!penyimpan_->mulai()) return;  // one save at a time
  auto tolak = [this](const std::string& judul, const std::string& pesan) {
    penyimpan_->batal();
    aksi_.pesan(judul, pesan);
  };
  // an opening receivable, then a sale of nothing: refused before the payment form opens
  if (std::string e = pesan_dokumen_awal(m); !e.empty()) return tolak("Error", e);
  if (std::string e = dokumen::pesan_kosong(isi_penjualan(m)); !e.empty()) return tolak("Error", e);
  if (std::string e = pesan_sidik_hilang(m); !e.empty()) return tolak("Error", e);
  if (std::string e = pesan_isian_salah(isian); !e.empty()) return tolak("Error", e);
  if (std::string e = pesan_kepala_salah(m); !e.empty()) return tolak("Error", e);
  if (std::string e = pesan_baris_salah(m); !e.empty()) return tolak("Error", e);
  if (std::string e = m.outlet().belum_terbaca(); !e.empty() && !m.listitempenjualan.empty())
    return tolak(form_dokumen::kJudulTidakTerbaca, e);
  if (std::string e = pesan_stok_kurang(m); !e.empty()) return tolak("Stok Limit", e);
  if (std::string e = pesan_harga_nol(m); !e.empty()) return tolak("Error", e);
  if (std::string e = pesan_harga_dibawah_modal(m); !e.empty()) return tolak("Harga dibawah modal", e);
  siapkan_kepala(m, isian, jam_sekarang());
  const std::string nota = teks_nota(m);
  // The answer of the last save was lost: a sale found stored is not paid for or sent again.
  if (penyimpan_->belum_diketahui())
    return penyimpan_->periksa_hilang(
        aksi_.sender, lifetime_.guard([this, &m, checkout, isian, nota](bool tersimpan) {
          if (!tersimpan) return bayar(m, checkout, isian, nota);
          m.set_isLoading(false);
          aksi_.sukses(nota);
        }),
        lifetime_.guard([this](const std::string& pesan) { aksi_.pesan(dokumen::kJudulBelumDiketahui, pesan); }));
  bayar(m, checkout, isian, nota);
}

void SimpanPenjualan::bayar(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian,
                            const std::string& nota) {
  if (m.penjualan.cara_bayar != "Cash" && jt_dari_cara_bayar(m.penjualan.cara_bayar) != "0")
    return kirim(m, checkout, isian, {}, nota);

  // An online payment stores the sale unpaid before the customer pays, and marks it paid when
  // the payment service reports this sale's payment.
  SimpanPembayaranOnline online;
  online.simpan_belum_lunas = [this, &m, checkout, isian](ServerReply done) {
    auto simpan = [this, &m, checkout, isian, done] {
      dokumen(m, checkout, isian, {"", "", "0", "0", true});
      std::shared_ptr<DokumenPenjualan> d = dokumen_;
      if (penyimpan_->belum_diketahui()) d->dikirim_lagi = true;
      auto b = std::make_shared<sql::Batch>();
      try {
        *b = dokumen::batch_simpan(*d, m.konteks);
      } catch (const std::exception& e) {
        return done(Reply::failed(e.what()));
      }
      aksi_.sender(b->teks(), true,
                   lifetime_.guard([this, &m, d, b, done, tanda = tanda_penjualan(m)](const Reply& r) {
                     // Stored: from now on saving this form rewrites that sale, whatever is paid,
                     // and it is this save's sale that the next one finds stored.
                     if (r.ok) {
                       m.is_baru = false;
                       // unread, none: the form's next save is refused, never let through unchecked
                       return sidik::baca(aksi_.sender, rekam_penjualan(), m.penjualan.kode,
                                          lifetime_.guard([&m, r, done](std::optional<std::string> s) {
                                            m.sidik = s.value_or("");
                                            done(r);
                                          }));
                     }
                     // Whether it is stored is found out before it is sent again, on either road.
                     if (r.hilang) {
                       penyimpan_->catat_hilang(tanda);
                       return done(r);
                     }
                     // a refusal is told in the payment form as the save tells it
                     dokumen::jelaskan_tolak(*d, *b, aksi_.sender, r,
                                             lifetime_.guard([done](const std::string& pesan) {
                                               done(Reply::failed(pesan));
                                             }));
                   }));
    };
    if (!penyimpan_->belum_diketahui()) return simpan();
    penyimpan_->cek(aksi_.sender, lifetime_.guard([this, &m, simpan, done](std::optional<bool> tersimpan,
                                                                          const std::string& pesan) {
      if (!tersimpan) return done(Reply::failed(pesan));
      if (!*tersimpan) return simpan();
      m.is_baru = false;
      // unread, none: the form's next save is refused
      sidik::baca(aksi_.sender, rekam_penjualan(), m.penjualan.kode,
                  lifetime_.guard([&m, done](std::optional<std::string> s) {
                    m.sidik = s.value_or("");
                    done(Reply{true, "OK"});
                  }));
    }));
  };
  online.tandai_lunas = [sender = aksi_.sender, kode = m.penjualan.kode](ServerReply done) {
    sender(perintah_lunas_online(kode), true, std::move(done));
  };
  aksi_.bayar(m.penjualan.jumlah, m.total_qty, m.jumlah_jenis_barang, m.penjualan.kode, std::move(online),
              lifetime_.guard([this, &m, checkout, isian, nota](std::optional<std::string> hasil) {
                auto berhenti = [this] {
                  penyimpan_->batal();
                  if (aksi_.lompat_last) aksi_.lompat_last();
                };
                if (!hasil) return berhenti();
                std::string status;
                NilaiPembayaran bayar = baca_hasil_pembayaran(*hasil, status);
                if (bayar.visa == "TR.OTOMATIS" || bayar.visa == "WALLET" || bayar.visa == "GERAI") {
                  // The online payment stored the sale itself, unpaid until the service reports it.
                  penyimpan_->batal();
                  if (status == "sukses") return aksi_.sukses(nota);
                  return aksi_.pesan("Info", "Penjualan " + m.penjualan.kode +
                                                 " tersimpan dan belum lunas sampai pembayaran online diterima");
                }
                if (status != "sukses") return berhenti();
                if (angka_teks(bayar.bayar) < m.penjualan.jumlah) {
                  penyimpan_->batal();
                  aksi_.pesan("Error", "Jumlah bayar (" + double_to_string_formatted_nol(angka_teks(bayar.bayar)) +
                                           ") kurang dari total belanja (" +
                                           double_to_string_formatted_nol(m.penjualan.jumlah) + ")");
                  if (aksi_.lompat_last) aksi_.lompat_last();
                  return;
                }
                kirim(m, checkout, isian, bayar, nota);
              }));
}

DokumenPenjualan& SimpanPenjualan::dokumen(TambahPenjualanChangeNotifier& m, bool checkout,
                                           const IsianLayarPenjualan& isian, const NilaiPembayaran& bayar) {
  dokumen_ = std::make_shared<DokumenPenjualan>(m, checkout, isian, bayar);
  dokumen_->kirim_query = [sender = aksi_.sender](const std::string& q, ServerReply done) {
    sender(q, false, std::move(done));
  };
  return *dokumen_;
}

void SimpanPenjualan::kirim(TambahPenjualanChangeNotifier& m, bool checkout, const IsianLayarPenjualan& isian,
                            const NilaiPembayaran& bayar, const std::string& nota) {
  dokumen(m, checkout, isian, bayar);
  penyimpan_->lanjut(*dokumen_, m.konteks, aksi_.sender, lifetime_.guard([this, &m, nota](const std::string& pesan) {
                       m.set_isLoading(false);
                       if (pesan.empty())
                         aksi_.sukses(nota);
                       else if (penyimpan_->belum_diketahui())
                         aksi_.pesan(dokumen::kJudulBelumDiketahui, pesan);
                       else
                         aksi_.pesan(dokumen_ ? dokumen_->judul_gagal() : "Error", pesan);
                     }));
}

namespace {
// Why a sale cannot be parked on room `kode` now: gone, or holding another sale than `faktur`; ""
// when it may.
void baca_meja(const pergerakan::KirimQuery& kirim, const std::string& kode, const std::string& faktur,
               std::function<void(const std::string& pesan)> done) {
  kirim(query_envelope("select jenis,nomor,coalesce(no_faktur,'') from room where kode=" + sql::teks(kode), "room"),
        [kode, faktur, done = std::move(done)](const Reply& reply) {
          const BalasanQuery b(reply);
          std::string pesan;
          try {
            if (!b.ok()) return done("");
            const nlohmann::json& room = b.baris("room");
            if (room.empty()) {
              pesan = "Room / table " + kode + " sudah dihapus dari denah";
            } else if (const std::string lain = cells::text(room[0], 2); !lain.empty() && lain != faktur) {
              pesan = cells::text(room[0], 0) + " " + cells::text(room[0], 1) + " sedang dipakai penjualan " + lain;
            }
          } catch (const std::exception&) {
            pesan.clear();
          }
          done(pesan);
        });
}
}  // namespace

void DokumenPenjualan::jelaskan_gagal(const Reply&, std::function<void(const std::string& pesan)> done) {
  // The database refuses what the stored figures no longer carry (the stock, what an edited sale
  // received), which another workstation may have changed since the form read them: read them
  // again, so that the message says what is there now.
  judul_ = "Error";
  if (!kirim_query) return done("");
  const TambahPenjualanChangeNotifier& m = m_;
  const Penjualan& p = m.penjualan;
  auto tampil = [this, done](const std::string& judul, const std::string& pesan) {
    if (pesan.empty()) return done("");
    judul_ = judul;
    done(pesan + (pesan.back() == '\n' ? "" : "\r\n") + "Tidak ada yang disimpan");
  };
  auto stok = [this, &m, tampil] {
    pergerakan::baca_stok_kurang(kirim_query, stok_penjualan(m, m.konteks), m.is_baru ? "" : m.penjualan.kode,
                                 lifetime_.guard([tampil](const std::string& pesan) { tampil("Stok Limit", pesan); }));
  };
  auto diterima = [this, &m, &p, tampil, stok] {
    if (m.is_baru) return stok();
    pergerakan::baca_diterima(kirim_query, p.kode, p.jumlah, p.cara_bayar != "Cash", p.pelanggan,
                              lifetime_.guard([tampil, stok](const std::string& pesan) {
                                if (pesan.empty()) return stok();
                                tampil("Error", pesan);
                              }));
  };
  // what it takes that another workstation took, moved or deleted meanwhile: its serials, its table
  auto meja = [this, &m, &p, tampil, diterima] {
    if (!m.konteks.web || m.kode_room.empty() || checkout_) return diterima();
    baca_meja(kirim_query, m.kode_room, p.kode, lifetime_.guard([tampil, diterima](const std::string& pesan) {
                if (pesan.empty()) return diterima();
                tampil("Error", pesan);
              }));
  };
  pergerakan::baca_serial_tidak_siap(kirim_query, serial_penjualan(m, m.konteks), m.is_baru ? "" : p.kode,
                                     lifetime_.guard([tampil, meja](const std::string& pesan) {
                                       if (pesan.empty()) return meja();
                                       tampil("Error", pesan);
                                     }));
}

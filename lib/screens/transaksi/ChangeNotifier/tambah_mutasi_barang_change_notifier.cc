#include "screens/transaksi/ChangeNotifier/tambah_mutasi_barang_change_notifier.h"

#include <algorithm>
#include <tuple>

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "models/row.h"
#include "screens/databarang/data_barang_ops.h"

namespace fd = form_dokumen;

namespace {

constexpr const char* kTransaksi = "MUTASIBARANG";
// What a transfer of more than its source holds can do instead.
constexpr const char* kKurangiQty = "Kurangi jumlahnya atau hapus barisnya, lalu simpan lagi";

// The rows a line takes from at the source: the item's stock on side `dari`, and its size and
// colour's for an item kept so.
fd::KebutuhanStok kebutuhan(const ItemMutasi& l, const std::string& dari) {
  fd::KebutuhanStok k{l.qty * (l.isi > 0 ? l.isi : 1), {{fd::sumber_stok(l.kode_barang, dari), 1}}};
  if (l.stok_by_ukuran_warna) k.ambil.emplace_back(fd::sumber_stok(l.kode_barang, dari, true, l.ukuran, l.warna), 1);
  return k;
}

}  // namespace

void TambahMutasiBarangChangeNotifier::catat_stok(const Barang& b) {
  // what the search took off for the lines already in the form belongs to the stock as stored
  const bool gudang = cells::upper(dari) == "GUDANG";
  stok_tersimpan_[fd::sumber_stok(b.kode, dari)] = gudang ? b.gudang + b.gudang_di_form : b.toko + b.toko_di_form;
  if (b.stok_by_ukuran_warna)
    stok_tersimpan_[fd::sumber_stok(b.kode, dari, true, b.ukuran_terpilih, b.warna_terpilih)] =
        gudang ? b.gudang_ukuran_warna + b.gudang_ukuran_warna_di_form
               : b.toko_ukuran_warna + b.toko_ukuran_warna_di_form;
}

std::vector<fd::StokBaris> TambahMutasiBarangChangeNotifier::stok_baris() const {
  // what was read is another outlet's: no figure, no mark, until this one's is read
  if (stok_outlet_.sedang() || !stok_outlet_.gagal().empty())
    return std::vector<fd::StokBaris>(listitemmutasi.size(), {0, false, false});
  std::vector<fd::KebutuhanStok> baris;
  baris.reserve(listitemmutasi.size());
  for (const ItemMutasi& l : listitemmutasi) baris.push_back(kebutuhan(l, dari));
  return fd::stok_keranjang(stok_tersimpan_, baris);
}

TambahMutasiBarangChangeNotifier::TambahMutasiBarangChangeNotifier(EditorSender sender)
    : dari(konteks.dual_stok ? "" : "TOKO"),
      ke(dari),
      sender_(sender ? std::move(sender) : EditorSender(sendtoServer)),
      nomor_({"SELECT KODE MUTASIBARANG BARU", "request", {}}, sender_),
      stok_outlet_(sender_) {
  nomor_.signal_changed().connect([this] { changed_.emit(); });
  nomor_.muat([](const nlohmann::json&) {}, lifetime_.guard([this](const std::string&) { muat_selesai(); }));
}

void TambahMutasiBarangChangeNotifier::muat_selesai() {
  if (baru) tanggal = tanggal_sekarang();
  changed_.emit();
}

// ---- source and target ---------------------------------------------------------------------------

void TambahMutasiBarangChangeNotifier::pilih_dari(const std::string& lokasi) {
  listitemmutasi.clear();
  stok_tersimpan_.clear();  // read at the source the lines came from
  stok_outlet_.lupakan();
  dari = lokasi;
  changed_.emit();
}

void TambahMutasiBarangChangeNotifier::pilih_ke(const std::string& lokasi) {
  ke = lokasi;
  changed_.emit();
}

void TambahMutasiBarangChangeNotifier::pilih_cabang_dari(const Cabang& c,
                                                         std::function<void(const std::string&, bool)> done) {
  const bool lain = c.kode != cabang_dari.kode;
  cabang_dari = c;
  changed_.emit();
  // outside mode "web" stock is not kept per outlet: what was read stands
  if (lain) baca_stok_dari(std::move(done));
}

void TambahMutasiBarangChangeNotifier::baca_stok_dari(std::function<void(const std::string&, bool)> done) {
  if (!konteks.web) return;
  fd::BacaOutlet::Permintaan p;
  for (const ItemMutasi& l : listitemmutasi) {
    for (const auto& [s, per] : kebutuhan(l, dari).ambil) p.sumber.push_back(s);
    for (const Item_Mutasi_Serial& x : l.serial) p.serial.push_back({x.kd_barang, x.nomor_seri, dari});
  }
  stok_outlet_.baca(std::move(p), konteks, cabang_dari.kode,
                    [this, kode = cabang_dari.kode, done = std::move(done)](fd::BacaOutlet::Hasil h) {
                      std::string pesan;
                      if (!h.error.empty()) {
                        // the lines show no stock and the save waits for a reading that works
                        pesan = stok_outlet_.pesan_gagal();
                      } else {
                        fd::ganti_stok(stok_tersimpan_, h.stok);
                        const std::string lepas = fd::ikuti_serial(listitemmutasi, &ItemMutasi::serial,
                                                                   &ItemMutasi::qty, &ItemMutasi::sn, h.ada);
                        if (!lepas.empty())
                          pesan = "Serial number " + lepas + " tidak ada di stok outlet " + kode +
                                  ": dilepas dari mutasi ini";
                      }
                      changed_.emit();
                      if (done) done(pesan, !h.error.empty());
                    });
  changed_.emit();
}

void TambahMutasiBarangChangeNotifier::pilih_cabang_ke(const Cabang& c) {
  cabang_ke = c;
  changed_.emit();
}

bool TambahMutasiBarangChangeNotifier::grid_tampil() const {
  if (konteks.web) return !cabang_dari.kode.empty() && !dari.empty();
  return !dari.empty();
}

std::string TambahMutasiBarangChangeNotifier::ringkasan() const {
  const bool dual = konteks.dual_stok;
  // an outlet's name and its side never run together ("PUSAT TOKO", not "PUSATTOKO")
  const auto antara = [&](const Cabang& c) { return konteks.web && dual ? " -> " : dual && !c.nama.empty() ? " " : ""; };
  return "Memindahkan stok barang dari " + cabang_dari.nama + antara(cabang_dari) + (dual ? dari : "") + " ke " +
         cabang_ke.nama + antara(cabang_ke) + (dual ? ke : "");
}

// ---- lines ---------------------------------------------------------------------------------------

bool TambahMutasiBarangChangeNotifier::kode_sudah_ada(const Barang& b, double banyak) {
  bool ada = false;
  for (ItemMutasi& l : listitemmutasi) {
    if (l.kode_barang != b.kode || l.satuan != b.satuan) continue;
    if (l.stok_by_ukuran_warna && (l.ukuran != b.ukuran_terpilih || l.warna != b.warna_terpilih)) continue;
    if (b.sn) {
      for (const SerialNumber_Lokasi& s : b.sn_terpilih) l.serial.push_back({b.kode, s.sn, kTransaksi, dari});
      l.qty = static_cast<double>(l.serial.size());
    } else {
      l.qty += banyak;
    }
    ada = true;
  }
  if (ada) {
    catat_stok(b);
    changed_.emit();
  }
  return ada;
}

void TambahMutasiBarangChangeNotifier::input_ke_itempenjualan(const Barang& b, double banyak) {
  ItemMutasi l;
  l.kode = kode();
  l.kode_barang = b.kode;
  l.nama_barang = b.nama;
  l.satuan = b.satuan;
  l.stok_by_ukuran_warna = b.stok_by_ukuran_warna;
  if (l.stok_by_ukuran_warna) {
    l.ukuran = b.ukuran_terpilih;
    l.warna = b.warna_terpilih;
  }
  l.sn = b.sn;
  if (b.sn) {
    for (const SerialNumber_Lokasi& s : b.sn_terpilih) l.serial.push_back({b.kode, s.sn, kTransaksi, s.lokasi});
    l.qty = static_cast<double>(l.serial.size());
  } else {
    l.qty = banyak;
  }
  catat_stok(b);
  listitemmutasi.push_back(std::move(l));
  changed_.emit();
}

void TambahMutasiBarangChangeNotifier::tambah_barang(const Barang& b, double banyak) {
  if (!kode_sudah_ada(b, banyak)) input_ke_itempenjualan(b, banyak);
}

std::string TambahMutasiBarangChangeNotifier::ganti_qty(std::size_t i, const std::string& teks) {
  if (i >= listitemmutasi.size()) return "";
  ItemMutasi& l = listitemmutasi[i];
  // a serial line moves the serials it holds, as many as they are
  if (l.sn)
    return "Jumlah barang ber-serial mengikuti nomor serial yang dipilih: tambah serialnya lewat Ctrl+F, atau hapus "
           "barisnya lalu pilih lagi";
  fd::BarisDokumen b;
  b.qty = l.qty;
  const std::string pesan = fd::ganti_qty(b, teks);
  if (pesan.empty())
    l.qty = b.qty;
  else if (!salinan_.pulihkan(listitemmutasi, i))
    return pesan;
  changed_.emit();
  return pesan;
}

void TambahMutasiBarangChangeNotifier::hapus_baris(std::size_t i) {
  if (i >= listitemmutasi.size()) return;
  listitemmutasi.erase(listitemmutasi.begin() + static_cast<std::ptrdiff_t>(i));
  changed_.emit();
}

void TambahMutasiBarangChangeNotifier::reset_form() {
  listitemmutasi.clear();
  stok_tersimpan_.clear();
  stok_outlet_.lupakan();
  changed_.emit();
}

std::vector<BarangInputed> TambahMutasiBarangChangeNotifier::barang_inputed() const {
  std::vector<BarangInputed> out;
  for (const ItemMutasi& l : listitemmutasi) out.push_back({l.kode_barang, dari, l.ukuran, l.warna, l.qty});
  return out;
}

std::vector<SnInputed> TambahMutasiBarangChangeNotifier::sn_inputed() const {
  std::vector<SnInputed> out;
  for (const ItemMutasi& l : listitemmutasi)
    for (const Item_Mutasi_Serial& s : l.serial) out.push_back({s.nomor_seri, dari, l.kode_barang});
  return out;
}

// ---- the save ------------------------------------------------------------------------------------

dokumen::Isi TambahMutasiBarangChangeNotifier::isi() const {
  return dokumen::Isi::dengan_baris("mutasibarang", kode(), "itemmutasi", listitemmutasi.size(),
                                    "Belum ada barang yang akan dimutasi: ketik kode atau nama barang di baris bawah "
                                    "tabel lalu tekan Enter (atau Ctrl+F)");
}

std::string TambahMutasiBarangChangeNotifier::periksa(const dokumen::Konteks& k) const {
  // Every refusal says what to do instead, and only what leads to a transfer that can be saved.
  const bool web = k.web;
  if (nomor_.isLoading) return "Nomor mutasi sedang dimuat: tunggu sebentar lalu simpan lagi";
  if (dari.empty()) return "Pilih dulu sumber mutasi (dari)";
  if (ke.empty()) return "Pilih dulu tujuan mutasi barang (ke)";
  if (web && cabang_dari.kode.empty()) return "Pilih dulu lokasi cabang sumber mutasi (dari)";
  if (web && cabang_ke.kode.empty()) return "Pilih dulu lokasi cabang tujuan mutasi (ke)";
  // Outside mode "web" stock is kept per side only, not per outlet: what can move is shop stock to
  // the warehouse or back, and only where the two are kept apart.
  if (!web && !k.dual_stok)
    return std::string("Di mode ini stok tidak dicatat per outlet, jadi mutasi memindahkan stok antara toko dan "
                       "gudang. Nyalakan \"") +
           setup_barang::kDualStok +
           "\" di menu Master > Barang, tombol Setup, lalu simpan dan buka lagi form mutasi ini";
  if (!web && cabang_dari.kode != cabang_ke.kode)
    return "Mutasi antar outlet hanya bisa di mode web (stok per outlet). Di mode ini pilih outlet yang sama untuk "
           "asal dan tujuan, lalu pindahkan stok antara TOKO dan GUDANG";
  if (std::string kosong = dokumen::pesan_kosong(isi()); !kosong.empty()) return kosong;
  // a transfer without a number could be neither listed nor deleted
  if (kode().empty()) return "Nomor mutasi belum ada: keluar dari form lalu buka lagi";
  if (cabang_dari.kode == cabang_ke.kode && cells::upper(dari) == cells::upper(ke)) {
    // only what the form offers: the sides where they are kept apart, the outlets in mode "web"
    const std::string pilih = !web ? "lokasi stok tujuan yang lain (Ke)"
                              : k.dual_stok ? "outlet atau lokasi stok tujuan yang lain"
                                            : "outlet tujuan yang lain (Ke Outlet)";
    return "Tujuan mutasi sama dengan sumbernya: pilih " + pilih;
  }
  // the lines' stock is not the source outlet's: its reading runs, or failed
  if (std::string e = stok_outlet_.belum_terbaca(); !e.empty()) return e;
  if (!k.stok_boleh_minus) {
    std::string kurang;
    const std::vector<fd::StokBaris> stok = stok_baris();
    for (std::size_t i = 0; i < stok.size(); ++i) {
      if (!stok[i].kurang) continue;
      const ItemMutasi& l = listitemmutasi[i];
      kurang += pergerakan::teks_stok_kurang(
                    l.nama_barang + (l.stok_by_ukuran_warna ? "|" + l.ukuran + "|" + l.warna : ""),
                    stok[i].tersedia, l.qty) +
                "\r\n";
    }
    if (!kurang.empty()) return "Stok barang dibawah ini tidak cukup\r\n" + kurang + kKurangiQty;
  }
  return "";
}

void TambahMutasiBarangChangeNotifier::tulis(sql::Batch& b, const dokumen::Konteks& k) const {
  // the branches' stock and the serials' branch are kept only where stock is kept per branch;
  // there the item's own figures are not kept per branch
  const bool web = k.web;
  const std::optional<std::string> c_dari = web ? std::optional(cabang_dari.kode) : std::nullopt;
  const std::optional<std::string> c_ke = web ? std::optional(cabang_ke.kode) : std::nullopt;
  const std::string K = sql::teks(kode());
  // every master the transfer names is still there: its branches and user shared-locked before
  // anything is written, the items (and their sizes) by the statements that move their stock, or
  // after them where only the branches' stock moves
  rujukan::Periksa cek;
  cek.baris("mutasibarang", {{"operator", k.operator_},
                             {"lokasi_cabang_dari", cabang_dari.kode},
                             {"lokasi_cabang_ke", cabang_ke.kode}});
  for (const ItemMutasi& l : listitemmutasi) cek.baris("itemmutasi", {{"kode_barang", l.kode_barang}});
  const std::vector<pergerakan::Stok> keluar = stok_keluar(k);
  cek.stok(keluar);
  cek.sebelum(b);
  // the serials it moves are at the source, locked before any stock row
  pergerakan::serial_siap(b, serial_keluar(k));
  b.tambah(
      "insert into mutasibarang (kode,tanggal,dari,ke,keterangan,operator,lokasi_cabang_dari,lokasi_cabang_ke,"
      "stok_cabang)values(" +
      K + "," + sql::teks(tanggal) + "," + sql::teks(dari) + "," + sql::teks(ke) + "," + sql::teks(keterangan) + "," +
      sql::teks(k.operator_) + "," + sql::teks(cabang_dari.kode) + "," + sql::teks(cabang_ke.kode) + "," +
      sql::bendera(web) + ")");
  for (const ItemMutasi& l : listitemmutasi) {
    b.tambah(
        "insert into itemmutasi (kode,kode_barang,nama_barang,satuan,qty,isi,ukuran,warna,stok_by_ukuran_warna,"
        "harga)values(" +
        K + "," + sql::teks(l.kode_barang) + "," + sql::teks(l.nama_barang) + "," + sql::teks(l.satuan) + "," +
        sql::angka(l.qty) + ",'1'," + sql::teks(l.ukuran) + "," + sql::teks(l.warna) + "," +
        sql::bendera(l.stok_by_ukuran_warna) + "," + sql::angka(l.harga) + ")");
    for (const Item_Mutasi_Serial& s : l.serial) {
      b.tambah("insert into item_mutasi_serial (kd_jual,kd_barang,nomor_seri,transaksi,lok_before)values(" + K + "," +
               sql::teks(s.kd_barang) + "," + sql::teks(s.nomor_seri) + "," + sql::teks(s.transaksi) + "," +
               sql::teks(s.lok_before) + ")");
      pergerakan::serial_pindah(b, l.kode_barang, s.nomor_seri, ke, c_ke);
    }
  }
  dokumen::tolak_kosong(b, isi());
  // The stock rows after the lines, in item-code order (the order every save takes them in), and
  // where negative stock is forbidden the source's stock they leave checked right after them.
  for (const pergerakan::Stok& s : keluar) pergerakan::pindah_stok(b, s, {dari, c_dari}, {ke, c_ke});
  if (!k.stok_boleh_minus) pergerakan::stok_cukup(b, keluar);
  cek.sesudah(b);
}

std::vector<pergerakan::Stok> TambahMutasiBarangChangeNotifier::stok_keluar(const dokumen::Konteks& k) const {
  const std::optional<std::string> c_dari = k.web ? std::optional(cabang_dari.kode) : std::nullopt;
  std::vector<pergerakan::Stok> out;
  for (const ItemMutasi& l : listitemmutasi)
    out.push_back({.barang = l.kode_barang,
                   .lokasi = dari,
                   .qty = l.qty * l.isi,
                   .per_ukuran_warna = l.stok_by_ukuran_warna,
                   .ukuran = l.ukuran,
                   .warna = l.warna,
                   .harga = l.harga,
                   .cabang = c_dari,
                   .total_barang = !c_dari});
  std::stable_sort(out.begin(), out.end(), [](const pergerakan::Stok& a, const pergerakan::Stok& z) {
    return std::tie(a.barang, a.ukuran, a.warna) < std::tie(z.barang, z.ukuran, z.warna);
  });
  return out;
}

std::vector<pergerakan::SerialDiambil> TambahMutasiBarangChangeNotifier::serial_keluar(const dokumen::Konteks& k) const {
  std::vector<pergerakan::SerialDiambil> out;
  for (const ItemMutasi& l : listitemmutasi)
    for (const Item_Mutasi_Serial& s : l.serial)
      out.push_back({l.kode_barang, s.nomor_seri, dari, k.web ? std::optional(cabang_dari.kode) : std::nullopt});
  return out;
}

void TambahMutasiBarangChangeNotifier::jelaskan_gagal(const Reply&, std::function<void(const std::string&)> done) {
  // The database refuses a serial or stock that another workstation took or moved since the lines
  // were read: read them again, so that the message says what is there now.
  const pergerakan::KirimQuery kirim = [this](const std::string& q, ServerReply d) { sender_(q, false, std::move(d)); };
  auto stok = [this, kirim, done] {
    pergerakan::baca_stok_kurang(kirim, stok_keluar(konteks), "",
                                 lifetime_.guard([done](const std::string& pesan) {
                                   done(pesan.empty() ? "" : pesan + "Tidak ada yang disimpan. " + kKurangiQty);
                                 }));
  };
  pergerakan::baca_serial_tidak_siap(kirim, serial_keluar(konteks), "",
                                     lifetime_.guard([done, stok](const std::string& pesan) {
                                       if (pesan.empty()) return stok();
                                       done(pesan + "Tidak ada yang disimpan. Hapus barisnya, lalu pilih serialnya lagi");
                                     }));
}

void TambahMutasiBarangChangeNotifier::berikutnya() {
  reset_form();
  nomor_.reload_kode_baru(lifetime_.guard([this](const std::string&) {
    baru = true;
    muat_selesai();
  }));
}

/*
 * Turns a customer record into the SQL that stores it and holds the two error texts of the form.
 * The save gathers the columns, puts the check of the masters they name at the head of the batch,
 * then the customer row and, for a new customer, the documents behind its opening balances. The
 * document writer and its check add to a batch and a check passed in by the caller, so another
 * save can use them too. The fingerprint's column list has to stay in step with the columns an
 * edit writes.
 */
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"

#include <utility>

#include "global/angka_toko.h"
#include "global/rujukan.h"
#include "global/sql.h"

// Notifies even when the text is unchanged, so callers that run on every keystroke test the old
// value first.
void TambahPelangganChangeNotifier::set_pesanerr_kode(const std::string& v) {
  pesanerr_kode = v;
  notifyListeners();
}

void TambahPelangganChangeNotifier::set_pesanerr_nama(const std::string& v) {
  pesanerr_nama = v;
  notifyListeners();
}

// A zero or negative amount writes no document. For example, code C01 with a receivable of 50000
// and no savings gives one unpaid sale "papC01" whose subtotal, total and open amount are all
// 50000, and no savings entry.
void dokumen_awal_pelanggan(sql::Batch& b, const Pelanggan& p, const std::string& tanggal, const std::string& jam,
                            const std::string& operator_, const std::string& cabang) {
  if (p.saldo_piutang > 0) {  // the opening receivable, as a credit sale
    sql::Kolom k = {{"kode", "pap" + p.kode},
                    {"tanggal", tanggal},
                    {"pelanggan", p.kode},
                    {"nama_pelanggan", p.nama},
                    {"alamat_pelanggan", p.alamat},
                    {"member", false},
                    {"keterangan", "PITUANG AWAL PELANGGAN"},
                    {"subtotal", p.saldo_piutang},
                    {"jumlah", p.saldo_piutang},
                    {"jt", angka_toko::kJtSaldoAwal},
                    {"operator", operator_},
                    {"lunas", false},
                    {"jenis", "PENJUALAN TOKO"},
                    {"piutang", p.saldo_piutang}};
    // Without an outlet the column is left out of the insert altogether, so the row gets the
    // column's default rather than an empty text.
    if (const std::string c = cabang_dokumen_awal(cabang); !c.empty()) k.emplace_back("lokasi_cabang", c);
    b.tambah(sql::insert("penjualan", k));
  }
  if (p.saldo_tabungan > 0)
    b.tambah(sql::insert("tabungan", {{"kode", "TAP-" + p.kode},
                                      {"tanggal", tanggal},
                                      {"jam", jam},
                                      {"pelanggan", p.kode},
                                      {"jenis", "DEBET"},
                                      {"keterangan", "Tabungan Awal Pelanggan"},
                                      {"jumlah", p.saldo_tabungan}}));
}

std::string cabang_dokumen_awal(const std::string& cabang) { return cabang == "SEMUA" ? "" : cabang; }

// The condition has to stay the same as the one for the sale in dokumen_awal_pelanggan, so that
// the user and outlet are checked exactly when a sale naming them is written.
void periksa_awal_pelanggan(rujukan::Periksa& cek, const Pelanggan& p, const std::string& operator_,
                            const std::string& cabang) {
  // the opening sale also names the customer, which its own request writes first
  if (p.saldo_piutang > 0)
    cek.baris("penjualan", {{"operator", operator_}, {"lokasi_cabang", cabang_dokumen_awal(cabang)}});
}

// An edit may carry a code in `p` that differs from `kode_lama`: the old one finds the row, the
// new one is written as a plain column.
sql::Batch batch_simpan_pelanggan(const Pelanggan& p, const OpsiSimpanPelanggan& o) {
  // Columns written in both cases, in their order; the balances only for a new customer.
  sql::Kolom kolom = {{"kode", p.kode}, {"nama", p.nama}, {"alamat", p.alamat}};
  // Naming a column the table lacks would make the whole statement fail.
  if (o.dengan_alamat2) kolom.emplace_back("alamat2", p.alamat2);
  // an empty date is stored as no date (null), not as text the date column cannot hold
  auto tanggal = [](const std::string& t) { return sql::Nilai::ekspresi(sql::tanggal(t)); };
  for (auto& [k, v] : std::vector<std::pair<std::string, sql::Nilai>>{
           {"telp", p.telp}, {"email", p.email}, {"kdgrouphrg", p.kdgrouphrg}, {"tgl_lahir", tanggal(p.tgl_lahir)},
           {"area", p.area}, {"kota", p.kota}, {"rayon", p.rayon}, {"pekerjaan", p.pekerjaan},
           {"nonpwp", p.nonpwp}, {"nama_toko", p.nama_toko}, {"join_date", tanggal(p.join_date)},
           {"instansi", p.instansi}, {"sales", p.sales}})
    kolom.emplace_back(k, v);
  kolom.emplace_back("max_piutang", p.max_piutang);
  // An edit that wrote back the balance it had loaded would undo bookings made meanwhile: loaded
  // at 100, paid down to 60, it would return to 100.
  if (o.baru) {
    kolom.emplace_back("saldo_piutang", p.saldo_piutang);
    kolom.emplace_back("saldo_tabungan", p.saldo_tabungan);
  }
  kolom.emplace_back("diskn_penjualan", p.diskn_penjualan);
  kolom.emplace_back("point", p.point);
  kolom.emplace_back("pelanggan_kena_pajak", p.pelanggan_kena_pajak);
  kolom.emplace_back("foto", p.foto);
  kolom.emplace_back("lokasi", p.lokasi);

  sql::Batch b;
  // the price group chosen (and the user who books the opening receivable) still there,
  // shared-locked until the customer is stored; the opening sale names the customer this request
  // writes first
  rujukan::Periksa cek(false);
  // Takes the very columns that are written below, so the check and the row cannot name different
  // masters.
  cek.baris("pelanggan", kolom);
  if (o.baru) periksa_awal_pelanggan(cek, p, o.operator_, o.cabang);
  // Has to run while the batch is still empty, since statements are kept in the order they are
  // added.
  cek.sebelum(b);
  if (o.baru) {
    b.tambah(sql::insert("pelanggan", kolom));
    dokumen_awal_pelanggan(b, p, o.tanggal, o.jam, o.operator_, o.cabang);
  } else {
    b.tambah(sql::update("pelanggan", kolom, sql::sama("kode", o.kode_lama)));
  }
  if (o.instansi_baru && !p.instansi.empty()) b.tambah(sql::insert("instansi", {{"kode", p.instansi}}));
  return b;
}

// Both variants are built once and live as long as the program, so a caller may keep the address
// of the result. A column added to the update in batch_simpan_pelanggan belongs here too, else a
// change to it by someone else would not alter the fingerprint.
const sidik::Rekam& rekam_pelanggan(bool dengan_alamat2) {
  auto buat = [](bool alamat2) {
    sidik::Rekam r{"pelanggan", {"kode", "nama", "alamat"}};
    if (alamat2) r.kolom.push_back("alamat2");
    for (const char* k : {"telp", "email", "kdgrouphrg", "tgl_lahir", "area", "kota", "rayon", "pekerjaan", "nonpwp",
                          "nama_toko", "join_date", "instansi", "sales", "max_piutang", "diskn_penjualan", "point",
                          "pelanggan_kena_pajak", "foto", "lokasi"})
      r.kolom.push_back(k);
    return r;
  };
  static const sidik::Rekam dengan = buat(true), tanpa = buat(false);
  return dengan_alamat2 ? dengan : tanpa;
}

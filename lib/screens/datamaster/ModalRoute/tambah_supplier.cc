#include "screens/datamaster/ModalRoute/tambah_supplier.h"

#include "global/angka_toko.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"

void dokumen_awal_supplier(sql::Batch& b, const Supplier& s, const std::string& tanggal, const std::string& operator_,
                           const std::string& cabang) {
  if (s.saldo_piutang <= 0) return;
  // the opening payable, as a purchase on credit
  sql::Kolom k = {{"kode", "has" + s.kode}, {"tanggal", tanggal}, {"supplier", s.kode},   {"jumlah", s.saldo_piutang},
                  {"jt", angka_toko::kJtSaldoAwal}, {"operator", operator_}, {"lunas", false}, {"receive", true},
                  {"hutang", s.saldo_piutang}};
  if (const std::string c = cabang_dokumen_awal(cabang); !c.empty()) k.emplace_back("lokasi_cabang", c);
  b.tambah(sql::insert("pembelian", k));
}

void periksa_awal_supplier(rujukan::Periksa& cek, const Supplier& s, const std::string& operator_,
                           const std::string& cabang) {
  // the opening purchase also names the supplier, which its own request writes first
  if (s.saldo_piutang > 0)
    cek.baris("pembelian", {{"operator", operator_}, {"lokasi_cabang", cabang_dokumen_awal(cabang)}});
}

sql::Batch batch_simpan_supplier(const Supplier& s, bool baru, const std::string& kode_lama,
                                 const std::string& tanggal, const std::string& operator_, const std::string& cabang) {
  sql::Kolom kolom = {{"kode", s.kode},       {"nama", s.nama},   {"alamat", s.alamat},
                      {"alamat2", s.alamat2}, {"kota", s.kota},   {"telp", s.telp},
                      {"fax", s.fax},         {"email", s.email}, {"no_npwp", s.no_npwp}};
  // the balances belong to the purchases and payments booked against the supplier, also those
  // booked while the editor was open: an edit leaves them as they stand
  sql::Batch b;
  if (!baru) return b.tambah(sql::update("supplier", kolom, sql::sama("kode", kode_lama)));
  kolom.emplace_back("saldo_piutang", s.saldo_piutang);
  kolom.emplace_back("saldo_deposit", s.saldo_deposit);
  rujukan::Periksa cek(false);
  periksa_awal_supplier(cek, s, operator_, cabang);
  cek.sebelum(b);
  b.tambah(sql::insert("supplier", kolom));
  dokumen_awal_supplier(b, s, tanggal, operator_, cabang);
  return b;
}

const sidik::Rekam& rekam_supplier() {
  static const sidik::Rekam r{"supplier", {"kode", "nama", "alamat", "alamat2", "kota", "telp", "fax", "email", "no_npwp"}};
  return r;
}

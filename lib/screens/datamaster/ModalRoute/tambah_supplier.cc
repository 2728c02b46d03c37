#include "screens/datamaster/ModalRoute/tambah_supplier.h"

#include "global/rujukan.h"
#include "global/sql.h"

sql::Batch batch_simpan_supplier(const Supplier& s, bool baru, const std::string& kode_lama,
                                 const std::string& tanggal, const std::string& operator_) {
  sql::Kolom kolom = {{"kode", s.kode},       {"nama", s.nama},   {"alamat", s.alamat},
                      {"alamat2", s.alamat2}, {"kota", s.kota},   {"telp", s.telp},
                      {"fax", s.fax},         {"email", s.email}, {"no_npwp", s.no_npwp}};
  // the balances belong to the purchases and payments booked against the supplier, also those
  // booked while the editor was open: an edit leaves them as they stand
  sql::Batch b;
  if (!baru) return b.tambah(sql::update("supplier", kolom, sql::sama("kode", kode_lama)));
  kolom.emplace_back("saldo_piutang", s.saldo_piutang);
  kolom.emplace_back("saldo_deposit", s.saldo_deposit);
  if (s.saldo_piutang > 0) {
    // the user who books the opening purchase is still there (the purchase names the supplier
    // this request writes first)
    rujukan::Periksa cek(false);
    cek.baris("pembelian", {{"operator", operator_}});
    cek.sebelum(b);
  }
  b.tambah(sql::insert("supplier", kolom));
  if (s.saldo_piutang > 0)  // the opening payable, as a purchase on credit
    b.tambah(sql::insert("pembelian", {{"kode", "has" + s.kode},
                                       {"tanggal", tanggal},
                                       {"supplier", s.kode},
                                       {"jumlah", s.saldo_piutang},
                                       {"jt", "-1"},
                                       {"operator", operator_},
                                       {"lunas", false},
                                       {"receive", true},
                                       {"hutang", s.saldo_piutang}}));
  return b;
}

const sidik::Rekam& rekam_supplier() {
  static const sidik::Rekam r{"supplier", {"kode", "nama", "alamat", "alamat2", "kota", "telp", "fax", "email", "no_npwp"}};
  return r;
}

#include "screens/datamaster/ModalRoute/tambah_supplier.h"

std::string batch_simpan_supplier(const Supplier& s, bool baru, const std::string& kode_lama,
                                  const std::string& tanggal, const std::string& operator_) {
  if (!baru) {
    // the balances belong to the purchases and payments booked against the supplier, also those
    // booked while the editor was open: an edit leaves them as they stand
    return "update supplier set kode=" + sql_teks(s.kode) + ",nama=" + sql_teks(s.nama) +
           ",alamat=" + sql_teks(s.alamat) + ",alamat2=" + sql_teks(s.alamat2) +
           ",kota=" + sql_teks(s.kota) + ",telp=" + sql_teks(s.telp) + ",fax=" + sql_teks(s.fax) +
           ",email=" + sql_teks(s.email) + ",no_npwp=" + sql_teks(s.no_npwp) + " where kode=" + sql_teks(kode_lama);
  }
  std::string batch =
      "insert into supplier (kode,nama,alamat,alamat2,kota,telp,fax,email,no_npwp,saldo_piutang,"
      "saldo_deposit) values (" +
      sql_teks(s.kode) + "," + sql_teks(s.nama) + "," + sql_teks(s.alamat) + "," + sql_teks(s.alamat2) + "," +
      sql_teks(s.kota) + "," + sql_teks(s.telp) + "," + sql_teks(s.fax) + "," + sql_teks(s.email) + "," +
      sql_teks(s.no_npwp) + "," + sql_angka(s.saldo_piutang) + "," + sql_angka(s.saldo_deposit) + ")";
  if (s.saldo_piutang > 0) {
    batch += ";insert into pembelian (kode,tanggal,supplier,jumlah,jt,operator,lunas,receive,hutang) values (" +
             sql_teks("has" + s.kode) + "," + sql_teks(tanggal) + "," + sql_teks(s.kode) + "," +
             sql_angka(s.saldo_piutang) + ",'-1'," + sql_teks(operator_) + ",'False','True'," +
             sql_angka(s.saldo_piutang) + ")";
  }
  return batch;
}

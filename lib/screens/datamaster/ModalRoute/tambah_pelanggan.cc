#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"

#include <utility>

#include "global/global.h"

void TambahPelangganChangeNotifier::set_pesanerr_kode(const std::string& v) {
  pesanerr_kode = v;
  notifyListeners();
}

void TambahPelangganChangeNotifier::set_pesanerr_nama(const std::string& v) {
  pesanerr_nama = v;
  notifyListeners();
}

std::string batch_simpan_pelanggan(const Pelanggan& p, const OpsiSimpanPelanggan& o) {
  // Columns written in both cases, in their order; the balances only for a new customer.
  std::vector<std::pair<std::string, std::string>> kolom = {
      {"kode", sql_teks(p.kode)}, {"nama", sql_teks(p.nama)}, {"alamat", sql_teks(p.alamat)}};
  if (o.dengan_alamat2) kolom.emplace_back("alamat2", sql_teks(p.alamat2));
  for (auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
           {"telp", p.telp}, {"email", p.email}, {"kdgrouphrg", p.kdgrouphrg}, {"tgl_lahir", p.tgl_lahir},
           {"area", p.area}, {"kota", p.kota}, {"rayon", p.rayon}, {"pekerjaan", p.pekerjaan},
           {"nonpwp", p.nonpwp}, {"nama_toko", p.nama_toko}, {"join_date", p.join_date},
           {"instansi", p.instansi}, {"sales", p.sales}})
    kolom.emplace_back(k, sql_teks(v));
  kolom.emplace_back("max_piutang", sql_angka(p.max_piutang));
  if (o.baru) {
    kolom.emplace_back("saldo_piutang", sql_angka(p.saldo_piutang));
    kolom.emplace_back("saldo_tabungan", sql_angka(p.saldo_tabungan));
  }
  kolom.emplace_back("diskn_penjualan", sql_angka(p.diskn_penjualan));
  kolom.emplace_back("point", sql_angka(p.point));
  kolom.emplace_back("pelanggan_kena_pajak", "'" + booltostr(p.pelanggan_kena_pajak) + "'");
  kolom.emplace_back("foto", sql_teks(p.foto));
  kolom.emplace_back("lokasi", sql_teks(p.lokasi));

  std::string batch;
  if (o.baru) {
    std::string names, values;
    for (const auto& [k, v] : kolom) {
      names += (names.empty() ? "" : ",") + k;
      values += (values.empty() ? "" : ",") + v;
    }
    batch = "insert into pelanggan (" + names + ") values (" + values + ")";
    if (p.saldo_piutang > 0) {
      const std::string jumlah = sql_angka(p.saldo_piutang);
      batch += ";insert into penjualan (kode,tanggal,pelanggan,nama_pelanggan,alamat_pelanggan,member,"
               "keterangan,subtotal,jumlah,jt,operator,lunas,jenis,piutang) values (" +
               sql_teks("pap" + p.kode) + "," + sql_teks(o.tanggal) + "," + sql_teks(p.kode) + "," +
               sql_teks(p.nama) + "," + sql_teks(p.alamat) + ",'False','PITUANG AWAL PELANGGAN'," + jumlah +
               "," + jumlah + ",'-1'," + sql_teks(o.operator_) + ",'False','PENJUALAN TOKO'," + jumlah + ")";
    }
    if (p.saldo_tabungan > 0) {
      batch += ";insert into tabungan (kode,tanggal,jam,pelanggan,jenis,keterangan,jumlah) values (" +
               sql_teks("TAP-" + p.kode) + "," + sql_teks(o.tanggal) + "," + sql_teks(o.jam) + "," +
               sql_teks(p.kode) + ",'DEBET','Tabungan Awal Pelanggan'," + sql_angka(p.saldo_tabungan) + ")";
    }
  } else {
    std::string sets;
    for (const auto& [k, v] : kolom) sets += (sets.empty() ? "" : ",") + k + "=" + v;
    batch = "update pelanggan set " + sets + " where kode=" + sql_teks(o.kode_lama);
  }
  if (o.instansi_baru && !p.instansi.empty())
    batch += ";insert into instansi (kode) values (" + sql_teks(p.instansi) + ")";
  return batch;
}

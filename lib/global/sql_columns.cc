#include "global/sql_columns.h"

#include "global/global.h"
#include "global/konteks.h"
#include "global/sql.h"

namespace {

// Web-only column, or an empty placeholder of the same alias elsewhere.
std::string web_or_blank(const Konteks& k, const std::string& column, const std::string& alias) {
  return k.web ? column : "'' as " + alias;
}

}  // namespace

std::string select_query_barang(const Konteks& k, const std::string& kode_cabang_harga, const std::string& jenis_barang) {
  // Without a configured branch nothing is joined, so every price stays with
  // the item itself, whatever the per-branch switches say.
  const bool join_cabang = !k.cabang.empty() && k.web;
  const bool jual_cabang = join_cabang && k.harga_jual_per_cabang && jenis_barang == "BARANG";
  const bool beli_cabang = join_cabang && k.harga_beli_per_cabang;
  // An outlet's price or cost where it has one, else the item's own: an outlet without a row, or
  // whose row leaves that price empty (0: the item editor writes every price of a row once one is
  // typed), sells and buys at the item's price, never at 0.
  auto per_cabang = [](bool cabang, const char* x) {
    const std::string barang = "barang." + std::string(x);
    return cabang ? "NULLIF(harga_per_cabang." + std::string(x) + ",0)," + barang : barang;
  };
  auto p = [&](const char* x) { return per_cabang(jual_cabang, x); };

  std::string s;
  s.reserve(3000);
  s += "select SQL_CALC_FOUND_ROWS barang.kode,barang.kode_barcode,barang.nama,kategori,golongan,COALESCE(";
  s += per_cabang(beli_cabang, "hpp");
  s += ") as hpp,COALESCE(" + p("harga_toko");
  s += ") as harga_toko,COALESCE(toko) as toko,COALESCE(gudang) as gudang,barang.satuan,COALESCE(isi2) as isi2,"
       "barang.satuanbeli,lokasi,supplier.nama as nama_supplier,DATE_FORMAT(tgl_terakhir,'%Y-%m-%d') as tgl_terakhir,"
       "DATE_FORMAT(barang.expired,'%Y-%m-%d') as expired,diskon_toko,barang.ukuran,barang.warna,nol_price,"
       "nol_price_diskon,sudah_ppn,COALESCE(" + p("harga_partai");
  s += ") as harga_partai,COALESCE(" + p("harga_cabang");
  s += ") as harga_cabang,COALESCE(harga_lain) as harga_lain,COALESCE(" + p("harga_toko2");
  s += ") as harga_toko2,COALESCE(" + p("harga_partai2");
  s += ") as harga_partai2,COALESCE(" + p("harga_cabang2");
  s += ") as harga_cabang2,COALESCE(harga_lain2) as harga_lain2,satuan2,satuan3,satuan4,COALESCE(isi3) as isi3,"
       "COALESCE(isi4) as isi4,COALESCE(" + p("harga_toko3");
  s += ") as harga_toko3,COALESCE(" + p("harga_partai3");
  s += ") as harga_partai3,COALESCE(" + p("harga_cabang3");
  s += ") as harga_cabang3,COALESCE(harga_lain3) as harga_lain3,COALESCE(" + p("harga_toko4");
  s += ") as harga_toko4,COALESCE(" + p("harga_partai4");
  s += ") as harga_partai4,COALESCE(" + p("harga_cabang4");
  s += ") as harga_cabang4,COALESCE(harga_lain4) as harga_lain4,nama2,nama3,nama4,kode_barcode2,kode_barcode3,"
       "kode_barcode4,merk,COALESCE(stokmin) as stokmin,COALESCE(stokmax) as stokmax,"
       "COALESCE(stokmin_gudang) as stokmin_gudang,COALESCE(stokmax_gudang) as stokmax_gudang,"
       "COALESCE(barang.point_m) as point_m,COALESCE(barang.point) as point,COALESCE(toko_rusak) as toko_rusak,"
       "COALESCE(gudang_rusak) as gudang_rusak,ket,keterangan_foto,barang.komisi_spg,sn,barang.stok_by_ukuran_warna,"
       "tipe_disc_member,COALESCE(jum_diskon_member),COALESCE(jum_komisi_sales),barang.paket,gambar,gambar2 "
       "from barang left join supplier on supplier.kode=barang.supplier";
  if (join_cabang) {
    s += " left join harga_per_cabang on harga_per_cabang.kode_barang=barang.kode and harga_per_cabang.kode_cabang=";
    s += sql::teks(kode_cabang_harga);
  }
  return s;
}

std::string get_select_field_hrgpergroup(bool harga4) {
  std::string s = "kdgrouphrg,COALESCE(hrg_toko_1) as hrg_toko_1,COALESCE(hrg_toko_2) as hrg_toko_2,"
                  "COALESCE(hrg_toko_3) as hrg_toko_3";
  if (harga4) s += ",COALESCE(hrg_toko_4) as hrg_toko_4";
  s += ",COALESCE(hrg_partai_1) as hrg_partai_1,COALESCE(hrg_partai_2) as hrg_partai_2,COALESCE(hrg_partai_3) as "
       "hrg_partai_3";
  if (harga4) s += ",COALESCE(hrg_partai_4) as hrg_partai_4";
  return s + ",kodebarang";
}

std::string get_select_query_penjualan(const Konteks& k) {
  std::string s =
      "select SQL_CALC_FOUND_ROWS penjualan.kode,DATE_FORMAT(tanggal,'%Y-%m-%d'),"
      "DATE_FORMAT(DATE_ADD(tanggal,INTERVAL jt DAY),'%Y-%m-%d'),DATE_FORMAT(jam,'%H:%i:%s'),pelanggan,"
      "nama_pelanggan,alamat_pelanggan,pelanggan.telp,member,kode_kas,keterangan,COALESCE(angsuran) as angsuran,"
      "COALESCE(subtotal) as subtotal,diskon,COALESCE(diskon_rupiah) as diskon_rupiah,tax,"
      "COALESCE(tax_rupiah) as tax_rupiah,COALESCE(jumlah) as jumlah,COALESCE(bayar) as bayar,"
      "COALESCE(kembali) as kembali,operator,COALESCE(piutang) as piutang,jasakirim,COALESCE(biayakirim) as biayakirim";
  s += ",'' as nama_toko,jenis,jt,";
  s += web_or_blank(k, "penjualan.lokasi_cabang", "lokasi_cabang");
  s += ",";
  s += k.web
           ? "alamatpengiriman,courier,subdistrict_id,city_id,province_id,no_resi,penjualan.sales,"
             "penjualan.subdistrict_name,penjualan.city_name,penjualan.province_name,agen,card,card_rupiah"
           : "alamatpengiriman,'' as courier,'' as subdistrict_id,'' as city_id,'' as province_id,"
             "no_resi,penjualan.sales,'' as subdistrict_name,'' as city_name,'' as province_name,agen,card,"
             "card_rupiah";
  s += " from penjualan left join pelanggan on pelanggan.kode=penjualan.pelanggan";
  return s;
}

std::string get_select_field_pelanggan(const Konteks& k) {
  std::string s =
      "pelanggan.kode,pelanggan.nama,pelanggan.alamat,COALESCE(max_piutang),COALESCE(saldo_piutang) as saldo_piutang,"
      "area,instansi,pekerjaan,email,DATE_FORMAT(tgl_lahir,'%Y-%m-%d'),pelanggan.telp,foto,pelanggan.kota,rayon,"
      "diskn_penjualan,COALESCE(persen_shu),pelanggan.sales,nonpwp,kdgrouphrg,COALESCE(saldo_tabungan) as "
      "saldo_tabungan,pelanggan_kena_pajak,nofax,COALESCE(point),DATE_FORMAT(join_date,'%Y-%m-%d'),pelanggan.nama_toko";
  s += k.skema_alamat2 ? ",alamat2" : ",'' as alamat2";
  // The four names are read by key for the rows actually returned, so the customer statements need
  // no join: taken from joined tables they made MariaDB build and sort the whole join before LIMIT,
  // and a code held twice in one of these tables (shop databases have them) doubled the customer.
  // Each sub-select takes one row for the same reason.
  s += ",(select nama from sales where sales.kode=pelanggan.sales limit 1) as nama_sales"
       ",(select nama from data_provinsi where data_provinsi.kode=pelanggan.area limit 1) as nama_area"
       ",(select nama from data_kota where data_kota.kode=pelanggan.kota limit 1) as nama_kota"
       ",(select nama from data_kecamatan where data_kecamatan.kode=pelanggan.rayon limit 1) as nama_rayon"
       ",pelanggan.lokasi";
  return s;
}

std::string sql_join_pelanggan() {
  return " left join sales on sales.kode = pelanggan.sales left join data_provinsi on data_provinsi.kode = "
         "pelanggan.area left join data_kota on data_kota.kode=pelanggan.kota left join data_kecamatan on "
         "data_kecamatan.kode=pelanggan.rayon";
}

std::string get_select_field_supplier() {
  return "kode,nama,alamat,alamat2,kota,COALESCE(saldo_piutang) as saldo_piutang,DATE_FORMAT(tgl_saldo,'%Y-%m-%d'),"
         "nomor,telp,fax,email,no_npwp,COALESCE(saldo_deposit) as saldo_deposit,kdgrouphrg";
}

std::string get_select_field_kas() {
  return "kode,nama,COALESCE(saldo) as saldo,default_toko,default_pembelian,default_return_pembelian,default_service,"
         "kasreal";
}

std::string get_select_field_biaya() {
  // the note is read in every mode: the cost-type editor writes it back with every save
  return "biaya.kode,biaya.nama,COALESCE(biaya.saldo) as saldo,0 as saldo_bulan_ini,0 as realisasi_bulan_lalu,"
         "biaya.keterangan";
}

std::string get_select_field_cabang() {
  return "kode,nama,alamat,nonpwp,pelanggan_kena_pajak,COALESCE(max_piutang),COALESCE(saldo_piutang)";
}

std::string get_select_field_room() { return "kode,jenis,tipe,nomor,keterangan,kiri,atas,no_faktur,nama_pelanggan,lokasi_cabang"; }

std::string get_select_field_provinsi() { return "kode,nama"; }

std::string get_select_field_kota() { return "kode, nama, kode_pos, kode_provinsi, nama_provinsi"; }

std::string get_select_field_kecamatan() { return "kode,nama,kode_kabupaten,kode_provinsi"; }

// The phone in every mode: an editor that showed it empty would store it empty.
std::string get_select_field_karyawan() { return "kode,nama,level,telp"; }

std::string get_select_field_sn(const Konteks& k) {
  std::string s =
      "serialnumber.kd_barang,serialnumber.sn,serialnumber.status,serialnumber.lokasi,serialnumber.lokasi_before,"
      "serialnumber.no_faktur,serialnumber.update_terakhir,serialnumber.ket,serialnumber.sn_plus_kd_brg,"
      "serialnumber.jenistrx";
  s += k.skema_ukuran_warna ? ",serialnumber.ukuran,serialnumber.warna" : ",'' as ukuran,'' as warna";
  if (k.web) s += ",serialnumber.kd_cabang";
  return s;
}

std::string select_query_barang(const std::string& kode_cabang_harga, const std::string& jenis_barang) {
  return select_query_barang(Konteks::sekarang(), kode_cabang_harga, jenis_barang);
}
std::string get_select_field_sn() { return get_select_field_sn(Konteks::sekarang()); }

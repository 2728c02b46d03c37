// Deleting a cash account, customer or supplier as their lists delete, through the relay (mode
// "mysql5") and the web gateway stand-in (mode "web"): a record that holds a balance or that a
// stored document names stays, whatever the list showed, and the read-back says why; the others go.
#include "gateway_fixture.h"
#include "screens/datamaster/master_list.h"

namespace gatewaytest {
namespace {

namespace dm = daftar_master;

const char* kFixture =
    "insert into kas (kode,nama,saldo) values ('K1','Laci',4972500),('K3','Minus',-50),('KD','Bank',0),('K9','Kosong',0);"
    "insert into pelanggan (kode,nama,saldo_piutang,saldo_tabungan) values ('PA','Budi',100,0),('PT','Ani',0,50),"
    "('PN','Retur',-40,0),('PD','Sari',0,0);"
    "insert into supplier (kode,nama,saldo_piutang,saldo_deposit) values ('SA','Makmur',1200.5,0),('SD','Deposit',0,75),"
    "('SN','Retur',-40,0),('SX','Pangan',0,0);";

class HapusMaster : public GatewayTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { start(GetParam(), kFixture); }

  // Deletes `kode` as its list does: "" when it went, else why it stayed.
  std::string hapus(const dm::AturanHapus& a, const std::string& kode) {
    EXPECT_EQ(send(dm::sql_hapus_master(a, {kode}), true), "OK");
    const auto sisa = dm::baca_sisa_hapus(send(query_envelope(dm::sql_sisa_hapus(a, {kode}), "sisa"), false));
    return sisa.empty() ? "" : dm::alasan_sisa(a, sisa.at(0));
  }
};

TEST_P(HapusMaster, WhatABalanceOrAStoredDocumentNamesStaysAndSaysWhy) {
  const std::string tetap = ", data tidak bisa dihapus";
  struct Kasus {
    const dm::AturanHapus* aturan;
    const char* kode;
    const char* dokumen;  // a stored document naming the record, removed after the case ("" none)
    std::string pesan;    // "" once deleted
  } kasus[] = {
      {&dm::aturan_kas(), "K1", "", "Saldo kas Laci\r\nmasih ada sebesar 4,972,500" + tetap},
      {&dm::aturan_kas(), "K3", "", "Saldo kas Minus\r\nmasih ada sebesar -50" + tetap},
      {&dm::aturan_kas(), "KD", "insert into penjualan (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD'),"
                                "('D2','2024-05-01','KD')",
       "Kas Bank masih dipakai 2 transaksi (penjualan 2)" + tetap},
      {&dm::aturan_kas(), "KD", "insert into pembelian (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD')",
       "Kas Bank masih dipakai 1 transaksi (pembelian 1)" + tetap},
      {&dm::aturan_kas(), "KD", "insert into hutang (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD')",
       "Kas Bank masih dipakai 1 transaksi (pembayaran hutang 1)" + tetap},
      {&dm::aturan_kas(), "KD", "insert into piutang (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD')",
       "Kas Bank masih dipakai 1 transaksi (penerimaan piutang 1)" + tetap},
      {&dm::aturan_kas(), "KD",
       "insert into mutasikas (kode,tanggal,kredit,debet) values ('D1','2024-05-01','KD','K1'),('D2','2024-05-01','K1','KD')",
       "Kas Bank masih dipakai 2 transaksi (mutasi kas 2)" + tetap},
      {&dm::aturan_kas(), "KD",
       "insert into pemasukan (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD');"
       "insert into pengeluaran (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD'),('D2','2024-05-01','KD')",
       "Kas Bank masih dipakai 3 transaksi (pemasukan 1, pengeluaran 2)" + tetap},
      {&dm::aturan_kas(), "K9", "insert into penjualan (kode,tanggal,kode_kas) values ('D1','2024-05-01','KD')", ""},
      {&dm::aturan_pelanggan(), "PA", "", "Saldo piutang pelanggan Budi\r\nmasih ada sebesar 100" + tetap},
      {&dm::aturan_pelanggan(), "PT", "", "Saldo tabungan pelanggan Ani\r\nmasih ada sebesar 50" + tetap},
      {&dm::aturan_pelanggan(), "PD",
       "insert into penjualan (kode,tanggal,pelanggan) values ('D1','2024-05-01','PD');"
       "insert into piutang (kode,tanggal,pelanggan) values ('D1','2024-05-01','PD')",
       "Pelanggan Sari masih dipakai 2 transaksi (penjualan 1, penerimaan piutang 1)" + tetap},
      {&dm::aturan_pelanggan(), "PD", "insert into tabungan (kode,tanggal,pelanggan) values ('TAP-PD','2024-05-01','PD')",
       "Pelanggan Sari masih dipakai 1 transaksi (tabungan 1)" + tetap},
      // a balance below zero keeps neither a customer nor a supplier, as before
      {&dm::aturan_pelanggan(), "PN", "", ""},
      {&dm::aturan_pelanggan(), "PD", "", ""},
      {&dm::aturan_supplier(), "SA", "", "Saldo piutang supplier Makmur\r\nmasih ada sebesar 1,200.5" + tetap},
      {&dm::aturan_supplier(), "SD", "", "Saldo deposit supplier Deposit\r\nmasih ada sebesar 75" + tetap},
      {&dm::aturan_supplier(), "SX",
       "insert into pembelian (kode,tanggal,supplier) values ('D1','2024-05-01','SX');"
       "insert into hutang (kode,tanggal,supplier) values ('D1','2024-05-01','SX')",
       "Supplier Pangan masih dipakai 2 transaksi (pembelian 1, pembayaran hutang 1)" + tetap},
      {&dm::aturan_supplier(), "SN", "", ""},
      {&dm::aturan_supplier(), "SX", "", ""},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(std::string(k.kode) + " " + k.dokumen);
    if (*k.dokumen) vrtest::exec_sql(k.dokumen);
    EXPECT_EQ(hapus(*k.aturan, k.kode), k.pesan);
    EXPECT_EQ(vrtest::query_value(std::string("select count(*) from ") + k.aturan->tabel + " where kode='" + k.kode + "'"),
              k.pesan.empty() ? "0" : "1");
    for (const char* t : {"penjualan", "pembelian", "hutang", "piutang", "mutasikas", "pemasukan", "pengeluaran", "tabungan"})
      vrtest::exec_sql(std::string("delete from ") + t);
  }
  EXPECT_EQ(hapus(dm::aturan_kas(), "KD"), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, HapusMaster, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest

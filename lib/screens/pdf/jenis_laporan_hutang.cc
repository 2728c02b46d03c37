/*
 * Holds the two fixed value sets that let one piece of report code serve both payables and
 * receivables. Each function builds its set on the first call and then returns the same object.
 */
#include "screens/pdf/jenis_laporan_hutang.h"

const JenisLaporanHutang& jenis_hutang() {
  // The values fill the struct by position. Nearly all are strings, so two swapped entries would
  // still compile and only show up as a wrong caption or column name. The object must stay static:
  // kunci_hutang keeps a raw pointer into `pihak`.
  static const JenisLaporanHutang j = {"Laporan Hutang",
                                {"Laporan Hutang", "Analisa Umur Hutang"},
                                "Supplier",
                                "Pilih supplier",
                                "pembelian",
                                "supplier",
                                "hutang",
                                "supplier",
                                "",
                                "",
                                "Kode Supplier\r\nNama Supplier",
                                "Jumlah\r\nHutang",
                                "Sisa Hutang",
                                "Total Hutang : "};
  return j;
}

const JenisLaporanHutang& jenis_piutang() {
  static const JenisLaporanHutang j = {"Laporan Piutang",
                                {"Laporan Piutang", "Analisa Umur Piutang"},
                                "Pelanggan",
                                "Pilih pelanggan",
                                "penjualan",
                                "pelanggan",
                                "piutang",
                                "pelanggan",
                                " as penjualan",
                                " as sisa",
                                "Kode Pelanggan\r\nNama Pelanggan",
                                "Jumlah\r\nPiutang",
                                "Sisa Piutang",
                                "Total Piutang : "};
  return j;
}

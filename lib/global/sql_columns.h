// Column lists of the records that several screens load.
//
// Each list fixes the cell order that the record's fromList reads, so every
// statement feeding such a record takes its columns from here. The text
// depends on the connection mode (columns that only the web gateway's
// database has are replaced by empty placeholders of the same alias), the
// configured branch, the per-branch price switches and the schema flags.
#pragma once

#include <string>

#include "global/konteks.h"

// Whole item statement (68 cells) without WHERE. `kode_cabang_harga` is the
// branch whose prices are joined; only the kind "BARANG" takes its sale
// prices from the branch. A price or cost the branch has none of (no row, or
// 0 in its row) is the item's own.
std::string select_query_barang(const Konteks& k, const std::string& kode_cabang_harga, const std::string& jenis_barang);

// Whole sales statement (41 cells) without WHERE.
std::string get_select_query_penjualan(const Konteks& k);

// Column lists, used as "select " + list + " from " + table ...
std::string get_select_field_pelanggan(const Konteks& k);  // 31 cells, after "from pelanggan" (no join needed)
std::string get_select_field_supplier();   // 14
std::string get_select_field_kas();        // 8
std::string get_select_field_biaya();      // 6
std::string get_select_field_cabang();     // 7
std::string get_select_field_room();       // 10
std::string get_select_field_provinsi();   // 2
std::string get_select_field_kota();       // 5
std::string get_select_field_kecamatan();  // 4
std::string get_select_field_karyawan();   // 4
std::string get_select_field_sn(const Konteks& k);  // 12, or 13 in mode "web"
// A price group's prices of an item (Hrgpergroup): 10 cells where the database has the fourth
// price level (`harga4`), 8 without.
std::string get_select_field_hrgpergroup(bool harga4);

// The four joins the customer column list names, to follow "from pelanggan"
// (or "from penjualan,pelanggan"): " left join sales on ... left join data_kecamatan on ...".
std::string sql_join_pelanggan();

// The same with the settings as they are now, for the item list, which does not keep a value of
// its own yet.
std::string select_query_barang(const std::string& kode_cabang_harga, const std::string& jenis_barang);
std::string get_select_field_sn();

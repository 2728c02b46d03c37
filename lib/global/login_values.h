// Application-wide values read at login that the column lists and records
// depend on. The login flow sets them; logout clears the schema flags.
#pragma once

// Company setup (setup_perusahaan): cost prices and sale prices differ per
// branch. Always false outside connection mode "web".
inline bool harga_beli_beda_cabang = false;
inline bool harga_jual_beda_cabang = false;

// Schema flags, on when the database has recorded the schema version that
// brought the optional columns; off before login and after logout.
inline bool schema_price_level4 = false;        // "Zov-Lin-SP5-125": hrg_toko_4 / hrg_partai_4 of hrgpergroup
inline bool schema_customer_address2 = false;   // "Zov-Lin-SP5-126": alamat2 of pelanggan
inline bool schema_serial_size_colour = false;  // "Zov-Lin-SP5-127": ukuran / warna of serialnumber

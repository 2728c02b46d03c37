// The child rows of the item editor's price-group, tiered-price, size-and-colour and serial tabs
// in the save batch, and the serial-number check before a save. Until those tabs exist nothing
// changes their lists, so the save writes none of their tables.
#include "screens/databarang/tambah_barang.h"

void batch_grouphrgpelanggan(TambahBarangChangeNotifier&, BatchSimpan&) {}
void batch_barang_diskon(TambahBarangChangeNotifier&, BatchSimpan&) {}
void batch_hrgpergroup(TambahBarangChangeNotifier&, BatchSimpan&) {}
void batch_serialnumber(TambahBarangChangeNotifier&, BatchSimpan&) {}
void batch_stok_per_ukuran_warna(TambahBarangChangeNotifier&, BatchSimpan&) {}

std::optional<CekSimpan> cek_serial_number(const TambahBarangChangeNotifier&) { return std::nullopt; }

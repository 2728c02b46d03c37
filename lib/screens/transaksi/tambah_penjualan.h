// What the sale entry form does besides drawing: its own texts and flags, the customer choice,
// the line edits, merging an entered item into the cart, the stock warning, reset, the outlet
// choice, and the shipping panel's preparation and rate choice. GTK-free; the
// form (tambah_penjualan_view) draws this state and runs these steps on the user's actions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "global/async.h"
#include "models/barang.h"
#include "models/barang_inputed.h"
#include "models/cabang.h"
#include "models/pelanggan.h"
#include "models/room.h"
#include "models/serial_number.h"
#include "screens/databarang/data_barang_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/form_dokumen.h"
#include "screens/transaksi/pengiriman/alamat_pengiriman_change_notifier.h"
#include "screens/transaksi/pengiriman/biaya_pengiriman_change_notifier.h"


namespace layar_penjualan {

// The form's own texts and flags (the cart model holds the sale itself).
struct Layar {
  std::string nama_pelanggan;     // "Cari Pelanggan"; saved as the customer name
  std::string teks_tax;           // "Tax (%)"
  std::string teks_diskon_persen; // "Disc (%)"
  std::string teks_diskon_rupiah; // "Disc (Rp)"
  std::string label_room;         // "Room / Table"
  std::string biaya_kirim;        // "Biaya Kirim", also shown by "Ongkos Kirim"
  std::string alamat_pengiriman;  // "Alamat Pengiriman"
  bool kembali_ke_input = true;   // the next rebuild after loading puts the focus in the input row
  int baris_stok_lebih = -1;      // the line whose quantity cell was touched last; the warning names it while it is short
  bool ppn_awal_selesai = false;  // the automatic tax rate of a new sale has been applied
  // What a refused text puts back (see mulai_ketik and mulai_ketik_total): the line whose cell the
  // user began typing into, and the figures of the totals' fields before one of them was typed.
  form_dokumen::SalinanBaris<ItemPenjualan> salinan_baris;
  struct AwalTotal {
    std::string tipe_diskon, diskon;
    double diskon_rupiah = 0, ppn = 0, biayakirim = 0;
    std::string teks_diskon_persen, teks_diskon_rupiah;
  };
  std::optional<AwalTotal> awal_total;
};

// ---- customer --------------------------------------------------------------------------------

// Indexes of the customers whose name, phone or code holds `teks` (upper case), in list order.
std::vector<size_t> saran_pelanggan(const std::vector<Pelanggan>& list, const std::string& teks);
void input_pelanggan_ke_penjualan(TambahPenjualanChangeNotifier& m, Layar& l, const Pelanggan& p);
// Removes the customer (and the shipping cost) from the sale; its address and region stay.
void clear_pelanggan(TambahPenjualanChangeNotifier& m, Layar& l, BiayaPengirimanChangeNotifier& o);
// Empties the cart, the customer, the shipping cost and the discount for the next sale, whose tax
// starts as a new sale's does.
void reset_form(TambahPenjualanChangeNotifier& m, Layar& l);
// A new sale's tax: the company's automatic rate when it fills one in, otherwise none.
void pajak_awal(TambahPenjualanChangeNotifier& m, Layar& l);

// ---- lines -----------------------------------------------------------------------------------

// The line the stock warning names after a touch of the cell `kolom` of line `i`. Nothing is
// worked out here: the warning reads it against the cart's stock when the form is drawn.
void cek_stok_per_barang(const TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& kolom);
// The text of the stock warning card; "" when no line is above its stock. It reads the stock of
// the cart as it stands (TambahPenjualanChangeNotifier::stok_baris), or the one given: the form
// works it out once per drawing and hands it to the grid and the card. After a reading of the
// outlet failed it says so instead ("Stok outlet <kode> belum terbaca: ...").
std::string teks_peringatan_stok(const TambahPenjualanChangeNotifier& m, const Layar& l);
std::string teks_peringatan_stok(const TambahPenjualanChangeNotifier& m, const Layar& l,
                                 const std::vector<form_dokumen::StokBaris>& stok);

// The user begins typing into a cell of line `i` (its first keystroke since the cell took the
// focus or was written): the line as it stands is what a refused text puts back.
void mulai_ketik(const TambahPenjualanChangeNotifier& m, Layar& l, int i);
// A line value typed into a cell. Each returns "" once the line has taken it, or the message
// that says why the text was refused; the line is then as it stood when its typing began (or as
// it was, without mulai_ketik), so no total reads part of a refused text.
inline constexpr double kSubtotalMaks = 1e12;
std::string ganti_qty(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks);
std::string ganti_harga(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks);
std::string ganti_diskon_persen(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks);
std::string ganti_diskon_rupiah(TambahPenjualanChangeNotifier& m, Layar& l, int i, const std::string& teks);
// The unit at `pilihan` of the line's units.
void ganti_satuan(TambahPenjualanChangeNotifier& m, int i, size_t pilihan);
// The unit entry shown for a line: the first with its unit name and content; -1 for none.
int satuan_terpilih(const ItemPenjualan& line);
void hapus_baris(TambahPenjualanChangeNotifier& m, Layar& l, int i);

// Raises every line the item matches (same code, base unit and stock side, and for a line kept
// per size and colour the same size and colour): by one, or by the serials picked. True when a
// line matched.
bool kode_sudah_ada(TambahPenjualanChangeNotifier& m, Layar& l, const Barang& b, const std::string& jenis);
// Merges the item or adds it as a new line.
// `satuan_ke` (2 to 4) adds the item in that unit, or raises a line already in it.
void tambah_barang(TambahPenjualanChangeNotifier& m, Layar& l, const Barang& b, const std::string& jenis,
                   int satuan_ke = 1);
// What the item search gets of the cart: the entered quantities (in base units; a package line's
// components by what the package takes of each) and serials.
std::vector<BarangInputed> barang_inputed(const TambahPenjualanChangeNotifier& m);
std::vector<SnInputed> sn_inputed(const TambahPenjualanChangeNotifier& m);

// ---- totals ----------------------------------------------------------------------------------

// The user begins typing into "Disc (%)", "Disc (Rp)", "Tax (%)" or "Biaya Kirim": what a refused
// text of that field puts back.
void mulai_ketik_total(const TambahPenjualanChangeNotifier& m, Layar& l);
// "Disc (%)" and "Disc (Rp)" typed: "" once the sale took it, else why not (a percent above 100, an
// amount above the lines, text that is no number); the sale's discount is then the one it had when
// the typing began.
std::string ganti_diskon_global_persen(TambahPenjualanChangeNotifier& m, Layar& l, const std::string& teks);
std::string ganti_diskon_global_rupiah(TambahPenjualanChangeNotifier& m, Layar& l, const std::string& teks);
// "Tax (%)" and "Biaya Kirim" (manual mode) typed, the same way: a tax outside 0 to 100 % is refused.
std::string ganti_tax(TambahPenjualanChangeNotifier& m, Layar& l, const std::string& teks);
std::string ganti_biaya_kirim(TambahPenjualanChangeNotifier& m, Layar& l, const std::string& teks);
// The discount field not typed last shows the discount as the sale holds it now (the lines may
// have changed under a percent, or a rupiah amount).
void ikuti_diskon(const TambahPenjualanChangeNotifier& m, Layar& l);
// Why the tax is 0 although "Tax (%)" holds a rate: no line is taxable ("" when it is not so).
std::string catatan_pajak(const TambahPenjualanChangeNotifier& m);
// The "Ongkos Kirim" clear icon.
void hapus_ongkir(TambahPenjualanChangeNotifier& m, Layar& l, BiayaPengirimanChangeNotifier& o);

// ---- every rebuild -----------------------------------------------------------------------------

// Steps 1-3 and 5 of a rebuild and the shipping panel's preparation: the stored sale's texts once
// after loading, the automatic tax rate of a new sale, the room, the single branch, the courier
// reply and the stored courier.
void siapkan(TambahPenjualanChangeNotifier& m, Layar& l, BiayaPengirimanChangeNotifier& o, bool baru,
             const std::optional<Room>& room, const std::vector<Cabang>& cabang);

// ---- shipping --------------------------------------------------------------------------------

// The courier rate `t` of courier `k` tapped.
void pilih_tarif(TambahPenjualanChangeNotifier& m, Layar& l, BiayaPengirimanChangeNotifier& o, size_t k, size_t t);
// The address text of the automatic panel.
std::string teks_alamat_otomatis(const Penjualan& p, const BiayaPengirimanChangeNotifier& o);
// "Reload": the shipping cost back to 0 before a new lookup, so no stale rate is saved.
void nolkan_ongkir(TambahPenjualanChangeNotifier& m, Layar& l);
// The delivery address form's result into the sale and the destination. True when it names
// another district than the sale held: the rates must then be looked up again.
bool ganti_alamat(TambahPenjualanChangeNotifier& m, BiayaPengirimanChangeNotifier& o, const AlamatTerpilih& a);

// ---- outlet ----------------------------------------------------------------------------------

// Whether the outlet choice page stands in front of the form.
bool perlu_pilih_outlet(const std::string& kode_invoice, const std::vector<Cabang>& cabang);
// A branch tapped on the outlet choice page; with `jangan_tanya` it also becomes the configured
// branch in config.ini (written without waiting). The lines' prices, cost, stock and serials are
// read again there (TambahPenjualanChangeNotifier::baca_outlet, whose `done` gets what to tell the
// cashier).
void pilih_outlet_halaman(TambahPenjualanChangeNotifier& m, const std::string& kode, bool jangan_tanya,
                          std::function<void(const std::string& pesan, bool gagal)> done = nullptr);
// The outlet chosen from the toolbar menu: the cart keeps its lines and customer, and the lines
// are read again there, as above (the same outlet again reads them again).
void ganti_outlet(TambahPenjualanChangeNotifier& m, const std::string& kode,
                  std::function<void(const std::string& pesan, bool gagal)> done = nullptr);

}  // namespace layar_penjualan

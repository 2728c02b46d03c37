// The state of the purchase entry form: the header (number, date, term, cash account, supplier,
// courier, shipping cost, note), the purchase lines, the discount and tax over the whole purchase
// and the total; the load of the new number with the courier and cash-account lists; how an item
// chosen in the item search becomes a new line or adds to a line already there.
//
// GTK-free: the purchase screen (tambah_pembelian_view) draws it and runs these steps on the
// user's actions. It is the purchase document of the save contract (dokumen.h); its checks and
// batch are in simpan_pembelian.h. Replies always arrive later on the main
// loop and do nothing once the notifier is gone.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include <sigc++/signal.h>

#include "global/async.h"
#include "models/barang.h"
#include "models/barang_inputed.h"
#include "models/kas.h"
#include "models/pembelian.h"
#include "models/serial_number.h"
#include "models/supplier.h"
#include "screens/transaksi/baca_outlet.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/form_dokumen.h"

// One purchase line: an item in one of its units (form_dokumen's line, whose `harga` is the
// purchase price per unit), with its size and colour and the serial numbers bought.
struct ItemPembelian : form_dokumen::BarisDokumen {
  std::string kode;  // the purchase number when the line was added
  std::string ukuran, warna;
  bool stok_by_ukuran_warna = false;
  bool sudah_ppn = false;  // the item's price includes tax
  bool sn = false;         // the item keeps serial numbers: the line's quantity is its serials' count
  bool harga_diketik = false;  // the price was typed: another outlet's cost does not replace it
  std::vector<Item_Beli_Serial> list_serial;
};

// The units a purchase line of item `b` may take, each at the item's cost (`hpp`, the outlet's
// where it keeps its own) times its pieces: the base unit, then units 2 to 4 where named and
// holding more than one piece (a serial item's base unit only: a serial names one piece). A line
// picked and a line priced again at another outlet are priced by it alike.
std::vector<SatuanPlusHargaJual> satuan_beli(const Barang& b);

// The terms of payment, with their days ("Cash" first: paid at once).
inline constexpr const char* kTermPembelian[] = {"Cash", "1 Minggu", "2 Minggu", "3 Minggu",
                                                 "1 Bulan", "2 Bulan", "3 Bulan"};
// "0" for "Cash" and any text that is no term, else the term's days ("7" ... "90").
std::string jt_pembelian(const std::string& pembayaran);

class TambahPembelianChangeNotifier : public dokumen::Dokumen {
 public:
  using Jam = std::function<std::tm()>;

  // Starts the first load at once: the number with the courier and cash-account lists. An empty
  // sender is the gateway, an empty clock the machine's.
  explicit TambahPembelianChangeNotifier(EditorSender sender = nullptr, Jam jam = nullptr);
  TambahPembelianChangeNotifier(const TambahPembelianChangeNotifier&) = delete;
  TambahPembelianChangeNotifier& operator=(const TambahPembelianChangeNotifier&) = delete;

  form_dokumen::NomorDokumen nomor;  // the reserved number and the loading state
  dokumen::Konteks konteks = dokumen::Konteks::sekarang();  // where and by whom, as the form opened
  const std::string& kode() const { return nomor.kode; }
  bool isLoading() const { return nomor.isLoading; }

  std::string tanggal;                 // "yyyy-MM-dd"
  std::string pembayaran = "Cash";     // term of payment
  std::string kode_kas, kode_kas_default;
  std::string kode_supplier, nama_supplier, telp, alamat, alamat2;
  std::string kdgrouphrg;              // the chosen supplier's price group, for the item search
  std::string jasakirim;
  std::string biayakirim;              // the "Biaya Kirim" text as typed
  std::string keterangan;
  form_dokumen::TotalDokumen total;    // discount and tax over the whole purchase, and the amount
  std::vector<std::string> list_pengiriman;
  std::vector<Kas> list_kas;
  std::vector<ItemPembelian> listitempembelian;
  // The screen puts the focus into the item input and shows the end of the lines at its next
  // refresh: set when the form opens, after a reset and whenever a line is added or grows.
  bool lompat_ke_akhir = true;

  // After a save: the next number, and the new document's date, term and cash account.
  void reload_kode_baru();

  // ---- the outlet -----------------------------------------------------------------------------

  // The purchase's outlet (`konteks.cabang`) was chosen or changed: the
  // lines stay, and their items' costs are read there in one request (baca_outlet.h); each line's
  // units take the outlet's cost (its own, else the item's), and a line whose price was typed keeps
  // it. `done` gets "" or, with `gagal`, why the costs could not be read (the save is then refused
  // until a reading succeeds). Nothing is read in the modes without outlets, or without lines.
  void ganti_outlet(const std::string& kode, std::function<void(const std::string& pesan, bool gagal)> done = nullptr);
  // The state of that reading; its refusal of the save (BacaOutlet::belum_terbaca).
  const form_dokumen::BacaOutlet& outlet() const { return outlet_; }

  // ---- the supplier ---------------------------------------------------------------------------
  void pilih_supplier(const Supplier& s);
  void clear_supplier();

  // ---- lines ------------------------------------------------------------------------------------

  // An item chosen in the item search (with its picked size and colour, or the serials typed for it):
  // adds to a line already there (kode_sudah_ada) or becomes a new line (input_ke_itempenjualan).
  // With `satuan_ke` (2 to 4, a box's barcode) the item comes in that unit: it adds to the first
  // line of the item in that unit, or becomes a new line switched to it.
  void tambah_barang(const Barang& b, int satuan_ke = 1);
  // Adds the item to the first line of the same item in its base unit (and the same size and
  // colour): one more, or its serials not yet on the line. False when no line matched.
  bool kode_sudah_ada(const Barang& b);
  // The item as a new line: its base unit at its cost price, with the units it may take.
  void input_ke_itempenjualan(const Barang& b);
  // What the item search gets of the lines: the items entered, marked without taking anything off
  // the stock shown (a purchase brings stock in; the search shows it as stored), and the serials.
  std::vector<BarangInputed> barang_inputed() const;
  std::vector<SnInputed> sn_inputed() const;
  // The serials of item `kode_barang` on the lines, in line order.
  std::vector<std::string> serial_barang(const std::string& kode_barang) const;

  // The user begins typing into a cell of line `i`: the line as it stands is what a refused text
  // puts back.
  void mulai_ketik(int i);
  // A cell typed on line `i`: "" once the line has taken the text (and the totals follow), else
  // the message why not; the line is then as it stood when its typing began.
  std::string ganti_qty(int i, const std::string& teks);
  std::string ganti_harga(int i, const std::string& teks);
  std::string ganti_diskon_persen(int i, const std::string& teks);
  std::string ganti_diskon_rupiah(int i, const std::string& teks);
  void ganti_satuan(int i, std::size_t pilihan);
  void hapus_baris(int i);

  // ---- totals -----------------------------------------------------------------------------------

  // The user begins typing into "Disc (%)", "Disc (Rp)" or "Tax (%)": what a refused text of it
  // puts back.
  void mulai_ketik_total() { awal_total_ = total; }
  // "Disc (%)", "Disc (Rp)" and "Tax (%)" typed: "" once taken, else why not; what the field drives
  // is then as it was when its typing began.
  std::string ganti_diskon_global_persen(const std::string& teks);
  std::string ganti_diskon_global_rupiah(const std::string& teks);
  std::string ganti_pajak(const std::string& teks);
  // The line sums and everything after them, and notifies.
  void kalkulasikan();

  // "Reset": no supplier, no lines, no discount; totals 0.
  void reset_form();

  // After a saved purchase: the reset, no note, courier or shipping cost, and the next number.
  void mulai_dokumen_baru();

  // ---- the document (simpan_pembelian.h) ----------------------------------------------------------
  std::string periksa(const dokumen::Konteks& k) const override;
  void tulis(sql::Batch& b, const dokumen::Konteks& k) const override;
  std::string perintah_lepas() const override { return nomor.perintah_lepas(); }
  std::optional<dokumen::Tanda> tanda() const override {
    return dokumen::Tanda("pembelian", kode(), "itempembelian", listitempembelian.size());
  }
  void berikutnya() override { mulai_dokumen_baru(); }
  dokumen::Isi isi() const override;
  // A refused save names the serials that are in stock now (brought in meanwhile).
  void jelaskan_gagal(const Reply& r, std::function<void(const std::string& pesan)> done) override;

  const EditorSender& sender() const { return sender_; }
  const Lifetime& lifetime() const { return lifetime_; }
  void notify() { changed_.emit(); }
  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  void baca_lookup(const nlohmann::json& reply);
  std::string ubah_baris(int i, const std::string& teks,
                         std::string (*ubah)(form_dokumen::BarisDokumen&, const std::string&));
  // A refused text of "Disc (%)" / "Disc (Rp)" (`diskon`) or "Tax (%)": back to awal_total_.
  std::string tolak_total(bool diskon, std::string pesan);
  void setelah_muat(bool pertama);
  // The header's supplier fields from `s` (no supplier for an empty one).
  void isi_supplier(const Supplier& s);
  std::tm sekarang() const;

  form_dokumen::SalinanBaris<ItemPembelian> salinan_;
  std::optional<form_dokumen::TotalDokumen> awal_total_;
  EditorSender sender_;
  form_dokumen::BacaOutlet outlet_;
  Jam jam_;
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};

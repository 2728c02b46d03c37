// The stock transfer form's state, without a toolkit: where the goods come from and go to (stock
// side and outlet), the transfer's number, date and note, its lines (an item in its base unit,
// with the size and colour or the serials picked in the item search), the checks before a save and
// the save batch itself.
//
// It is the stock transfer document of the save contract (dokumen.h). A save moves the stock by
// differences: in mode "web" the branches' stock through the gateway's branch commands (per size
// and colour too), in the other modes the item's stock per side and per size and colour; the
// moved serials take the target side (and, in mode "web", the target branch) and keep the side
// they left. The number's reservation goes last, so a saved transfer leaves none behind. Outside
// mode "web" stock is not kept per outlet: there a transfer moves stock between the shop and the
// warehouse of one outlet, which needs the two kept apart (dual_stok), and a transfer between two
// outlets is refused. Each refusal names what leads to a transfer that can be saved.
//
// The reversal is the gateway command "HAPUS_MUTASI_BARANG#<number>" of the transfer list
// (global/relay/perintah/mutasi_barang.cc).
#pragma once

#include <string>
#include <vector>

#include <sigc++/signal.h>

#include "global/pergerakan.h"
#include "models/barang.h"
#include "models/barang_inputed.h"
#include "models/cabang.h"
#include "models/mutasi_barang.h"
#include "models/serial_number.h"
#include "screens/transaksi/baca_outlet.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/form_dokumen.h"

class TambahMutasiBarangChangeNotifier : public dokumen::Dokumen {
 public:

  // Loads a new number at once; the date becomes today once that load has ended, whatever its
  // outcome. `sender` defaults to the gateway.
  explicit TambahMutasiBarangChangeNotifier(EditorSender sender = nullptr);
  TambahMutasiBarangChangeNotifier(const TambahMutasiBarangChangeNotifier&) = delete;
  TambahMutasiBarangChangeNotifier& operator=(const TambahMutasiBarangChangeNotifier&) = delete;

  dokumen::Konteks konteks = dokumen::Konteks::sekarang();  // where and by whom, as the form opened
  std::string tanggal;     // "yyyy-MM-dd"
  std::string keterangan;
  // Stock sides "TOKO" or "GUDANG"; both "TOKO" from the start without separate warehouse stock.
  std::string dari, ke;
  Cabang cabang_dari, cabang_ke;
  std::vector<ItemMutasi> listitemmutasi;
  bool baru = true;  // the form always makes a new transfer

  form_dokumen::NomorDokumen& nomor() { return nomor_; }
  const std::string& kode() const { return nomor_.kode; }
  bool isLoading() const { return nomor_.isLoading; }
  bool ada_error() const { return nomor_.ada_error; }
  const std::string& pesan_error() const { return nomor_.pesan_error; }

  // The source and target. A new source side empties the lines. A new source outlet keeps them:
  // in mode "web" their stock, and whether the outlet holds their serials, is read there again in
  // one request (baca_outlet.h) and the lines follow (a serial the outlet does not hold leaves its
  // line); `done` gets "" or what the user must be told (the serials taken off, or, with `gagal`,
  // why the stock could not be read: the lines then show none and the save is refused until a
  // reading succeeds).
  void pilih_dari(const std::string& lokasi);
  void pilih_ke(const std::string& lokasi);
  void pilih_cabang_dari(const Cabang& c, std::function<void(const std::string& pesan, bool gagal)> done = nullptr);
  void pilih_cabang_ke(const Cabang& c);
  // The lines' stock read again at the source outlet (after a reading that failed), as above.
  void baca_stok_dari(std::function<void(const std::string& pesan, bool gagal)> done = nullptr);
  // The state of that reading; its refusal of the save (BacaOutlet::belum_terbaca).
  const form_dokumen::BacaOutlet& outlet() const { return stok_outlet_; }

  // Whether lines can be entered yet: a source side, and in mode "web" a source outlet too.
  bool grid_tampil() const;
  // "Memindahkan stok barang dari <outlet> -> <side> ke <outlet> -> <side>".
  std::string ringkasan() const;

  // An item the search returned (with its picked size and colour or serials): adds `banyak` (of
  // the base unit; a serial item its serials) to every line of the same item, unit (and size and
  // colour) and says whether there was one.
  bool kode_sudah_ada(const Barang& b, double banyak = 1);
  // A new line for it, of `banyak`.
  void input_ke_itempenjualan(const Barang& b, double banyak = 1);
  // `banyak`: the pieces of the unit whose barcode was scanned (a box of 12: 12).
  void tambah_barang(const Barang& b, double banyak = 1);

  // The user begins typing into the quantity of line `i`: what a refused text puts back.
  void mulai_ketik(std::size_t i) { salinan_.simpan(listitemmutasi, i); }
  // A quantity typed into line `i`: "" once the line took it, else why not (the line is then as
  // it was when its typing began).
  std::string ganti_qty(std::size_t i, const std::string& teks);
  // What each line may take of the source and whether it takes more, as the lines stand: the
  // source's stock as last read less what every other line takes. While the source outlet is read
  // again, or after that reading failed, no line has a figure (`terbaca` false).
  std::vector<form_dokumen::StokBaris> stok_baris() const;
  void hapus_baris(std::size_t i);
  // Every line goes; number, date, note, sides and outlets stay.
  void reset_form();

  // What the item search is told of the lines: the quantities and serials already entered at the
  // source.
  std::vector<BarangInputed> barang_inputed() const;
  std::vector<SnInputed> sn_inputed() const;

  // ---- the document ----
  // Why the transfer cannot be saved as it stands, "" when it can.
  std::string periksa(const dokumen::Konteks& k) const override;
  // The header, the lines with their serials, and the stock moved.
  void tulis(sql::Batch& b, const dokumen::Konteks& k) const override;
  std::string perintah_lepas() const override { return nomor_.perintah_lepas(); }
  std::optional<dokumen::Tanda> tanda() const override {
    return dokumen::Tanda("mutasibarang", kode(), "itemmutasi", listitemmutasi.size());
  }
  // Its lines.
  dokumen::Isi isi() const override;
  // What the transfer takes from its source, in item-code order.
  std::vector<pergerakan::Stok> stok_keluar(const dokumen::Konteks& k) const;
  // The serials it moves, each from the source (side, and branch in mode "web").
  std::vector<pergerakan::SerialDiambil> serial_keluar(const dokumen::Konteks& k) const;
  // A refused save names the serials gone from the source and the items short, as they stand now.
  void jelaskan_gagal(const Reply& r, std::function<void(const std::string& pesan)> done) override;
  // After a saved transfer: no lines, the next number, today's date.
  void berikutnya() override;
  // The whole save batch (dokumen::batch_simpan).
  pergerakan::Perintah batch() const { return dokumen::batch_simpan(*this, konteks); }
  const EditorSender& sender() const { return sender_; }

  sigc::signal<void()>& signal_changed() { return changed_; }

 private:
  void muat_selesai();
  // The source's stock of item `b` as the search read it, for the lines.
  void catat_stok(const Barang& b);

  // The source's stock of the rows the lines take from, as the item search last read it.
  form_dokumen::StokTersimpan stok_tersimpan_;
  form_dokumen::SalinanBaris<ItemMutasi> salinan_;
  EditorSender sender_;
  form_dokumen::NomorDokumen nomor_;
  form_dokumen::BacaOutlet stok_outlet_;
  sigc::signal<void()> changed_;
  Lifetime lifetime_;
};

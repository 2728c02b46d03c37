// The shared page of the entry forms with lines, in a real window against MariaDB through the
// relay: a small form on it reserves a number, takes lines from the input row, walks their cells
// with Enter, recalculates in place, answers the success question with the next number, and gives
// its number back as it is left with Escape; the opener then finds its branch put back.
#include <gtest/gtest.h>

#include <gtkmm/label.h>

#include <utility>

#include "db/gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "global/theme_view.h"
#include "global/floating_editor.h"
#include "screens/transaksi/form_dokumen.h"
#include "screens/transaksi/grid_dokumen_view.h"
#include "global/pergerakan.h"
#include "global/sql.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/halaman_dokumen_view.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;
namespace fd = form_dokumen;

// The smallest document of the save contract, as CONTRIBUTING's "Adding a document form" builds
// one: lines of an item in a unit at a price, saved as other income into the shop's cash account.
class DokumenUji : public dokumen::Dokumen {
 public:
  explicit DokumenUji(EditorSender sender)
      // the number of the table it is stored in: the next one is worked out from that table's
      // numbers and the reservations, so a number stored elsewhere would be handed out again
      : nomor({"SELECT KODE PEMASUKAN BARU", "request", {{"kas", "select kode from kas"}}}, sender),
        sender_(std::move(sender)) {
    nomor.muat([](const nlohmann::json&) {});
  }

  fd::NomorDokumen nomor;
  dokumen::Konteks konteks = dokumen::Konteks::sekarang();
  std::vector<fd::BarisDokumen> lines;
  fd::TotalDokumen total;

  void kalkulasikan() {
    total.hitung(lines, [](const fd::BarisDokumen& b) -> const fd::BarisDokumen& { return b; });
  }
  const EditorSender& sender() const { return sender_; }

  std::string periksa(const dokumen::Konteks&) const override {
    if (nomor.kode.empty()) return "Nomor belum ada";
    return "";
  }
  void tulis(sql::Batch& b, const dokumen::Konteks& k) const override {
    b.tambah(sql::insert("pemasukan", {{"kode", nomor.kode},
                                       {"tanggal", k.hari_ini},
                                       {"kode_kas", "KAS"},
                                       {"jumlah", total.total},
                                       {"operator", k.operator_},
                                       {"lokasi_cabang", k.cabang}}));
    dokumen::tolak_kosong(b, isi());  // after its rows, before the balance
    pergerakan::kas_masuk(b, pergerakan::KasDokumen{"pemasukan", "kode_kas", "jumlah", nomor.kode});
  }
  std::string perintah_lepas() const override { return nomor.perintah_lepas(); }
  std::optional<dokumen::Tanda> tanda() const override { return dokumen::Tanda("pemasukan", nomor.kode); }
  // what it holds: an income of one amount, refused at 0 (no lines)
  dokumen::Isi isi() const override {
    return dokumen::Isi::dengan_jumlah("pemasukan", nomor.kode, "jumlah", total.total, "Belum ada barang");
  }
  void berikutnya() override {
    lines.clear();
    kalkulasikan();
    nomor.reload_kode_baru();
  }

 private:
  EditorSender sender_;
};

// A line grid cannot leave out typing, the delete, the input row or the start of a typing: written
// without one it does not compile; the unit, the focus and the line's end may be left out.
template <class A>
concept AksiLengkap = requires(std::function<std::string(int, const std::string&, const std::string&)> ketik,
                               std::function<void(int)> hapus, std::function<void(const std::string&)> masukkan,
                               std::function<void(int)> mulai) {
  A{.ketik = ketik, .hapus = hapus, .masukkan = masukkan, .mulai = mulai};
};
template <class A>
concept AksiTanpaHapus = requires(std::function<std::string(int, const std::string&, const std::string&)> ketik,
                                  std::function<void(const std::string&)> masukkan, std::function<void(int)> mulai) {
  A{.ketik = ketik, .masukkan = masukkan, .mulai = mulai};
};
template <class A>
concept AksiTanpaMulai = requires(std::function<std::string(int, const std::string&, const std::string&)> ketik,
                                  std::function<void(int)> hapus, std::function<void(const std::string&)> masukkan) {
  A{.ketik = ketik, .hapus = hapus, .masukkan = masukkan};
};
static_assert(AksiLengkap<GridDokumen::Aksi> && !AksiTanpaHapus<GridDokumen::Aksi> &&
              !AksiTanpaMulai<GridDokumen::Aksi>);

// Its form on the shared page.
class FormUji : public HalamanDokumen {
 public:
  FormUji(Gtk::Widget& pembuka, EditorSender sender)
      : HalamanDokumen(pembuka, "Form Uji"),
        dok_(std::move(sender)),
        grid_({{"Kode Barang", "__KODE", 8, KolomBaris::Jenis::label},
               {"Nama Barang", "__NAMA", 20, KolomBaris::Jenis::nama},
               {"Qty", "__QTY", 6, KolomBaris::Jenis::angka, true},
               {"Sat", "__SATUAN", 6, KolomBaris::Jenis::satuan},
               {"Harga", "__HARGA", 6, KolomBaris::Jenis::angka, true},
               {"Disc Rp", "__DISKON_RUPIAH", 6, KolomBaris::Jenis::angka, true, true},
               {"Subtotal", "__SUBTOTAL", 8, KolomBaris::Jenis::label, true}},
              // the actions the guide names; the focus and the line's end keep the grid's own
              {.ketik =
                   [this](int i, const std::string& kunci, const std::string& teks) {
                     fd::BarisDokumen& b = dok_.lines.at(static_cast<size_t>(i));
                     const std::string pesan = kunci == "__QTY"     ? fd::ganti_qty(b, teks)
                                               : kunci == "__HARGA" ? fd::ganti_harga(b, teks)
                                                                    : fd::ganti_diskon_rupiah(b, teks);
                     // refused: the line as its typing began
                     if (!pesan.empty()) salinan_.pulihkan(dok_.lines, static_cast<size_t>(i));
                     refresh();
                     return pesan;
                   },
               .satuan =
                   [this](int i, size_t k) {
                     fd::ganti_satuan(dok_.lines.at(static_cast<size_t>(i)), k);
                     refresh();
                   },
               .hapus =
                   [this](int i) {
                     dok_.lines.erase(dok_.lines.begin() + i);
                     refresh();
                   },
               .masukkan =
                   [this](const std::string& teks) {
                     fd::BarisDokumen b;
                     b.kode_barang = "K" + std::to_string(dok_.lines.size() + 1), b.nama_barang = teks;
                     b.satuan = "PCS", b.qty = 1, b.harga = 1000;
                     b.daftar_satuan = {SatuanPlusHargaJual::fromList("PCS", 1, 1000),
                                        SatuanPlusHargaJual::fromList("DUS", 12, 11000)};
                     fd::hitung_baris(b);
                     dok_.lines.push_back(b);
                     refresh();
                   },
               .mulai = [this](int i) { salinan_.simpan(dok_.lines, static_cast<size_t>(i)); }}) {
    no_faktur_.set_name("No. Faktur");
    kiri().pack_start(no_faktur_, false, false);
    toolbar().pack_start(*Gtk::make_managed<Gtk::Label>("Exit to Main"), false, false);
    pasang_grid(grid_);
    total_.set_name("Total");
    bawah().pack_start(total_, false, false);
    set_kunci({{GDK_KEY_Escape, false, true, true, [this] { keluar_dengan(dok_.nomor); }},
               {GDK_KEY_F8, false, true, false, [this] { simpan_dokumen(dok_, dok_.konteks, dok_.sender()); }}});
    dok_.nomor.signal_changed().connect([this] { refresh(); });
    refresh();
  }

  fd::NomorDokumen& nomor() { return dok_.nomor; }
  GridDokumen& grid() { return grid_; }

 private:
  void refresh() {
    dok_.kalkulasikan();
    tampil_muat(dok_.nomor.isLoading, dok_.nomor.ada_error ? dok_.nomor.pesan_error : "");
    no_faktur_.set_text(dok_.nomor.kode);
    std::vector<TampilBaris> rows;
    for (const auto& b : dok_.lines) {
      std::vector<std::string> names;
      for (const auto& s : b.daftar_satuan) names.push_back(s.satuan);
      rows.push_back({{b.kode_barang, b.nama_barang, double_to_string_formatted(b.qty), "",
                       double_to_string_formatted(b.harga), double_to_string_formatted(b.diskon_rp),
                       double_to_string_formatted(b.subtotal)},
                      {false, false, true, true, true, true, false},
                      names,
                      fd::satuan_terpilih(b),
                      false,
                      TampilBaris::Tanda::toko});
    }
    grid_.tampilkan(rows, dok_.nomor.isLoading);
    total_.set_text(double_to_string_formatted(dok_.total.total));
  }

  DokumenUji dok_;
  fd::SalinanBaris<fd::BarisDokumen> salinan_;
  Gtk::Label no_faktur_, total_;
  GridDokumen grid_;
};

// The gateway, with the execute requests held back while `tahan` is set: a save then runs until
// the test lets its reply through.
struct Tahanan {
  bool tahan = false;
  bool hilang = false;  // the next execute request is carried out and its answer lost
  int execute = 0;  // execute requests sent
  std::vector<std::function<void()>> tertahan;
  EditorSender sender() {
    return [this](const std::string& text, bool ex, ServerReply done) {
      if (!ex) return gateway_sender()(text, ex, std::move(done));
      ++execute;
      if (std::exchange(hilang, false))
        return gateway_sender()(text, ex, [done](const Reply&) { done(Reply::lost("Relay tidak menjawab dalam 75 detik")); });
      if (!tahan) return gateway_sender()(text, ex, std::move(done));
      tertahan.push_back([text, done = std::move(done)] { gateway_sender()(text, true, done); });
    };
  }
  void lepas() {
    tahan = false;
    for (auto& f : tertahan) f();
    tertahan.clear();
  }
};

class HalamanDokumenTest : public gatewaytest::GatewayTest {
 protected:
  void SetUp() override {
    applyTheme("dark");
    start("mysql5");
    win_.set_default_size(1200, 760);
    win_.show_all();
    vrtest::wait_until_drawn(win_);
  }
  void TearDown() override {
    kode_cabang = "";
    kode_cabang_sebelumnya.clear();
    GatewayTest::TearDown();
  }
  // The form over the window, once its number has come; `selesai` is set when it has closed.
  FormUji* buka(bool& selesai) {
    auto* f = new FormUji(win_, gateway_.sender());
    buka_halaman_dokumen(f, [&] { selesai = true; });
    vrtest::wait_until_drawn(*f);
    if (!vrtest::run_until([&] { return !f->nomor().isLoading && !f->nomor().kode.empty(); }, 20s)) return nullptr;
    return f;
  }

  // The form with one line of "Kaos" entered in its input row.
  FormUji* buka_satu_baris(bool& selesai) {
    FormUji* f = buka(selesai);
    if (!f) return nullptr;
    EXPECT_TRUE(vrtest::type_text(f->grid().input(), "Kaos"));
    vrtest::send_key(f->grid().input(), GDK_KEY_Return);
    return f->grid().jumlah_baris() == 1 ? f : nullptr;
  }

  Gtk::Window win_;
  Tahanan gateway_;
};

std::string reservasi() {
  return vrtest::query_value("select coalesce(group_concat(kode),'') from request");
}

TEST_F(HalamanDokumenTest, LinesWalkRecalculateInPlaceAndTheNumberIsGivenBack) {
  kode_cabang_sebelumnya = "C01";  // picked for this document only
  kode_cabang = "C02";
  bool selesai = false;
  FormUji* f = buka(selesai);
  ASSERT_NE(f, nullptr);
  const std::string K = f->nomor().kode;
  EXPECT_EQ(reservasi(), K);

  // two lines from the input row; the second grows by a typed quantity in place
  auto& input = f->grid().input();
  for (const char* nama : {"Kaos", "Topi"}) {
    ASSERT_TRUE(vrtest::type_text(input, nama));
    vrtest::send_key(input, GDK_KEY_Return);
  }
  ASSERT_EQ(f->grid().jumlah_baris(), 2);
  Gtk::Widget* kaos_qty = f->grid().sel(0, "__QTY");
  auto& qty = *dynamic_cast<Gtk::Entry*>(f->grid().sel(1, "__QTY"));
  qty.set_text("");
  ASSERT_TRUE(vrtest::type_text(qty, "3"));
  auto& subtotal = *dynamic_cast<Gtk::Label*>(f->grid().sel(1, "__SUBTOTAL"));
  EXPECT_EQ(subtotal.get_text(), "3,000");
  EXPECT_EQ(f->grid().sel(0, "__QTY"), kaos_qty);  // the other row's cells stay the same widgets
  EXPECT_FALSE(vrtest::type_text(*f->grid().sel(1, "__SUBTOTAL"), "9"));

  // Enter walks on from the quantity; Enter in the line's last cell returns to the input row
  vrtest::send_key(qty, GDK_KEY_Return);
  EXPECT_FALSE(qty.has_focus());
  auto& disc = *dynamic_cast<Gtk::Entry*>(f->grid().sel(1, "__DISKON_RUPIAH"));
  ASSERT_TRUE(vrtest::type_text(disc, "500"));
  vrtest::send_key(disc, GDK_KEY_Return);
  EXPECT_TRUE(vrtest::run_until([&] { return input.has_focus(); }));
  // a discount above the line's amount marks the cell and changes nothing
  ASSERT_TRUE(vrtest::type_text(disc, "0"));
  EXPECT_EQ(disc.get_tooltip_text(), "Diskon melebihi jumlah harga");
  EXPECT_EQ(subtotal.get_text(), "2,500");
  dynamic_cast<Gtk::ComboBox*>(f->grid().sel(1, "__SATUAN"))->set_active(1);
  EXPECT_EQ(subtotal.get_text(), "32,500");  // 3 DUS at 11,000 less 500
  EXPECT_EQ(vrtest::find<Gtk::Label>(*f, {.name = "Total"})->get_text(), "33,500");
  vrtest::pump(200ms);
  vrtest::save_png(*f, "halaman_dokumen");

  // the cell still holds the refused "5000": the save says which cell and books nothing
  vrtest::send_key(input, GDK_KEY_F8);
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Error", "OK"), "Baris 2, Disc Rp: Diskon melebihi jumlah harga"));
  EXPECT_EQ(gateway_.execute, 0);
  EXPECT_EQ(vrtest::query_value("select count(*) from pemasukan"), "0");
  disc.set_text("");
  ASSERT_TRUE(vrtest::type_text(disc, "500"));
  EXPECT_EQ(f->isian_ditolak(), "");

  // the saved document, then the success question starts the next whichever the answer
  vrtest::send_key(input, GDK_KEY_F8);
  EXPECT_FALSE(vrtest::answer("Sukses", "NO").empty());
  ASSERT_TRUE(vrtest::run_until([&] { return !f->nomor().isLoading && f->nomor().kode != K; }, 20s));
  EXPECT_EQ(vrtest::query_sql("select kode,jumlah,kode_kas from pemasukan"), (vrtest::Rows{{K, "33500.00", "KAS"}}));
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "33500.00");
  EXPECT_EQ(f->grid().jumlah_baris(), 0);
  const std::string K2 = f->nomor().kode;
  EXPECT_EQ(reservasi(), K2);  // the save gave its number back

  // Escape gives the new number back and closes
  vrtest::send_key(input, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return selesai; }, 20s));
  EXPECT_EQ(reservasi(), "");
  EXPECT_NE(K2, K);
  EXPECT_EQ(kode_cabang, "C01");
}

// While a save waits for its reply the form is covered: a second F8 sends nothing, Escape does
// not leave (nor give the number back); once the reply came, the success question follows.
TEST_F(HalamanDokumenTest, WhileASaveRunsF8AndEscapeDoNothing) {
  bool selesai = false;
  FormUji* f = buka_satu_baris(selesai);
  ASSERT_NE(f, nullptr);
  const std::string K = f->nomor().kode;
  auto& input = f->grid().input();

  gateway_.tahan = true;
  vrtest::send_key(input, GDK_KEY_F8);
  ASSERT_TRUE(f->menyimpan());
  vrtest::send_key(input, GDK_KEY_F8);
  vrtest::send_key(input, GDK_KEY_Escape);
  vrtest::pump(300ms);
  EXPECT_EQ(gateway_.execute, 1);
  EXPECT_FALSE(selesai);
  EXPECT_EQ(vrtest::find_window("Sukses"), nullptr);
  EXPECT_EQ(reservasi(), K);
  EXPECT_TRUE(vrtest::find<Gtk::Widget>(*f, {.name = "muat"})->get_visible());
  vrtest::save_png(*f, "halaman_dokumen_menyimpan");

  gateway_.lepas();
  EXPECT_FALSE(vrtest::answer("Sukses", "YES").empty());
  EXPECT_FALSE(f->menyimpan());
  EXPECT_EQ(gateway_.execute, 1);
  EXPECT_EQ(vrtest::query_value("select jumlah from pemasukan where kode='" + K + "'"), "1000.00");
  ASSERT_TRUE(vrtest::run_until([&] { return !f->nomor().isLoading && f->nomor().kode != K; }, 20s));
  vrtest::send_key(input, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return selesai; }, 20s));
  EXPECT_EQ(reservasi(), "");
}

// A save carried out whose answer was lost: the form says the outcome is unknown; the next F8
// finds the document stored, sends nothing and goes on as after a success.
TEST_F(HalamanDokumenTest, ASaveWhoseAnswerWasLostIsFoundStoredByTheNextF8) {
  bool selesai = false;
  FormUji* f = buka_satu_baris(selesai);
  ASSERT_NE(f, nullptr);
  const std::string K = f->nomor().kode;
  auto& input = f->grid().input();

  gateway_.hilang = true;
  vrtest::send_key(input, GDK_KEY_F8);
  Gtk::Window* pesan = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (pesan = vrtest::find_window("Hasil Belum Diketahui")) != nullptr; }, 20s));
  vrtest::pump(200ms);
  vrtest::save_png(*pesan, "halaman_dokumen_hasil_belum_diketahui");
  EXPECT_TRUE(vrtest::contains(vrtest::answer("Hasil Belum Diketahui", "OK"),
                               "Belum diketahui apakah " + K + " tersimpan. Tekan Simpan lagi"));
  EXPECT_EQ(f->grid().jumlah_baris(), 1);  // the form keeps its document

  vrtest::send_key(input, GDK_KEY_F8);
  EXPECT_FALSE(vrtest::answer("Sukses", "NO").empty());
  EXPECT_EQ(gateway_.execute, 1);  // found stored: not sent again
  EXPECT_EQ(vrtest::query_sql("select kode,jumlah from pemasukan"), (vrtest::Rows{{K, "1000.00"}}));
  EXPECT_EQ(vrtest::query_value("select saldo from kas where kode='KAS'"), "1000.00");
  ASSERT_TRUE(vrtest::run_until([&] { return !f->nomor().isLoading && f->nomor().kode != K; }, 20s));
  vrtest::send_key(input, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return selesai; }, 20s));
}

}  // namespace

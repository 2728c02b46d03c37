// The shared page of the entry forms with lines, in a real window against MariaDB through the
// relay: a small form on it reserves a number, takes lines from the input row, walks their cells
// with Enter, recalculates in place, answers the success question with the next number, and gives
// its number back as it is left with Escape; the opener then finds its branch put back.
#include <gtest/gtest.h>

#include <gtkmm/label.h>

#include "db/gateway_fixture.h"
#include "global/config.h"
#include "global/global.h"
#include "global/theme_view.h"
#include "screens/datamaster/ModalRoute/floating_editor.h"
#include "screens/transaksi/form_dokumen.h"
#include "screens/transaksi/grid_dokumen_view.h"
#include "screens/transaksi/halaman_dokumen_view.h"
#include "support/ui_harness_view.h"

namespace {

using namespace std::chrono_literals;
namespace fd = form_dokumen;

// A form of the kind the purchase and transfer forms are: lines of an item in a unit at a price.
class FormUji : public HalamanDokumen {
 public:
  explicit FormUji(Gtk::Widget& pembuka)
      : HalamanDokumen(pembuka, "Form Uji"),
        nomor_({"SELECT KODE PENJUALAN BARU", "request_faktur_penjualan", {{"kas", "select kode from kas"}}},
               gateway_sender()),
        grid_({{"Kode Barang", "__KODE", 8, KolomBaris::Jenis::label},
               {"Nama Barang", "__NAMA", 20, KolomBaris::Jenis::nama},
               {"Qty", "__QTY", 6, KolomBaris::Jenis::angka, true},
               {"Sat", "__SATUAN", 6, KolomBaris::Jenis::satuan},
               {"Harga", "__HARGA", 6, KolomBaris::Jenis::angka, true},
               {"Disc Rp", "__DISKON_RUPIAH", 6, KolomBaris::Jenis::angka, true, true},
               {"Subtotal", "__SUBTOTAL", 8, KolomBaris::Jenis::label, true}},
              {[this](int i, const std::string& kunci, const std::string& teks) {
                 fd::BarisDokumen& b = lines_.at(static_cast<size_t>(i));
                 const std::string pesan = kunci == "__QTY"     ? fd::ganti_qty(b, teks)
                                           : kunci == "__HARGA" ? fd::ganti_harga(b, teks)
                                                                : fd::ganti_diskon_rupiah(b, teks);
                 refresh();
                 return pesan;
               },
               [this](int i, size_t k) {
                 fd::ganti_satuan(lines_.at(static_cast<size_t>(i)), k);
                 refresh();
               },
               [this](int i) {
                 lines_.erase(lines_.begin() + i);
                 refresh();
               },
               [](int, const std::string&) {},
               [this](const std::string& teks) {
                 fd::BarisDokumen b;
                 b.kode_barang = "K" + std::to_string(lines_.size() + 1), b.nama_barang = teks;
                 b.satuan = "PCS", b.qty = 1, b.harga = 1000;
                 b.daftar_satuan = {SatuanPlusHargaJual::fromList("PCS", 1, 1000),
                                    SatuanPlusHargaJual::fromList("DUS", 12, 11000)};
                 fd::hitung_baris(b);
                 lines_.push_back(b);
                 refresh();
               },
               [this] { grid_.lompat_ke_input(); }}) {
    no_faktur_.set_name("No. Faktur");
    kiri().pack_start(no_faktur_, false, false);
    toolbar().pack_start(*Gtk::make_managed<Gtk::Label>("Exit to Main"), false, false);
    pasang_grid(grid_);
    total_.set_name("Total");
    bawah().pack_start(total_, false, false);
    set_kunci({{GDK_KEY_Escape, false, true, true, [this] { keluar_dengan(nomor_); }},
               {GDK_KEY_F8, false, true, false, [this] {
                  tanya_sukses([this] {
                    lines_.clear();
                    nomor_.reload_kode_baru();
                  });
                }}});
    nomor_.signal_changed().connect([this] { refresh(); });
    nomor_.muat([](const nlohmann::json&) {});
    refresh();
  }

  fd::NomorDokumen& nomor() { return nomor_; }
  GridDokumen& grid() { return grid_; }

 private:
  void refresh() {
    tampil_muat(nomor_.isLoading, nomor_.ada_error ? nomor_.pesan_error : "");
    no_faktur_.set_text(nomor_.kode);
    std::vector<TampilBaris> rows;
    for (const auto& b : lines_) {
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
    grid_.tampilkan(rows, nomor_.isLoading);
    fd::TotalDokumen t;
    t.hitung(lines_, [](const fd::BarisDokumen& b) -> const fd::BarisDokumen& { return b; });
    total_.set_text(double_to_string_formatted(t.total));
  }

  fd::NomorDokumen nomor_;
  std::vector<fd::BarisDokumen> lines_;
  Gtk::Label no_faktur_, total_;
  GridDokumen grid_;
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
  Gtk::Window win_;
};

std::string reservasi() { return vrtest::query_value("select group_concat(kode) from request_faktur_penjualan"); }

TEST_F(HalamanDokumenTest, LinesWalkRecalculateInPlaceAndTheNumberIsGivenBack) {
  kode_cabang_sebelumnya = "C01";  // picked for this document only
  kode_cabang = "C02";
  bool selesai = false;
  auto* f = new FormUji(win_);
  buka_halaman_dokumen(f, [&] { selesai = true; });
  vrtest::wait_until_drawn(*f);
  ASSERT_TRUE(vrtest::run_until([&] { return !f->nomor().isLoading && !f->nomor().kode.empty(); }, 20s));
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

  // the success question starts the next document whichever the answer
  vrtest::send_key(input, GDK_KEY_F8);
  EXPECT_FALSE(vrtest::answer("Sukses", "NO").empty());
  ASSERT_TRUE(vrtest::run_until([&] { return !f->nomor().isLoading && f->nomor().kode != K; }, 20s));
  EXPECT_EQ(f->grid().jumlah_baris(), 0);
  const std::string K2 = f->nomor().kode;

  // Escape gives the new number back (the first stays reserved: a save gives it back) and closes
  vrtest::send_key(input, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return selesai; }, 20s));
  EXPECT_EQ(reservasi(), K);
  EXPECT_NE(K2, K);
  EXPECT_EQ(kode_cabang, "C01");
}

}  // namespace

// The purchase, payables, receivables and expense report screens in a real window over the test
// database (relay, mode mysql5), each made from its menu key as the home screen makes it: the
// filter lists arrive, "Proses" writes the query and opens the preview, which draws page 1 and
// whose document holds the seeded document and the report's footer; an end date before the start
// date is refused.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "core/catat.h"
#include "db/relay_fixture.h"
#include "global/config.h"
#include "global/fonts.h"
#include "global/theme_view.h"
#include "screens/home/layar_view.h"
#include "screens/laporan/laporan_view.h"
#include "screens/laporan/layar_laporan_view.h"
#include "support/pdf_check.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// Today: a purchase on credit, a sale on credit and an expense of the workstation's branch.
const char* kSeed = R"SQL(
INSERT INTO karyawan (kode, nama, level) VALUES ('admin', 'Ani', '1'), ('kasir', 'Zaenal', '2');
INSERT INTO supplier (kode, nama) VALUES ('S1', 'Suplai Satu');
INSERT INTO biaya (kode, nama) VALUES ('BY1', 'Listrik');
INSERT INTO pembelian (kode, tanggal, jt, supplier, operator, lunas, hutang, jumlah) VALUES
  ('PB-1', CURDATE(), 30, 'S1', 'admin', 'False', 12000, 12000);
INSERT INTO itempembelian (kode, kode_barang, nama_barang, satuan, isi, qty, qty_terima, harga_beli, subtotal) VALUES
  ('PB-1', 'T1', 'Teh Botol', 'BTL', 1, 3, 3, 4000, 12000);
INSERT INTO penjualan (kode, tanggal, jt, pelanggan, nama_pelanggan, operator, lunas, piutang, jumlah, jenis) VALUES
  ('PJ-1', CURDATE(), 7, '', 'Tamu', 'kasir', 'False', 8000, 8000, 'PENJUALAN TOKO');
INSERT INTO pengeluaran (kode, tanggal, kd_biaya, keterangan, kode_kas, jumlah, operator, lokasi_cabang) VALUES
  ('PG-1', CURDATE(), 'BY1', 'listrik', 'KAS', 35000, 'admin', 'CB1');
)SQL";

std::string isi_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class T>
T& di(Gtk::Widget& root, const std::string& name) {
  T* w = vrtest::find<T>(root, {.name = name});
  if (!w) throw std::runtime_error("no widget " + name);
  return *w;
}

class LaporanLainLayar : public relaytest::ProgramRelayTest {
 protected:
  std::string cabang_semula = kode_cabang;
  void SetUp() override {
    registerBundleFonts(vrtest::source_dir() + "/assets");
    kode_cabang = "CB1";
    mulai(kSeed);
  }
  void TearDown() override {
    vrtest::pump(std::chrono::milliseconds(50));
    kode_cabang = cabang_semula;
    ProgramRelayTest::TearDown();
  }
};

TEST_F(LaporanLainLayar, EachScreenProcessesItsReport) {
  applyTheme("dark");
  struct Case {
    const char* key;
    const char* judul;
    const char* group_by;  // the start grouping
    const char* query;     // the query's start on standard output
    std::vector<std::string> isi;  // texts of the document
  };
  const Case cases[] = {
      {"lap_pembelian", "Laporan Pembelian", "Faktur", "select itempembelian.kode,", {"PB-1", "Suplai Satu", "GrandTotal : 12,000"}},
      {"lap_hutang", "Laporan Hutang", "Supplier", "select pembelian.kode,", {"S1", "Suplai Satu", "Total Sisa per " + laporan::tanggal_hari_ini() + " : 12,000"}},
      {"lap_piutang", "Laporan Piutang", "Pelanggan", "select penjualan.kode,", {"Pelanggan Bebas", "Total Sisa per " + laporan::tanggal_hari_ini() + " : 8,000"}},
      {"lap_pengeluaran", "Laporan Pengeluaran", "Kategori", "select pengeluaran.kode,", {"Listrik", "Total Jumlah : 35,000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Gtk::Window win;
    win.set_default_size(1200, 860);
    auto layar = buat_layar(c.key);
    ASSERT_NE(dynamic_cast<LayarLaporan*>(layar.get()), nullptr);
    win.add(*layar);
    win.show_all();
    vrtest::wait_until_drawn(win);
    auto& operator_ = di<Gtk::ComboBoxText>(win, "Operator");
    ASSERT_TRUE(vrtest::run_until([&] { return operator_.get_model()->children().size() == 3; }, std::chrono::seconds(10)));
    EXPECT_EQ(di<Gtk::ComboBoxText>(win, "Group by").get_active_id(), c.group_by);
    EXPECT_EQ(vrtest::find<Gtk::Widget>(win, {.name = "Cabang"}), nullptr);  // mode mysql5
    vrtest::pump(std::chrono::milliseconds(100));
    vrtest::save_png(win, std::string("laporan_") + (c.key + 4));

    // the query is written in the trace
    catat::set_jejak_aktif(true);
    testing::internal::CaptureStdout();
    vrtest::click(di<Gtk::Button>(win, "Proses"));
    const std::string keluar = testing::internal::GetCapturedStdout();
    catat::set_jejak_aktif(false);
    EXPECT_NE(keluar.find(c.query), std::string::npos) << keluar;
    Laporan* l = nullptr;
    ASSERT_TRUE(vrtest::run_until([&] { return (l = dynamic_cast<Laporan*>(vrtest::find_window(c.judul))); }));
    ASSERT_TRUE(vrtest::run_until([&] { return l->waktu_halaman_pertama().count() > 0; }, std::chrono::seconds(15)));
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find<Gtk::Button>(*l, {.name = "print"})->get_sensitive(); }));
    const std::string text = vrtest::pdf_text(vrtest::save_pdf(isi_file(l->path_pdf()), std::string("laporan-") + c.key));
    for (const auto& s : c.isi) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    vrtest::click(*vrtest::find<Gtk::Button>(*l, {.name = "kembali"}));
    ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window(c.judul) == nullptr; }));

    // an end date before the start date: refused, nothing opens
    auto* layar_laporan = dynamic_cast<LayarLaporan*>(layar.get());
    layar_laporan->pilihan().tanggal_akhir = "2000-01-01";
    layar_laporan->refresh();
    vrtest::click(di<Gtk::Button>(win, "Proses"));
    const auto pesan = vrtest::answer("Error", "OK");
    EXPECT_TRUE(vrtest::contains(pesan, "lebih awal")) << (pesan.empty() ? "no message" : pesan.back());
    vrtest::pump(std::chrono::milliseconds(100));
    EXPECT_EQ(vrtest::find_window(c.judul), nullptr);
    win.remove();
  }
}

}  // namespace

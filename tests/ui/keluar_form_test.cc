// Escape keeps typed work: every editor that would drop what the user typed asks first, and the
// question answers "No" on Enter (a scanner sends Enter after each code, so Escape followed by
// the next scan must not throw the work away). Its back arrow asks the same; "Yes" leaves. An
// editor nobody changed is left at once, also after every tab of the item editor was looked at.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include "editor_fixture.h"
#include "global/login_values.h"
#include "screens/databarang/cari_barang_view.h"
#include "screens/databarang/tambah_barang_view.h"
#include "screens/dataroom/tambah_room_view.h"
#include "screens/setting/tambah_setting_view.h"
#include "screens/transaksi/pengiriman/alamat_pengiriman_view.h"
#include "screens/transaksi/serial_pembelian_view.h"

namespace {

using namespace std::chrono_literals;

const char* kToko = R"SQL(
INSERT INTO kategori (kode) VALUES ('MAKANAN');
INSERT INTO barang (kode, nama, kategori, satuan, toko, hpp, harga_toko) VALUES
  ('00000011', 'Mie Goreng', 'MAKANAN', 'PCS', 10, 2000, 3000);
)SQL";

// One editor: how it opens over `opener`, the work typed into it, and whether that work is still
// there. `kembali` names the button that leaves it beside Escape.
struct Editor {
  const char* nama;
  std::function<Gtk::Window*(Gtk::Widget& opener, std::function<void()> tertutup)> buka;
  std::function<void(Gtk::Window&)> ketik;
  std::function<bool(Gtk::Window&)> masih_ada;
  const char* kembali = "kembali";
};

Gtk::Entry& isian(Gtk::Window& w, const std::string& nama) { return *vrtest::find<Gtk::Entry>(w, {.name = nama}); }

// Types `teks` into the field named `nama`, its first letter as a key press (the editor's first
// key); the work is that text.
std::function<void(Gtk::Window&)> ketik_di(std::string nama, std::string teks) {
  return [=](Gtk::Window& w) {
    vrtest::send_key(isian(w, nama), gdk_unicode_to_keyval(static_cast<guint32>(teks[0])));
    ASSERT_TRUE(vrtest::type_text(isian(w, nama), teks.substr(1)));
  };
}
std::function<bool(Gtk::Window&)> teks_di(std::string nama, std::string teks) {
  return [=](Gtk::Window& w) { return isian(w, nama).get_text() == teks; };
}

class KeluarForm : public editortest::EditorTest {
 protected:
  std::shared_ptr<DataBarangChangeNotifier> daftar = std::make_shared<DataBarangChangeNotifier>(
      "", "", std::vector<BarangInputed>{}, "SEMUA", "semua", "barang", "masterbarang");
  bool saved_otomatis = kode_barang_otomatis;

  void SetUp() override {
    kode_barang_otomatis = false;
    start(kToko);
  }
  void TearDown() override {
    kode_barang_otomatis = saved_otomatis;
    EditorTest::TearDown();
  }

  std::vector<Editor> editors() {
    auto kirim = sender();
    return {
        {"barang",
         [this, kirim](Gtk::Widget& o, std::function<void()> t) {
           auto* ed = new TambahBarang(o, true, daftar, Barang{}, -1, kirim);
           ed->open([t](bool) { t(); });
           return ed;
         },
         ketik_di("Nama Barang", "Teh Celup"), teh_celup("Nama Barang")},
        {"barang paket",
         [kirim](Gtk::Widget& o, std::function<void()> t) {
           auto* ed = new TambahBarangPaket(o, std::make_shared<std::vector<Barang>>(), true, -1, kirim);
           ed->open([t](bool) { t(); });
           return ed;
         },
         ketik_di("Nama Paket", "Teh Celup"), teh_celup("Nama Paket")},
        {"user",
         [](Gtk::Widget& o, std::function<void()> t) {
           Karyawan baru;
           baru.kode = "[baru]";
           auto* ed = new TambahUser(o, {}, {}, baru, nullptr);
           ed->open([t](bool) { t(); });
           return ed;
         },
         ketik_di("Nama Terang", "Teh Celup"), teh_celup("Nama Terang")},
        {"room",
         [kirim](Gtk::Widget& o, std::function<void()> t) {
           auto* ed = new TambahRoom(o, "TABLE", std::make_shared<std::vector<TipeRoom>>(), true,
                                     std::make_shared<Room>(), kirim);
           ed->open([t](bool) { t(); });
           return ed;
         },
         ketik_di("Nomor Room", "Teh Celup"), teh_celup("Nomor Room")},
        {"serial pembelian",
         [kirim](Gtk::Widget& o, std::function<void()> t) {
           auto* d = new DialogSerialPembelian(o, "00000011", "Mie Goreng", {},
                                               [kirim](const std::string& q, ServerReply done) {
                                                 kirim(q, false, std::move(done));
                                               });
           d->open([t](std::optional<std::vector<std::string>>) { t(); });
           return d;
         },
         // a scanned serial: the code and Enter
         [](Gtk::Window& w) {
           ASSERT_TRUE(vrtest::type_text(isian(w, "Serial Number"), "SN-001"));
           vrtest::send_key(isian(w, "Serial Number"), GDK_KEY_Return);
         },
         [](Gtk::Window& w) { return dynamic_cast<DialogSerialPembelian&>(w).daftar().size() == 1; }, "Batal"},
        {"alamat pengiriman",
         [kirim](Gtk::Widget& o, std::function<void()> t) {
           auto* d = new AlamatPengiriman(o, "Jl. Mawar 3", "", "", "", kirim);
           d->open([t](std::optional<AlamatTerpilih>) { t(); });
           return d;
         },
         [](Gtk::Window& w) {
           ASSERT_TRUE(vrtest::type_text(*vrtest::find<Gtk::TextView>(w, {.name = "Alamat Detail Pengiriman"}), " Blok C"));
         },
         [](Gtk::Window& w) {
           return vrtest::find<Gtk::TextView>(w, {.name = "Alamat Detail Pengiriman"})->get_buffer()->get_text() ==
                  "Jl. Mawar 3 Blok C";
         }},
    };
  }
  static std::function<bool(Gtk::Window&)> teh_celup(const std::string& nama) { return teks_di(nama, "Teh Celup"); }

  // Opens the editor over the list stand-in and waits until it is drawn; `tertutup` is set once
  // it has closed.
  Gtk::Window& buka(const Editor& e, bool& tertutup) {
    tertutup = false;
    Gtk::Window* ed = e.buka(isi, [&tertutup] { tertutup = true; });
    vrtest::wait_until_drawn(*ed);
    return *ed;
  }
};

// The question over the editor, once it is drawn; nullptr when none came.
Gtk::Window* pertanyaan() {
  Gtk::Window* q = nullptr;
  vrtest::run_until([&] { return (q = vrtest::find_window("Confirm")) != nullptr; });
  if (q) vrtest::wait_until_drawn(*q);
  return q;
}

TEST_F(KeluarForm, EscapeAsksAndEnterOnTheQuestionKeepsWhatWasTyped) {
  for (const Editor& e : editors()) {
    SCOPED_TRACE(e.nama);
    bool tertutup = false;
    Gtk::Window* ed = &buka(e, tertutup);
    vrtest::pump(100ms);  // the record is in its fields
    ASSERT_NO_FATAL_FAILURE(e.ketik(*ed));
    ASSERT_TRUE(e.masih_ada(*ed));

    vrtest::send_key(*ed, GDK_KEY_Escape);
    Gtk::Window* q = pertanyaan();
    ASSERT_NE(q, nullptr);
    auto* fokus = dynamic_cast<Gtk::Button*>(q->get_focus());
    ASSERT_NE(fokus, nullptr);
    EXPECT_EQ(fokus->get_label(), "No");
    vrtest::save_png(*q, std::string("keluar_form_tanya_") + e.nama);
    vrtest::send_key(*q, GDK_KEY_Return);  // the Enter after a scanned code
    ASSERT_TRUE(vrtest::run_until([] { return vrtest::find_window("Confirm") == nullptr; }));
    vrtest::pump(100ms);
    EXPECT_FALSE(tertutup);
    EXPECT_TRUE(ed->get_visible());
    EXPECT_TRUE(e.masih_ada(*ed));

    // its own way out asks the same; "Yes" leaves
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = e.kembali})));
    EXPECT_TRUE(vrtest::contains(vrtest::answer("Confirm", "Yes"), "Data yang belum disimpan akan hilang"));
    EXPECT_TRUE(vrtest::run_until([&] { return tertutup; }));
  }
  EXPECT_EQ(terkirim, 0);
}

TEST_F(KeluarForm, AnUntouchedEditorIsLeftAtOnce) {
  for (const Editor& e : editors()) {
    SCOPED_TRACE(e.nama);
    bool tertutup = false;
    vrtest::send_key(buka(e, tertutup), GDK_KEY_Escape);
    EXPECT_TRUE(vrtest::run_until([&] { return tertutup; }));
    EXPECT_EQ(vrtest::find_window("Confirm"), nullptr);
  }
  // a stored item whose every tab was looked at
  Barang b;
  b.kode = "00000011";
  b.nama = "Mie Goreng";
  b.kategori = "MAKANAN";
  b.satuan = "PCS";
  b.toko = 10;
  bool tertutup = false;
  auto* ed = new TambahBarang(isi, false, daftar, b, -1, sender());
  ed->open([&](bool) { tertutup = true; });
  ASSERT_TRUE(vrtest::run_until([&] { return isian(*ed, "Nama Barang").get_text() == "Mie Goreng"; }));
  for (const char* tab : {"Advance", "Harga Pelanggan", "Harga Agen", "Harga Bertingkat", "Ukuran & Warna",
                          "Serial Number", "Standart"})
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = tab}))) << tab;
  vrtest::send_key(*ed, GDK_KEY_Escape);
  EXPECT_TRUE(vrtest::run_until([&] { return tertutup; }));
  EXPECT_EQ(vrtest::find_window("Confirm"), nullptr);
}

}  // namespace

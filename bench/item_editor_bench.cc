// The item editor in a real window: opening it with every tab built and 5,000 categories,
// suppliers and units in its lookups, and one key typed into a lookup field of 5,000 entries
// (every entry matches, the worst case for the suggestion list). Needs a display (xvfb-run):
//   xvfb-run -a item_editor_bench
// Targets: open < 150 ms, a key < 16 ms.
#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <cstdio>
#include <memory>
#include <string>

#include "global/config.h"
#include "global/theme_view.h"
#include "screens/databarang/tambah_barang_view.h"
#include "tombol.h"

namespace {

void giliran() {
  while (Gtk::Main::events_pending()) Gtk::Main::iteration(false);
}

struct Layar {
  Gtk::Window opener;
  Gtk::Label isi{"daftar"};
  std::shared_ptr<DataBarangChangeNotifier> daftar = std::make_shared<DataBarangChangeNotifier>(
      "", "", std::vector<BarangInputed>{}, "SEMUA", "semua", "barang", "masterbarang");

  Layar() {
    jenisserver = "mysql5";
    kode_barang_otomatis = false;
    applyTheme("dark");
    for (int i = 0; i < 5000; ++i) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%04d", i);
      daftar->list_kategori.push_back(std::string("Kategori ") + buf);
      daftar->list_satuan.push_back(std::string("Satuan ") + buf);
      Supplier s;
      s.kode = buf;
      s.nama = std::string("Supplier ") + buf;
      daftar->list_supplier.push_back(s);
    }
    opener.set_default_size(1400, 900);
    opener.add(isi);
    opener.show_all();
    giliran();
  }
  TambahBarang* buka() {
    auto* ed = new TambahBarang(isi, true, daftar, Barang{}, -1,
                                [](const std::string&, bool, ServerReply) {});  // nothing is saved here
    ed->open([](bool) {});
    return ed;
  }
};

Layar& layar() {
  static int argc = 1;
  static char arg0[] = "item_editor_bench";
  static char* argv_[] = {arg0, nullptr};
  static char** argv = argv_;
  static auto app = Gtk::Main(argc, argv);
  static Layar l;
  return l;
}

void BM_ItemEditorOpen(benchmark::State& state) {
  auto& l = layar();
  for (auto _ : state) {
    auto* ed = l.buka();
    giliran();
    state.PauseTiming();
    ed->keluar_form();
    giliran();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ItemEditorOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ItemEditorLookupKey(benchmark::State& state) {
  auto& l = layar();
  auto* ed = l.buka();
  giliran();
  Gtk::Entry* kategori = nullptr;
  std::function<void(Gtk::Widget&)> cari = [&](Gtk::Widget& w) {
    if (kategori) return;
    if (w.get_name() == "Kategori") kategori = dynamic_cast<Gtk::Entry*>(&w);
    if (auto* c = dynamic_cast<Gtk::Container*>(&w))
      for (auto* k : c->get_children()) cari(*k);
  };
  cari(*ed);
  if (!kategori) {
    state.SkipWithError("no Kategori field");
    return;
  }
  kategori->grab_focus();
  giliran();
  for (auto _ : state) {
    kirim_tombol(*ed, GDK_KEY_e);
    giliran();
    state.PauseTiming();
    if (kategori->get_text() != "e") state.SkipWithError("the key did not reach the field");
    kirim_tombol(*ed, GDK_KEY_BackSpace);
    giliran();
    state.ResumeTiming();
  }
  ed->keluar_form();
  giliran();
}
BENCHMARK(BM_ItemEditorLookupKey)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

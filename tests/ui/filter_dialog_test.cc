// The filter dialogs of the customer and supplier lists, driven as a user would: the fields write
// the list's filters as they are typed and chosen, "Filter" returns true with page 1, "Cancel"
// returns false, and a reopened dialog shows what was chosen.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "global/config.h"
#include "global/theme_view.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ModalRoute/dialog_filter_master_view.h"
#include "screens/datamaster/data_pelanggan_view.h"
#include "support/ui_harness_view.h"

namespace {

// Both the palette (the configuration value) and the CSS theme.
struct Theme {
  std::string saved = theme;
  explicit Theme(const std::string& name) {
    theme = name;
    applyTheme(name);
  }
  ~Theme() { theme = saved; }
};

struct Opener : Gtk::Window {
  Opener() {
    set_default_size(1000, 600);
    add(*Gtk::make_managed<Gtk::Label>("Master Pelanggan"));
    show_all();
  }
};

std::unique_ptr<MasterDataChangeNotifier> notifier(const std::string& kind) {
  // nothing is loaded: the lists are filled by the test
  return std::make_unique<MasterDataChangeNotifier>(
      kind, MasterDataOpsi{}, [](const std::string&, ServerReply) {}, nullptr);
}

struct Shown {
  DialogFilter* dialog = nullptr;
  std::optional<bool> result;
};

// Opens the dialog over the opener and waits until it is drawn.
void open(Shown& s, Gtk::Window& opener, MasterDataChangeNotifier& m, DialogFilter::Isi isi) {
  s.dialog = new DialogFilter(opener, m, isi);
  s.result.reset();
  s.dialog->open([&s](bool applied) { s.result = applied; });
  ASSERT_TRUE(vrtest::wait_until_drawn(*s.dialog));
}

Gtk::Entry& field(Gtk::Window& w, const std::string& name) {
  auto* e = vrtest::find<Gtk::Entry>(w, {.name = name});
  EXPECT_NE(e, nullptr) << name;
  return *e;
}

// Replaces the field's text as a user would (clear, then type).
void type(Gtk::Entry& e, const std::string& text) {
  e.grab_focus();
  vrtest::pump(std::chrono::milliseconds(20));
  e.set_text("");
  if (!text.empty()) {
    EXPECT_TRUE(vrtest::type_text(e, text));
  }
}

std::vector<std::string> offered(Gtk::Entry& e) {
  std::vector<std::string> names;
  for (const auto& row : e.get_completion()->get_model()->children()) {
    Glib::ustring name;
    row.get_value(0, name);
    names.push_back(name);
  }
  return names;
}

// Chooses the suggestion with this name, as a click in the drop-down does.
void choose(Gtk::Entry& e, const std::string& name) {
  auto completion = e.get_completion();
  for (const auto& row : completion->get_model()->children()) {
    Glib::ustring n;
    row.get_value(0, n);
    if (n != name) continue;
    gboolean handled = FALSE;
    GtkTreeIter iter = *row.gobj();
    g_signal_emit_by_name(completion->gobj(), "match-selected", completion->get_model()->gobj(), &iter, &handled);
    return;
  }
  ADD_FAILURE() << "not offered: " << name;
}

void press(Shown& s, const char* button) {
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*s.dialog, {.name = button})));
  ASSERT_TRUE(vrtest::run_until([&] { return s.result.has_value(); }));
}

}  // namespace

TEST(FilterDialog, CustomerFieldsOfferTheRegionBelowAndStoreCodes) {
  Theme look("dark");
  Opener opener;
  ASSERT_TRUE(vrtest::wait_until_drawn(opener));
  auto m = notifier("pelanggan");
  m->jenis<JenisPelanggan>().list_provinsi = {{"12", "Jawa Barat"}, {"11", "Jawa Timur"}, {"13", "Bali"}};
  m->jenis<JenisPelanggan>().list_kota = {{"21", "Bandung", "12"}, {"22", "Malang", "11"}, {"23", "Malang Kota", "11"}, {"20", "Lepas", ""}};
  m->jenis<JenisPelanggan>().list_kecamatan = {{"31", "Klojen", "22", "11"}, {"32", "Lowokwaru", "22", "11"}, {"33", "Coblong", "21", "12"}};
  m->halaman = 4;

  Shown s;
  open(s, opener, *m, &DialogFilter::isi_pelanggan);
  vrtest::save_png(*s.dialog, "filter_pelanggan");
  auto& prov = field(*s.dialog, "filter_provinsi");
  auto& kota = field(*s.dialog, "filter_kota");
  auto& kec = field(*s.dialog, "filter_kecamatan");

  struct Case {
    Gtk::Entry* entry;
    std::string typed;
    std::vector<std::string> offered;
  };
  const std::vector<Case> offers = {
      {&kota, "a", {"Lepas"}},  // no province chosen: only cities without one
      {&prov, "JAW", {"Jawa Barat", "Jawa Timur"}},
      {&prov, "", {"Jawa Barat", "Jawa Timur", "Bali"}},
  };
  for (const auto& c : offers) {
    type(*c.entry, c.typed);
    EXPECT_EQ(offered(*c.entry), c.offered) << c.typed;
  }
  EXPECT_EQ(m->filter_provinsi, "");  // typing stores the text as typed; the last was empty
  EXPECT_EQ(m->filter_kota, "a");

  type(prov, "timur");
  EXPECT_EQ(m->filter_provinsi, "timur");
  choose(prov, "Jawa Timur");
  EXPECT_EQ(prov.get_text(), "Jawa Timur");
  EXPECT_EQ(m->filter_provinsi, "11");
  type(kota, "mal");
  EXPECT_EQ(offered(kota), (std::vector<std::string>{"Malang", "Malang Kota"}));
  choose(kota, "Malang");
  type(kec, "");
  EXPECT_EQ(offered(kec), (std::vector<std::string>{"Klojen", "Lowokwaru"}));
  type(kec, "lowo");
  choose(kec, "Lowokwaru");
  EXPECT_EQ(m->filter_kota, "22");
  EXPECT_EQ(m->filter_kecamatan, "32");
  vrtest::save_png(*s.dialog, "filter_pelanggan_chosen");
  press(s, "Filter");
  EXPECT_TRUE(*s.result);
  EXPECT_EQ(m->halaman, 1);

  // reopened: the chosen names; "Cancel" keeps the page, and what was typed stays in force
  m->halaman = 3;
  open(s, opener, *m, &DialogFilter::isi_pelanggan);
  EXPECT_EQ(field(*s.dialog, "filter_provinsi").get_text(), "Jawa Timur");
  EXPECT_EQ(field(*s.dialog, "filter_kota").get_text(), "Malang");
  EXPECT_EQ(field(*s.dialog, "filter_kecamatan").get_text(), "Lowokwaru");
  type(field(*s.dialog, "filter_provinsi"), "");
  press(s, "Cancel");
  EXPECT_FALSE(*s.result);
  EXPECT_EQ(m->halaman, 3);
  EXPECT_EQ(m->filter_provinsi, "");
  EXPECT_EQ(m->filter_kota, "22");
}

TEST(FilterDialog, SupplierAreaFieldSuggestsAndKeepsItsText) {
  Theme look("light");
  Opener opener;
  ASSERT_TRUE(vrtest::wait_until_drawn(opener));
  auto m = notifier("supplier");
  m->jenis<JenisSupplier>().list_area = {"JAKARTA", "BANDUNG", "Jakarta Barat"};
  m->halaman = 2;

  Shown s;
  open(s, opener, *m, &DialogFilter::isi_supplier);
  auto& area = field(*s.dialog, "filter_area");
  type(area, "jak");
  EXPECT_EQ(m->filter_area, "jak");
  EXPECT_EQ(offered(area), (std::vector<std::string>{"JAKARTA", "Jakarta Barat"}));
  type(area, "");
  EXPECT_TRUE(offered(area).empty());
  type(area, "jak");
  choose(area, "Jakarta Barat");
  EXPECT_EQ(m->filter_area, "Jakarta Barat");
  EXPECT_EQ(area.get_text(), "Jakarta Barat");
  EXPECT_TRUE(vrtest::type_text(field(*s.dialog, "lokasi_barang"), "RAK 1"));  // connected to nothing
  vrtest::save_png(*s.dialog, "filter_supplier");
  press(s, "Filter");
  EXPECT_TRUE(*s.result);
  EXPECT_EQ(m->halaman, 1);
  EXPECT_EQ(m->filter_area, "Jakarta Barat");

  open(s, opener, *m, &DialogFilter::isi_supplier);
  EXPECT_EQ(field(*s.dialog, "filter_area").get_text(), "Jakarta Barat");
  EXPECT_EQ(field(*s.dialog, "lokasi_barang").get_text(), "");
  press(s, "Cancel");
  EXPECT_FALSE(*s.result);
}

TEST(FilterDialog, ListButtonsOpenTheFilterAndSettings) {
  Theme look("dark");
  Gtk::Window window;
  window.set_default_size(1100, 640);
  int loads = 0;
  // a load sends its page and then its count; both are answered together
  std::vector<std::function<void(const std::string&)>> replies;
  auto* list = Gtk::make_managed<DataPelanggan>(std::make_unique<MasterDataChangeNotifier>(
      "pelanggan", MasterDataOpsi{},
      [&](const std::string& envelope, ServerReply done) {
        if (nlohmann::json::parse(envelope).at("tabel").get<std::string>().rfind("pelanggan", 0) == 0) ++loads;
        replies.push_back([done](const std::string& text) { done(Reply::answered(text, false)); });
      },
      nullptr));
  window.add(*list);
  window.show_all();
  ASSERT_TRUE(vrtest::wait_until_drawn(window));
  // one customer on the page; every other result of the batch empty
  const auto answer = [&] {
    nlohmann::json r;
    for (const char* name : {"lokasi", "area", "instansi", "grouphrgpelanggan", "data_provinsi", "data_kota",
                             "data_kecamatan", "sales"})
      r[name] = {{"recordsTotal", 0}, {"data", nlohmann::json::array()}};
    r["pelanggan"] = {{"recordsTotal", 1}, {"data", nlohmann::json::array({nlohmann::json::array({"P1", "Ani"})})}};
    r["kunci_pelanggan"] = {{"recordsTotal", 1},
                            {"data", nlohmann::json::array({nlohmann::json::array({"Ani", "0", "P1", "1"})})}};
    r["jumlah_pelanggan"] = {{"recordsTotal", 1}, {"data", nlohmann::json::array({nlohmann::json::array({"1"})})}};
    auto pending = std::move(replies);
    replies.clear();
    for (auto& reply : pending) reply(r.dump());
  };
  // the first load puts the grid's first row under the cursor; then the row is let go
  list->notifier().bukadata(1);
  answer();
  ASSERT_TRUE(vrtest::run_until([&] { return list->grid().selected_index() == 0; }));
  list->grid().clear_selection();
  list->notifier().halaman = 5;

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(window, {.name = "Filter data"})));
  Gtk::Window* dialog = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (dialog = vrtest::find_window("Filter")) != nullptr; }));
  vrtest::wait_until_drawn(*dialog);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*dialog, {.name = "Filter"})));
  EXPECT_TRUE(vrtest::run_until([&] { return loads == 2; }));  // the list reloads, from page 1
  EXPECT_EQ(list->notifier().halaman, 1);
  answer();  // after the filtered load the grid has the focus and its first row again
  EXPECT_TRUE(vrtest::run_until([&] { return list->grid().selected_index() == 0; }));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(window, {.name = "Setup "})));
  ASSERT_TRUE(vrtest::run_until([&] { return (dialog = vrtest::find_window("Setup Pelanggan")) != nullptr; }));
  EXPECT_EQ(vrtest::find<Gtk::Switch>(*dialog)->get_active(), kode_pelanggan_otomatis);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(*dialog, {.name = "tutup"})));
  EXPECT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Setup Pelanggan") == nullptr; }));
}

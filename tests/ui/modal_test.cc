// The modal base: a modal whose window below goes away, or whose opener is destroyed, closes and
// frees itself; a reply that arrives after its editor has closed does nothing; the success dialog
// of an edit leaves the editor only through "OK".
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>

#include "editor_fixture.h"
#include "global/keluarkanpesan_view.h"
#include "global/shared_controls_view.h"
#include "screens/datamaster/ModalRoute/tambah_kas_view.h"
#include "support/ui_harness_view.h"

namespace {

// Notes when the GObject behind a window is finalized.
void watch_finalize(Gtk::Window& w, bool& freed) {
  g_object_weak_ref(G_OBJECT(w.gobj()), [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; }, &freed);
}

TEST(Modal, ClosesAndFreesItselfWhenItsWindowHidesOrItsOpenerIsDestroyed) {
  enum class Kind { question, route };
  struct Case {
    Kind kind;
    bool opener_destroyed;  // else the window below hides
  };
  for (const Case c : {Case{Kind::question, false}, Case{Kind::question, true}, Case{Kind::route, false},
                       Case{Kind::route, true}}) {
    SCOPED_TRACE(std::string(c.kind == Kind::question ? "question" : "route") +
                 (c.opener_destroyed ? ", opener destroyed" : ", window hidden"));
    Gtk::Window window;
    window.set_default_size(500, 300);
    auto opener = std::make_unique<Gtk::Label>("Daftar");  // a screen, owned by its pane
    window.add(*opener);
    window.show_all();
    ASSERT_TRUE(vrtest::wait_until_drawn(window));

    int calls = 0;
    bool no_answer = false;
    if (c.kind == Kind::question) {
      keluarkanpertanyaan(*opener, "Hapus Data", "Hapus Kas : K1??", [&](Jawaban j) {
        ++calls;
        no_answer = j == Jawaban::none;
      });
    } else {
      auto* route = new ModalDialogRoute(*opener);
      route->set_title("Hapus Data");
      route->add(*Gtk::make_managed<Gtk::Label>("Cari"));
      route->open([&](bool applied) {
        ++calls;
        no_answer = !applied;
      });
    }
    Gtk::Window* modal = vrtest::find_window("Hapus Data");
    ASSERT_NE(modal, nullptr);
    bool freed = false;
    watch_finalize(*modal, freed);

    if (c.opener_destroyed)
      opener.reset();
    else
      window.hide();
    EXPECT_TRUE(vrtest::run_until([&] { return freed; }, std::chrono::seconds(2)));
    EXPECT_EQ(vrtest::find_window("Hapus Data"), nullptr);
    // a hidden window's opener hears "no result"; a destroyed opener hears nothing
    EXPECT_EQ(calls, c.opener_destroyed ? 0 : 1);
    if (!c.opener_destroyed) {
      EXPECT_TRUE(no_answer);
    }
  }
}

using editortest::EditorTest;

// An editor whose save reply is held back by the test.
struct EditorKas : EditorTest {
  ServerReply balasan;
  std::shared_ptr<std::vector<Kas>> list = std::make_shared<std::vector<Kas>>(1);

  TambahKas* buka_edit(EditorSender kirim) {
    (*list)[0].kode = "K1";
    auto record = std::make_shared<Kas>((*list)[0]);
    record->nama = "KAS 1";
    auto* ed = new TambahKas(isi, list, false, 0, record, std::move(kirim));
    ed->pakai_sidik(peta_sidik(rekam_kas(), {"K1"}));  // as the list read it
    ed->open(simpan_hasil());
    vrtest::wait_until_drawn(*ed);
    return ed;
  }
};

TEST_F(EditorKas, AReplyAfterTheEditorClosedDoesNothing) {
  start();
  auto* ed = buka_edit([this](const std::string&, bool, ServerReply done) { balasan = std::move(done); });
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  ASSERT_TRUE(balasan);
  bool freed = false;
  watch_finalize(*ed, freed);
  vrtest::send_key(entry(*ed, "Nama Kas"), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return freed; }));

  balasan(Reply{false, "Koneksi ke server gagal"});
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_EQ(vrtest::find_window("Error"), nullptr);
  EXPECT_EQ((*list)[0].nama, "");  // the opener's list is untouched
}

TEST_F(EditorKas, SuccessDialogDismissedWithoutOkLeavesTheEditorOpen) {
  start("DELETE FROM kas; INSERT INTO kas (kode, nama) VALUES ('K1', 'KAS 1');");
  auto* ed = buka_edit(sender());
  ketik(*ed, "Nama Kas", "KAS UTAMA");
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "simpan"}));
  Gtk::Window* sukses = nullptr;
  ASSERT_TRUE(vrtest::run_until([&] { return (sukses = vrtest::find_window("Sukses")) != nullptr; }));
  vrtest::wait_until_drawn(*sukses);
  vrtest::send_key(*sukses->get_focus(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return vrtest::find_window("Sukses") == nullptr; }));
  vrtest::pump(std::chrono::milliseconds(100));
  EXPECT_FALSE(hasil.has_value());
  EXPECT_TRUE(ed->get_visible());
  EXPECT_EQ(vrtest::query_sql("SELECT nama FROM kas"), (vrtest::Rows{{"KAS UTAMA"}}));

  // leaving now closes it as after any save
  vrtest::click(*vrtest::find<Gtk::Button>(*ed, {.name = "kembali"}));
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(*hasil);
}

}  // namespace

#pragma once
// Waiting in a window test for the load of a paged list (MasterDataChangeNotifier,
// DataBarangChangeNotifier) that an action starts, however late the list starts it.
//
//   vrtest::PenantiMuat muat(screen.notifier());   // before the screen's first load can end
//   ASSERT_TRUE(muat.tunggu());                     // the first page
//   click(reload);
//   ASSERT_TRUE(muat.tunggu());                     // the page the click loaded
//
// Looking only at the loading flag right after an action sees the list as it stood before it
// when the load starts a moment later (a panel that closes first, an idle step); the waiter
// counts the loads that ended instead.
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <chrono>
#include <type_traits>
#include <utility>

#include "support/ui_harness_view.h"

namespace vrtest {

template <class Notifier>
class PenantiMuat {
 public:
  // `dengan_hitung`: a load has ended once its count and sums are in too, not only its page.
  explicit PenantiMuat(const Notifier& n, bool dengan_hitung = true)
      : PenantiMuat(n, n.muat_selesai(), dengan_hitung) {}
  // For a list the program opened itself (a picker), found after its first load may have ended:
  // the first tunggu() is for that first load.
  static PenantiMuat dari_awal(const Notifier& n) { return PenantiMuat(n, 0, true); }

  // Runs the main loop until a load that ended after the previous tunggu() (the first time: after
  // the waiter was made) has shown its page and nothing more is loading.
  testing::AssertionResult tunggu(std::chrono::milliseconds batas = std::chrono::seconds(20)) {
    const bool ok = run_until(
        [&] { return n_.muat_selesai() > dilihat_ && !n_.isLoading() && !(dengan_hitung_ && n_.menghitung()); },
        batas);
    if (!ok)
      return testing::AssertionFailure()
             << "the list ended no new load within " << batas.count() << " ms (loads ended: " << n_.muat_selesai()
             << ", before the wait: " << dilihat_ << ", loading: " << n_.isLoading()
             << ", counting: " << n_.menghitung() << ")";
    dilihat_ = n_.muat_selesai();
    return testing::AssertionSuccess();
  }

 private:
  PenantiMuat(const Notifier& n, unsigned long long dilihat, bool dengan_hitung)
      : n_(n), dilihat_(dilihat), dengan_hitung_(dengan_hitung) {}
  const Notifier& n_;
  unsigned long long dilihat_;
  bool dengan_hitung_;
};

// A list screen in a window of its own: shown, drawn, and its first load waited for.
//
//   vrtest::JendelaDaftar<DataKas> win;   // ASSERT_TRUE(win.pertama) when the first page matters
//   click(...);  ASSERT_TRUE(win.loaded());
template <class Screen>
struct JendelaDaftar : Gtk::Window {
  struct Ukuran {
    int lebar = 1200, tinggi = 700;
    bool dengan_hitung = true;  // see PenantiMuat
  };
  using Notifier = std::remove_cvref_t<decltype(std::declval<Screen&>().notifier())>;

  Screen screen;
  PenantiMuat<Notifier> penanti;
  testing::AssertionResult pertama = testing::AssertionFailure();  // the first load's wait

  // `args` go to the screen's constructor.
  template <class... A>
  explicit JendelaDaftar(Ukuran u, A&&... args)
      : screen(std::forward<A>(args)...), penanti(screen.notifier(), u.dengan_hitung) {
    set_default_size(u.lebar, u.tinggi);
    add(screen);
    show_all();
    wait_until_drawn(*this);
    pertama = loaded();
  }
  JendelaDaftar() : JendelaDaftar(Ukuran{}) {}

  // Waits for the next load of the list (PenantiMuat::tunggu) and the grid's focus step after it.
  testing::AssertionResult loaded() {
    auto r = penanti.tunggu();
    pump(std::chrono::milliseconds(150));
    return r;
  }
};

}  // namespace vrtest

#pragma once
// Window-test harness: drive real GTK windows from a test the way a user would.
//
// Typical use in tests/ui/<something>_test.cc (GTK is initialised once by tests/ui/main.cc):
//
//   Gtk::Window win;  ... build the screen into it ...;  win.show_all();
//   vrtest::wait_until_drawn(win);
//   auto* entry = vrtest::find<Gtk::Entry>(win, {.name = "kode"});
//   vrtest::type_text(*entry, "A001");
//   vrtest::click(*vrtest::find<Gtk::Button>(win, {.label = "Simpan"}));
//   ASSERT_TRUE(vrtest::run_until([&] { return saved; }));
//   vrtest::save_png(win, "customer_editor");   // -> $VR_TEST_ARTIFACTS/customer_editor.png
//
// Every function only runs the GLib main loop of this thread; nothing blocks it.
#include <gtkmm.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace vrtest {

using namespace std::chrono_literals;

// Runs the main loop until `done` returns true (checked after every dispatch and at least every
// 10 ms) or the timeout has passed. Returns the last value of `done`.
bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 5s);

// Runs the main loop for the given time, dispatching whatever arrives.
void pump(std::chrono::milliseconds duration);

// Runs the main loop until the window is mapped and has been drawn once (or 5 s have passed).
bool wait_until_drawn(Gtk::Widget& window);

// What find() looks for. Every field that is set must match; an empty query matches anything.
struct WidgetQuery {
  GType type = G_TYPE_INVALID;  // the widget is of this type or derives from it
  std::string label{};          // label text of a GtkLabel, GtkButton, GtkFrame or a menu item
  std::string name{};           // widget name (Gtk::Widget::set_name)
  std::string tooltip{};        // tooltip text
  bool visible_only = true;     // skip widgets that are not visible
};

// All widgets below `root` (root included, depth first, in child order) matching the query.
// Walks into internal children too, so the button of a dialog's action area is found.
std::vector<GtkWidget*> find_all(GtkWidget* root, const WidgetQuery& query);
GtkWidget* find_widget(GtkWidget* root, const WidgetQuery& query);  // first match or nullptr

// Typed search from a gtkmm widget: the query's type defaults to T's GType.
template <typename T = Gtk::Widget>
T* find(Gtk::Widget& root, WidgetQuery query = {}) {
  if (query.type == G_TYPE_INVALID) query.type = T::get_base_type();
  GtkWidget* w = find_widget(root.gobj(), query);
  return w ? dynamic_cast<T*>(Glib::wrap(w)) : nullptr;
}

// The visible toplevel window with this exact title, or nullptr.
Gtk::Window* find_window(const std::string& title);

// Waits for the visible window with this title (a question or message), clicks its button with
// this label (with "" presses Enter, which the focused button takes) and waits for it to close.
// Returns the texts of its labels ({} when it never came).
std::vector<std::string> answer(const std::string& title, const std::string& button);

// Whether any of the texts holds `part`.
bool contains(const std::vector<std::string>& texts, const std::string& part);

// Clicks a button as a user would: refuses (returns false) when it is hidden or insensitive.
bool click(GtkWidget* button);
inline bool click(Gtk::Widget& button) { return click(button.gobj()); }

// A pointer click (press and release of the first button) at (x, y) of `widget`, delivered as the
// toolkit delivers one: to the innermost window under the pointer, whichever widget owns it, and
// through any grab an open popup holds. False when the place is not on the widget's window.
bool click_at(Gtk::Widget& widget, int x, int y);

// Opens the menu of `tombol` with a click and chooses its item named `nama`, then closes the menu.
// False when the button took no click or no such item showed.
bool pilih_menu(Gtk::Widget& tombol, const std::string& nama);

// Presses mouse button `button` at (x, y) of `window` (a GDK window of the widget, e.g. a tree
// view's bin window), as the pointer would: the press goes through GTK's own event path, so
// whatever opens from it has its trigger event. No release follows.
void press_at(GdkWindow* window, double x, double y, guint button);
// A double click of the first button at (x, y) of `window`, event by event as the pointer gives it.
void double_click_at(GdkWindow* window, double x, double y);

// Focuses an entry (GtkEntry, GtkSpinButton, GtkSearchEntry) or a GtkTextView and types the text
// after what it already holds; the insert-text/changed handlers run as for real typing. Returns
// false when the widget cannot take text (hidden, insensitive or not editable). To replace the
// text, clear it first (set_text("")), as a user would.
bool type_text(GtkWidget* widget, const std::string& text);
inline bool type_text(Gtk::Widget& widget, const std::string& text) {
  return type_text(widget.gobj(), text);
}

// Sends a key press and release (e.g. GDK_KEY_Return, GDK_KEY_Escape, GDK_KEY_F2) to the
// toplevel window of `widget`, after giving `widget` the focus when it can take it. The toplevel
// must be mapped. Returns whether the press was handled by some widget.
bool send_key(GtkWidget* widget, guint keyval, GdkModifierType modifiers = GdkModifierType(0));
inline bool send_key(Gtk::Widget& widget, guint keyval,
                     GdkModifierType modifiers = GdkModifierType(0)) {
  return send_key(widget.gobj(), keyval, modifiers);
}

// From now on every CRITICAL or WARNING logged through GLib (GTK's, GLib's, any library's) fails
// the test that is running, and is printed as usual. Once, before the first test (tests/ui/main.cc).
void fail_on_log_warnings();

// Draws the widget (normally a window) as it is now into $VR_TEST_ARTIFACTS/<name>.png and returns
// the path ("" on failure). Look at the file afterwards.
std::string save_png(GtkWidget* widget, const std::string& name);
inline std::string save_png(Gtk::Widget& widget, const std::string& name) {
  return save_png(widget.gobj(), name);
}

// The window as the screen shows it (grid headers and other child windows included, which
// save_png leaves out), after the drawing of the last 150 ms.
std::string save_screen_png(Gtk::Window& window, const std::string& name);

// The fonts of a first start without a network, for the rest of this process: the bundle's fonts
// registered so far are dropped and only the committed symbol font (assets/symbols) is added, so
// every icon family falls back to it.
void hanya_simbol();

}  // namespace vrtest

/*
 * Finds widgets in live GTK windows and acts on them, with waiting built on repeated turns of the
 * default main context. Searches walk the widget tree from a root and return unowned pointers,
 * good only while the widget lives. Input takes two routes: keys are emitted as signals on the
 * toplevel, while pointer events go through gtk_main_do_event and so meet any grab. Keys and
 * pointer clicks need a window that is already on screen, which wait_until_drawn waits for. Logged
 * warnings become test failures once the log writer is installed, and pictures go to the artifact
 * folder.
 */
#include "ui_harness_view.h"

#include "test_env.h"
#include "global/fonts.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace vrtest {

namespace {

using Clock = std::chrono::steady_clock;

// Wakes the loop every 10 ms so a predicate that depends on time is checked even when no event
// arrives.
struct Ticker {
  // The callback has no work to do: being dispatched is enough to make a blocking iteration
  // return. It must keep returning G_SOURCE_CONTINUE, or the destructor would remove a source that
  // is already gone.
  guint id = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  ~Ticker() { g_source_remove(id); }
};

std::string label_of(GtkWidget* w) {
  const char* text = nullptr;
  if (GTK_IS_LABEL(w)) {
    text = gtk_label_get_text(GTK_LABEL(w));
  } else if (GTK_IS_BUTTON(w)) {
    text = gtk_button_get_label(GTK_BUTTON(w));
  } else if (GTK_IS_FRAME(w)) {
    text = gtk_frame_get_label(GTK_FRAME(w));
  } else if (GTK_IS_MENU_ITEM(w)) {
    text = gtk_menu_item_get_label(GTK_MENU_ITEM(w));
  }
  return text ? text : "";
}

bool matches(GtkWidget* w, const WidgetQuery& q) {
  if (q.visible_only && !gtk_widget_get_visible(w)) return false;
  if (q.type != G_TYPE_INVALID && !g_type_is_a(G_OBJECT_TYPE(w), q.type)) return false;
  if (!q.name.empty() && q.name != gtk_widget_get_name(w)) return false;
  if (!q.label.empty() && q.label != label_of(w)) return false;
  if (!q.tooltip.empty()) {
    // GTK hands back a newly allocated copy, or null without a tooltip, so it is compared first
    // and freed on both outcomes.
    gchar* tip = gtk_widget_get_tooltip_text(w);
    bool same = tip && q.tooltip == tip;
    g_free(tip);
    if (!same) return false;
  }
  return true;
}

void collect(GtkWidget* w, const WidgetQuery& q, std::vector<GtkWidget*>& out) {
  // Cuts off the whole subtree of a hidden widget: a child's own visible flag can still be set
  // under a hidden parent, and matches() looks at that flag alone.
  if (q.visible_only && !gtk_widget_get_visible(w)) return;
  if (matches(w, q)) out.push_back(w);
  if (!GTK_IS_CONTAINER(w)) return;
  // forall also visits internal children (dialog action areas, combo box entries, ...)
  std::vector<GtkWidget*> children;
  gtk_container_forall(
      GTK_CONTAINER(w),
      [](GtkWidget* child, gpointer data) {
        static_cast<std::vector<GtkWidget*>*>(data)->push_back(child);
      },
      &children);
  for (GtkWidget* child : children) collect(child, q, out);
}

// Unlike gtk_widget_get_visible, both calls also take the ancestors into account, so a button on a
// hidden or insensitive page is refused.
bool usable(GtkWidget* w) { return gtk_widget_is_visible(w) && gtk_widget_is_sensitive(w); }

bool dispatch_key(GtkWidget* toplevel, GdkEventType type, guint keyval, GdkModifierType modifiers) {
  GdkWindow* window = gtk_widget_get_window(toplevel);
  if (!window) return false;
  GdkEvent* event = gdk_event_new(type);
  // The event owns a reference to its window, which gdk_event_free drops; without the extra
  // reference the toplevel would lose its own.
  event->key.window = GDK_WINDOW(g_object_ref(window));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.state = modifiers;
  event->key.keyval = keyval;
  GdkDisplay* display = gdk_window_get_display(window);
  GdkKeymapKey* keys = nullptr;
  gint n_keys = 0;
  // Key bindings may be matched by hardware key as well as by keyval, so the first key that
  // produces this keyval is filled in. If the keymap has none, both fields stay 0.
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                        &n_keys) &&
      n_keys > 0) {
    event->key.hardware_keycode = keys[0].keycode;
    event->key.group = keys[0].group;
  }
  g_free(keys);
  if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
  }
  gboolean handled = FALSE;
  // Emitting on the toplevel lets its handler offer the key to accelerators and to the focused
  // widget, so the focus must be set before this call.
  g_signal_emit_by_name(toplevel, type == GDK_KEY_PRESS ? "key-press-event" : "key-release-event",
                        event, &handled);
  gdk_event_free(event);
  return handled;
}

}  // namespace

bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  Ticker ticker;
  const auto deadline = Clock::now() + timeout;
  while (!done()) {
    // The condition is asked once more at the deadline, so the caller gets its latest state rather
    // than a plain false.
    if (Clock::now() >= deadline) return done();
    // Blocks until some source is ready; the Ticker bounds that wait to about 10 ms, without which
    // an idle loop could sleep past the deadline.
    g_main_context_iteration(nullptr, TRUE);
  }
  return true;
}

void pump(std::chrono::milliseconds duration) {
  const auto deadline = Clock::now() + duration;
  // The predicate itself ends the wait; the timeout is a second longer so that it does not cut in
  // first.
  run_until([&] { return Clock::now() >= deadline; }, duration + 1s);
}

bool wait_until_drawn(Gtk::Widget& window) {
  bool drawn = false;
  // Connected ahead of the default handler (the last argument), and returning false lets the
  // normal drawing go on.
  auto connection = window.signal_draw().connect(
      [&](const Cairo::RefPtr<Cairo::Context>&) {
        drawn = true;
        return false;
      },
      false);
  // A window that is already on screen may have no draw due, so one is requested.
  if (window.get_mapped()) window.queue_draw();
  bool ok = run_until([&] { return drawn && window.get_mapped(); });
  // The handler writes to a local variable, so it must be gone before this function returns, also
  // after a timeout.
  connection.disconnect();
  // let the frame that triggered the draw finish
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
  return ok;
}

std::vector<GtkWidget*> find_all(GtkWidget* root, const WidgetQuery& query) {
  std::vector<GtkWidget*> out;
  if (root) collect(root, query, out);
  return out;
}

GtkWidget* find_widget(GtkWidget* root, const WidgetQuery& query) {
  auto all = find_all(root, query);
  return all.empty() ? nullptr : all.front();
}

Gtk::Window* find_window(const std::string& title) {
  Gtk::Window* found = nullptr;
  GList* list = gtk_window_list_toplevels();
  for (GList* l = list; l && !found; l = l->next) {
    GtkWindow* w = GTK_WINDOW(l->data);
    const char* t = gtk_window_get_title(w);
    if (t && title == t && gtk_widget_get_visible(GTK_WIDGET(w))) found = Glib::wrap(w);
  }
  // Frees the list cells only; the windows belong to GTK.
  g_list_free(list);
  return found;
}

std::vector<std::string> answer(const std::string& title, const std::string& button) {
  Gtk::Window* d = nullptr;
  run_until([&] { return (d = find_window(title)) != nullptr; });
  if (!d) return {};
  wait_until_drawn(*d);
  std::vector<std::string> texts;
  // The texts are copied before the button is pressed, because the dialog and its labels may be
  // destroyed by the answer.
  for (GtkWidget* l : find_all(GTK_WIDGET(d->gobj()), {.type = GTK_TYPE_LABEL}))
    texts.push_back(gtk_label_get_text(GTK_LABEL(l)));
  if (button.empty())
    send_key(*d, GDK_KEY_Return);
  else
    click(*find<Gtk::Button>(*d, {.label = button}));
  // Looks the window up by title again instead of touching `d`, which may no longer exist.
  run_until([&] { return find_window(title) == nullptr; });
  return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& part) {
  return std::any_of(texts.begin(), texts.end(), [&](auto& t) { return t.find(part) != std::string::npos; });
}

bool click(GtkWidget* button) {
  if (!button || !GTK_IS_BUTTON(button) || !usable(button)) return false;
  // Emits the button's signal directly, with no pointer event, so a grab held by a popup plays no
  // part here; click_at covers that case.
  gtk_button_clicked(GTK_BUTTON(button));
  return true;
}

bool type_text(GtkWidget* widget, const std::string& text) {
  if (!widget || !usable(widget)) return false;
  if (GTK_IS_TEXT_VIEW(widget)) {
    if (!gtk_text_view_get_editable(GTK_TEXT_VIEW(widget))) return false;
    gtk_widget_grab_focus(widget);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget));
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_place_cursor(buffer, &end);
    // The interactive insert respects ranges that tags make uneditable, as typing does; the length
    // is in bytes.
    gtk_text_buffer_insert_interactive_at_cursor(buffer, text.data(), int(text.size()), TRUE);
    return true;
  }
  if (!GTK_IS_EDITABLE(widget) || !gtk_editable_get_editable(GTK_EDITABLE(widget))) return false;
  // focus without the select-all that a focused entry does, which the text would replace
  if (!gtk_widget_has_focus(widget)) {
    if (GTK_IS_ENTRY(widget)) {
      gtk_entry_grab_focus_without_selecting(GTK_ENTRY(widget));
    } else {
      gtk_widget_grab_focus(widget);
    }
  }
  GtkEditable* editable = GTK_EDITABLE(widget);
  gtk_editable_set_position(editable, -1);
  // Position -1 means the end, and reading it back gives the real character offset. The insert
  // takes a byte length but advances `position` in characters: "é" after "ab" is two bytes and
  // moves it from 2 to 3.
  gint position = gtk_editable_get_position(editable);
  gtk_editable_insert_text(editable, text.data(), int(text.size()), &position);
  gtk_editable_set_position(editable, position);
  return true;
}

bool send_key(GtkWidget* widget, guint keyval, GdkModifierType modifiers) {
  if (!widget) return false;
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  if (!gtk_widget_get_mapped(toplevel)) return false;
  if (widget != toplevel && gtk_widget_get_can_focus(widget)) gtk_widget_grab_focus(widget);
  bool handled = dispatch_key(toplevel, GDK_KEY_PRESS, keyval, modifiers);
  dispatch_key(toplevel, GDK_KEY_RELEASE, keyval, modifiers);
  return handled;
}

bool click_at(Gtk::Widget& w, int x, int y) {
  auto* top = dynamic_cast<Gtk::Window*>(w.get_toplevel());
  if (!top) return false;
  int tx = 0, ty = 0, ox = 0, oy = 0;
  // Goes from widget to toplevel to screen coordinates: with the toplevel's window at (100, 50)
  // and the widget at (20, 30) in it, point (5, 5) becomes (25, 35) and the pointer is warped to
  // (125, 85).
  if (!w.translate_coordinates(*top, x, y, tx, ty)) return false;
  top->get_window()->get_origin(ox, oy);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
  gdk_device_warp(pointer, gdk_screen_get_default(), ox + tx, oy + ty);
  int wx = 0, wy = 0;
  GdkWindow* window = nullptr;
  // the window under the pointer once the pointer is there; an open popup over it does not count
  if (!run_until([&] {
        // A popup has a toplevel window of its own, so while it covers the spot the comparison
        // fails and the wait ends in false after the default 5 s.
        window = gdk_device_get_window_at_position(pointer, &wx, &wy);
        return window && gdk_window_get_toplevel(window) == top->get_window()->gobj();
      }))
    return false;
  for (auto type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* e = gdk_event_new(type);
    e->button.window = GDK_WINDOW(g_object_ref(window));
    // These are relative to the window found under the pointer, which can be a child window, and
    // not to `w`.
    e->button.x = wx;
    e->button.y = wy;
    e->button.x_root = ox + tx;
    e->button.y_root = oy + ty;
    e->button.button = 1;
    e->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(e, pointer);
    gtk_main_do_event(e);
    gdk_event_free(e);
  }
  pump(std::chrono::milliseconds(30));
  return true;
}

bool pilih_menu(Gtk::Widget& tombol, const std::string& nama) {
  if (!click_at(tombol, 5, 5)) return false;
  Gtk::MenuItem* item = nullptr;
  if (!run_until([&] {
        // A popup menu lives in a toplevel of its own, so all mapped toplevels are searched and
        // not just the button's window.
        for (Gtk::Window* w : Gtk::Window::list_toplevels())
          if (w->get_mapped() && (item = find<Gtk::MenuItem>(*w, {.name = nama}))) return true;
        return false;
      }))
    return false;
  item->activate();
  // Activating the item from code runs its handler but does not close the menu, which would go on
  // holding its grab.
  if (auto* menu = dynamic_cast<Gtk::Menu*>(item->get_parent())) menu->popdown();
  return true;
}

namespace {

// Sends one event to the given window at coordinates already relative to it. The real pointer is
// not moved, unlike in click_at.
void button_event(GdkWindow* window, GdkEventType type, double x, double y, guint button) {
  GdkEvent* e = gdk_event_new(type);
  e->button.window = GDK_WINDOW(g_object_ref(window));
  e->button.send_event = TRUE;
  e->button.time = GDK_CURRENT_TIME;
  e->button.x = x;
  e->button.y = y;
  e->button.button = button;
  gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window))));
  gtk_main_do_event(e);
  gdk_event_free(e);
}

}  // namespace

void press_at(GdkWindow* window, double x, double y, guint button) {
  button_event(window, GDK_BUTTON_PRESS, x, y, button);
}

void double_click_at(GdkWindow* window, double x, double y) {
  // GDK reports the second press twice, first as a plain press and then as GDK_2BUTTON_PRESS, so
  // handlers of either kind see what they expect.
  for (auto type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE, GDK_BUTTON_PRESS, GDK_2BUTTON_PRESS, GDK_BUTTON_RELEASE})
    button_event(window, type, x, y, 1);
}

namespace {

GLogWriterOutput log_writer(GLogLevelFlags level, const GLogField* fields, gsize n, gpointer) {
  if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
    std::string domain, message;
    for (gsize i = 0; i < n; ++i) {
      const std::string key = fields[i].key;
      // A negative length marks a null-terminated string; a field with an explicit length may lack
      // the terminator and is skipped.
      const char* value = fields[i].length < 0 ? static_cast<const char*>(fields[i].value) : nullptr;
      if (!value) continue;
      if (key == "GLIB_DOMAIN") domain = value;
      else if (key == "MESSAGE") message = value;
    }
    // Records a failure without leaving the function, so the running test continues and the
    // message still reaches the default writer below.
    ADD_FAILURE() << (level & G_LOG_LEVEL_WARNING ? "WARNING " : "CRITICAL ") << domain << ": " << message;
  }
  return g_log_writer_default(level, fields, n, nullptr);
}

}  // namespace

// GLib accepts a writer function only once per process, so a second call is an error.
void fail_on_log_warnings() { g_log_set_writer_func(log_writer, nullptr, nullptr); }

std::string save_png(GtkWidget* widget, const std::string& name) {
  if (!widget || !gtk_widget_get_realized(widget)) return "";
  // a layout still pending is done first: a widget is drawn only once it has its size
  if (GtkWidget* top = gtk_widget_get_toplevel(widget); GTK_IS_CONTAINER(top))
    gtk_container_check_resize(GTK_CONTAINER(top));
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  // GTK gives a widget 1 x 1 until it is first allocated, so such a size means there is nothing to
  // draw yet.
  if (width <= 1 || height <= 1) return "";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  const std::string path = artifacts_dir() + "/" + name + ".png";
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok ? path : "";
}

std::string save_screen_png(Gtk::Window& window, const std::string& name) {
  auto gdk = window.get_window();
  if (!gdk) return "";
  pump(std::chrono::milliseconds(150));
  // Copies pixels from the GDK window, which exists only once the window is realized; hence the
  // null check above.
  auto shot = Gdk::Pixbuf::create(gdk, 0, 0, window.get_width(), window.get_height());
  if (!shot) return "";
  const std::string path = artifacts_dir() + "/" + name + ".png";
  shot->save(path, "png");
  return path;
}

void hanya_simbol() {
  namespace fs = std::filesystem;
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path assets = fs::path(artifacts_dir()) / ("assets-tanpa-font-" + std::to_string(::getpid()));
  fs::create_directories(assets / "symbols");
  fs::copy_file(source_dir() + "/assets/symbols/VarnoRetailSymbols.ttf", assets / "symbols/VarnoRetailSymbols.ttf",
                fs::copy_options::overwrite_existing);
  // Clearing comes before registering, since it would drop the symbol font too.
  FcConfigAppFontClear(FcConfigGetCurrent());
  EXPECT_FALSE(registerBundleFonts(assets.string())) << "no fetched fonts beside the symbols";
}

}  // namespace vrtest

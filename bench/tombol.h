// A key press and release as a window receives them from the keyboard: the window hands them to
// its focus widget, as it does for a real key (and a scanner's Enter).
#pragma once

#include <gtkmm.h>

inline void kirim_tombol(Gtk::Window& w, guint keyval) {
  GdkDisplay* display = gdk_display_get_default();
  GdkKeymapKey* keys = nullptr;
  gint n = 0;
  gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &n);
  for (GdkEventType t : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* e = gdk_event_new(t);
    e->key.window = static_cast<GdkWindow*>(g_object_ref(w.get_window()->gobj()));
    e->key.keyval = keyval;
    e->key.send_event = TRUE;
    e->key.time = GDK_CURRENT_TIME;
    if (n > 0) {
      e->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
      e->key.group = static_cast<guint8>(keys[0].group);
    }
    gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gboolean handled = FALSE;
    g_signal_emit_by_name(w.gobj(), t == GDK_KEY_PRESS ? "key-press-event" : "key-release-event", e, &handled);
    gdk_event_free(e);
  }
  g_free(keys);
}

#include "my_application.h"

#include <cstdio>

int main(int argc, char** argv) {
  // Without a display GTK would end the process from inside the application start-up; say
  // plainly what is missing instead. The arguments stay untouched for the application's entry.
  // Everything here is drawn with cairo; nothing asks for OpenGL. Left alone, GDK would load the
  // system's GL driver while it opens the display only to look at its visuals (a software driver
  // brings a whole compiler along), and the first window would wait for that. A GDK_GL of the
  // user's own is kept; the one set here goes once the display is open, so that the programs
  // started from this one choose for themselves.
  const bool gl_own = g_getenv("GDK_GL") != nullptr;
  if (!gl_own) g_setenv("GDK_GL", "disable", TRUE);
  const bool display = gtk_init_check(nullptr, nullptr);
  if (!gl_own) g_unsetenv("GDK_GL");
  if (!display) {
    std::fprintf(stderr, "varnoretail_nx: cannot open a display (DISPLAY or WAYLAND_DISPLAY)\n");
    return 1;
  }
  g_autoptr(MyApplication) app = my_application_new();
  return g_application_run(G_APPLICATION(app), argc, argv);
}

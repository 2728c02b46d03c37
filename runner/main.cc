#include "my_application.h"

#include <cstdio>

int main(int argc, char** argv) {
  // Without a display GTK would end the process from inside the application start-up; say
  // plainly what is missing instead. The arguments stay untouched for the application's entry.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "varnoretail_nx: cannot open a display (DISPLAY or WAYLAND_DISPLAY)\n");
    return 1;
  }
  g_autoptr(MyApplication) app = my_application_new();
  return g_application_run(G_APPLICATION(app), argc, argv);
}

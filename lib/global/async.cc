#include "global/async.h"

#include <glib.h>

namespace {

gboolean run_once(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void drop(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void run_later(std::function<void()> fn) {
  // An idle source attached to the default context: thread-safe, and it wakes the loop.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT_IDLE);
  g_source_set_callback(source, run_once, new std::function<void()>(std::move(fn)), drop);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

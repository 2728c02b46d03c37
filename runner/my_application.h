#ifndef RUNNER_MY_APPLICATION_H_
#define RUNNER_MY_APPLICATION_H_

#include <gtk/gtk.h>

G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

/**
 * my_application_new:
 *
 * Creates the VarnoRetail NX application: one window holding the application library's view.
 *
 * Returns: a new #MyApplication.
 */
MyApplication* my_application_new();

#endif  // RUNNER_MY_APPLICATION_H_

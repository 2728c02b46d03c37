/*
 * Shows GTK's native open dialog and reports the chosen path through a callback. open_file()
 * builds the dialog with its filters, hands dialog and callback to a heap-allocated OpenJob and
 * returns; on_response() later frees both and then calls back. Registration wraps this in a
 * FileSelector that asks for its parent window at each opening.
 */
#include "file_selector/file_selector_plugin.h"

#include <glib.h>

namespace vr::plugins {

namespace {

// "*.[pP][nN][gG]": file-chooser patterns are case-sensitive, file names on disk are not uniform.
std::string any_case_pattern(const std::string& extension) {
  // Only ASCII letters become a pair in brackets; other characters are copied. "jp2" gives
  // "*.[jJ][pP]2".
  std::string pattern = "*.";
  for (char c : extension) {
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += g_ascii_tolower(c);
      pattern += g_ascii_toupper(c);
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// Keeps what must outlive open_file(): the reference to the dialog, and the callback.
// on_response() releases it.
struct OpenJob {
  GtkFileChooserNative* dialog;
  std::function<void(std::optional<std::string>)> done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* job = static_cast<OpenJob*>(data);
  std::optional<std::string> path;
  if (response == GTK_RESPONSE_ACCEPT) {
    // Can be NULL even after accepting, when the choice has no local path; the caller then gets
    // nothing, as for a cancel. The string is ours to free.
    if (gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
      path = file;
      g_free(file);
    }
  }
  // Moved out first, so the job and dialog are gone before the callback runs and it can open
  // another dialog.
  auto done = std::move(job->done);
  g_object_unref(job->dialog);
  delete job;
  if (done) done(path);
}

class NativeFileSelector : public FileSelector {
 public:
  explicit NativeFileSelector(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

  void open_file(const OpenFileOptions& options,
                 std::function<void(std::optional<std::string>)> done) override {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        options.title.c_str(), parent_ ? parent_() : nullptr, GTK_FILE_CHOOSER_ACTION_OPEN,
        options.confirm_button_text.empty() ? nullptr : options.confirm_button_text.c_str(),
        nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    for (const FileTypeGroup& group : options.type_groups) {
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, group.label.c_str());
      for (const std::string& ext : group.extensions) {
        gtk_file_filter_add_pattern(filter, any_case_pattern(ext).c_str());
      }
      gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);  // takes the filter
    }
    if (!options.initial_directory.empty()) {
      gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog),
                                          options.initial_directory.c_str());
    }
    // From here the response handler owns the job and the dialog; neither may be freed in this
    // function.
    auto* job = new OpenJob{dialog, std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), job);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  }

 private:
  std::function<GtkWindow*()> parent_;
};

}  // namespace

std::shared_ptr<FileSelector> make_file_selector(std::function<GtkWindow*()> parent) {
  return std::make_shared<NativeFileSelector>(std::move(parent));
}

void file_selector_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar) {
  // The cast stores the instance under the interface type FileSelector, not the concrete class.
  registrar->set_instance(std::static_pointer_cast<FileSelector>(
      make_file_selector(registrar->window_lookup())));
}

}  // namespace vr::plugins

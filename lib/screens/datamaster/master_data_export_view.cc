/*
 * Takes the finished workbook bytes through the save dialog, onto the disk and into the desktop's
 * default application. Each step is asynchronous and hands its outcome to the next through a
 * callback, ending in a single `done`. Two replaceable functions frame the path:
 * simpan_dengan_dialog is installed as the export's destination at load, and set_buka_file
 * exchanges the opener.
 */
#include "screens/datamaster/master_data_export_view.h"

#include <gtkmm.h>

#include <memory>

#include "core/catat.h"
#include "global/keluarkanpesan_view.h"
#include "screens/datamaster/ChangeNotifier/master_data_export.h"

namespace export_master {

namespace {

// Carries the callback through GIO's untyped user data pointer; made with new at the launch and
// freed in its completion.
struct Peluncuran {
  std::function<void(const std::string&)> done;
};

void buka_default(const std::string& path, std::function<void(const std::string&)> done) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (!uri) {
    done(std::string("File tidak bisa dibuka: ") + (error ? error->message : path));
    g_clear_error(&error);
    return;
  }
  GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gdk_display_get_default());
  g_app_info_launch_default_for_uri_async(
      uri, G_APP_LAUNCH_CONTEXT(context), nullptr,
      [](GObject*, GAsyncResult* result, gpointer data) {
        // Takes ownership first, so the callback is freed whichever branch follows.
        std::unique_ptr<Peluncuran> p(static_cast<Peluncuran*>(data));
        GError* e = nullptr;
        if (g_app_info_launch_default_for_uri_finish(result, &e)) {
          p->done("");
        } else {
          p->done(std::string("File tidak bisa dibuka: ") + (e ? e->message : ""));
          g_clear_error(&e);
        }
      },
      new Peluncuran{std::move(done)});
  // The launch keeps its own hold on the context and the address, so both can be released while it
  // is still running.
  g_object_unref(context);
  g_free(uri);
}

BukaFile& buka_terpasang() {
  // A local static is built on first use, so it is ready even for a call made while other statics
  // are being initialised.
  static BukaFile b = buka_default;
  return b;
}

// The window the user works in: the focused toplevel, else the first visible one.
Gtk::Window* jendela_kerja() {
  Gtk::Window* pertama = nullptr;
  for (Gtk::Window* w : Gtk::Window::list_toplevels()) {
    // Dialogs and menus carry other type hints and are skipped, so a message is not attached to a
    // save dialog that is about to go.
    if (!w->get_visible() || w->get_type_hint() != Gdk::WINDOW_TYPE_HINT_NORMAL) continue;
    if (w->is_active()) return w;
    if (!pertama) pertama = w;
  }
  return pertama;
}

// The initialiser exists for its side effect: it registers the dialog when the library loads, and
// the comma gives the constant its value.
[[maybe_unused]] const bool terpasang = (set_simpan(simpan_dengan_dialog), true);

// Where the save dialog starts: the user's documents folder, else the home folder.
std::string folder_awal() {
  const char* dokumen = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  // The documents folder may be unset (null) or configured but missing on disk; both fall back to
  // home.
  if (dokumen && g_file_test(dokumen, G_FILE_TEST_IS_DIR)) return dokumen;
  return g_get_home_dir();
}

}  // namespace

// An empty function restores the default opener.
void set_buka_file(BukaFile buka) { buka_terpasang() = buka ? std::move(buka) : BukaFile(buka_default); }

void simpan_dengan_dialog(const std::string& bytes, std::function<void(const std::string& gagal)> done) {
  // Not owned by any parent: the response handler below deletes it.
  auto* dialog = new Gtk::FileChooserDialog("Simpan file ke :", Gtk::FILE_CHOOSER_ACTION_SAVE);
  if (Gtk::Window* parent = jendela_kerja()) dialog->set_transient_for(*parent);
  dialog->set_modal(true);
  dialog->add_button("_Batal", Gtk::RESPONSE_CANCEL);
  dialog->add_button("_Simpan", Gtk::RESPONSE_ACCEPT);
  dialog->set_default_response(Gtk::RESPONSE_ACCEPT);
  dialog->set_do_overwrite_confirmation(true);
  dialog->set_current_folder(folder_awal());
  dialog->set_current_name("ImportData.xlsx");
  dialog->signal_response().connect([dialog, bytes, done = std::move(done)](int response) {
    const std::string path = response == Gtk::RESPONSE_ACCEPT ? dialog->get_filename() : std::string();
    dialog->hide();
    // Deleted from the idle loop, because the dialog owns this running handler along with its
    // captured `bytes` and `done`.
    Glib::signal_idle().connect_once([dialog] { delete dialog; });
    if (path.empty()) return done("");  // cancelled: nothing written, nothing opened
    GError* error = nullptr;
    // Writes through a temporary file that is renamed into place and flushed, so a failed write
    // does not leave a half-written file under the chosen name.
    if (!g_file_set_contents_full(path.c_str(), bytes.data(), gssize(bytes.size()),
                                  GFileSetContentsFlags(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE),
                                  0644, &error)) {
      done(std::string("File tidak bisa disimpan: ") + (error ? error->message : path));
      g_clear_error(&error);
      return;
    }
    // `path` and `done` are copied, since the launch can finish after this handler and the dialog
    // are gone.
    buka_terpasang()(path, [path, done](const std::string& gagal) {
      if (!gagal.empty()) {
        // the file is written; only no application here opens it: say so calmly, the list stays
        catat::gagal(gagal);
        if (Gtk::Window* parent = jendela_kerja())
          keluarkanpesan(*parent, "Export data",
                         "File sudah disimpan di:\r\n" + path +
                             "\r\n\r\nTidak ada aplikasi di komputer ini yang bisa membuka file .xlsx.");
      }
      // Reached whether or not an application opened the file, since the export itself succeeded
      // with the write.
      done("");
    });
  });
  dialog->show();
}

}  // namespace export_master

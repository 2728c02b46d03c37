/*
 * Prints PDF files through the GTK print dialog and saves copies of them through a file chooser.
 * Printing renders each page with Poppler when GTK asks for it; sharing copies the file unchanged.
 * Both normally finish after the call has returned, so the document, the callback and the
 * operation or job are kept alive by the signal handlers until the outcome is reported. Failures
 * arrive as a PrintResult, not as an exception.
 */
#include "printing/printing_plugin.h"

#include <gtkmm.h>
#include <poppler.h>

#include <algorithm>

namespace vr::plugins {

namespace {

using Outcome = PrintResult::Outcome;

PrintResult failed(std::string error) { return PrintResult{Outcome::failed, std::move(error)}; }

// Opens the PDF; nullptr with the reason in `error` when it cannot be read.
PopplerDocument* open_pdf(const std::string& path, std::string& error) {
  // Shared by both steps: if the path gives no URI, Poppler is not called and the first error is
  // kept. The caller owns the returned document.
  GError* gerror = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, &gerror);
  PopplerDocument* doc = uri ? poppler_document_new_from_file(uri, nullptr, &gerror) : nullptr;
  g_free(uri);
  if (!doc) error = gerror ? gerror->message : "the PDF file cannot be read";
  g_clear_error(&gerror);
  return doc;
}

// Called once per sheet, with numbers from 0. A page that cannot be loaded leaves its sheet blank.
void draw_page(PopplerDocument* doc, const Glib::RefPtr<Gtk::PrintContext>& context, int number) {
  PopplerPage* page = poppler_document_get_page(doc, number);
  if (!page) return;
  double width = 0, height = 0;
  poppler_page_get_size(page, &width, &height);
  cairo_t* cr = context->get_cairo_context()->cobj();
  // The smaller ratio keeps the proportions and fits the whole page: 595 x 842 points on an area
  // of 595 x 421 gives min(1, 0.5) = 0.5. Smaller pages are enlarged in the same way.
  const double scale = std::min(context->get_width() / width, context->get_height() / height);
  // Save and restore confine the scaling to this page's drawing.
  cairo_save(cr);
  cairo_scale(cr, scale, scale);
  poppler_page_render_for_printing(page, cr);
  cairo_restore(cr);
  g_object_unref(page);
}

class PdfPrinting : public Printing {
 public:
  explicit PdfPrinting(std::function<GtkWindow*()> parent) : parent_(std::move(parent)) {}

  void print_pdf(const std::string& path, const std::string& job_name,
                 std::function<void(const PrintResult&)> done) override {
    std::string error;
    PopplerDocument* doc = open_pdf(path, error);
    if (!doc) {
      // An unreadable file is reported before print_pdf() returns, so a caller must be ready for
      // `done` during the call itself.
      done(failed(error));
      return;
    }
    auto operation = Gtk::PrintOperation::create();
    operation->set_job_name(job_name);
    operation->set_n_pages(poppler_document_get_n_pages(doc));
    // Lets run() return while the dialog or printing is still going on, where the platform
    // supports it. Locals of this function can therefore be gone by the time a page is drawn.
    operation->set_allow_async(true);
    operation->set_embed_page_setup(true);
    // The handler holds a plain pointer; the document's reference is released in report_once,
    // after drawing has ended.
    operation->signal_draw_page().connect(
        [doc](const Glib::RefPtr<Gtk::PrintContext>& context, int number) {
          draw_page(doc, context, number);
        });
    // `done` runs once, whether the outcome comes from signal_done or from run() throwing
    auto report = std::make_shared<std::function<void(const PrintResult&)>>(std::move(done));
    auto report_once = [report, doc](const PrintResult& result) {
      // The copies of this lambda share one function object through `report`. The first call
      // empties it, so a second neither calls back nor releases the document again.
      if (!*report) return;
      auto callback = std::move(*report);
      *report = nullptr;
      g_object_unref(doc);
      callback(result);
    };
    // the operation keeps itself alive until it reports done
    operation->signal_done().connect(
        [operation, report_once](Gtk::PrintOperationResult result) mutable {
          PrintResult outcome;
          // An outcome that is neither cancel nor error leaves the default PrintResult, the same
          // value share_pdf reports after a successful copy.
          if (result == Gtk::PRINT_OPERATION_RESULT_CANCEL) outcome.outcome = Outcome::cancelled;
          if (result == Gtk::PRINT_OPERATION_RESULT_ERROR) outcome = failed("printing failed");
          // The handler holds the operation that holds the handler. Moving the reference out
          // breaks this circle, and `keep` lets the operation live until the report is done.
          auto keep = std::move(operation);
          report_once(outcome);
        });
    try {
      Gtk::Window* parent = parent_ && parent_() ? Glib::wrap(parent_()) : nullptr;
      if (parent) {
        operation->run(Gtk::PRINT_OPERATION_ACTION_PRINT_DIALOG, *parent);
      } else {
        operation->run(Gtk::PRINT_OPERATION_ACTION_PRINT_DIALOG);
      }
    } catch (const Glib::Error& e) {
      // Starting the print can throw; the caller then gets the error's text through the same
      // single report.
      report_once(failed(e.what()));
    }
  }

  void share_pdf(const std::string& path, const std::string& suggested_name,
                 std::function<void(const PrintResult&)> done) override {
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
        "Simpan PDF", parent_ ? parent_() : nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
    // The user is asked before an existing file is replaced, which is why the copy can use
    // G_FILE_COPY_OVERWRITE.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), suggested_name.c_str());
    auto* job = new ShareJob{path, std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(on_share_response), job);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  }

 private:
  // Carries the source path and callback through the dialog and the copy. finish() is where it
  // ends, on each path.
  struct ShareJob {
    std::string source;
    std::function<void(const PrintResult&)> done;
  };

  // Deletes the job before calling back, so the job must not be used after this call.
  static void finish(ShareJob* job, const PrintResult& result) {
    auto done = std::move(job->done);
    delete job;
    if (done) done(result);
  }

  static void on_share_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* job = static_cast<ShareJob*>(data);
    gchar* target = response == GTK_RESPONSE_ACCEPT
                        ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))
                        : nullptr;
    // The name has been read by now, so the dialog can go before the copy starts.
    g_object_unref(dialog);
    if (!target) {
      finish(job, PrintResult{Outcome::cancelled, ""});
      return;
    }
    GFile* from = g_file_new_for_path(job->source.c_str());
    GFile* to = g_file_new_for_path(target);
    g_free(target);
    // Runs without blocking the window. The job goes along as user data and is finished in the
    // completion callback.
    g_file_copy_async(
        from, to, G_FILE_COPY_OVERWRITE, G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          GError* error = nullptr;
          auto* share = static_cast<ShareJob*>(data);
          if (g_file_copy_finish(G_FILE(source), result, &error)) {
            finish(share, PrintResult{});
          } else {
            // failed() copies the message into the result, so the error may be freed only
            // afterwards.
            finish(share, failed(error->message));
            g_error_free(error);
          }
        },
        job);
    // The running copy holds its own references to both files, so ours can be dropped at once.
    g_object_unref(from);
    g_object_unref(to);
  }

  std::function<GtkWindow*()> parent_;
};

}  // namespace

std::shared_ptr<Printing> make_printing(std::function<GtkWindow*()> parent) {
  return std::make_shared<PdfPrinting>(std::move(parent));
}

void printing_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar) {
  // Registered under the interface type Printing, with the registrar's window lookup as the source
  // of the parent window.
  registrar->set_instance(std::static_pointer_cast<Printing>(
      make_printing(registrar->window_lookup())));
}

}  // namespace vr::plugins

#pragma once
// Printing plug-in: print a PDF file on a printer of the user's choice, and share it by saving a
// copy where the user chooses.
//
//   printing->print_pdf("/tmp/laporan.pdf", "Laporan penjualan",
//                       [](const vr::plugins::PrintResult& r) { ... });
#include "embedding/plugin_registry.h"

#include <functional>
#include <memory>
#include <string>

namespace vr::plugins {

inline constexpr char kPrintingName[] = "printing";

struct PrintResult {
  enum class Outcome { done, cancelled, failed };
  Outcome outcome = Outcome::done;
  std::string error;  // why it failed
};

class Printing {
 public:
  virtual ~Printing() = default;
  // Opens the print dialog for the PDF at `path` and prints all its pages, each scaled to fit the
  // paper. Returns at once; `done` runs once with the outcome.
  virtual void print_pdf(const std::string& path, const std::string& job_name,
                         std::function<void(const PrintResult&)> done) = 0;
  // Asks where to save a copy of the PDF (starting with `suggested_name`) and copies it there.
  virtual void share_pdf(const std::string& path, const std::string& suggested_name,
                         std::function<void(const PrintResult&)> done) = 0;
};

std::shared_ptr<Printing> make_printing(std::function<GtkWindow*()> parent);

void printing_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar);

}  // namespace vr::plugins

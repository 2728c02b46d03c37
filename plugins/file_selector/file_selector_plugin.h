#pragma once
// File selector plug-in: the desktop's native file-open dialog with file-type filters.
//
//   selector->open_file({.title = "Pilih gambar",
//                        .type_groups = {{"Gambar", {"jpg", "jpeg", "png"}}}},
//                       [](std::optional<std::string> path) { if (path) ... });
#include "embedding/plugin_registry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vr::plugins {

inline constexpr char kFileSelectorName[] = "file_selector";

struct FileTypeGroup {
  std::string label;                    // e.g. "Gambar"
  std::vector<std::string> extensions;  // without the dot; matched in any letter case
};

struct OpenFileOptions {
  std::string title;
  std::vector<FileTypeGroup> type_groups;  // the first group is selected; none = all files
  std::string initial_directory;           // empty = the dialog's own choice
  std::string confirm_button_text{};       // empty = the dialog's own "Open"
};

class FileSelector {
 public:
  virtual ~FileSelector() = default;
  // Shows the dialog and returns at once; `done` receives the chosen file's path, or nothing when
  // the user cancelled.
  virtual void open_file(const OpenFileOptions& options,
                         std::function<void(std::optional<std::string>)> done) = 0;
};

std::shared_ptr<FileSelector> make_file_selector(std::function<GtkWindow*()> parent);

void file_selector_plugin_register_with_registrar(vr::embedding::PluginRegistrar* registrar);

}  // namespace vr::plugins

// The desktop side of the list export: the save dialog "Simpan file ke :" proposing
// "ImportData.xlsx", writing the file and opening it with the desktop's default application.
// Loading the program library installs it as the export's destination (export_master::set_simpan).
#pragma once

#include <functional>
#include <string>

namespace export_master {

// Opens a written file; `done` receives "" or the failure's text. The default hands the file to
// the desktop's default application for its type.
using BukaFile = std::function<void(const std::string& path, std::function<void(const std::string& gagal)> done)>;
void set_buka_file(BukaFile buka);

// The destination installed at load: the save dialog (starting in the documents folder), the write
// (flushed to disk) and the opening. When no application opens the file, a message says where it
// was saved and the export counts as done.
void simpan_dengan_dialog(const std::string& bytes, std::function<void(const std::string& gagal)> done);

}  // namespace export_master

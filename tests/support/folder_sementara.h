// The temporary folder of a test program. Each test process makes a folder of its own under
// VR_TEST_TMP (the build tree's test-tmp, set by tests/CMakeLists.txt) and points TMPDIR at it
// before anything reads it, so that what a test, the program's code or a stand-in it starts writes
// "to the temporary folder" never reaches the system's; the folder goes, with all in it, when the
// tests of the process have run.
#pragma once

#include <string>

namespace vrtest {

// Makes the process's folder and sets TMPDIR to it. First thing in main, before GLib reads it.
void pakai_folder_sementara();
// The process's folder ("" before pakai_folder_sementara).
const std::string& folder_sementara();
// After the tests ran: removes the folder and returns `kode`, the tests' exit code.
int tutup_folder_sementara(int kode);

}  // namespace vrtest

#pragma once
// Where the tests find the source tree, the bundle, the private MariaDB and their artifact folder.
#include <string>

namespace vrtest {

std::string source_dir();     // VR_SOURCE_DIR
std::string bundle_dir();     // VR_BUNDLE_DIR
std::string artifacts_dir();  // VR_TEST_ARTIFACTS (created on demand)
int db_port();                // VR_TEST_DB_PORT
std::string db_socket();      // VR_TEST_DB_SOCKET

// The private MariaDB's accounts (scripts/test-db.sh): the administrator is the operating system
// user through the socket; the program's account and its password (from program.cnf beside the
// socket) reach `toko_1_3` over TCP as the program does.
std::string admin_user();
std::string program_user();
std::string program_password();

}  // namespace vrtest

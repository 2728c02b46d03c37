#pragma once
// Where the tests find the source tree, the bundle, the private MariaDB and their artifact folder.
#include <string>

namespace vrtest {

std::string source_dir();     // VR_SOURCE_DIR
std::string bundle_dir();     // VR_BUNDLE_DIR
std::string artifacts_dir();  // VR_TEST_ARTIFACTS (created on demand)
int db_port();                // VR_TEST_DB_PORT
std::string db_socket();      // VR_TEST_DB_SOCKET

}  // namespace vrtest

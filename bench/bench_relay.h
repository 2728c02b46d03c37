// The one relay of the benchmark binary: every benchmark family that talks to the relay shares it
// (a second relay on the same port could not bind). It runs on a thread of its own, with its own
// main loop and MySQL connection, so that benchmarks may block on their sockets or pump their own
// main loop while it serves.
#pragma once

#include <string>

namespace vrbench {

inline constexpr const char* kApi = "bench";  // the relay's access code in the benchmarks

// The private test MariaDB's port (VR_TEST_DB_PORT).
unsigned db_port();

// Starts the relay on first use (relay_port(), mode "mysql5", operator "kasir1") and returns its
// port. Throws when it cannot start.
unsigned shared_relay();

}  // namespace vrbench

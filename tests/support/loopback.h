// A plain blocking TCP client connection to a server on this machine, for tests that speak to a
// server (relay, stand-in) byte for byte.
#pragma once

#include <chrono>

namespace vrtest {

// Connects to 127.0.0.1:`port`; reads on the socket give up after `read_wait`. Returns the socket,
// which the caller closes, or -1 when nothing answers on the port.
int connect_loopback(unsigned port, std::chrono::milliseconds read_wait);

}  // namespace vrtest

// A plain blocking TCP client connection to a server on this machine, for tests that speak to a
// server (relay, stand-in) byte for byte.
#pragma once

#include <chrono>

namespace vrtest {

// Connects to 127.0.0.1:`port`; reads on the socket give up after `read_wait`. Returns the socket,
// which the caller closes, or -1 when nothing answers on the port. A `receive_buffer` above 0 makes
// the socket's receive buffer that small (a client that reads slowly).
int connect_loopback(unsigned port, std::chrono::milliseconds read_wait, int receive_buffer = 0);

// A loopback port on which nothing listens now (the system's choice of a free one).
unsigned port_bebas();

}  // namespace vrtest

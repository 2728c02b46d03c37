// How a screen's state reaches the database: one sender type, the gateway call of
// global/server.h or a stand-in that tests and benchmarks hand in.
#pragma once

#include <functional>
#include <string>

#include "global/server.h"

// Sends a request: a query envelope (execute false) or an SQL batch (execute true), as
// sendtoServer takes them.
using EditorSender = std::function<void(const std::string& text, bool execute, ServerReply done)>;
// The gateway itself.
EditorSender gateway_sender();

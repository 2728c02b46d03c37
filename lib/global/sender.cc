/*
 * Wraps sendtoServer as an EditorSender.
 */
#include "global/sender.h"

// Captures nothing: sendtoServer reads mode and credentials at each send.
EditorSender gateway_sender() {
  return [](const std::string& text, bool execute, ServerReply done) {
    sendtoServer(text, execute, std::move(done));
  };
}

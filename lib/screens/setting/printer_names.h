#pragma once
// The names of the printers this workstation can print to, for the receipt-printer choice.
// Asked of the local print service (CUPS); none where it is not running.
#include <functional>
#include <string>
#include <vector>

class PrinterNames {
 public:
  // The names in the print service's order; empty when it cannot be reached. Blocks while the
  // service answers: call it off the main loop.
  static std::vector<std::string> baca();
  // Runs baca() on a worker thread and hands the names to `done` on the main loop.
  static void all(std::function<void(std::vector<std::string>)> done);
};

/*
 * Reads the print destinations from CUPS on a worker thread and hands their names back on the main
 * loop.
 */
#include "screens/setting/printer_names.h"

#include <cups/cups.h>

#include <thread>

#include "global/async.h"

std::vector<std::string> PrinterNames::baca() {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests(&dests);
  std::vector<std::string> names;
  // An instance is another set of options for a printer already listed, so it is skipped.
  for (int i = 0; i < n; ++i)
    if (!dests[i].instance) names.emplace_back(dests[i].name);
  cupsFreeDests(n, dests);
  return names;
}

void PrinterNames::all(std::function<void(std::vector<std::string>)> done) {
  std::thread([done = std::move(done)]() mutable {
    auto names = baca();
    run_later([done = std::move(done), names = std::move(names)]() mutable { done(std::move(names)); });
  }).detach();
}

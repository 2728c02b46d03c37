// The private print spooler of the receipt tests (scripts/test-cups.sh): it runs on this build's
// cups port with one raw queue "nota", which is the chosen receipt printer while it runs.
#pragma once

#include <string>

namespace vrtest {

class Spooler {
 public:
  // Starts the spooler under `nama` in the artifacts folder; ok() says whether it runs.
  explicit Spooler(const std::string& nama = "cups");
  // Stops it; no printer is chosen any more.
  ~Spooler();
  Spooler(const Spooler&) = delete;
  Spooler& operator=(const Spooler&) = delete;

  bool ok() const { return ok_; }
  // The bytes of the last job the queue printed ("" before the first).
  std::string isi() const;

 private:
  std::string dir_;
  bool ok_ = false;
};

}  // namespace vrtest

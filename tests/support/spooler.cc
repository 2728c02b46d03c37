/*
 * Runs the test print spooler through a shell script, points CUPS clients at it with CUPS_SERVER
 * and picks its queue as the receipt printer; isi() reads back what was printed.
 */
#include "support/spooler.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "global/config.h"
#include "support/test_env.h"

namespace vrtest {

Spooler::Spooler(const std::string& nama) : dir_(artifacts_dir() + "/" + nama) {
  // Derived from the database port: 24000 there gives 20000 here.
  const std::string port = std::to_string(db_port() - 4000);
  ok_ = std::system(("'" + source_dir() + "/scripts/test-cups.sh' start '" + dir_ + "' " + port + " >/dev/null").c_str()) ==
        0;
  setenv("CUPS_SERVER", ("127.0.0.1:" + port).c_str(), 1);
  pilihan_printer = "nota";
}

Spooler::~Spooler() {
  pilihan_printer.clear();
  std::system(("'" + source_dir() + "/scripts/test-cups.sh' stop '" + dir_ + "'").c_str());
}

std::string Spooler::isi() const {
  std::ifstream f(dir_ + "/out/nota.bin", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

}  // namespace vrtest

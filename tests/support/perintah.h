// Runs a program from a test and waits for it: its exit status and what it wrote.
#pragma once

#include <string>
#include <vector>

namespace vrtest {

struct HasilPerintah {
  int status = -1;  // as waitpid gives it
  std::string out, err;
  bool keluar(int kode) const;  // exited with `kode`
  bool ok() const { return keluar(0); }
};

// `args[0]` is looked up on PATH; standard input is /dev/null. `env` ("NAME=value" each), when not
// empty, is the whole environment of the program. A program that cannot start gives status -1 and
// the reason in `err`.
HasilPerintah jalankan(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

}  // namespace vrtest

/*
 * Derives the maker's web addresses, reading the environment anew at each call.
 */
#include "screens/home/pembuat.h"

#include <cstdlib>

namespace pembuat {

std::string base_url() {
  const char* v = std::getenv("VR_MAKER_URL");
  // Set but empty counts as unset.
  if (v && *v) return v;
  return std::string("https://") + kHost;
}

std::string register_url() { return base_url() + "/__register.php"; }

}  // namespace pembuat

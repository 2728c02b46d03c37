// Scratch.
#pragma once

#include <string>

namespace vr::relay {
std::string perintah_hapus_uji(const std::string& kode);
}  // namespace vr::relay

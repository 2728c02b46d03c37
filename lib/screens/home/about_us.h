// What the about page shows that is not drawing: the animated slogan and the maker's links.
#pragma once

#include <string>

#include "global/color_constants.h"

// The slogan of the moment for the controller value v (0..1 over five seconds, repeating).
struct SloganSaatIni {
  std::string teks;  // one slogan per second, in order
  Argb warna;        // white at v = 0 blending to greenColor at v = 1
  double opacity;    // 1 - v / 10
  double scale;      // 1 + v
};
SloganSaatIni slogan_pada(double v);

std::string link_whatsapp();   // the messaging service's send link for the hotline
std::string link_instagram();  // the maker's profile page
std::string link_web();        // the maker's home page, plain web scheme

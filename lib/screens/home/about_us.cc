/*
 * Turns a position in the animation into the slogan's text, colour, opacity and scale, and
 * assembles the page's links from the constants in pembuat.
 */
#include "screens/home/about_us.h"

#include <algorithm>
#include <cmath>

#include "screens/home/pembuat.h"

SloganSaatIni slogan_pada(double v) {
  static const char* const slogans[] = {"Stabil", "Powerfull", "Pelayanan ramah", "Sistem akurat", "Tenaga Ahli"};
  v = std::clamp(v, 0.0, 1.0);
  // The remainder wraps the end of the range to the first slogan: v = 0.5 gives index 2, v = 1
  // gives 5 % 5 = 0.
  const int i = static_cast<int>(std::floor(v * 5)) % 5;
  const Argb to = greenColor();
  auto mix = [v](int a, int b) { return static_cast<uint32_t>(std::lround(a + (b - a) * v)); };
  Argb warna((mix(255, to.alpha()) << 24) | (mix(255, to.red()) << 16) | (mix(255, to.green()) << 8) |
             mix(255, to.blue()));
  return {slogans[i], warna, 1 - v / 10, 1 + v};
}

std::string link_whatsapp() {
  return std::string("https://") + pembuat::kWhatsappHost + "/send/?phone=" + pembuat::kHotline +
         "&text&type=phone_number&app_absent=0";
}

std::string link_instagram() { return std::string("https://") + pembuat::kInstagramHost + "/" + pembuat::kInstagram; }

std::string link_web() { return std::string("http://") + pembuat::kHost; }

// The item editor's pictures are decoded off the main loop, straight to the size shown; a picture
// whose header announces too many pixels is refused before it is decoded.
#include <gtest/gtest.h>

#include <gdkmm/pixbuf.h>

#include <chrono>
#include <optional>
#include <string>

#include "screens/databarang/gambar_kecil_view.h"
#include "support/ui_harness_view.h"

namespace {

uint32_t crc32_png(const std::string& s) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : s) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return ~c;
}

void be32(std::string& s, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) s += char((v >> shift) & 0xff);
}

// A PNG whose header says `w` x `h` pixels, followed by a little image data.
std::string png_header(uint32_t w, uint32_t h) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr = "IHDR";
  be32(ihdr, w);
  be32(ihdr, h);
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
  be32(png, 13);
  png += ihdr;
  be32(png, crc32_png(ihdr));
  // then the image data: the file of the report was 5 MB
  const uint32_t panjang = 5u << 20;
  be32(png, panjang);
  png += "IDAT";
  png += std::string(panjang, '\x78');
  return png;
}

struct Hasil {
  Glib::RefPtr<Gdk::Pixbuf> gambar;
  std::string alasan;
};

TEST(GambarKecil, APixelBombIsRefusedFromItsHeaderOffTheMainLoop) {
  std::optional<Hasil> hasil;
  const auto mulai = std::chrono::steady_clock::now();
  muat_gambar_kecil(png_header(20000, 20000), 200, [&](Glib::RefPtr<Gdk::Pixbuf> g, const std::string& a) {
    hasil = Hasil{g, a};
  });
  EXPECT_FALSE(hasil.has_value());  // never on the caller's stack
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(hasil->gambar);
  EXPECT_EQ(hasil->alasan, "Gambar terlalu besar: 20000 x 20000 piksel (paling banyak 40 juta piksel)");
  // Refused from the header alone: no buffer of 20,000 x 20,000 pixels is made (that alone takes
  // most of a second); the 5 MB of image data are never decoded.
  EXPECT_LT(std::chrono::steady_clock::now() - mulai, std::chrono::milliseconds(500));
}

TEST(GambarKecil, APictureComesBackAtTheSizeShown) {
  auto besar = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 1000, 500);
  besar->fill(0x3366ccff);
  gchar* buf = nullptr;
  gsize n = 0;
  ASSERT_TRUE(gdk_pixbuf_save_to_buffer(besar->gobj(), &buf, &n, "png", nullptr, nullptr));
  std::string bytes(buf, n);
  g_free(buf);
  std::optional<Hasil> hasil;
  muat_gambar_kecil(bytes, 200, [&](Glib::RefPtr<Gdk::Pixbuf> g, const std::string& a) { hasil = Hasil{g, a}; });
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  ASSERT_TRUE(hasil->gambar) << hasil->alasan;
  EXPECT_EQ(hasil->gambar->get_width(), 200);
  EXPECT_EQ(hasil->gambar->get_height(), 100);

  hasil.reset();
  muat_gambar_kecil("bukan gambar", 200, [&](Glib::RefPtr<Gdk::Pixbuf> g, const std::string& a) { hasil = Hasil{g, a}; });
  ASSERT_TRUE(vrtest::run_until([&] { return hasil.has_value(); }));
  EXPECT_FALSE(hasil->gambar);
  EXPECT_NE(hasil->alasan.find("tidak dapat dibaca"), std::string::npos) << hasil->alasan;
}

}  // namespace

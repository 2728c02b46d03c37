#pragma once
// Reading a report document the way an outside reader does: poppler's pdftotext and pdfinfo on a
// copy of the test process's own, with another under the artifact folder to look at.
#include <string>
#include <vector>

namespace vrtest {

// A word of a page as pdftotext -bbox reads it, with its box in points from the page's top left.
struct KataPdf {
  std::string teks;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Writes the bytes to <name>.pdf in the process's temporary folder and returns that path, and puts
// a copy at <artifacts>/<name>.pdf. The unit tests also run all in one process beside their own
// processes: each reads back the file it wrote, never the other's half-written one.
std::string save_pdf(const std::string& bytes, const std::string& name);
// pdftotext -layout of the file (pages `first`..`last`, 1-based; 0: all).
std::string pdf_text(const std::string& path, int first = 0, int last = 0);
// The "Pages:" figure of pdfinfo; 0 when the file is no PDF.
int pdf_pages(const std::string& path);
// Output of pdffonts (the fonts embedded in the file).
std::string pdf_fonts(const std::string& path);
// The PostScript name (as pdffonts names it, without its subset tag) of the font that text asked
// for in `family` is drawn with: that family's own, or the one fontconfig gives in its place when
// the family is not there (the fetched fonts missing after a first start without a network).
std::string font_untuk(const std::string& family);
// Renders page `page` as <artifacts>/<name>.png (pdftoppm, 60 dpi) for looking at.
void pdf_png(const std::string& path, int page, const std::string& name);
// The words of page `page` (1-based) with their boxes, in reading order.
std::vector<KataPdf> pdf_words(const std::string& path, int page);
// How often `what` occurs in `text`.
int count_of(const std::string& text, const std::string& what);
// A regular expression (std::regex, ECMAScript) for `teks` in pdftotext's layout: every character
// stands for itself, those a regular expression reads escaped, and each run of blanks stands for
// any run of blanks (pdftotext lays cells apart).
std::string pola(const std::string& teks);

}  // namespace vrtest

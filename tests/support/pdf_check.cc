/*
 * Writes report bytes to disk and reads them back through poppler's command line tools, which
 * run() starts and whose standard output it returns as text. The readers take the path that
 * save_pdf returns, and page counts and word boxes are picked out of the output by regular
 * expressions. font_untuk asks fontconfig directly, so that its answer can be compared with
 * pdf_fonts, and pola builds patterns to search pdf_text's output with.
 */
#include "support/pdf_check.h"

#include <fontconfig/fontconfig.h>
#include <glib.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string_view>
#include <vector>

#include "support/folder_sementara.h"
#include "support/test_env.h"

namespace vrtest {

namespace {

// Takes its own copy of the arguments, since `args` holds pointers into those strings until the
// tool has ended. A tool that cannot be started gives "", which pdf_pages turns into 0.
std::string run(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  gchar* out = nullptr;
  gint status = 0;
  if (!g_spawn_sync(nullptr, args.data(), nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
                    nullptr, &out, nullptr, &status, nullptr))
    return "";
  std::string text = out ? out : "";
  g_free(out);
  return text;
}

}  // namespace

std::string save_pdf(const std::string& bytes, const std::string& name) {
  const std::string sendiri = folder_sementara().empty() ? artifacts_dir() : folder_sementara();
  const std::string path = sendiri + "/" + name + ".pdf";
  std::ofstream(path, std::ios::binary) << bytes;
  // the copy to look at is replaced whole, whichever process writes it last
  const std::string salinan = artifacts_dir() + "/" + name + ".pdf";
  // The copy is written under a name carrying the process id and then renamed over the old one in
  // the same folder, so a reader sees either the old or the new file whole.
  if (salinan != path) {
    const std::string baru = salinan + "." + std::to_string(::getpid());
    std::ofstream(baru, std::ios::binary) << bytes;
    std::rename(baru.c_str(), salinan.c_str());
  }
  return path;
}

std::string pdf_text(const std::string& path, int first, int last) {
  std::vector<std::string> argv = {"pdftotext", "-layout"};
  // A `first` without `last` reads that one page: 2 and 0 give "-f 2 -l 2". With `first` 0, `last`
  // is ignored.
  if (first > 0) argv.insert(argv.end(), {"-f", std::to_string(first), "-l", std::to_string(last ? last : first)});
  argv.insert(argv.end(), {path, "-"});
  return run(argv);
}

int pdf_pages(const std::string& path) {
  std::smatch m;
  const std::string info = run({"pdfinfo", path});
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : 0;
}

std::string pdf_fonts(const std::string& path) { return run({"pdffonts", path}); }

std::string font_untuk(const std::string& family) {
  FcPattern* pola = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pola, FcMatchPattern);
  FcDefaultSubstitute(pola);
  FcResult hasil = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pola, &hasil);
  std::string nama;
  FcChar8* ps = nullptr;
  // `ps` points into `font`, so the name is copied before the pattern is destroyed.
  if (font && FcPatternGetString(font, FC_POSTSCRIPT_NAME, 0, &ps) == FcResultMatch) nama = reinterpret_cast<char*>(ps);
  if (font) FcPatternDestroy(font);
  FcPatternDestroy(pola);
  return nama;
}

void pdf_png(const std::string& path, int page, const std::string& name) {
  // With -singlefile pdftoppm adds only ".png" to the name, no page number.
  run({"pdftoppm", "-png", "-r", "60", "-singlefile", "-f", std::to_string(page), "-l", std::to_string(page), path,
       artifacts_dir() + "/" + name});
}

std::vector<KataPdf> pdf_words(const std::string& path, int page) {
  const std::string html = run({"pdftotext", "-bbox", "-f", std::to_string(page), "-l", std::to_string(page), path, "-"});
  static const std::regex kata(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<KataPdf> out;
  for (std::sregex_iterator it(html.begin(), html.end(), kata), end; it != end; ++it) {
    const std::smatch& m = *it;
    std::string t = m[5];
    t = std::regex_replace(t, std::regex("&amp;"), "&");
    out.push_back({t, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return out;
}

// Example: "Total  Rp 1.000" becomes "Total +Rp +1\.000", the two blanks collapsing into one " +".
std::string pola(const std::string& teks) {
  std::string out;
  for (std::size_t i = 0; i < teks.size(); ++i) {
    const char c = teks[i];
    if (c == ' ') {
      while (i + 1 < teks.size() && teks[i + 1] == ' ') ++i;
      out += " +";
      continue;
    }
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  // Goes on behind each hit, so overlapping ones count once: "aa" occurs once in "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace vrtest

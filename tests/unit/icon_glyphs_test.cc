// The glyph check of scripts/fetch-fonts.sh: it passes on the fetched fonts and names, and fails
// on, a glyph its font lacks and a font file that is not there.
#include <gtest/gtest.h>
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_env.h"

namespace {

struct ScriptRun {
  int status = -1;
  std::string err;
};

ScriptRun check_glyphs(const std::string& dir, const std::string& list) {
  const std::string script = vrtest::source_dir() + "/scripts/fetch-fonts.sh";
  const char* argv[] = {"bash", script.c_str(), "--check", dir.c_str(), list.c_str(), nullptr};
  gchar* out = nullptr;
  gchar* err = nullptr;
  ScriptRun run;
  GError* error = nullptr;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &out,
                    &err, &run.status, &error)) {
    ADD_FAILURE() << error->message;
    g_error_free(error);
    return run;
  }
  run.err = err ? err : "";
  g_free(out);
  g_free(err);
  return run;
}

bool exited_with(const ScriptRun& run, int code) { return WIFEXITED(run.status) && WEXITSTATUS(run.status) == code; }

}  // namespace

TEST(IconGlyphs, FetchScriptChecksEveryGlyphTheProgramUses) {
  const std::string fonts = vrtest::source_dir() + "/assets/fonts";
  if (!std::filesystem::exists(fonts + "/.fetched"))
    GTEST_SKIP() << "fonts not fetched; the program runs on the packaged fallback";
  const ScriptRun real = check_glyphs(fonts, vrtest::source_dir() + "/scripts/icon-glyphs.txt");
  EXPECT_TRUE(exited_with(real, 0)) << real.err;
  EXPECT_EQ(real.err, "");

  const std::string list = testing::TempDir() + "/icon-glyphs-missing.txt";
  std::ofstream(list) << "# file|family|weight|code|use\n"
                         "MaterialIcons.ttf|Material Icons|400|E5C4|back arrow\n"
                         "MaterialIcons.ttf|Material Icons|400|F8FA|a code point this font leaves out\n"
                         "Feather.ttf|Feather|400|E925|box\n"
                         "NoSuchFont.ttf|No Such|400|E000|a font never fetched\n";
  const ScriptRun bad = check_glyphs(fonts, list);
  EXPECT_TRUE(exited_with(bad, 1));
  EXPECT_NE(bad.err.find("MaterialIcons.ttf (Material Icons) has no glyph U+F8FA"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("NoSuchFont.ttf is missing"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.err.find("E5C4"), std::string::npos) << "present glyphs are not named";
  EXPECT_EQ(bad.err.find("E925"), std::string::npos);
}

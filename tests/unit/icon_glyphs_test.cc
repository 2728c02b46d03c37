// The glyph check of scripts/fetch-fonts.sh: it passes on the fetched fonts and names, and fails
// on, a glyph its font lacks and a font file that is not there. A download that fails is not tried
// again at the next start.
#include <gtest/gtest.h>
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/perintah.h"
#include "support/test_env.h"

namespace {

using ScriptRun = vrtest::HasilPerintah;

// Runs a script through bash with the given arguments. env is a null-ended array as GLib gives it;
// when it is null the loop adds nothing and an empty list is passed on.
ScriptRun run_script(const std::string& script, std::vector<std::string> args, gchar** env = nullptr) {
  args.insert(args.begin(), {"bash", script});
  std::vector<std::string> environment;
  for (gchar** e = env; e && *e; ++e) environment.emplace_back(*e);
  return vrtest::jalankan(args, environment);
}

ScriptRun check_glyphs(const std::string& dir, const std::string& list) {
  return run_script(vrtest::source_dir() + "/scripts/fetch-fonts.sh", {"--check", dir, list});
}

bool exited_with(const ScriptRun& run, int code) { return run.keluar(code); }

}  // namespace

// Checks the real fonts first, which must pass in silence, and then a list made here with two
// entries that must fail.
TEST(IconGlyphs, FetchScriptChecksEveryGlyphTheProgramUses) {
  const std::string fonts = vrtest::source_dir() + "/assets/fonts";
  // The marker stands for a finished download. Without it there are no fonts to check, so the test
  // is skipped and does not fail.
  if (!std::filesystem::exists(fonts + "/.fetched"))
    GTEST_SKIP() << "fonts not fetched; the program runs on the packaged fallback";
  const ScriptRun real = check_glyphs(fonts, vrtest::source_dir() + "/scripts/icon-glyphs.txt");
  EXPECT_TRUE(exited_with(real, 0)) << real.err;
  EXPECT_EQ(real.err, "");

  const std::string list = testing::TempDir() + "/icon-glyphs-missing.txt";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the script reads it.
  std::ofstream(list) << "# file|family|weight|code|use\n"
                         "MaterialIcons.ttf|Material Icons|400|E5C4|back arrow\n"
                         "MaterialIcons.ttf|Material Icons|400|F8FA|a code point this font leaves out\n"
                         "Feather.ttf|Feather|400|E925|box\n"
                         "NoSuchFont.ttf|No Such|400|E000|a font never fetched\n";
  // One run must name both the absent glyph and the absent font, so the script may not stop at the
  // first problem.
  const ScriptRun bad = check_glyphs(fonts, list);
  EXPECT_TRUE(exited_with(bad, 1));
  EXPECT_NE(bad.err.find("MaterialIcons.ttf (Material Icons) has no glyph U+F8FA"), std::string::npos) << bad.err;
  EXPECT_NE(bad.err.find("NoSuchFont.ttf is missing"), std::string::npos) << bad.err;
  EXPECT_EQ(bad.err.find("E5C4"), std::string::npos) << "present glyphs are not named";
  EXPECT_EQ(bad.err.find("E925"), std::string::npos);
}

// Without a network the download fails once; the next start says so at once and asks npm nothing
// until --retry.
TEST(IconGlyphs, AFailedDownloadIsNotTriedAgainAtTheNextStart) {
  namespace fs = std::filesystem;
  // A small repository of its own, so that the script writes its marker here and not in the real
  // assets folder.
  const fs::path repo = fs::path(testing::TempDir()) / "fetch-fonts-offline";
  // Leftovers of an earlier run would spoil the counts: an old marker would stop the first
  // download, and an old npm-calls file would add to the calls.
  fs::remove_all(repo);
  fs::create_directories(repo / "scripts");
  fs::create_directories(repo / "bin");
  fs::copy_file(vrtest::source_dir() + "/scripts/fetch-fonts.sh", repo / "scripts/fetch-fonts.sh");
  fs::copy_file(vrtest::source_dir() + "/scripts/icon-glyphs.txt", repo / "scripts/icon-glyphs.txt");
  // an npm that cannot reach its registry, and counts its calls
  const fs::path npm = repo / "bin/npm";
  // Each call adds one line to npm-calls, prints a network error and exits with 1.
  std::ofstream(npm) << "#!/bin/sh\necho call >> \"" << (repo / "npm-calls").string()
                     << "\"\necho 'npm ERR! network request failed, reason: getaddrinfo EAI_AGAIN' >&2\nexit 1\n";
  fs::permissions(npm, fs::perms::owner_all);
  // g_get_environ returns a copy, so the test's own environment stays as it is. g_environ_setenv
  // takes that copy and may return a new one, hence the assignment; g_strfreev frees it at the
  // end.
  gchar** env = g_get_environ();
  // The folder of the false npm comes first in PATH, so it is found before a real one.
  env = g_environ_setenv(env, "PATH", ((repo / "bin").string() + ":" + g_getenv("PATH")).c_str(), TRUE);
  const std::string script = (repo / "scripts/fetch-fonts.sh").string();
  // Counts the lines of npm-calls. If npm was never called the file does not exist and the result
  // is 0.
  auto calls = [&] {
    std::ifstream in(repo / "npm-calls");
    int n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
  };

  const ScriptRun first = run_script(script, {}, env);
  // A failed download still exits with 0, as the program can run on the fallback font.
  EXPECT_TRUE(exited_with(first, 0)) << first.err;
  EXPECT_EQ(calls(), 1);
  EXPECT_NE(first.out.find("own symbol font"), std::string::npos) << first.out;
  EXPECT_TRUE(fs::exists(repo / "assets/fonts/.unavailable"));

  const ScriptRun second = run_script(script, {}, env);
  EXPECT_TRUE(exited_with(second, 0)) << second.err;
  EXPECT_EQ(calls(), 1) << "the second start asked npm again";
  EXPECT_NE(second.out.find("not fetched (could not fetch"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("--retry"), std::string::npos) << second.out;

  // --retry passes over the marker, so the count goes from 1 to 2.
  const ScriptRun retry = run_script(script, {"--retry"}, env);
  EXPECT_TRUE(exited_with(retry, 0)) << retry.err;
  EXPECT_EQ(calls(), 2);
  g_strfreev(env);
  fs::remove_all(repo);
}

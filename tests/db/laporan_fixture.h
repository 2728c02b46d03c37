// What the report database tests share: the program's gateway path through the relay (mode
// mysql5) with the bundled fonts, a report document awaited, a screen's start choices opened to
// every date, the cells of a query's rows read back, and the check that every group-by key's
// documents name their groups.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "global/fonts.h"
#include "relay_fixture.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/layar_laporan.h"
#include "support/pdf_check.h"
#include "support/peta_kunci.h"
#include "support/test_env.h"

namespace laporantest {

inline double angka(const std::string& s) { return s == "<NULL>" || s.empty() ? 0 : std::stod(s); }
inline std::string teks(const std::string& s) { return s == "<NULL>" ? "" : s; }
using vrtest::pola;

class LaporanDb : public relaytest::ProgramRelayTest {
 protected:
  static void SetUpTestSuite() { registerBundleFonts(vrtest::bundle_dir() + "/assets"); }

  // The screen's start values on 10 January 2026, with every date.
  static PilihanLaporan semua_tanggal(const SetelanLaporan& s) {
    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 0;
    now.tm_mday = 10;
    PilihanLaporan p = pilihan_awal(s, now);
    p.tanggal_awal = p.tanggal_akhir = laporan::kSemuaTanggal;
    return p;
  }

  // The document the preview would show for `p`.
  static HasilPdf buat(const laporan::Permintaan& p) {
    std::optional<HasilPdf> hasil;
    buat_laporan(p, [&](const HasilPdf& h) { hasil = h; });
    relaytest::pump_until([&] { return hasil.has_value(); });
    return hasil.value_or(HasilPdf{false, "", "<no answer>"});
  }
};

// How a report's documents name the groups of one group-by key: the texts of the summary (a
// group's caption beside its sums) and of the detail (its header lines).
struct NamaGrup {
  std::vector<std::string> ringkas, rinci;
};

// The summary and the detail document of every key of `kunci` (asked for by `minta`, laid out by
// `buat`) hold the texts `peta` gives for that key, each a whole line, blanks matching any run of
// blanks: every group is named as the shop knows it, not only summed. A key without an entry in
// `peta` fails, naming the key.
inline void periksa_nama_grup(const std::vector<std::string>& kunci, const std::map<std::string, NamaGrup>& peta,
                              const std::function<laporan::Permintaan(const std::string& g, bool detail)>& minta,
                              const std::function<HasilPdf(const laporan::Permintaan&)>& buat,
                              const std::string& nama) {
  for (const std::string& g : kunci)
    for (bool detail : {false, true}) {
      SCOPED_TRACE(g + (detail ? " detail" : " summary"));
      const NamaGrup& n = vrtest::untuk_kunci(peta, g, "nama_grup");
      const HasilPdf h = buat(minta(g, detail));
      ASSERT_TRUE(h.ok) << h.error;
      const std::string t =
          vrtest::pdf_text(vrtest::save_pdf(h.bytes, nama + "-" + g + (detail ? "-rinci" : "-ringkas")));
      for (const std::string& s : detail ? n.rinci : n.ringkas)
        EXPECT_TRUE(std::regex_search(t, std::regex("(^|\n) *" + pola(s) + " *(\n|$)"))) << s << "\n" << t;
    }
}

}  // namespace laporantest

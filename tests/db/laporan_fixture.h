// What the report database tests share: the program's gateway path through the relay (mode
// mysql5) with the bundled fonts, a report document awaited, a screen's start choices opened to
// every date, and the cells of a query's rows read back.
#pragma once

#include <ctime>
#include <optional>
#include <regex>
#include <string>

#include "global/fonts.h"
#include "relay_fixture.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/layar_laporan.h"
#include "support/test_env.h"

namespace laporantest {

inline double angka(const std::string& s) { return s == "<NULL>" || s.empty() ? 0 : std::stod(s); }
inline std::string teks(const std::string& s) { return s == "<NULL>" ? "" : s; }
// A text whose blanks match any run of blanks (pdftotext lays cells apart).
inline std::string pola(const std::string& s) { return std::regex_replace(s, std::regex(" "), " +"); }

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

}  // namespace laporantest

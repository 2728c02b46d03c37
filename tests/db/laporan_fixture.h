// What the report database tests share: the program's gateway path through the relay (mode
// mysql5) with the bundled fonts, a report document awaited, a screen's start choices opened to
// every date, the cells of a query's rows read back, the check that every group-by key's
// documents name their groups, and the check that each group's caption is its own.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/fonts.h"
#include "relay_fixture.h"
#include "screens/laporan/laporan.h"
#include "screens/laporan/layar_laporan.h"
#include "screens/pdf/definisi_laporan.h"
#include "support/pdf_check.h"
#include "support/peta_kunci.h"
#include "support/test_db.h"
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

// The captions of the groups of a document laid out from `baris` (the rows of its query, as
// query_sql reads them), one a group in their order: in summary a line is a group, captioned by
// its text cells (the group's code and name) together; in detail each run of rows of one key is a
// group, captioned by its header line ("" for a group without one) and then, apart, by its total
// line's label.
template <class R>
std::vector<std::string> judul_grup(const laporan::Definisi<R>& d, const vrtest::Rows& baris) {
  std::vector<R> rows;
  for (const auto& b : baris) {
    nlohmann::json j = nlohmann::json::array();
    for (const auto& c : b) j.push_back(c == "<NULL>" ? nlohmann::json() : nlohmann::json(c));
    rows.push_back(d.baca.satu(j));
  }
  std::vector<std::string> out;
  if (!d.grup) {
    for (const R& r : rows) {
      std::string teks;
      for (const auto& k : d.kolom)
        if (!k.nilai) teks += k.isi(r) + " | ";
      out.push_back(teks);
    }
    return out;
  }
  std::vector<std::string> label;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string kunci = d.grup->kunci_baris(rows[i]);
    if (i > 0 && kunci == d.grup->kunci_baris(rows[i - 1])) continue;
    const auto kepala = d.grup->kepala_baris(rows[i]);
    out.push_back(kepala ? kepala->kiri + (kepala->kanan.empty() ? "" : " | " + kepala->kanan) : "");
    std::size_t akhir = i;
    while (akhir + 1 < rows.size() && d.grup->kunci_baris(rows[akhir + 1]) == kunci) ++akhir;
    label.push_back(d.grup->label_total(kunci, rows[akhir]));
  }
  out.insert(out.end(), label.begin(), label.end());
  return out;
}

// Every group of every key of a report, in summary and detail and for the queries of both
// connection modes, has a caption of its own: none without one, no two groups with the same (a
// code whose master row is gone shows the code; two masters of one name stand apart). `awal` gives
// the screen's choices, `query` the report's query of them, `definisi` its document.
template <class R>
void periksa_judul_sendiri(const std::vector<std::string>& kunci, const std::string& judul_laporan,
                           const std::function<PilihanLaporan()>& awal,
                           const std::function<sql::Select(const PilihanLaporan&, bool web)>& query,
                           const std::function<laporan::Definisi<R>(const laporan::Permintaan&)>& definisi) {
  for (bool web : {false, true})
    for (const std::string& g : kunci)
      for (bool detail : {false, true}) {
        SCOPED_TRACE(g + (detail ? " detail" : " summary") + (web ? " web" : " mysql5"));
        PilihanLaporan p = awal();
        p.group_by = g;
        p.detail = detail;
        const laporan::Permintaan minta{judul_laporan, query(p, web), g, detail};
        const std::vector<std::string> semua = judul_grup(definisi(minta), vrtest::query_sql(minta.query.teks()));
        EXPECT_GE(semua.size(), 2u) << "the fixture gives every key groups to tell apart";
        std::set<std::string> dilihat;
        for (const std::string& j : semua) {
          EXPECT_NE(j.find_first_not_of(" |-"), std::string::npos) << "a group without a caption";
          EXPECT_TRUE(dilihat.insert(j).second) << "two groups captioned \"" << j << "\"";
        }
      }
}

}  // namespace laporantest

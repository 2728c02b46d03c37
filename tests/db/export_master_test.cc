// The customer and supplier export through the real gateway path (sendtoServer -> relay ->
// MariaDB), read back by LibreOffice: every record the search matches (not only the loaded page),
// the captions, numbers as numbers, and failures that say what went wrong.
#include <glib.h>
#include <glib/gstdio.h>
#include <sigc++/connection.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "global/config.h"
#include "relay_fixture.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/datamaster/ChangeNotifier/master_data_export.h"
#include "support/mode_guard.h"
#include "support/xlsx_fixture.h"

namespace {

using relaytest::pump_until;

const char* kSeed = R"SQL(
INSERT INTO pelanggan (kode, nama, alamat, telp, email, kdgrouphrg, tgl_lahir, area, kota, rayon, join_date,
  sales, nama_toko, pekerjaan, instansi, nonpwp, max_piutang, saldo_piutang, saldo_tabungan, diskn_penjualan,
  point, pelanggan_kena_pajak, foto) VALUES
  ('P1', 'Ani "Mawar"', 'Jl. Mawar', '0811', 'ani@x.id', '1', '1990-05-17', '11', '22', '33', '2024-01-02',
   'SL1', 'Toko Ani', 'Guru', 'PEMDA', '01.234', 5000000, 1234567.5, 10, 2.5, 7, 'True', 'ani.jpg'),
  ('P2', 'Budi', 'Jl. Mawar 2', '0812', '', '0', NULL, '', '', '', NULL, '', '', '', '', '', 0, 0, 0, 0, 0,
   'False', ''),
  ('P3', 'Citra', 'Jl. Melati', '0813', '', '0', NULL, '', '', '', NULL, '', '', '', '', '', 0, 300, 0, 0, 0,
   'False', '');
INSERT INTO supplier (kode, nama, alamat, kota, telp, fax, email, no_npwp, saldo_piutang, saldo_deposit) VALUES
  ('S1', 'CV Pangan', 'Jl. Raya 1', 'Malang', '031', '032', 'a@s.id', '99.1', 100.25, 7),
  ('S2', 'UD Makmur', 'Jl. Raya 2', 'Blitar', '', '', '', '', 0, 0);
)SQL";

using vrtest::csv_lines;

std::string quoted(const std::vector<std::string>& cells) {
  std::string out;
  for (const auto& c : cells) out += (out.empty() ? "\"" : ",\"") + c + "\"";
  return out;
}

class ExportMaster : public relaytest::RelayTest {
 protected:
  vrtest::ModeGuard mode_guard{"mysql5"};
  std::string saved_api = kode_api;
  std::string file;
  int saves = 0;

  void SetUp() override {
    kode_api = relaytest::kApi;
    start(vr::relay::Variant::Mysql5, kSeed);
    gchar* dir = g_dir_make_tmp("vr-export-XXXXXX", nullptr);
    file = std::string(dir) + "/ImportData.xlsx";
    g_free(dir);
    // the save dialog's double: writes where the user would have chosen
    export_master::set_simpan([this](const std::string& bytes, std::function<void(const std::string&)> done) {
      ++saves;
      std::ofstream(file, std::ios::binary) << bytes;
      done("");
    });
  }
  void TearDown() override {
    export_master::set_simpan(nullptr);
    kode_api = saved_api;
    RelayTest::TearDown();
  }

  // Loads page 1 (of `per_page` rows), then exports; returns once the export has ended.
  void load_and_export(MasterDataChangeNotifier& m, int per_page) {
    std::string hasil = "<pending>";
    m.per_halaman = per_page;
    m.generateEmployeeList(m.keycari_by, 1, per_page, [&](const std::string& h) { hasil = h; });
    pump_until([&] { return hasil != "<pending>"; });
    ASSERT_EQ(hasil, "OK");
    int notified = 0;
    sigc::connection c = m.signal_changed().connect([&] { ++notified; });
    m.exportxls();
    EXPECT_TRUE(m.sedang_export);
    pump_until([&] { return !m.sedang_export; });
    c.disconnect();
    EXPECT_GE(notified, 2);
  }
};

TEST_F(ExportMaster, WritesEveryMatchingRecordWithCaptionsAndNumbers) {
  struct Case {
    const char* kind;
    const char* by;      // search column and text
    const char* search;
    int per_page;        // smaller than the matches: the export is not limited to the page
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"pelanggan", "alamat", "Mawar", 1,
       {quoted({"KODE", "NAMA", "ALAMAT", "ALAMAT2", "TELP", "EMAIL", "KDGROUPHRG", "TGL_LAHIR", "PROVINSI",
                "KOTA", "KECAMATAN", "JOIN_DATE", "SALES", "NAMA_TOKO", "PEKERJAAN", "INSTANSI", "NONPWP",
                "MAX_PIUTANG", "SALDO_PIUTANG", "SALDO_TABUNGAN", "DISKN_PENJUALAN", "POINT",
                "PELANGGAN_KENA_PAJAK", "FOTO"}),
        "\"P1\",\"Ani \"\"Mawar\"\"\",\"Jl. Mawar\",,\"0811\",\"ani@x.id\",\"1\",\"1990-05-17\",\"11\",\"22\","
        "\"33\",\"2024-01-02\",\"SL1\",\"Toko Ani\",\"Guru\",\"PEMDA\",\"01.234\",5000000,1234567.5,10,2.5,7,"
        "\"true\",\"ani.jpg\"",
        "\"P2\",\"Budi\",\"Jl. Mawar 2\",,\"0812\",,\"0\",,,,,,,,,,,0,0,0,0,0,\"false\","}},
      {"supplier", "nama", "a", 1,
       {quoted({"KODE", "NAMA", "ALAMAT", "ALAMAT2", "KOTA", "TELP", "FAX", "EMAIL", "NO_NPWP", "SALDO_PIUTANG",
                "SALDO_DEPOSIT"}),
        "\"S1\",\"CV Pangan\",\"Jl. Raya 1\",,\"Malang\",\"031\",\"032\",\"a@s.id\",\"99.1\",100.25,7",
        "\"S2\",\"UD Makmur\",\"Jl. Raya 2\",,\"Blitar\",,,,,0,0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    MasterDataChangeNotifier m(c.kind);
    m.keycari_by = c.by;
    m.keycari = c.search;
    load_and_export(m, c.per_page);
    EXPECT_FALSE(m.ada_error) << m.pesan_error;
    // text cells come back quoted, numbers bare; empty cells are empty
    const auto lines = csv_lines(file);
    EXPECT_EQ(lines, c.lines);
  }
  EXPECT_EQ(saves, 2);
}

TEST_F(ExportMaster, FailureIsShownAndNothingIsWritten) {
  MasterDataChangeNotifier m("pelanggan");
  m.sql_utama = {"select kode from tidak_ada", "", "", ""};
  m.exportxls();
  pump_until([&] { return !m.sedang_export; });
  EXPECT_TRUE(m.ada_error);
  EXPECT_NE(m.pesan_error.find("tidak_ada"), std::string::npos) << m.pesan_error;
  EXPECT_EQ(saves, 0);

  // a file that cannot be written or opened says so in the list
  export_master::set_simpan([](const std::string&, std::function<void(const std::string&)> done) {
    done("File tidak bisa disimpan: Permission denied");
  });
  std::string hasil = "<pending>";
  m.generateEmployeeList("nama", 1, 100, [&](const std::string& h) { hasil = h; });
  pump_until([&] { return hasil != "<pending>"; });
  m.exportxls();
  pump_until([&] { return m.ada_error; });
  EXPECT_FALSE(m.sedang_export);
  EXPECT_EQ(m.pesan_error, "File tidak bisa disimpan: Permission denied");
}

}  // namespace

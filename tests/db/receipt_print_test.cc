// The receipt reaches a raw print queue of a private spooler byte for byte; a printer that does
// not exist comes back as a message.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "global/config.h"
#include "screens/setting/printer_names.h"
#include "screens/transaksi/cetak_nota.h"
#include "support/service_host.h"
#include "support/test_env.h"

namespace {

std::string isi_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class ReceiptPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vrtest::artifacts_dir() + "/cups";
    port_ = std::to_string(vrtest::db_port() - 4000);
    ASSERT_EQ(std::system(("'" + vrtest::source_dir() + "/scripts/test-cups.sh' start '" + dir_ + "' " + port_ +
                           " >/dev/null")
                              .c_str()),
              0);
    setenv("CUPS_SERVER", ("127.0.0.1:" + port_).c_str(), 1);
  }
  void TearDown() override {
    pilihan_printer.clear();
    std::system(("'" + vrtest::source_dir() + "/scripts/test-cups.sh' stop '" + dir_ + "'").c_str());
  }
  std::string cetak(const std::string& text) {
    std::optional<std::string> error;
    doPrint(pilihan_printer, text, [&](const std::string& e) { error = e; });
    EXPECT_TRUE(vrtest::loop_until([&] { return error.has_value(); }, std::chrono::seconds(20)));
    return error.value_or("<no answer>");
  }
  std::string dir_, port_;
};

TEST_F(ReceiptPrint, BytesArriveUnchangedAndAMissingPrinterSaysSo) {
  const std::string nota = "TOKO \"Zo\u00eb\"\n** 2 PCS  12,500    25,000      \n\u20ac\r\n\n\n";
  const std::string keluar = dir_ + "/out/nota.bin";

  for (const char* none : {"", "Pilih Printer"}) {  // no printer chosen: nothing is sent, and it says so
    pilihan_printer = none;
    EXPECT_NE(cetak(nota).find("Printer nota belum dipilih"), std::string::npos) << none;
  }
  pilihan_printer = "nota";
  EXPECT_EQ(cetak(nota), "");
  const std::string expected = "TOKO \"Zo\xeb\"\n** 2 PCS  12,500    25,000      \n?\r\n\n\n";
  EXPECT_TRUE(vrtest::loop_until([&] { return isi_file(keluar) == expected; }, std::chrono::seconds(20)))
      << isi_file(keluar);

  pilihan_printer = "tidak_ada";
  const std::string e = cetak(nota);
  EXPECT_NE(e.find("tidak_ada"), std::string::npos) << e;
}

// The receipt-printer choice in the settings lists what the spooler offers, and nothing once it
// is gone (never a hang).
TEST_F(ReceiptPrint, PrinterChoiceListsTheSpoolersQueues) {
  EXPECT_EQ(PrinterNames::baca(), std::vector<std::string>{"nota"});
  std::system(("'" + vrtest::source_dir() + "/scripts/test-cups.sh' stop '" + dir_ + "'").c_str());
  EXPECT_TRUE(PrinterNames::baca().empty());
}

}  // namespace

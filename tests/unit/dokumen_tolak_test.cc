// A save the database refused, told in the user's words: the first check of the batch that reads
// as failing now, else what the document reads, else the checks the refusal may come from; a
// refusal that no check made stays as it came, and nothing is read for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "global/server.h"
#include "global/sql.h"
#include "screens/transaksi/dokumen.h"

namespace {

// A document whose own reading says `pesan` ("" for nothing).
class DokumenUji : public dokumen::Dokumen {
 public:
  explicit DokumenUji(std::string pesan) : pesan_(std::move(pesan)) {}
  std::string periksa(const dokumen::Konteks&) const override { return ""; }
  void tulis(sql::Batch&, const dokumen::Konteks&) const override {}
  std::string perintah_lepas() const override { return ""; }
  std::optional<dokumen::Tanda> tanda() const override { return std::nullopt; }
  dokumen::Isi isi() const override { return dokumen::Isi::dengan_baris("penjualan", "J1", "itempenjualan", 1, ""); }
  void berikutnya() override {}
  void jelaskan_gagal(const Reply&, std::function<void(const std::string&)> done) override {
    ++dibaca;
    done(pesan_);
  }
  int dibaca = 0;

 private:
  std::string pesan_;
};

TEST(JelaskanTolak, TheFirstCheckThatFailsNowThenTheDocumentThenThePossibleCauses) {
  sql::Batch b;
  b.tolak_bila("not exists (select 1 from penjualan where kode='J1' for update)", "Penjualan J1 sudah dihapus");
  b.tolak_bila("stok<0", "stok barang B1 tidak cukup", false);
  b.tolak_bila("not exists (select 1 from kas where kode='K1' for update)", "Kas K1 sudah dihapus");
  b.tolak_bila("terima<0", "pembayaran yang sudah diterima tidak cocok lagi", false);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[1], "select (select 1 from (select 1 union all select 2) dua where stok<0)");

  const Reply ditolak = Reply::answered("Subquery returns more than 1 row", true);
  const std::string semua = "Penyimpanan ditolak karena data berubah di tempat lain selama disimpan (stok barang B1 tidak "
                            "cukup; pembayaran yang sudah diterima tidak cocok lagi)\r\nTidak ada yang disimpan: coba simpan lagi";
  struct Kasus {
    const char* nama;
    Reply reply;
    std::optional<std::string> baca;  // the answer to the re-read; nullopt: none must be asked
    std::string dokumen;              // what the document reads
    std::string pesan;
  } kasus[] = {
      {"both re-read checks fail now: the first", ditolak, R"({"tolak":{"data":[["1"],["0"]]}})", "stok kurang",
       "Penjualan J1 sudah dihapus\r\nTidak ada yang disimpan"},
      {"the account only", ditolak, R"({"tolak":{"data":[["1"]]}})", "", "Kas K1 sudah dihapus\r\nTidak ada yang disimpan"},
      {"none now: the document's reading", ditolak, R"({"tolak":{"data":[]}})", "Stok barang dibawah ini tidak cukup",
       "Stok barang dibawah ini tidak cukup"},
      {"nobody can tell: the possible causes", ditolak, R"({"tolak":{"data":[]}})", "", semua},
      {"the re-read fails", ditolak, "Lost connection", "", semua},
      {"no check's refusal stays as it came", Reply::answered("Data too long for column 'keterangan' at row 1", true),
       std::nullopt, "", "Data too long for column 'keterangan' at row 1"},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    DokumenUji d(k.dokumen);
    std::vector<std::string> dikirim;
    EditorSender kirim = [&](const std::string& teks, bool execute, ServerReply done) {
      EXPECT_FALSE(execute);
      dikirim.push_back(teks);
      done(Reply::answered(k.baca.value_or(""), false));
    };
    std::optional<std::string> pesan;
    dokumen::jelaskan_tolak(d, b, kirim, k.reply, [&](const std::string& p) { pesan = p; });
    EXPECT_EQ(pesan, k.pesan);
    ASSERT_EQ(dikirim.size(), k.baca ? 1u : 0u);
    if (k.baca) {
      // only the checks that ask what others changed are read again, the account as the second
      EXPECT_NE(dikirim[0].find("select 0 from dual where not exists (select 1 from penjualan where kode='J1'"),
                std::string::npos);
      EXPECT_NE(dikirim[0].find(" union all select 1 from dual where not exists (select 1 from kas where kode='K1'"),
                std::string::npos);
      EXPECT_EQ(dikirim[0].find("stok<0"), std::string::npos);
    }
  }
}

}  // namespace

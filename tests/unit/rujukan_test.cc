// The table of references (global/rujukan.h) against db/schema.sql, and the checks a save builds
// from it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "global/pergerakan_stok.h"
#include "global/rujukan.h"
#include "support/test_env.h"

namespace {

struct Tabel {
  std::set<std::string> kolom, kunci;
};

// Every table of db/schema.sql with its columns and its primary key.
std::map<std::string, Tabel> skema() {
  std::ifstream f(vrtest::source_dir() + "/db/schema.sql");
  std::stringstream s;
  s << f.rdbuf();
  const std::string teks = s.str();
  std::map<std::string, Tabel> out;
  static const std::regex tabel(R"(CREATE TABLE `(\w+)` \(([\s\S]*?)\n\))"), kolom(R"(\n\s*`(\w+)` [A-Z])"),
      kunci(R"(PRIMARY KEY \(([^)]*)\))"), nama(R"(`(\w+)`)");
  for (std::sregex_iterator t(teks.begin(), teks.end(), tabel), e; t != e; ++t) {
    Tabel& x = out[(*t)[1]];
    const std::string isi = "\n" + (*t)[2].str();
    for (std::sregex_iterator k(isi.begin(), isi.end(), kolom); k != e; ++k) x.kolom.insert((*k)[1]);
    std::smatch pk;
    if (std::regex_search(isi, pk, kunci)) {
      const std::string daftar = pk[1];
      for (std::sregex_iterator n(daftar.begin(), daftar.end(), nama); n != e; ++n) x.kunci.insert((*n)[1]);
    }
  }
  return out;
}

// A column whose name says it names a record kept elsewhere: a code of something ("kode_...",
// "kd_...", "kdgrouphrg", "kodebarang"), a branch ("lokasi_cabang..."), or the name the program
// gives a column naming a master (a customer, a supplier, a cash account, a user, a courier ...).
bool menyebut_master(const std::string& k) {
  static const std::regex pola(
      "(kode_|kd_?)[a-z0-9_]+|kodebarang|lokasi_cabang.*|pelanggan|supplier|kas|sales|level|operator|jasakirim|"
      "courier|debet|kredit|barang|biaya|cabang");
  return std::regex_match(k, pola);
}

bool master(const std::string& tabel) {
  for (const rujukan::Master& m : rujukan::master())
    if (tabel == m.tabel) return true;
  return false;
}

TEST(Rujukan, EveryColumnNamingAMasterIsInTheTableOrKeepsWhatWasTyped) {
  const auto s = skema();
  ASSERT_GT(s.size(), 40u);
  std::set<std::string> dikenal;
  for (const rujukan::Rujukan& r : rujukan::semua())
    for (const char* k : r.kolom) dikenal.insert(std::string(r.tabel) + "." + k);
  for (const rujukan::Bebas& b : rujukan::bebas()) dikenal.insert(std::string(b.tabel) + "." + b.kolom);
  int disebut = 0;
  for (const auto& [tabel, t] : s)
    for (const std::string& k : t.kolom) {
      if (!menyebut_master(k) || (master(tabel) && t.kunci.count(k))) continue;
      ++disebut;
      EXPECT_TRUE(dikenal.count(tabel + "." + k))
          << tabel << "." << k
          << " names a master: give it a line in rujukan::semua() (with its writers), or in rujukan::bebas() "
             "when it keeps what was typed";
    }
  EXPECT_GT(disebut, 60);
}

TEST(Rujukan, TheTableNamesOnlyWhatTheSchemaHolds) {
  const auto s = skema();
  const auto ada = [&s](const std::string& tabel, const std::string& kolom) {
    auto t = s.find(tabel);
    return t != s.end() && t->second.kolom.count(kolom) > 0;
  };
  std::set<std::string> penulis, kolom;
  for (const rujukan::Penulis& p : rujukan::penulis()) penulis.insert(p.nama);
  for (const rujukan::Master& m : rujukan::master())
    for (const char* k : m.kunci) EXPECT_TRUE(ada(m.tabel, k)) << m.tabel << "." << k;
  for (const rujukan::Rujukan& r : rujukan::semua()) {
    const rujukan::Master& m = rujukan::master(r.master);  // throws for a master not in the table
    EXPECT_EQ(r.kolom.size(), m.kunci.size()) << r.tabel << " " << r.master;
    for (const char* k : r.kolom) {
      EXPECT_TRUE(ada(r.tabel, k)) << r.tabel << "." << k;
      kolom.insert(std::string(r.tabel) + "." + k);
    }
    if (*r.bila) {
      EXPECT_TRUE(ada(r.tabel, r.bila)) << r.tabel << "." << r.bila;
    }
    for (const char* w : r.penulis) EXPECT_TRUE(penulis.count(w)) << w << " writes " << r.tabel;
  }
  for (const rujukan::Rujukan& r : rujukan::semua())
    if (*r.beserta) {
      EXPECT_TRUE(kolom.count(r.beserta)) << r.tabel << " beside " << r.beserta;
    }
  for (const rujukan::Bebas& b : rujukan::bebas()) {
    EXPECT_TRUE(ada(b.tabel, b.kolom)) << b.tabel << "." << b.kolom;
    EXPECT_FALSE(kolom.count(std::string(b.tabel) + "." + b.kolom)) << b.tabel << "." << b.kolom << " is in both";
  }
}

// One save names several masters: those no save moves are read shared before it writes, the
// balances and items after, each in one statement; an empty value names nothing, and every value
// reaches SQL escaped.
TEST(Rujukan, ASaveChecksWhatItNamesInTwoStatementsAtMost) {
  rujukan::Periksa cek;
  cek.baris("penjualan", {{"kode_kas", "K'2;delete from kas"},
                          {"pelanggan", ""},
                          {"operator", "budi"},
                          {"lokasi_cabang", "C01"},
                          {"keterangan", "Kas K9"}});
  for (const char* b : {"B2", "B1", "B2"}) cek.baris("itempenjualan", {{"kode_barang", b}});
  cek.baris("itempenjualan", {{"kode_barang", "B3"}, {"ukuran", "M"}, {"warna", "Merah"}, {"stok_by_ukuran_warna", "True"}});
  pergerakan::Stok kaos{.barang = "B3", .lokasi = "toko", .qty = 1, .per_ukuran_warna = true, .ukuran = "M", .warna = "Merah"};
  cek.stok({kaos});
  sql::Batch sebelum, sesudah;
  cek.sebelum(sebelum);
  cek.sesudah(sesudah);
  ASSERT_EQ(sebelum.size(), 1u);
  ASSERT_EQ(sesudah.size(), 1u);
  EXPECT_NE(sebelum[0].find("from cabang where kode='C01' lock in share mode"), std::string::npos) << sebelum[0];
  EXPECT_NE(sebelum[0].find("from karyawan where kode='budi' lock in share mode"), std::string::npos) << sebelum[0];
  EXPECT_EQ(sebelum[0].find("kas"), std::string::npos) << sebelum[0];
  EXPECT_NE(sesudah[0].find("(select count(*) from barang where kode in ('B1','B2','B3') for update)<3"),
            std::string::npos)
      << sesudah[0];
  EXPECT_NE(sesudah[0].find("from kas where kode='K\\'2;delete from kas' for update"), std::string::npos) << sesudah[0];
  EXPECT_NE(sesudah[0].find("from stok_per_ukuran_warna where kode_barang='B3' and ukuran='M' and warna='Merah' for update"),
            std::string::npos)
      << sesudah[0];
  EXPECT_EQ(sesudah[0].find("pelanggan"), std::string::npos) << sesudah[0];
  // each read again on its own, to name the one that is gone
  std::vector<std::string> pesan;
  for (const auto& p : sesudah.pemeriksaan()) pesan.push_back(p.pesan);
  EXPECT_EQ(pesan, (std::vector<std::string>{"Barang B1 sudah dihapus dari Master Barang",
                                             "Barang B2 sudah dihapus dari Master Barang",
                                             "Barang B3 sudah dihapus dari Master Barang",
                                             "Kas K'2;delete from kas sudah dihapus dari Master Kas",
                                             "Ukuran M warna Merah barang B3 sudah dihapus dari Master Barang"}));
  // an editor that moves nothing reads its items shared, before it writes
  rujukan::Periksa editor(false);
  editor.baris("item_barang", {{"kode_barang", "BK"}});
  sql::Batch b;
  editor.sebelum(b);
  editor.sesudah(b);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(b[0].find("from barang where kode='BK' lock in share mode"), std::string::npos) << b[0];
}

}  // namespace

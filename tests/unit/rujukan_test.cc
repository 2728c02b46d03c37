// The table of references (global/rujukan.h) as a table of its own, and the checks a save builds
// from it. Its columns against those MariaDB holds: tests/db/rujukan_skema_test.cc.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "global/pergerakan_stok.h"
#include "global/rujukan.h"

namespace {

// Every master a row names is in master(), with as many key columns; every writer is one of
// penulis(); a row written beside another names one of the table; no column is in two lists; and
// every row names who writes it, or says why no writer of its own checks it.
TEST(Rujukan, EveryRowNamesItsMasterAndItsWritersOrWhyNone) {
  std::set<std::string> penulis, rujukan, lain;
  for (const rujukan::Penulis& p : rujukan::penulis()) penulis.insert(p.nama);
  for (const rujukan::Rujukan& r : rujukan::semua())
    for (const char* k : r.kolom) rujukan.insert(std::string(r.tabel) + "." + k);
  for (const rujukan::Rujukan& r : rujukan::semua()) {
    const std::string nama = std::string(r.tabel) + "." + r.kolom.front();
    SCOPED_TRACE(nama);
    const rujukan::Master& m = rujukan::master(r.master);  // throws for a master not in the table
    EXPECT_EQ(r.kolom.size(), m.kunci.size());
    for (const char* w : r.penulis) EXPECT_TRUE(penulis.count(w)) << w;
    if (*r.beserta) {
      EXPECT_TRUE(rujukan.count(r.beserta)) << "beside " << r.beserta;
    }
    EXPECT_TRUE(!r.penulis.empty() || *r.beserta || *r.tanpa_penulis)
        << "names no writer: name the saves and editors that write it (penulis), the row it is written beside "
           "(beserta), or why nothing checks it (tanpa_penulis)";
    EXPECT_FALSE(!r.penulis.empty() && *r.tanpa_penulis) << "names writers and says none writes it";
  }
  for (const rujukan::Bebas& b : rujukan::bebas()) {
    const std::string k = std::string(b.tabel) + "." + b.kolom;
    EXPECT_FALSE(rujukan.count(k)) << k << " is in semua() and bebas()";
    EXPECT_TRUE(lain.insert(k).second) << k << " twice";
    EXPECT_NE(std::string(b.sebab), "") << k;
  }
  for (const rujukan::Data& d : rujukan::data()) {
    std::string kolom = d.kolom;
    for (std::size_t a = 0, z; a < kolom.size(); a = z + 1) {
      z = std::min(kolom.find(' ', a), kolom.size());
      const std::string k = std::string(d.tabel) + "." + kolom.substr(a, z - a);
      EXPECT_FALSE(rujukan.count(k)) << k << " is in semua() and data()";
      EXPECT_TRUE(lain.insert(k).second) << k << " is in bebas() and data(), or twice";
    }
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

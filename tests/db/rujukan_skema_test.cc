// The table of references (global/rujukan.h) against every column MariaDB holds once db/schema.sql
// and every update block ran, as a shop's database holds them after its sign-in: each column names
// a master (its line in rujukan::semua()), holds a code it keeps as typed (rujukan::bebas()), or
// names nothing (rujukan::data(), or by what it is: a table's key of one column, a figure or a
// date, a flag). A column added anywhere, by the schema or by an update block, fails here until
// it is put in one of them.
#include <algorithm>
#include <map>
#include <set>

#include "gateway_fixture.h"
#include "global/database/update_database.h"
#include "global/rujukan.h"

namespace gatewaytest {
namespace {

struct Kolom {
  std::string jenis, bawaan;  // its type as MariaDB writes it ("decimal(15,2)"), its default
  std::string skala;          // the decimals of a number ("" for none)
  bool kunci_sendiri = false;  // the whole key of its table
};

class RujukanSkema : public GatewayTest {
 protected:
  // "tabel.kolom" -> the column, for every column of the shop's database.
  static std::map<std::string, Kolom> kolom_skema() {
    std::map<std::string, Kolom> out;
    for (const auto& r : vrtest::query_sql(
             "select c.table_name,c.column_name,c.column_type,coalesce(c.column_default,''),coalesce(c.numeric_scale,''),"
             "(select count(*) from information_schema.statistics s where s.table_schema=c.table_schema and "
             "s.table_name=c.table_name and s.index_name='PRIMARY')=1 and c.column_key='PRI' "
             "from information_schema.columns c where c.table_schema='toko_1_3'"))
      out[r[0] + "." + r[1]] = {r[2], r[3], r[4], r[5] == "1"};
    return out;
  }
};

// What names nothing by what it is: a table's key of one column (its own code), a figure with
// decimals or a date or time, a flag ('True' or 'False' by default).
bool tanpa_rujukan(const Kolom& k) {
  if (k.kunci_sendiri) return true;
  for (const char* jenis : {"date", "time", "datetime", "timestamp", "float", "double"})
    if (k.jenis.rfind(jenis, 0) == 0) return true;
  if (k.jenis.rfind("decimal", 0) == 0 && !k.skala.empty() && k.skala != "0") return true;
  return k.bawaan == "'True'" || k.bawaan == "'False'";
}

TEST_F(RujukanSkema, EveryColumnNamesAMasterKeepsWhatWasTypedOrNamesNothing) {
  start("mysql5");
  // every update block, as a shop's database gets them at its sign-in (those already there count as
  // applied): a column a block adds is among those read below, also one db/schema.sql lacks
  const std::string script = update_data({});
  ASSERT_NE(script, "");
  ASSERT_EQ(wait_reply([&](auto done) { jalankan_update_data(script, [done](const Reply& r, const std::vector<std::string>&) { done(r); }); }), "OK");
  const std::map<std::string, Kolom> skema = kolom_skema();
  ASSERT_GT(skema.size(), 600u);

  // "tabel.kolom" -> the lists that hold it (semua() may name a column in several rows: an item's
  // code on a line names the item, and with the line's size and colour their row)
  std::map<std::string, std::set<std::string>> daftar;
  for (const rujukan::Rujukan& r : rujukan::semua())
    for (const char* k : r.kolom) daftar[std::string(r.tabel) + "." + k].insert("semua()");
  for (const rujukan::Bebas& b : rujukan::bebas()) daftar[std::string(b.tabel) + "." + b.kolom].insert("bebas()");
  for (const rujukan::Data& d : rujukan::data()) {
    const std::string kolom = d.kolom;
    for (std::size_t a = 0, z; a < kolom.size(); a = z + 1) {
      z = std::min(kolom.find(' ', a), kolom.size());
      daftar[std::string(d.tabel) + "." + kolom.substr(a, z - a)].insert("data()");
    }
  }
  // each listed column is one MariaDB holds, in one list
  for (const auto& [kolom, di] : daftar) {
    EXPECT_TRUE(skema.count(kolom)) << kolom << " (in " << *di.begin() << ") is no column of the shop's database";
    EXPECT_EQ(di.size(), 1u) << kolom << " is in " << *di.begin() << " and " << *di.rbegin();
  }
  // and each column MariaDB holds is in one, or names nothing by what it is
  int dalam_daftar = 0;
  for (const auto& [kolom, k] : skema) {
    if (daftar.count(kolom)) {
      ++dalam_daftar;
      continue;
    }
    EXPECT_TRUE(tanpa_rujukan(k))
        << kolom << " (" << k.jenis << ") is in no list of global/rujukan.cc: semua() when it names a master (with "
        << "its writers), bebas() when it holds a code another table keys its rows by and keeps what was typed "
        << "(with why), data() when it names nothing";
  }
  EXPECT_GT(dalam_daftar, 250);
  // what the table names of the masters and of the rows is there too
  for (const rujukan::Master& m : rujukan::master())
    for (const char* k : m.kunci) EXPECT_TRUE(skema.count(std::string(m.tabel) + "." + k)) << m.tabel << "." << k;
  for (const rujukan::Rujukan& r : rujukan::semua())
    if (*r.bila) {
      EXPECT_TRUE(skema.count(std::string(r.tabel) + "." + r.bila)) << r.tabel << "." << r.bila;
    }
}

}  // namespace
}  // namespace gatewaytest

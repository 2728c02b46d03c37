#include <gtest/gtest.h>

#include "global/nomor/seri_nomor.h"
#include "global/relay/pesan_mysql.h"
#include "global/relay/result_text.h"
#include "global/relay/statement_runner.h"

namespace {

using vr::relay::split_statements;
using Strings = std::vector<std::string>;

TEST(RelaySplit, SplitsOnlyOutsideQuotedLiterals) {
  struct Case {
    std::string perintah;
    Strings expected;
  } cases[] = {
      {"select 1;select 2", {"select 1", "select 2"}},
      {"insert into t values ('a;b');select \"c;d\"", {"insert into t values ('a;b')", "select \"c;d\""}},
      {R"(select 'it\'s;x';select "q\";r")", {R"(select 'it\'s;x')", R"(select "q\";r")"}},
      {R"(select 'a\\';select 2)", {R"(select 'a\\')", "select 2"}},
      {"select '\"';select 2", {"select '\"'", "select 2"}},
      {"select 1;", {"select 1", ""}},
      // A gateway command is no SQL: it ends at the next ";" whatever it holds.
      {"DELETE PENJUALAN_BARANG_ANGSUR#P'X;select 2", {"DELETE PENJUALAN_BARANG_ANGSUR#P'X", "select 2"}},
      {"ubah_stok_di_cabang#toko#__#1#__#B -- 1#__##__#-;select '#'", {"ubah_stok_di_cabang#toko#__#1#__#B -- 1#__##__#-", "select '#'"}},
      // Comments as MySQL reads them: a ";" inside one splits nothing, "#" right after a word too.
      {"x#;", {"x#;"}},
      {"select 1 x#;y\nselect 2;select 3", {"select 1 x#;y\nselect 2", "select 3"}},
      {"select a#'\n;select 2", {"select a#'\n", "select 2"}},
      {"select 1 -- ;x\n;select 2", {"select 1 -- ;x\n", "select 2"}},
      {"select 1--;select 2", {"select 1--", "select 2"}},  // "--" without a blank is no comment
      {"select /* ; ' */ 1;select 2", {"select /* ; ' */ 1", "select 2"}},
      {"#CEK_DULU_select 1 from t where k='a#'#__NEWLINE__#insert into t values ('a');select 2",
       {"#CEK_DULU_select 1 from t where k='a#'#__NEWLINE__#insert into t values ('a')", "select 2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_statements(c.perintah), c.expected) << c.perintah;
}

// What a request may leave in its session decides how much of it is reset before the next one:
// nothing after plain reads, the generated id after rows written (by statements or the program's
// own commands), the whole session after anything else.
TEST(RelaySession, WhatARequestLeavesDecidesTheReset) {
  using vr::relay::SisaSesi;
  const struct {
    bool execute;
    const char* perintah;
    SisaSesi sisa;
  } kasus[] = {
      {false, "select kode from kas;select 1 from barang where kode='B1' lock in share mode", SisaSesi::tidak_ada},
      {true, "select 1 from kas where kode='K1' for update", SisaSesi::tidak_ada},
      {true, "insert into kas (kode) values ('K@1');update kas set saldo=saldo+1 where kode='K1'", SisaSesi::id_baru},
      {false, "SELECT KODE PENJUALAN BARU", SisaSesi::id_baru},
      {true, "DELETE PEMBELIAN_BARANG#PB@1", SisaSesi::id_baru},
      {true, "#CEK_DULU_select 1 from kas where kode='K1'#__NEWLINE__#insert into kas (kode) values ('K1')",
       SisaSesi::id_baru},
      {true, "insert into t (a) values (1);select 1 into @x", SisaSesi::sesi},
      {false, "select @kode := 'x'", SisaSesi::sesi},
      {false, "select get_lock('a', 0)", SisaSesi::sesi},
      {false, "select last_insert_id()", SisaSesi::sesi},
      {true, "update kas set saldo=last_insert_id(saldo) where kode='K1'", SisaSesi::sesi},
      {true, "alter table kas add x int", SisaSesi::sesi},
  };
  for (const auto& k : kasus)
    EXPECT_EQ(vr::relay::sisa_sesi({k.execute, k.perintah, {"a"}}), k.sisa) << k.perintah;
}

// What the relay and the web gateway stand-in refuse before parsing: nesting past the limit (only
// brackets outside texts count) and a text past the size limit.
TEST(RelayLimits, DeepOrLongRequestsAreRefusedBeforeParsing) {
  using vr::relay::kKedalamanPermintaan;
  const std::string dalam = "Permintaan bersarang terlalu dalam (lebih dari 64 tingkat)";
  auto bersarang = [](std::size_t n) { return std::string(n, '[') + std::string(n, ']'); };
  struct Case {
    std::string teks;
    std::string tolak;
  } const cases[] = {
      {R"({"api":"A","perintah":"select 1","tabel":"a"})", ""},
      {"{\"x\":" + bersarang(kKedalamanPermintaan - 1) + "}", ""},
      {"{\"x\":" + bersarang(kKedalamanPermintaan) + "}", dalam},
      {bersarang(100000), dalam},
      // brackets and an escaped quote inside a text
      {R"({"perintah":"select '[[[[\"{{{{'","tabel":"[{"})", ""},
      {"{\"perintah\":\"" + std::string(100000, '[') + "\"}", ""},
      {std::string(vr::relay::kBatasPermintaan + 1, ' '), "Permintaan terlalu besar (lebih dari 17 MiB)"},
  };
  for (const Case& c : cases) EXPECT_EQ(vr::relay::tolak_permintaan(c.teks), c.tolak) << c.teks.substr(0, 80);
}

TEST(RelayCells, DoublesAsTheOlderClientWritesThem) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{12, "12.0"},     {1500.5, "1500.5"}, {0.1, "0.1"},         {-2.25, "-2.25"},
               {0, "0.0"},       {1e-6, "0.000001"}, {1.5e-7, "1.5e-7"},   {1e21, "1e+21"},
               {1e20, "100000000000000000000.0"},    {123456789.125, "123456789.125"}};
  for (const auto& c : cases) EXPECT_EQ(vr::relay::double_text(c.value), c.text) << c.text;
}

TEST(RelayCells, TypedTextsOfTheOlderClient) {
  struct Case {
    int type;
    std::string raw;
    std::optional<std::string> text;
  } cases[] = {
      {246, "1500.50", "1500.5"},
      {10, "2026-03-01", "2026-03-01 00:00:00.000Z"},
      {12, "2026-03-01 13:04:05.120456", "2026-03-01 13:04:05.120Z"},
      {7, "0000-00-00 00:00:00", "0000-00-00 00:00:00.000Z"},
      {11, "-838:59:59", "-838:59:59.000000"},
      {11, "01:02:03.5", "1:02:03.500000"},
      {16, std::string("\x01\x02", 2), "258"},
      {8, "-9", "-9"},
      {254, "teks", "teks"},
      {6, "x", std::nullopt},  // a type without a value in that client
  };
  for (const auto& c : cases) EXPECT_EQ(vr::relay::proses_kolom(c.type, c.raw), c.text) << c.raw;
}

TEST(RelayCells, JsonStringsEscapeAndRepairInvalidUtf8) {
  std::string out;
  vr::relay::append_json_string(out, std::string("a\"b\\c\r\n\x01 \xC3\xA9 \xFF", 13));
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\r\\n\\u0001 \xC3\xA9 \xEF\xBF\xBD\"");
}

TEST(RelayNumbers, CounterAfterPrefixOfAnyLength) {
  struct Case {
    const char* number;
    std::optional<unsigned long long> counter;
  } cases[] = {{"PJT-141226007", 7}, {"T-1412261234", 1234}, {"TOKO-PUSAT-141226015", 15},
               {"PJT-141226", std::nullopt}, {"PJT-14122600X", std::nullopt}, {"0", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(nomor::counter_of(c.number), c.counter) << c.number;
}

TEST(RelayTrace, HidesEveryLiteral) {
  EXPECT_EQ(vr::relay::trace_text("update karyawan set password=md5('r\\'ahasia') where kode='adi'"),
            "update karyawan set password=md5('***') where kode='***'");
  // An insert without column names says nothing of which value is the password.
  EXPECT_EQ(vr::relay::trace_text("insert into karyawan values (\"kasir2\",'r;a',md5('x'))"),
            "insert into karyawan values (\"***\",'***',md5('***'))");
}

// The value and the key of MySQL's duplicate-key text, as MariaDB and MySQL 8 write it, and the
// texts that say a key holds a value already (the program's own words, or MySQL's as a web gateway
// passes them on).
TEST(RelayDuplicateKey, ValueAndKeyOfTheServersTextAndItsWordsRecognised) {
  const struct {
    std::string error, nilai, kunci;
  } cases[] = {
      {"Duplicate entry 'B1' for key 'PRIMARY'", "B1", "PRIMARY"},
      {"Duplicate entry 'B1' for key 'barang.PRIMARY'", "B1", "PRIMARY"},
      {"Duplicate entry 'O'Brien' for key 'nama'", "O'Brien", "nama"},
      {"Something else", "", ""},
  };
  for (const auto& c : cases) {
    const auto e = vr::relay::entri_ganda(c.error);
    EXPECT_EQ(e.nilai, c.nilai) << c.error;
    EXPECT_EQ(e.kunci, c.kunci) << c.error;
  }
  EXPECT_EQ(vr::relay::pesan_kunci_ganda("", {}, "X"), "Data 'X' sudah ada; tidak ada yang disimpan");
  for (const std::string& t : {std::string("Duplicate entry 'v1' for key 'PRIMARY'"),
                               vr::relay::pesan_kunci_ganda("t", {"version"}, "v1"), vr::relay::pesan_kunci_ganda("", {}, "v1")})
    EXPECT_TRUE(vr::relay::teks_kunci_ganda(t)) << t;
  EXPECT_FALSE(vr::relay::teks_kunci_ganda("Table 'toko_1_3.x' doesn't exist"));
}

}  // namespace

// The list engine's own behaviour with a sender held by the test: late replies, notifications,
// page resets, failures and the column rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <functional>

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "global/global.h"
#include "models/row.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/jenis_pelanggan.h"
#include "screens/datamaster/ChangeNotifier/jenis_supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

namespace {

using nlohmann::json;

struct Terkirim {
  json envelope;
  std::function<void(const std::string&)> done;
};

struct Pengirim {
  std::deque<Terkirim> antre;
  MasterDataChangeNotifier::Sender sender() {
    return [this](const std::string& e, ServerReply d) {
      antre.push_back({json::parse(e), [d](const std::string& text) { d(Reply::answered(text, false)); }});
    };
  }
  std::string perintah(size_t i) const { return antre.at(i).envelope.at("perintah").get<std::string>(); }
};

std::tm maret() {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 2;
  t.tm_mday = 15;
  return t;
}

json result(const std::vector<std::vector<std::string>>& rows, long long total) {
  return {{"draw", 0}, {"recordsTotal", total}, {"recordsFiltered", rows.size()}, {"data", rows}};
}

// A supplier reply: one row per code, each with the payable balance and deposit given.
std::string supplier_reply(const std::vector<std::string>& kode, long long total, const char* hutang = "0",
                           const char* deposit = "0") {
  std::vector<std::vector<std::string>> rows;
  for (const auto& k : kode) rows.push_back({k, "Nama " + k, "", "", "", hutang, "", "", "", "", "", "", deposit, ""});
  // The cities of the area filter come with the first page and after a reload; a page alone
  // does not ask for them, and a result nobody asked for is not read.
  return json{{"supplier", result(rows, total)}, {"area", result({{"BANDUNG"}}, 1)}}.dump();
}

std::vector<std::string> kode(const MasterDataChangeNotifier& m) {
  std::vector<std::string> out;
  for (const auto& s : *m.jenis<JenisSupplier>().list_supplier) out.push_back(s.kode);
  return out;
}

class MasterDataLoad : public ::testing::Test {
 protected:
  Pengirim kirim;
  std::string saved_api = kode_api;
  void SetUp() override { kode_api = "RAHASIA-API"; }
  void TearDown() override { kode_api = saved_api; }
  std::unique_ptr<MasterDataChangeNotifier> buat(const char* kind, bool reload = false) {
    MasterDataOpsi opsi;
    opsi.reload_data = reload;
    return std::make_unique<MasterDataChangeNotifier>(kind, opsi, kirim.sender(), maret);
  }
};

}  // namespace

TEST_F(MasterDataLoad, ConstructionLoadsOnlyWhenAskedAndNotifiesNobody) {
  auto quiet = buat("supplier");
  EXPECT_TRUE(kirim.antre.empty());
  EXPECT_TRUE(quiet->isLoading());

  int notified = 0;
  auto m = buat("supplier", true);
  m->signal_changed().connect([&] { ++notified; });
  ASSERT_EQ(kirim.antre.size(), 1u);
  // the page's totals come from its rows; the area filter's cities come along with the first page
  EXPECT_EQ(kirim.antre[0].envelope.at("tabel"), "supplier;area");
  EXPECT_EQ(kirim.antre[0].envelope.at("api"), "RAHASIA-API");
  EXPECT_NE(kirim.perintah(0).find(" order by nama limit 0,100;"), std::string::npos) << kirim.perintah(0);
  kirim.antre[0].done(supplier_reply({"S1"}, 1, "1500.5", "7"));
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(m->isLoading());
  EXPECT_EQ(kode(*m), std::vector<std::string>{"S1"});
  EXPECT_DOUBLE_EQ(m->jenis<JenisSupplier>().total_hutang_supplier, 1500.5);
  EXPECT_DOUBLE_EQ(m->jenis<JenisSupplier>().total_deposit_supplier, 7);
  EXPECT_EQ(m->jenis<JenisSupplier>()._supplierDataSource->records(), m->jenis<JenisSupplier>().list_supplier);
}

TEST_F(MasterDataLoad, AReplyOvertakenByANewerLoadIsDropped) {
  auto m = buat("supplier");
  int notified = 0;
  m->signal_changed().connect([&] { ++notified; });
  m->bukadata(1);
  m->keycari_by = "kode";
  m->keycari = "S9";
  m->bukadata(-1);
  ASSERT_EQ(kirim.antre.size(), 2u);
  notified = 0;

  std::vector<std::string> hasil;
  kirim.antre[1].done(supplier_reply({"S9"}, 1));
  kirim.antre[0].done(supplier_reply({"S1", "S2"}, 2));  // the older page arrives last
  EXPECT_EQ(kode(*m), std::vector<std::string>{"S9"});
  EXPECT_EQ(m->recordsTotal, 1);
  EXPECT_EQ(notified, 1);
  EXPECT_FALSE(m->isLoading());

  // A late failure of an older load does not turn the list into an error either.
  m->bukadata(1);
  m->bukadata(1);
  kirim.antre[3].done(supplier_reply({"S9"}, 1));
  kirim.antre[2].done(R"({"error":"Lost connection"})");
  EXPECT_FALSE(m->ada_error);
}

TEST_F(MasterDataLoad, ASearchOrFilterChangeStartsAgainAtPageOne) {
  auto m = buat("pelanggan");
  m->bukadata(3);
  EXPECT_NE(kirim.perintah(0).find(" limit 200,100)"), std::string::npos);
  m->bukadata(-1);  // same search: the page stays
  EXPECT_EQ(m->halaman, 3);
  m->set_keycari_by("alamat");  // another column without a search text changes nothing
  m->bukadata(-1);
  EXPECT_EQ(m->halaman, 3);
  m->filter_kota = "22";
  m->bukadata(-1);
  EXPECT_EQ(m->halaman, 1);
  EXPECT_NE(kirim.perintah(6).find(" and  kota = '22' order by pelanggan.nama,pelanggan.kode limit 0,100)"),
            std::string::npos);
  m->bukadata(2);
  m->keycari = "Ani";
  m->bukadata(2);
  EXPECT_EQ(m->halaman, 1);
  m->bukadata(4);  // paging through the same search
  EXPECT_EQ(m->halaman, 4);

  auto d = buat("penjualan");
  d->bukadata_transaksi(5, "SEMUA PENJUALAN", d->tgl_mulai, d->tgl_akhir);
  d->bukadata_transaksi(-1, "PENJUALAN PARTAI", d->tgl_mulai, d->tgl_akhir);
  EXPECT_EQ(d->halaman, 1);
  EXPECT_NE(kirim.antre.back().envelope.at("perintah").get<std::string>().find(" and jenis ='PENJUALAN PARTAI'"),
            std::string::npos);
}

TEST_F(MasterDataLoad, PageCountAndFailures) {
  const struct {
    long long total;
    int per;
    int pages;
  } counts[] = {{250, 100, 3}, {200, 100, 2}, {0, 100, 0}, {1, 10, 1}};
  for (const auto& c : counts) {
    auto m = buat("supplier");
    m->per_halaman = c.per;
    m->bukadata(1);
    kirim.antre.back().done(supplier_reply({}, c.total));
    EXPECT_EQ(m->jumlah_halaman, c.pages) << c.total;
  }

  const struct {
    const char* name;
    std::string reply;
    const char* error_holds;
  } failures[] = {
      {"database error", R"({"error":"Table 'toko_1_3.supplier' doesn't exist"})", "doesn't exist"},
      {"transport failure", "Could not connect: Connection refused", "Connection refused"},
      {"missing member", R"({"kas":{"recordsTotal":1,"data":[]}})", "supplier"},
      {"count not a whole number", R"({"supplier":{"recordsTotal":"x","data":[]},"tabelsum":{"data":[]}})",
       "recordsTotal"},
      {"reply is no object", "[1,2]", "[1,2]"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.name);
    auto m = buat("supplier");
    m->bukadata(1);
    kirim.antre.back().done(supplier_reply({"S1"}, 1));
    const auto before = m->jenis<JenisSupplier>().list_supplier;
    int notified = 0;
    m->signal_changed().connect([&] { ++notified; });
    std::string hasil;
    m->generateEmployeeList("nama", 1, 100, [&](const std::string& h) { hasil = h; });
    kirim.antre.back().done(f.reply);
    EXPECT_TRUE(m->ada_error);
    EXPECT_EQ(m->pesan_error, hasil);
    EXPECT_NE(hasil.find(f.error_holds), std::string::npos) << hasil;
    EXPECT_TRUE(m->jenis<JenisSupplier>()._supplierDataSource->rows().empty());
    EXPECT_FALSE(m->isLoading());
    EXPECT_EQ(notified, 2);
    if (std::string(f.name) == "database error") {
      EXPECT_EQ(m->jenis<JenisSupplier>().list_supplier, before);
    }

    // The next good load clears the flag and keeps the old text.
    m->bukadata(1);
    kirim.antre.back().done(supplier_reply({"S1"}, 1));
    EXPECT_FALSE(m->ada_error);
    EXPECT_EQ(m->pesan_error, hasil);
  }

  auto nol = buat("kas");
  nol->per_halaman = 0;
  nol->bukadata(1);
  kirim.antre.back().done(json{{"kas", result({}, 0)}, {"tabelsum", result({{""}}, 1)}}.dump());
  EXPECT_TRUE(nol->ada_error);
}

TEST_F(MasterDataLoad, ColumnsAreRebuiltWithTheStoredWidths) {
  auto m = buat("penjualan");
  auto& cols = m->mastercolom();
  EXPECT_EQ(&m->mastercolom(), &cols);
  ASSERT_EQ(cols.size(), 15u);
  int notified = 0;
  m->signal_changed().connect([&] { ++notified; });
  m->columnWidths["keterangan"] = 300;
  m->kirimnotif_resize();
  EXPECT_EQ(notified, 1);
  ASSERT_EQ(cols.size(), 15u);
  EXPECT_DOUBLE_EQ(cols[3].width, 300);  // both note columns share the one width
  EXPECT_DOUBLE_EQ(cols[11].width, 300);
  EXPECT_TRUE(cols[0].otomatis());
  EXPECT_DOUBLE_EQ(m->mastercolom()[3].width, 300);
}

TEST_F(MasterDataLoad, BranchAndDateRulesOfTheDocumentKinds) {
  const std::string saved_mode = jenisserver, saved_cabang = kode_cabang;
  std::tm tanpa{};
  tanpa.tm_year = -1;  // 1899-01-01: no bound
  tanpa.tm_mday = 1;
  const struct {
    const char* mode;
    const char* cabang;
    bool filtered;
  } cases[] = {{"web", "C'1", true}, {"web", "Semua", false}, {"web", "", false}, {"p2p", "C1", false},
               {"mysql5", "C1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.cabang);
    jenisserver = c.mode;
    kode_cabang = c.cabang;
    auto m = buat("hutang");
    m->bukadata_transaksi(1, "hutang", tanpa, maret());
    const std::string sql = m->sql_utama.teks();
    EXPECT_EQ(sql.find("tanggal >="), std::string::npos);
    EXPECT_NE(sql.find(" and tanggal <= '2026-03-15'"), std::string::npos);
    EXPECT_EQ(sql.find(" and lokasi_cabang = 'C\\'1'") != std::string::npos, c.filtered) << sql;
    EXPECT_EQ(sql.find("'' as lokasi_cabang") == std::string::npos, std::string(c.mode) == "web");
  }
  jenisserver = saved_mode;
  kode_cabang = saved_cabang;
}

TEST_F(MasterDataLoad, TotalsReadTheServersNumberFormat) {
  const bool saved = indonesian_number_format;
  for (bool indonesia : {false, true}) {
    indonesian_number_format = indonesia;  // the p2p server answering "1.000,21"
    auto m = buat("supplier");
    m->bukadata(1);
    kirim.antre.back().done(supplier_reply({"S1"}, 1, indonesia ? "1.500,5" : "1500.5", ""));
    EXPECT_DOUBLE_EQ(m->jenis<JenisSupplier>().total_hutang_supplier, 1500.5) << indonesia;
    EXPECT_DOUBLE_EQ(m->jenis<JenisSupplier>().total_deposit_supplier, 0) << indonesia;  // NULL
  }
  indonesian_number_format = saved;
}

TEST_F(MasterDataLoad, CustomerStatementsOfEachKindJoinNothing) {
  // The names of sales person and regions come from one-row sub-selects; a join on a code that a
  // shop database holds twice would double the customer.
  for (const char* kind : {"pelanggan", "penjualan", "piutang", "pemasukan"}) {
    auto m = buat(kind);
    const std::string perintah = m->buat_batch(m->keycari_by, 1, 100).perintah;
    EXPECT_NE(perintah.find(" from pelanggan where pelanggan.kode<>'' "), std::string::npos) << kind;
    EXPECT_EQ(perintah.find(" join sales"), std::string::npos) << kind << ": " << perintah;
    EXPECT_EQ(perintah.find(" join data_kota"), std::string::npos) << kind;
  }
}

TEST_F(MasterDataLoad, LookupListsLoadWithTheFirstPageAndAgainOnlyWhenAskedFor) {
  const std::string halaman = "pelanggan";
  const std::string semua =
      halaman + ";lokasi;area;instansi;grouphrgpelanggan;data_provinsi;data_kota;data_kecamatan;sales";
  auto reply = [&](const std::string& tabel, const char* area) {
    json j = json::object();
    for (std::size_t from = 0; from <= tabel.size();) {
      const std::size_t at = std::min(tabel.find(';', from), tabel.size());
      j[tabel.substr(from, at - from)] = result({}, 0);
      from = at + 1;
    }
    if (j.contains("area")) j["area"] = result({{area}}, 1);
    return j.dump();
  };
  // each load sends its page, then its count
  auto halaman_terakhir = [&]() -> Terkirim& { return kirim.antre.at(kirim.antre.size() - 2); };
  auto m = buat("pelanggan", true);
  ASSERT_EQ(halaman_terakhir().envelope.at("tabel"), semua);
  halaman_terakhir().done(reply(semua, "UTARA"));
  ASSERT_FALSE(m->ada_error) << m->pesan_error;

  m->bukadata(2);  // paging and searching keep the lists
  EXPECT_EQ(halaman_terakhir().envelope.at("tabel"), halaman);
  halaman_terakhir().done(reply(halaman, ""));
  m->keycari = "Ani";
  m->bukadata(-1);
  EXPECT_EQ(halaman_terakhir().envelope.at("tabel"), halaman);
  halaman_terakhir().done(reply(halaman, ""));
  EXPECT_EQ(m->jenis<JenisPelanggan>().list_area, std::vector<std::string>{"UTARA"});

  m->muat_ulang_lookup();  // "Reload All", a save
  m->bukadata(-1);
  EXPECT_EQ(halaman_terakhir().envelope.at("tabel"), semua);
  halaman_terakhir().done(R"({"error":"Lost connection"})");
  m->bukadata(-1);  // the failed load read nothing: the next one asks again
  EXPECT_EQ(halaman_terakhir().envelope.at("tabel"), semua);
  halaman_terakhir().done(reply(semua, "SELATAN"));
  EXPECT_EQ(m->jenis<JenisPelanggan>().list_area, std::vector<std::string>{"SELATAN"});
  m->bukadata(1);
  EXPECT_EQ(halaman_terakhir().envelope.at("tabel"), halaman);
}

// A document page over every date shows before its count, which reads every matching document.
TEST_F(MasterDataLoad, ThePageShowsBeforeItsCountAndSumsWhichNeverMixWithAnotherLoad) {
  auto m = buat("mutasikas");
  auto page = [](int rows) {
    std::vector<std::vector<std::string>> r;
    for (int i = 0; i < rows; ++i) r.push_back({"MK-" + std::to_string(i), "2026-03-01", "D1", "K1", "", "5", "", ""});
    return json{{"mutasikas", result(r, rows)}, {"kas", result({}, 0)}, {"cabang", result({}, 0)}}.dump();
  };
  auto count = [](const char* n, const char* sum) {
    return json{{"tabelsum", result({{n, sum}}, 1)}}.dump();
  };
  std::string hasil;
  m->generateEmployeeList(m->keycari_by, 3, 100, [&](const std::string& h) { hasil = h; });
  ASSERT_EQ(kirim.antre.size(), 2u);
  EXPECT_EQ(kirim.antre[0].envelope.at("tabel"), "mutasikas;cabang;kas");
  EXPECT_EQ(kirim.antre[1].envelope.at("tabel"), "tabelsum");
  EXPECT_EQ(kirim.perintah(1).find("limit"), std::string::npos);
  EXPECT_EQ(kirim.perintah(0).find("count("), std::string::npos);

  int notified = 0;
  m->signal_changed().connect([&] { ++notified; });
  kirim.antre[0].done(page(100));
  EXPECT_FALSE(m->isLoading());
  EXPECT_EQ(m->jenis<JenisDokumenData>().jumlah_record(), 100u);
  EXPECT_TRUE(m->menghitung());
  EXPECT_FALSE(m->total_siap());
  EXPECT_EQ(m->jumlah_halaman, 4);  // a full page: the next one may be asked for meanwhile
  EXPECT_EQ(hasil, "");             // the load is not over
  kirim.antre[1].done(count("1000000", "45599500000"));
  EXPECT_TRUE(m->total_siap());
  EXPECT_EQ(m->recordsTotal, 1000000);
  EXPECT_EQ(m->jumlah_halaman, 10000);
  EXPECT_DOUBLE_EQ(m->jenis<JenisDokumenData>().total_jumlah, 45599500000.0);
  EXPECT_EQ(hasil, "OK");
  EXPECT_EQ(notified, 2);

  // The count may come first; a newer load drops both replies of the older one.
  m->bukadata(1);
  m->keycari_by = "kode";
  m->keycari = "MK-1";
  m->bukadata(-1);
  ASSERT_EQ(kirim.antre.size(), 6u);
  kirim.antre[5].done(count("1", "5"));
  EXPECT_TRUE(m->isLoading());  // its page is still on its way
  EXPECT_FALSE(m->total_siap());
  kirim.antre[3].done(count("999", "1"));
  kirim.antre[2].done(page(100));
  EXPECT_TRUE(m->isLoading());
  kirim.antre[4].done(page(1));
  EXPECT_TRUE(m->total_siap());
  EXPECT_EQ(m->recordsTotal, 1);
  EXPECT_EQ(m->jumlah_halaman, 1);
  EXPECT_DOUBLE_EQ(m->jenis<JenisDokumenData>().total_jumlah, 5);
}

TEST_F(MasterDataLoad, AFailedCountLeavesThePageAndSaysWhyAFailedPageEndsTheLoad) {
  const struct {
    const char* name;
    std::string reply;
    const char* holds;
  } counts[] = {
      {"database error", R"({"error":"Lock wait timeout exceeded"})", "Lock wait timeout"},
      {"transport failure", "Could not connect: Connection refused", "Connection refused"},
      {"missing result", R"({"kas":{"data":[]}})", "jumlah_pelanggan"},
  };
  for (const auto& c : counts) {
    SCOPED_TRACE(c.name);
    auto m = buat("pelanggan");
    std::string hasil;
    m->generateEmployeeList(m->keycari_by, 1, 100, [&](const std::string& h) { hasil = h; });
    ASSERT_EQ(kirim.antre.size() % 2, 0u);
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(40, ""));
    rows[0][0] = "P1";
    json p = json{{"pelanggan", result(rows, 1)}};
    for (const char* t : {"lokasi", "area", "instansi", "grouphrgpelanggan", "data_provinsi", "data_kota",
                          "data_kecamatan", "sales"})
      p[t] = result({}, 0);
    kirim.antre[kirim.antre.size() - 2].done(p.dump());
    ASSERT_FALSE(m->ada_error) << m->pesan_error;
    kirim.antre.back().done(c.reply);
    EXPECT_FALSE(m->menghitung());
    EXPECT_FALSE(m->ada_error);
    EXPECT_FALSE(m->total_siap());
    EXPECT_NE(m->pesan_hitung.find(c.holds), std::string::npos) << m->pesan_hitung;
    EXPECT_EQ(m->jenis<JenisPelanggan>().list_pelanggan->size(), 1u);  // the page stays usable
    EXPECT_EQ(hasil, "OK");
  }

  // a page that fails ends the load at once; its count, late, changes nothing
  auto m = buat("mutasikas");
  std::string hasil;
  m->generateEmployeeList(m->keycari_by, 1, 100, [&](const std::string& h) { hasil = h; });
  kirim.antre[kirim.antre.size() - 2].done(R"({"error":"Table 'toko_1_3.mutasikas' doesn't exist"})");
  EXPECT_TRUE(m->ada_error);
  EXPECT_FALSE(m->menghitung());
  EXPECT_NE(hasil.find("doesn't exist"), std::string::npos);
  kirim.antre.back().done(json{{"tabelsum", result({{"7", "1"}}, 1)}}.dump());
  EXPECT_EQ(m->recordsTotal, 0);
  EXPECT_TRUE(m->pesan_hitung.empty());
}

// The customer list's pager reads a page from its start key once the count has brought the keys,
// and only while the user moves between pages of the same list.
TEST_F(MasterDataLoad, ThePagerSeeksFromTheKeysOfTheLastCountUntilANewLoadDropsThem) {
  auto halaman = [] {
    std::vector<std::vector<std::string>> rows(100, std::vector<std::string>(40, ""));
    json p = json{{"pelanggan", result(rows, 100)}};
    for (const char* t : {"lokasi", "area", "instansi", "grouphrgpelanggan", "data_provinsi", "data_kota",
                          "data_kecamatan", "sales"})
      p[t] = result({}, 0);
    return p.dump();
  };
  // the keys of 250 customers: page 1 starts at a NULL name, page 3 at a name with a quote
  const std::vector<std::vector<std::string>> kunci = {
      {"", "1", "P0001", "1"}, {"Ani", "0", "P0101", "101"}, {"O'Neil", "0", "P0201", "201"}};
  auto hitung = [](const std::vector<std::vector<std::string>>& k, const char* total = "250") {
    return json{{"kunci_pelanggan", result(k, k.size())}, {"jumlah_pelanggan", result({{total}}, 1)}}.dump();
  };
  const std::string seek3 =
      " and (pelanggan.nama > 'O\\'Neil' or (pelanggan.nama = 'O\\'Neil' and pelanggan.kode >= 'P0201')) "
      "order by pelanggan.nama,pelanggan.kode limit 100)";
  const std::string seek1 =
      " and ((pelanggan.nama is null and pelanggan.kode >= 'P0001') or pelanggan.nama is not null) "
      "order by pelanggan.nama,pelanggan.kode limit 100)";
  const std::string offset3 = " order by pelanggan.nama,pelanggan.kode limit 200,100)";
  auto m = buat("pelanggan");
  auto buka = [&] {  // a new load of page 1 with its count and keys
    m->bukadata(1);
    ASSERT_EQ(kirim.antre.back().envelope.at("tabel"), "kunci_pelanggan;jumlah_pelanggan");
    kirim.antre[kirim.antre.size() - 2].done(halaman());
    kirim.antre.back().done(hitung(kunci));
    ASSERT_TRUE(m->total_siap()) << m->pesan_error << m->pesan_hitung;
  };

  // before the keys are in, a move goes by offset and counts again
  m->bukadata(1);
  m->pindah_halaman(3);
  ASSERT_EQ(kirim.antre.size(), 4u);
  EXPECT_NE(kirim.perintah(2).find(offset3), std::string::npos);
  kirim.antre[1].done(hitung(kunci));  // the overtaken load's keys are not taken
  kirim.antre[2].done(halaman());
  kirim.antre[3].done(hitung({}, "0"));
  m->pindah_halaman(3);
  EXPECT_NE(kirim.antre.back().envelope.at("perintah").get<std::string>().find(offset3), std::string::npos);

  buka();
  std::size_t n = kirim.antre.size();
  m->pindah_halaman(3);
  ASSERT_EQ(kirim.antre.size(), n + 1);  // the page alone: the count and keys stand
  EXPECT_EQ(kirim.antre.back().envelope.at("tabel"), "pelanggan");
  EXPECT_NE(kirim.perintah(n).find(seek3), std::string::npos) << kirim.perintah(n);
  kirim.antre.back().done(halaman());
  EXPECT_TRUE(m->total_siap());
  EXPECT_EQ(m->recordsTotal, 250);
  EXPECT_EQ(m->jumlah_halaman, 3);
  m->pindah_halaman(1);
  EXPECT_NE(kirim.antre.back().envelope.at("perintah").get<std::string>().find(seek1), std::string::npos);
  kirim.antre.back().done(halaman());

  // any other load drops them: its page goes by offset and a new count brings new keys
  const struct {
    const char* name;
    std::function<void()> load;
  } drops[] = {
      {"refresh (a save's notification)", [&] { m->halaman = 3; m->bukadata(-1); }},
      {"reload after a delete", [&] { m->generateEmployeeList(m->keycari_by, 3, 100); }},
      {"new search", [&] { m->keycari = "Ani"; m->pindah_halaman(3); }},
      {"new filter", [&] { m->filter_kota = "22"; m->pindah_halaman(3); }},
      {"rows per page", [&] { m->per_halaman = 50; m->pindah_halaman(3); }},
  };
  for (const auto& d : drops) {
    SCOPED_TRACE(d.name);
    m->keycari.clear();
    m->filter_kota.clear();
    m->per_halaman = 100;
    buka();
    n = kirim.antre.size();
    d.load();
    ASSERT_EQ(kirim.antre.size(), n + 2);
    EXPECT_EQ(kirim.perintah(n).find(" and (pelanggan.nama >"), std::string::npos) << kirim.perintah(n);
    kirim.antre[n].done(halaman());
    kirim.antre[n + 1].done(hitung(kunci));
    m->per_halaman = 100;
  }

  // keys numbered out of the list's order (the server sorted after numbering) are not used; the
  // count stands
  m->keycari.clear();
  m->filter_kota.clear();
  m->bukadata(1);
  kirim.antre[kirim.antre.size() - 2].done(halaman());
  kirim.antre.back().done(
      hitung({{"Ani", "0", "P0101", "250"}, {"", "1", "P0001", "250"}, {"Budi", "0", "P7", "250"}}));
  EXPECT_EQ(m->recordsTotal, 250);
  n = kirim.antre.size();
  m->pindah_halaman(3);
  ASSERT_EQ(kirim.antre.size(), n + 1);
  EXPECT_NE(kirim.perintah(n).find(offset3), std::string::npos);
}

namespace {

// A kind written as CONTRIBUTING's "Adding a list kind" writes one, over a record type of its own.
struct Merek {
  std::string kode, nama;
  bool selected = false;
  static Merek fromList(const json& row) { return {cells::text(row, 0), cells::text(row, 1)}; }
};

class JenisMerek : public JenisMaster<Merek> {
 public:
  const std::map<std::string, Cari>& peta_cari() const override {
    static const std::map<std::string, Cari> peta = {{"kode", jenis_daftar::like_on("kode")},
                                                     {"nama", jenis_daftar::like_on("nama")}};
    return peta;
  }
  void halaman(const PermintaanHalaman& p, IsiBatch& b) const override {
    b.utama = {"select SQL_CALC_FOUND_ROWS kode,nama from merek", "kode<>'' " + p.cari, "", "nama"};
    b.tambah("merek", b.utama.teks() + p.limit());
  }
  long long baca_halaman(const json& reply, const MasterDataChangeNotifier&) override {
    list = jenis_daftar::baca_daftar<Merek>(reply, "merek");
    return jenis_daftar::count_of(reply, "merek");
  }
  const std::vector<KolomJenis>& kolom() const override {
    static const std::vector<KolomJenis> k = {{"nama", "Nama", Rata::kiri, 130}, {"kode", "Kode", Rata::kiri, 120}};
    return k;
  }
  BarisGrid baris(const Merek& r) const override {
    return {{sel_grid::teks("nama", r.nama), sel_grid::teks("kode", r.kode)}, r.selected};
  }
};

}  // namespace

// A load that brings rows puts them in the kind's grid source, made by the kind's own row function.
TEST_F(MasterDataLoad, AKindOfItsOwnShowsTheRowsItLoaded) {
  MasterDataChangeNotifier m(std::make_unique<JenisMerek>(), "merek", {.reload_data = true}, kirim.sender(), maret);
  ASSERT_EQ(kirim.antre.size(), 1u);
  kirim.antre[0].done(json{{"merek", result({{"M1", "Adidas"}, {"M2", "Bata"}}, 2)}}.dump());
  EXPECT_FALSE(m.ada_error) << m.pesan_error;
  const auto& rows = m.jenis<JenisMerek>().sumber->rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].cells[0].value, "Bata");
  EXPECT_EQ(rows[1].cells[1].columnName, "kode");
  EXPECT_EQ(m.recordsTotal, 2);
}

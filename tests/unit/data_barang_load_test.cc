// The item query model's load as its three requests go out and come back: the page's codes and the
// count together, then the page read by those codes (the page shows) and the count (the total and
// the pager), in either order; a load that a newer one overtook changes nothing; a count that fails
// leaves the page; the item list asks for its lookup lists only when they are due.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>
#include <string>

#include "screens/databarang/data_barang_change_notifier.h"

namespace {

struct Pending {
  std::string perintah;
  ServerReply done;
};

// Holds every request until the test answers it.
struct Server {
  std::deque<Pending> waiting;
  DataBarangChangeNotifier::Sender sender() {
    return [this](const std::string& envelope, ServerReply done) {
      waiting.push_back({nlohmann::json::parse(envelope)["perintah"].get<std::string>(), std::move(done)});
    };
  }
  std::string next() const { return waiting.empty() ? "" : waiting.front().perintah; }
  void answer(const std::string& text, size_t i = 0) {
    Pending p = std::move(waiting.at(i));
    waiting.erase(waiting.begin() + static_cast<long>(i));
    p.done(Reply::answered(text, false));
  }
};

const char* kCodes = R"({"kode_halaman":{"draw":0,"recordsTotal":2,"recordsFiltered":2,"data":[["B1"],["B'2"]]}})";
const char* kPage =
    R"({"barang":{"data":[["B1"],["B'2"]]},"kategori":{"data":[]},"cabang":{"data":[]},)"
    R"("hrgpergroup":{"data":[]},"barang_diskon":{"data":[]}})";
const char* kCount = R"({"jumlah_barang":{"draw":0,"recordsTotal":1,"recordsFiltered":1,"data":[["250"]]}})";

TEST(DataBarangLoad, CodesAndCountTogetherThenThePage) {
  Server server;
  DataBarangChangeNotifier n("", "", {}, "SEMUA", "toko", "barang", "PEMBELIAN", {}, server.sender());
  std::string hasil;
  n.generateEmployeeList("nama", "", "", "", 3, 100, [&](const std::string& h) { hasil = h; });

  // the count does not wait for the codes: both are out before any reply
  ASSERT_EQ(server.waiting.size(), 2u);
  EXPECT_NE(server.next().find("select barang.kode from barang"), std::string::npos) << server.next();
  EXPECT_NE(server.next().find(" limit 200,100"), std::string::npos);
  EXPECT_EQ(server.waiting[1].perintah.rfind("select count(*) from barang", 0), 0u) << server.waiting[1].perintah;
  server.answer(kCodes);

  // the page is read by its codes: no statement of it walks the list up to the page again
  ASSERT_EQ(server.waiting.size(), 2u);
  const std::string page = server.waiting[1].perintah;
  EXPECT_NE(page.find("where barang.kode in ('B1','B\\'2') order by barang.nama,barang.kode"), std::string::npos)
      << page;
  EXPECT_EQ(page.find(" limit "), std::string::npos) << page;
  server.answer(kPage, 1);
  EXPECT_FALSE(n.isLoading());  // the page shows before the count
  ASSERT_EQ(n.list_barang->size(), 2u);
  EXPECT_EQ(n.recordsTotal, 0);
  EXPECT_FALSE(n.total_siap());  // no total of another load is shown beside this page
  EXPECT_EQ(hasil, "");

  server.answer(kCount);
  EXPECT_TRUE(n.total_siap());
  EXPECT_EQ(hasil, "OK");
  EXPECT_EQ(n.recordsTotal, 250);
  EXPECT_EQ(n.jumlah_halaman, 3);
  EXPECT_TRUE(server.waiting.empty());

  // the count may come first: the load completes only once the page is in too
  hasil.clear();
  n.generateEmployeeList("nama", "", "", "", 1, 100, [&](const std::string& h) { hasil = h; });
  server.answer(R"({"jumlah_barang":{"data":[["7"]]}})", 1);
  server.answer(kCodes);
  EXPECT_EQ(hasil, "");
  EXPECT_EQ(n.recordsTotal, 250);
  server.answer(kPage);
  EXPECT_EQ(hasil, "OK");
  EXPECT_EQ(n.recordsTotal, 7);
  EXPECT_EQ(n.jumlah_halaman, 1);
}

TEST(DataBarangLoad, OvertakenLoadAndFailuresChangeNothingElse) {
  Server server;
  DataBarangChangeNotifier n("", "", {}, "SEMUA", "toko", "barang", "PEMBELIAN", {}, server.sender());
  std::string first, second;
  n.generateEmployeeList("nama", "", "", "", 1, 100, [&](const std::string& h) { first = h; });
  server.answer(kCodes);
  server.answer(kPage, 1);
  n.generateEmployeeList("nama", "", "", "", 2, 100, [&](const std::string& h) { second = h; });
  server.answer(kCount);  // the first load's count arrives after the second load started
  EXPECT_EQ(first, "");
  EXPECT_EQ(n.recordsTotal, 0);

  // the second load's codes fail: it ends with the text and asks nothing more; its count, arriving
  // after, changes nothing
  server.waiting.front().done(Reply::failed("Relay tidak menjawab"));
  server.waiting.pop_front();
  EXPECT_EQ(second, "Relay tidak menjawab");
  EXPECT_TRUE(n.ada_error);
  second.clear();
  server.answer(kCount);
  EXPECT_EQ(second, "");
  EXPECT_EQ(n.recordsTotal, 0);
  EXPECT_TRUE(server.waiting.empty());

  // a count that is not a number, or that the server refused, leaves the page and says why
  for (const char* count : {R"({"jumlah_barang":{"data":[["12x"]]}})", R"({"error":"Lock wait timeout exceeded"})"}) {
    std::string third;
    n.generateEmployeeList("nama", "", "", "", 1, 100, [&](const std::string& h) { third = h; });
    server.answer(kCodes);
    server.answer(kPage, 1);
    server.answer(count);
    EXPECT_EQ(third, "OK");
    EXPECT_FALSE(n.ada_error);
    EXPECT_EQ(n.list_barang->size(), 2u);
    EXPECT_EQ(n.barangDataSource()->rows().size(), 2u);
    EXPECT_FALSE(n.total_siap());
    EXPECT_EQ(n.jumlah_halaman, 1);  // the page shown, none after a page that is not full
  }
  EXPECT_EQ(n.pesan_hitung, "Lock wait timeout exceeded");

  // a recount started while a load's count is out: the load's count, arriving after, is not used
  std::string fourth;
  n.generateEmployeeList("nama", "", "", "", 1, 100, [&](const std::string& h) { fourth = h; });
  server.answer(kCodes);
  server.answer(kPage, 1);
  n.hitung_ulang_total();
  ASSERT_EQ(server.waiting.size(), 2u);
  server.answer(R"({"jumlah_barang":{"data":[["9"]]}})", 1);  // the recount
  server.answer(R"({"jumlah_barang":{"data":[["8"]]}})");     // the load's own, older
  EXPECT_EQ(fourth, "OK");
  EXPECT_EQ(n.recordsTotal, 9);
  EXPECT_TRUE(n.total_siap());
}

// The item list asks for its lookup lists with its first page and then only when they are due
// again; a page that failed leaves them due. The item search brings its categories with every load.
TEST(DataBarangLoad, LookupListsOnlyWhenDue) {
  auto halaman = [](DataBarangChangeNotifier& n, Server& server, const std::string& reply) {
    n.generateEmployeeList("nama", "", "", "", 1, 100);
    server.answer(kCodes);
    const std::string perintah = server.waiting.at(1).perintah;  // the page's batch, behind the count
    server.answer(reply, 1);
    server.answer(kCount);
    return perintah;
  };
  Server server;
  DataBarangChangeNotifier list("", "", {}, "SEMUA", "semua", "barang", "masterbarang", {}, server.sender());
  EXPECT_NE(halaman(list, server, R"({"error":"Deadlock found"})").find("from kategori"), std::string::npos);
  EXPECT_TRUE(list.ada_error);
  nlohmann::json page = nlohmann::json::parse(kPage);
  for (const char* nama : {"serialnumber", "stok_per_ukuran_warna", "tabelsum", "golongan", "supplier", "satuan",
                           "ukuran", "warna", "lokasi", "grouphrgpelanggan"})
    page[nama]["data"] = nlohmann::json::array();
  page["kategori"]["data"] = {{"MAKANAN"}};
  EXPECT_NE(halaman(list, server, page.dump()).find("from kategori"), std::string::npos);
  ASSERT_FALSE(list.ada_error) << list.pesan_error;
  EXPECT_EQ(list.list_kategori, std::vector<std::string>{"MAKANAN"});
  page.erase("kategori");
  const std::string tanpa = halaman(list, server, page.dump());
  EXPECT_EQ(tanpa.find("from kategori"), std::string::npos) << tanpa;
  EXPECT_EQ(tanpa.find("from satuanjual"), std::string::npos);
  EXPECT_EQ(tanpa.find("from cabang"), std::string::npos);
  EXPECT_EQ(list.list_kategori, std::vector<std::string>{"MAKANAN"});
  list.muat_ulang_lookup();
  EXPECT_TRUE(list.lookup_perlu());

  Server cari;
  DataBarangChangeNotifier search("", "", {}, "SEMUA", "toko", "barang", "PEMBELIAN", {}, cari.sender());
  for (int i = 0; i < 2; ++i) EXPECT_NE(halaman(search, cari, kPage).find("from kategori"), std::string::npos);
}

}  // namespace

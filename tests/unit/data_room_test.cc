// The floor plan's state without a database: replies handed in by a fake gateway.
#include <gtest/gtest.h>
#include <glib.h>

#include <deque>
#include <optional>

#include "global/config.h"
#include "screens/dataroom/data_room_change_notifier.h"

namespace {

// A gateway whose replies the test gives, each arriving later on the main loop.
struct Gateway {
  struct Kiriman {
    std::string text;
    bool execute;
  };
  std::vector<Kiriman> sent;
  std::deque<Reply> replies;

  // The returned function captures this Gateway by pointer, so the gateway must outlive each
  // notifier holding it. Replies are used up in the order queued; with none left, a request is
  // answered with success and the text "OK".
  EditorSender sender() {
    return [this](const std::string& text, bool execute, ServerReply done) {
      sent.push_back({text, execute});
      Reply r = replies.empty() ? Reply{true, "OK"} : replies.front();
      if (!replies.empty()) replies.pop_front();
      // Answering later, not inside the call, lets a test connect to signal_error after
      // constructing the notifier and still catch the error of its first load.
      run_later([r, done] { done(r); });
    };
  }
};

// Runs whatever is ready without blocking, including work that a reply posts in turn, and returns
// once nothing is pending. Until it is called, no queued reply has reached the notifier.
void pump() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// A load reply: rooms of branches 01 and 02, one type and one branch.
std::string muat(const std::string& rooms) {
  // The rooms are pasted in as raw JSON array elements, so the argument needs commas between rows
  // and none after the last.
  return R"({"tiperoom":{"data":[["VIP","ROOM"]]},"room":{"data":[)" + rooms +
         R"(]},"provinsi":{"data":[]},"kecamatan":{"data":[]},"kota":{"data":[]},"pelanggan":{"data":[]},)"
         R"("cabang":{"data":[["01","PUSAT","Jl. A","","False","0","0"]]}})";
}
// The sixth and seventh values are the tile's left and top, the last its branch: 01_TABLE_1 starts
// at 10, 20 in branch 01.
const char* kRooms =
    R"(["01_TABLE_1","TABLE","","1","","10","20","","","01"],)"
    R"(["01_ROOM_A","ROOM","VIP","A","","150.5","0","PJT-1","","01"],)"
    R"(["02_TABLE_1","TABLE","","1","","0","0","","","02"])";

class DataRoomUnit : public ::testing::Test {
 protected:
  // kode_cabang is global and the tests overwrite it; it is read here before the test body runs
  // and put back in TearDown.
  std::string saved = kode_cabang;
  Gateway gw;
  void TearDown() override { kode_cabang = saved; }
  // The constructor itself sends the load, so its reply must be queued first. That makes the load
  // gw.sent[0] in tests that open one notifier.
  std::unique_ptr<DataRoomChangeNotifier> buka(const std::string& reply, std::vector<std::string>* errors = nullptr) {
    gw.replies.push_back(Reply{true, reply});
    auto n = std::make_unique<DataRoomChangeNotifier>(gw.sender());
    if (errors) n->signal_error().connect([errors](const std::string& e) { errors->push_back(e); });
    pump();
    EXPECT_FALSE(n->isLoading);
    return n;
  }
};

TEST_F(DataRoomUnit, FailedLoadsEndTheRingAndSayWhy) {
  kode_cabang = "01";
  // The message comes from the JSON "error" value if there is one, otherwise from the raw text,
  // line ending included. A successful reply also fails if it is not JSON or lacks a needed
  // result.
  struct Case {
    Reply reply;
    std::string error;
  } cases[] = {
      {{false, R"({"error":"Access denied"})"}, "Access denied"},
      {{false, "Table 'toko_1_3.room' doesn't exist\r\n"}, "Table 'toko_1_3.room' doesn't exist\r\n"},
      {{true, "<html>"}, "<html>"},
      {{true, R"({"tiperoom":{"data":[]}})"}, "Data 'room' tidak ada"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> errors;
    gw.replies.push_back(c.reply);
    auto n = std::make_unique<DataRoomChangeNotifier>(gw.sender());
    n->signal_error().connect([&](const std::string& e) { errors.push_back(e); });
    pump();
    EXPECT_FALSE(n->isLoading);
    EXPECT_TRUE(n->list_room.empty());
    EXPECT_TRUE(n->list_tiperoom.empty());
    EXPECT_EQ(errors, std::vector<std::string>{c.error});
  }
}

TEST_F(DataRoomUnit, BranchWithoutTilesOpensInDesignMode) {
  kode_cabang = "01";
  auto n = buka(muat(kRooms));
  EXPECT_FALSE(n->desain_mode);
  ASSERT_EQ(n->room_cabang().size(), 2u);
  EXPECT_EQ(n->room_cabang()[1]->kiri, 150.5);
  // No tile in the reply belongs to branch 03, so the same rooms now count as an empty plan.
  kode_cabang = "03";
  EXPECT_TRUE(buka(muat(kRooms))->desain_mode);
}

TEST_F(DataRoomUnit, StatusLine) {
  Room r;
  r.jenis = "TABLE";
  EXPECT_EQ(teks_status(r), "TABLE");
  EXPECT_FALSE(status_berjalan(r));
  r.no_faktur = "PJT-1";
  EXPECT_EQ(teks_status(r), "No. PJT-1");
  EXPECT_TRUE(status_berjalan(r));
  r.nama_pelanggan = "Budi";
  // The customer's name takes precedence over the invoice number, which takes precedence over the
  // kind.
  EXPECT_EQ(teks_status(r), "Budi");
  r.jenis = "ROOM";
  // Only the kind has changed: a ROOM is not reported as running even with an invoice and a
  // customer.
  EXPECT_FALSE(status_berjalan(r));
  EXPECT_EQ(lebar_tile(r), 200);
}

TEST_F(DataRoomUnit, DragStopsAtTheEdgesAndOnlyInDesignMode) {
  kode_cabang = "01";
  auto n = buka(muat(kRooms));
  EXPECT_FALSE(n->geser("01_TABLE_1", 50, 50));  // normal mode
  EXPECT_EQ(n->cari_room("01_TABLE_1")->kiri, 10);
  EXPECT_FALSE(n->tataletak_berubah);
  n->set_desain_mode(true);
  // 10 - 30 would be -20 and is held at 0, while the top moves freely from 20 to 25.25.
  EXPECT_TRUE(n->geser("01_TABLE_1", -30, 5.25));
  EXPECT_EQ(n->cari_room("01_TABLE_1")->kiri, 0);
  EXPECT_EQ(n->cari_room("01_TABLE_1")->atas, 25.25);
  EXPECT_TRUE(n->tataletak_berubah);
}

TEST_F(DataRoomUnit, LayoutSaveSendsOneUpdatePerDraggedTileOfTheBranchAndNeverAnEmptyBatch) {
  kode_cabang = "02";
  auto n = buka(muat(kRooms));
  n->set_desain_mode(true);
  n->geser("02_TABLE_1", 1, 1);
  kode_cabang = "01";  // the outlet switch: the plan now shows branch 01
  n->geser("01_ROOM_A", 0.004, 10);
  n->geser("01_TABLE_1", 5, 0);
  n->pilih("01_TABLE_1");
  // Statements follow the list's order, not the order of dragging, and carry both coordinates even
  // if one is unchanged. 150.5 + 0.004 is written as 150.5. The tile of branch 02 is left out.
  EXPECT_EQ(n->batch_tataletak(),
            "update room set kiri='15',atas='20' where kode='01_TABLE_1';"
            "update room set kiri='150.5',atas='10' where kode='01_ROOM_A'");

  // a failed save keeps every mark, so "Simpan" stays offered
  std::vector<std::string> errors;
  n->signal_error().connect([&](const std::string& e) { errors.push_back(e); });
  gw.replies.push_back(Reply{false, "Lock wait timeout exceeded\r\n"});
  n->simpantataletak();
  pump();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(n->tataletak_berubah);
  EXPECT_TRUE(n->cari_room("01_TABLE_1")->selected);

  n->simpantataletak();
  pump();
  // The load, the failed save and the repeated save, which got the default "OK".
  ASSERT_EQ(gw.sent.size(), 3u);
  EXPECT_TRUE(gw.sent[2].execute);
  // The flag drops although 02_TABLE_1 is still marked as moved.
  EXPECT_FALSE(n->tataletak_berubah);
  EXPECT_FALSE(n->cari_room("01_TABLE_1")->selected);
  EXPECT_FALSE(n->cari_room("01_ROOM_A")->diubah);  // sent once, not again with the next save
  EXPECT_TRUE(n->cari_room("02_TABLE_1")->diubah);   // another branch's tile waits for its branch

  n->simpantataletak();  // nothing of branch 01 moved since
  pump();
  EXPECT_EQ(gw.sent.size(), 3u);
  EXPECT_FALSE(n->isLoading);
}

TEST_F(DataRoomUnit, CodesAreEscapedInEveryStatement) {
  kode_cabang = "01";
  auto n = buka(muat(R"(["01_TABLE_7'; drop table room; --","TABLE","","7","","0","0","","","01"])"));
  n->set_desain_mode(true);
  n->geser("01_TABLE_7'; drop table room; --", 3, 4);
  EXPECT_EQ(n->batch_tataletak(), "update room set kiri='3',atas='4' where kode='01_TABLE_7\\'; drop table room; --'");
  // Deleting takes two replies: one for the delete, then one for the query that looks for what is
  // left. An empty "sisa" lets the tile go from the list.
  gw.replies.push_back(Reply{true, "OK"});
  gw.replies.push_back(Reply{true, R"({"sisa":{"data":[],"recordsTotal":0}})"});
  n->hapusroom("01_TABLE_7'; drop table room; --");
  pump();
  // Guards the size() - 2 below, which would wrap around on a shorter list.
  ASSERT_GE(gw.sent.size(), 2u);
  EXPECT_EQ(gw.sent[gw.sent.size() - 2].text,
            "delete from room where (kode='01_TABLE_7\\'; drop table room; --') and not (COALESCE(no_faktur,'')<>'')");
  // In this request the backslash stands doubled before the quote, where the delete has a single
  // one.
  EXPECT_NE(gw.sent.back().text.find("where kode='01_TABLE_7\\\\'; drop table room; --'"), std::string::npos)
      << gw.sent.back().text;
  EXPECT_TRUE(n->list_room.empty());
}

TEST_F(DataRoomUnit, ReloadKeepsUnsavedPositionsAndTheTappedTile) {
  kode_cabang = "01";
  auto n = buka(muat(kRooms));
  n->set_desain_mode(true);
  n->geser("01_TABLE_1", 40, 0);
  n->pilih("01_ROOM_A");
  gw.replies.push_back(Reply{true, muat(kRooms)});
  // Despite its name this reloads the plan. The reply still says 10 for the left edge, but the
  // unsaved 10 + 40 wins.
  n->generateEmployeeList();
  pump();
  EXPECT_EQ(n->cari_room("01_TABLE_1")->kiri, 50);
  EXPECT_TRUE(n->cari_room("01_TABLE_1")->diubah);
  EXPECT_TRUE(n->cari_room("01_ROOM_A")->selected);
}

TEST_F(DataRoomUnit, AFailedDeleteKeepsTheTile) {
  kode_cabang = "01";
  auto n = buka(muat(kRooms));
  n->pilih("01_TABLE_1");
  gw.replies.push_back(Reply{false, "Cannot delete"});
  n->hapusroom("01_TABLE_1");
  pump();
  EXPECT_NE(n->cari_room("01_TABLE_1"), nullptr);
  EXPECT_TRUE(n->cari_room("01_TABLE_1")->selected);
  EXPECT_FALSE(n->isLoading);
}

}  // namespace

namespace {

Room tile(const std::string& jenis, double kiri, double atas) {
  Room r;
  r.jenis = jenis;
  r.kiri = kiri;
  r.atas = atas;
  return r;
}

// A new tile takes the first free place, row by row, 10 px clear of every tile, within the width.
TEST(TileBaru, TakesTheFirstFreePlaceClearOfEveryTile) {
  // lebar is the width to fill; kiri and atas are the expected place. A room is 200 wide, so
  // between tables at 0 and 330 it fits at 120, ending 10 short of 330; with the second table at
  // 320 it must go past it, to 440.
  struct Case {
    const char* name;
    std::vector<Room> ada;
    const char* jenis;
    double lebar, kiri, atas;
  };
  const Case cases[] = {
      {"empty plan", {}, "TABLE", 1000, 0, 0},
      {"beside two tables", {tile("TABLE", 0, 0), tile("TABLE", 120, 0)}, "TABLE", 1000, 240, 0},
      {"a room fits the gap", {tile("TABLE", 0, 0), tile("TABLE", 330, 0)}, "ROOM", 1000, 120, 0},
      {"a room not the narrower gap", {tile("TABLE", 0, 0), tile("TABLE", 320, 0)}, "ROOM", 1000, 440, 0},
      {"a full row goes on below", {tile("ROOM", 0, 0), tile("ROOM", 210, 0)}, "TABLE", 420, 0, 120},
      {"a dragged tile is gone round", {tile("TABLE", 55, 35)}, "TABLE", 1000, 180, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Room> ada = c.ada;
    std::vector<Room*> ptr;
    for (Room& r : ada) ptr.push_back(&r);
    // No case expects -1, so a call that placed nothing would fail.
    Room baru = tile(c.jenis, -1, -1);
    tempatkan_tile_baru(baru, ptr, c.lebar);
    EXPECT_EQ(baru.kiri, c.kiri);
    EXPECT_EQ(baru.atas, c.atas);
  }
}

}  // namespace

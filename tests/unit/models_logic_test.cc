// The few records that do more than copy cells.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/barang.h"
#include "models/biaya.h"
#include "models/grouphrgpelanggan.h"
#include "models/karyawan.h"
#include "models/level.h"
#include "models/lokasi.h"
#include "models/pelanggan.h"
#include "models/pengiriman_raja_ongkir.h"
#include "models/penjualan.h"
#include "models/stok_per_ukuran_warna.h"
#include "support/mode_guard.h"

using nlohmann::json;

namespace {

// An item row of 68 cells: code, shop stock 10, warehouse stock 20, and the package switch.
json item_row(const std::string& kode, bool paket = false) {
  json row = json::array();
  // Cells that a test does not set stay as empty text, so each test overrides just the cells it is
  // about, such as row[5] for hpp or row[14] for a date.
  for (int i = 0; i < 68; ++i) row.push_back("");
  row[0] = kode;
  row[7] = "10";
  row[8] = "20";
  row[65] = paket ? "True" : "False";
  return row;
}

// Item and branch are both strings, shop and warehouse both doubles, so a swapped pair would still
// compile; the order is item, branch, shop, warehouse.
StokDiCabang stok(const std::string& barang, const std::string& cabang, double toko, double gudang) {
  StokDiCabang s;
  s.kd_barang = barang;
  s.kd_cabang = cabang;
  s.toko = toko;
  s.gudang = gudang;
  return s;
}

// Passes no price groups, sale kind or package parts, so stock, numbers and dates can be checked
// on their own. A null inputed means that nothing has been entered yet.
Barang item(const json& row, const std::vector<StokDiCabang>& stok_cabang, const std::string& cabang,
            const std::vector<BarangInputed>* inputed = nullptr) {
  return Barang::fromList(row, stok_cabang, cabang, inputed, {}, "", "", {});
}

}  // namespace

// Only in "web" mode does stock come from the StokDiCabang rows; in the "mysql5" case the same
// rows are passed and must be ignored in favour of cells 7 and 8.
TEST(ModelsBarang, StockPerConnectionModeAndBranch) {
  // B2 holds 50 so that a sum over the wrong item stands out, and the second B1 row of C1 tells
  // "first row wins" apart from adding up. For SEMUA, shop is 1 + 3 + 7 = 11 and warehouse 2 + 4 +
  // 7 = 13.
  const std::vector<StokDiCabang> rows = {stok("B1", "C1", 1, 2), stok("B2", "C1", 50, 50), stok("B1", "C2", 3, 4),
                                          stok("B1", "C1", 7, 7)};
  struct Case { const char* mode; const char* cabang; std::vector<StokDiCabang> stok; double toko, gudang; };
  const Case cases[] = {
      {"mysql5", "C1", rows, 10, 20},    // outside "web" the row's own cells
      {"web", "SEMUA", rows, 11, 13},    // all branches of this item summed
      {"web", "C1", rows, 1, 2},         // first row of the branch wins
      {"web", "C3", rows, 0, 0},         // no row for the branch
      {"web", "SEMUA", {}, 0, 0},        // no rows: not the cells
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.cabang);
    // The mode has to be in place before item() runs, because fromList picks the stock source
    // while it builds the record.
    vrtest::ModeGuard mode(c.mode);
    const Barang b = item(item_row("B1"), c.stok, c.cabang);
    EXPECT_DOUBLE_EQ(b.toko, c.toko);
    EXPECT_DOUBLE_EQ(b.gudang, c.gudang);
  }
}

TEST(ModelsBarang, EnteredQuantitiesReduceStockAndMarkTheItem) {
  vrtest::ModeGuard mode("mysql4");
  auto in = [](const char* kode, const char* lokasi, double qty) {
    BarangInputed b;
    b.kode = kode;
    b.lokasi = lokasi;
    b.qty = qty;
    return b;
  };
  // Shop becomes 10 - 3 = 7 and warehouse 20 - 25 = -5. The location is compared without regard to
  // case, and the B2 entry must not count, or shop would end at 6.
  const std::vector<BarangInputed> both = {in("B1", "toko", 3), in("B1", "Gudang", 25), in("B2", "TOKO", 1)};
  Barang b = item(item_row("B1"), {}, "SEMUA", &both);
  EXPECT_DOUBLE_EQ(b.toko, 7);
  EXPECT_DOUBLE_EQ(b.gudang, -5);  // may go negative
  EXPECT_TRUE(b.sudah_diinput);

  // A location that is neither shop nor warehouse still marks the item as entered but takes
  // nothing from either stock.
  const std::vector<BarangInputed> rak = {in("B1", "Rak", 3)};
  b = item(item_row("B1"), {}, "SEMUA", &rak);
  EXPECT_TRUE(b.sudah_diinput);
  EXPECT_DOUBLE_EQ(b.toko, 10);
  EXPECT_DOUBLE_EQ(b.gudang, 20);

  // The mark needs an entry with the item's own code; entries for other items do not set it.
  EXPECT_FALSE(item(item_row("B9"), {}, "SEMUA", &both).sudah_diinput);
}

TEST(ModelsBarang, PackageComponentsOnlyForPackages) {
  vrtest::ModeGuard mode("mysql5");
  std::vector<Item_Barang> parts(3);
  parts[0].kode = "P1";
  parts[0].kode_barang = "A";
  parts[1].kode = "X";
  parts[2].kode = "P1";
  parts[2].kode_barang = "B";
  // Parts belong to the package whose code equals their kode, so the one under "X" is dropped and
  // the other two keep their list order.
  const Barang paket = Barang::fromList(item_row("P1", true), {}, "SEMUA", nullptr, {}, "", "", parts);
  ASSERT_EQ(paket.item_barang.size(), 2u);
  EXPECT_EQ(paket.item_barang[0].kode_barang, "A");
  EXPECT_EQ(paket.item_barang[1].kode_barang, "B");
  // The same code with the switch off gets no parts, and a package without matching parts gets an
  // empty list, so both conditions must hold.
  EXPECT_TRUE(Barang::fromList(item_row("P1", false), {}, "SEMUA", nullptr, {}, "", "", parts).item_barang.empty());
  EXPECT_TRUE(Barang::fromList(item_row("P2", true), {}, "SEMUA", nullptr, {}, "", "", parts).item_barang.empty());
}

TEST(ModelsBarang, PriceGroupPricesBySaleKind) {
  vrtest::ModeGuard mode("mysql5");
  auto group = [](const char* kd, const char* barang, double base) {
    Hrgpergroup h;
    h.kdgrouphrg = kd;
    h.kodebarang = barang;
    // Each price is the base plus its own offset, 1 to 4 for toko and 5 to 8 for partai, so an
    // expected number shows both the row and the column it came from: 405 is base 400,
    // hrg_partai_1.
    h.hrg_toko_1 = base + 1, h.hrg_toko_2 = base + 2, h.hrg_toko_3 = base + 3, h.hrg_toko_4 = base + 4;
    h.hrg_partai_1 = base + 5, h.hrg_partai_2 = base + 6, h.hrg_partai_3 = base + 7, h.hrg_partai_4 = base + 8;
    return h;
  };
  const std::vector<Hrgpergroup> groups = {group("G1", "B1", 100), group("G2", "B1", 200), group("G1", "B2", 300),
                                           group("G1", "B1", 400)};
  struct Case { const char* kd; const char* jenis; double p1, p4; };
  // A price needs the group code, the item code and a known sale kind to match. G1 with B1 occurs
  // with base 100 and again with 400, hence 401 and not 101; another sale kind or an empty group
  // code leaves the prices at 0.
  const Case cases[] = {
      {"G1", "PENJUALAN TOKO", 401, 404},    // the later matching row overwrites
      {"G1", "PENJUALAN PARTAI", 405, 408},
      {"G2", "PENJUALAN TOKO", 201, 204},
      {"G1", "PENJUALAN CABANG", 0, 0},
      {"", "PENJUALAN TOKO", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kd) + " " + c.jenis);
    const Barang b = Barang::fromList(item_row("B1"), {}, "SEMUA", nullptr, groups, c.kd, c.jenis, {});
    EXPECT_DOUBLE_EQ(b.harga_pelanggan_satuan_1, c.p1);
    EXPECT_DOUBLE_EQ(b.harga_pelanggan_satuan_4, c.p4);
  }
}

TEST(ModelsBarang, MissingRowIsANewItem) {
  // The stock row has the same empty code as the new item and the branch asked for, yet its 5 must
  // not end up in the item's stock.
  const Barang b = Barang::fromList(json(), {stok("", "SEMUA", 5, 5)}, "SEMUA", nullptr, {}, "", "", {});
  EXPECT_EQ(b.kode, "");
  EXPECT_EQ(b.lokasi_stok, "toko");
  EXPECT_DOUBLE_EQ(b.toko, 0);
}

// With the flag off a comma groups thousands and a dot marks decimals; with it on the roles are
// swapped. Text that is not a number as a whole gives 0, so "12abc" is 0 and not 12.
TEST(ModelsNumbers, CellTextsInEveryForm) {
  struct Case { const char* cell; bool indonesian; double expected; };
  const Case cases[] = {
      {"12.0", false, 12},        {"1234.50", false, 1234.5},   {"1,234.5", false, 1234.5},
      {"1.234,5", true, 1234.5},  {"-2.500,75", true, -2500.75}, {"abc", false, 0},
      {"", true, 0},              {"-", false, 0},               {"12abc", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    vrtest::ModeGuard mode("mysql4");
    // This is a global that the cell reader consults during fromList, so it must be set before the
    // item is built.
    indonesian_number_format = c.indonesian;
    json row = item_row("B1");
    row[5] = c.cell;
    EXPECT_DOUBLE_EQ(item(row, {}, "SEMUA").hpp, c.expected);
  }
}

TEST(ModelsDates, ZeroDateReadsAsNoDate) {
  json row = item_row("B1");
  // MySQL's zero date stands for "no date" and becomes empty text, while a real date in the next
  // cell passes through unchanged.
  row[14] = "0000-00-00";
  row[15] = "2024-01-05";
  const Barang b = item(row, {}, "SEMUA");
  EXPECT_EQ(b.tgl_terakhir, "");
  EXPECT_EQ(b.expired, "2024-01-05");
}

TEST(ModelsSerial, EnteredSerialsAreSelectedAndBranchOnlyOnTheWeb) {
  // The branch code is the last cell, index 12. The row keeps it in both modes, so an empty
  // kd_cabang below comes from the mode and not from the data.
  json row = json::array({"B1", "SN1", "READY STOK", "TOKO", "", "", "", "", "B1SN1", "", "", "", "C1"});
  auto entered = [](const char* sn, const char* lokasi, const char* barang) {
    SnInputed s;
    s.sn = sn;
    s.lokasi = lokasi;
    s.kode_barang = barang;
    return s;
  };
  {
    vrtest::ModeGuard mode("web");
    // An entered serial selects the row when number, location and item code all agree; "toko"
    // matches "TOKO" because case does not count for the location.
    const SerialNumber s = SerialNumber::fromList(row, {entered("SN1", "toko", "B1")});
    EXPECT_TRUE(s.selected);
    EXPECT_EQ(s.kd_cabang, "C1");
  }
  vrtest::ModeGuard mode("mysql5");
  EXPECT_EQ(SerialNumber::fromList(row, {}).kd_cabang, "");
  // Each of these two differs from the row in a single field, first the location and then the item
  // code, and either is enough to leave it unselected.
  EXPECT_FALSE(SerialNumber::fromList(row, {entered("SN1", "gudang", "B1")}).selected);
  EXPECT_FALSE(SerialNumber::fromList(row, {entered("SN1", "TOKO", "B2")}).selected);
}

TEST(ModelsStokUkuranWarna, EnteredQuantitiesOfTheSameSizeAndColour) {
  vrtest::ModeGuard mode("web");
  const json row = json::array({"B1", "L", "Merah", "10", "20", "5000", "a.jpg", "C1"});
  auto in = [](const char* ukuran, const char* warna, const char* lokasi, double qty) {
    BarangInputed b;
    b.kode = "B1";
    b.ukuran = ukuran;
    b.warna = warna;
    b.lokasi = lokasi;
    b.qty = qty;
    return b;
  };
  // Only entries with the same size and colour reduce the stock: 10 - 2 = 8 and 20 - 5 = 15. The
  // colour is compared exactly, so "merah" is not "Merah", although the location "GUDANG" matches
  // in any case.
  const auto s = Stok_Per_Ukuran_Warna::fromList(
      row, {in("L", "Merah", "toko", 2), in("L", "Merah", "GUDANG", 5), in("L", "merah", "toko", 1),
            in("M", "Merah", "toko", 1)});
  EXPECT_DOUBLE_EQ(s.toko, 8);
  EXPECT_DOUBLE_EQ(s.gudang, 15);
  EXPECT_EQ(s.kd_cabang, "C1");
  EXPECT_EQ(s.index, -1);
}

TEST(ModelsLokasi, LocationText) {
  struct Case { const char* text; bool has; double lat, lng; };
  // The text is split at commas, blanks around the parts are ignored, and so is a third part.
  // Unless both of the first two parts are numbers there is no position at all, rather than one
  // with a 0 in it.
  const Case cases[] = {
      {"-6.2,106.8", true, -6.2, 106.8}, {" -7.25 , 112.75 ,x", true, -7.25, 112.75},
      {"-6.2", false, 0, 0},            {"a,106.8", false, 0, 0},
      {"-6.2,", false, 0, 0},           {"", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Lokasi l = Lokasi::fromList(json::array({"Toko A", c.text}));
    EXPECT_EQ(l.nama, "Toko A");
    // This must be an ASSERT: reading through an empty optional below would be undefined
    // behaviour.
    ASSERT_EQ(l.lokasi.has_value(), c.has);
    if (c.has) {
      EXPECT_DOUBLE_EQ(l.lokasi->latitude, c.lat);
      EXPECT_DOUBLE_EQ(l.lokasi->longitude, c.lng);
    }
  }
}

TEST(ModelsPelanggan, FullAddressAndChosenCodes) {
  json row = json::array();
  for (int i = 0; i < 31; ++i) row.push_back("");
  row[0] = "P1";
  row[2] = "Jl. Mawar 1";
  const std::vector<std::string> codes = {"P0", "P1"};
  // With cell 25 empty the full address is cell 2 alone, with no trailing line break; the break is
  // added only when there is a second part to join.
  Pelanggan p = Pelanggan::fromList(row, codes);
  EXPECT_EQ(p.alamat_lengkap, "Jl. Mawar 1");
  EXPECT_TRUE(p.selected);
  row[25] = "Blok B";
  row[0] = "P2";
  p = Pelanggan::fromList(row, codes);
  EXPECT_EQ(p.alamat_lengkap, "Jl. Mawar 1\nBlok B");
  EXPECT_FALSE(p.selected);
}

TEST(ModelsGrouphrg, NegativeCodesAreAgents) {
  struct Case { const char* kode; const char* jenis; };
  // Only a code that reads as a number below zero makes an agent; zero and text that is no number
  // count as PELANGGAN.
  const Case cases[] = {{"-1", "AGEN"}, {"0", "PELANGGAN"}, {"5", "PELANGGAN"}, {"abc", "PELANGGAN"}};
  for (const auto& c : cases) {
    const auto g = Grouphrgpelanggan::fromList(json::array({c.kode, "Grosir"}));
    EXPECT_EQ(g.jenis, c.jenis) << c.kode;
    EXPECT_EQ(g.posisi1, -1);
  }
  // A null row gives the plain defaults, where posisi1 is 0, while a row that was read sets it to
  // -1.
  EXPECT_EQ(Grouphrgpelanggan::fromList(json()).posisi1, 0);
}

TEST(ModelsBiaya, SpendingPercentages) {
  struct Case { const char* saldo; const char* realisasi; const char* lalu; int persen, persen_lalu; };
  // Percentages are cut, not rounded: 100 of 300 is 33.3 and gives 33, 299.9 of 300 is 99.97 and
  // gives 99. A balance of 0 gives 0 instead of a division by zero, and a negative amount stays
  // negative: -50 of 200 is -25.
  const Case cases[] = {{"300", "100", "299.9", 33, 99}, {"0", "100", "50", 0, 0}, {"200", "-50", "0", -25, 0}};
  for (const auto& c : cases) {
    const Biaya b = Biaya::fromList(json::array({"B", "Listrik", c.saldo, c.realisasi, c.lalu, ""}));
    EXPECT_EQ(b.persen_realisasi, c.persen) << c.saldo;
    EXPECT_EQ(b.persen_realisasi_bulan_lalu, c.persen_lalu) << c.saldo;
  }
}

TEST(ModelsKaryawan, BranchAssignmentsOnTheWeb) {
  const json row = json::array({"U1", "Ani", "ADMIN", "0811"});
  // U1 has two assignments with another employee's between them. The later one supplies phone and
  // branch, and protected_ is expected to be true although that later row ends in "False".
  const std::vector<Karyawan_Di_Cabang> di = {
      Karyawan_Di_Cabang::fromList(json::array({"U1", "C1", "0812", "True"})),
      Karyawan_Di_Cabang::fromList(json::array({"U2", "C9", "0819", "False"})),
      Karyawan_Di_Cabang::fromList(json::array({"U1", "C2", "0813", "False"}))};
  {
    vrtest::ModeGuard mode("web");
    const Karyawan k = Karyawan::fromList(row, di);
    EXPECT_EQ(k.telp, "0813");
    EXPECT_EQ(k.kd_cabang, "C2");
    EXPECT_TRUE(k.protected_);
  }
  // Outside "web" the assignments are ignored even when passed in, so the phone is the row's own
  // cell and branch and protection stay at their defaults.
  vrtest::ModeGuard mode("mysql4");
  const Karyawan k = Karyawan::fromList(row, di);
  EXPECT_EQ(k.telp, "0811");
  EXPECT_EQ(k.kd_cabang, "");
  EXPECT_FALSE(k.protected_);
}

TEST(ModelsLevel, RightsFromEveryFurtherCell) {
  // Rights start at the third cell, so seven cells give five flags. "True" counts in any case;
  // "false", empty text and null all give false, so a flag's position always matches its cell.
  const Level l = Level::fromList(json::array({"ADM", "Admin", "True", "false", "", "TRUE", nullptr}));
  EXPECT_EQ(l.akses, (std::vector<bool>{true, false, false, true, false}));
  EXPECT_TRUE(Level::fromList(json()).akses.empty());
}

TEST(ModelsPenjualan, PaidAmount) {
  struct Case { const char* jumlah; const char* piutang; double bayar; };
  // Paid is the total less the open debt, 100000 - 40000 = 60000. A negative debt counts as none,
  // so -5 gives 100000 and not 100005.
  const Case cases[] = {{"100000", "40000", 60000}, {"100000", "0", 100000}, {"100000", "-5", 100000}};
  for (const auto& c : cases) {
    json row = json::array();
    for (int i = 0; i < 41; ++i) row.push_back("");
    row[17] = c.jumlah;
    row[18] = "1";  // the stored bayar is not used
    row[21] = c.piutang;
    EXPECT_DOUBLE_EQ(Penjualan::fromList(row).bayar, c.bayar) << c.piutang;
  }
}

TEST(ModelsHrgpergroup, FourthPriceLevelFollowsTheSchemaFlag) {
  vrtest::ModeGuard mode("web");
  schema_price_level4 = true;
  // With the flag on, four toko prices are followed by four partai prices, so hrg_partai_1 is read
  // from cell 5 and the item code from cell 9.
  const auto h = Hrgpergroup::fromList(json::array({"G1", "1", "2", "3", "4", "5", "6", "7", "8", "B1"}));
  EXPECT_DOUBLE_EQ(h.hrg_toko_4, 4);
  EXPECT_DOUBLE_EQ(h.hrg_partai_1, 5);
  EXPECT_DOUBLE_EQ(h.hrg_partai_4, 8);
  EXPECT_EQ(h.kodebarang, "B1");
}

TEST(ModelsShipping, RateAndTrackingAnswers) {
  // Only the first entry of a "cost" list counts, so REG costs 9000 and not 1, and a value may
  // come as a number or as text.
  const auto kurir = PengirimanRajaOngkir::fromList(json::parse(R"({"code":"jne","name":"JNE","costs":[
      {"service":"REG","description":"Reguler","cost":[{"value":9000},{"value":1}]},
      {"service":"YES","description":"Kilat","cost":[{"value":"18000"}]}]})"));
  EXPECT_EQ(kurir.kode, "jne");
  ASSERT_EQ(kurir.costs.size(), 2u);
  EXPECT_EQ(kurir.costs[0].description, "Reguler");
  EXPECT_DOUBLE_EQ(kurir.costs[0].val, 9000);
  EXPECT_DOUBLE_EQ(kurir.costs[1].val, 18000);

  EXPECT_TRUE(PengirimanRajaOngkir::fromList(json::parse(R"({"code":"pos","costs":null})")).costs.empty());
  EXPECT_TRUE(PengirimanRajaOngkir::fromList(json::parse(R"({"code":"pos"})")).costs.empty());
  // Unlike a table cell, where "abc" reads as 0, a rate without a readable value throws, so that
  // it cannot pass for free shipping.
  for (const char* bad : {R"({"cost":[]})", R"({"cost":[{"value":"gratis"}]})", R"({"description":"x"})"})
    EXPECT_THROW(CostPengiriman::fromList(json::parse(bad)), std::runtime_error) << bad;

  const auto m = Manifest::fromList(json::parse(R"({"manifest_code":"1","manifest_description":"Diterima",
      "manifest_date":"2024-01-05","manifest_time":"10:20"})"));
  EXPECT_EQ(m.manifest_description, "Diterima");
  EXPECT_EQ(m.manifest_time, "10:20");
  EXPECT_EQ(m.city_name, "");
}

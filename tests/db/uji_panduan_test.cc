// Scratch: the kinds written from the guide, run.
#include "gateway_fixture.h"
#include "global/global.h"
#include "global/relay/perintah/uji.h"
#include "screens/datamaster/ChangeNotifier/jenis_uji.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"
#include "screens/laporan/laporan_uji.h"
#include "screens/pdf/lap_uji.h"
#include "screens/transaksi/transaksi_penjualan.h"

namespace gatewaytest {
namespace {
using M = MasterDataChangeNotifier;
class UjiPanduan : public GatewayTest {
 protected:
  void SetUp() override {
    // The two literals join into one SQL text. Its two rows per table give the figures checked
    // below: 2 records, and 100 + 200 = 300 for the sum.
    start("mysql5", "insert into kas (kode,nama) values ('K1','Satu'),('K2','Dua');"
                    "insert into pemasukan (kode,tanggal,jumlah,kode_kas) values ('PM1','2026-03-01',100,'K1'),('PM2','2026-03-02',200,'K2');");
  }
};

TEST_F(UjiPanduan, Semua) {
  for (const char* kind : {"uji", "ujidok"}) {
    SCOPED_TRACE(kind);
    M m(kind, {.tgl_mulai = transaksi_penjualan::tanpa_batas(), .tgl_akhir = transaksi_penjualan::tanpa_batas()});
    // Empty means no answer yet: the callback fills it while loop_until waits, for 20 seconds at
    // most. Being local to the loop body, it starts empty again for the second kind.
    std::string hasil;
    m.generateEmployeeList(m.keycari_by, 1, 100, [&](const std::string& h) { hasil = h; });
    ASSERT_TRUE(vrtest::loop_until([&] { return !hasil.empty(); }, std::chrono::seconds(20)));
    ASSERT_EQ(hasil, "OK");
    EXPECT_EQ(m.recordsTotal, 2);
    if (std::string(kind) == "uji") EXPECT_EQ(m.jenis<JenisUji>().list_nama.size(), 2u);
    else EXPECT_EQ(m.jenis<JenisUjiDokumen>().total_jumlah, 300);
  }
  PilihanLaporan p = pilihan_awal(setelan_laporan_uji(), std::tm{});
  p.detail = true;
  const std::string sql = query_uji(p);
  std::cout << sql << "\n";
  std::optional<HasilPdf> pdf;
  generateLapUji({.title = "Laporan Uji", .sql = "select kode,jumlah from pemasukan", .group_by = "Kas", .detail = true},
                 [&](const HasilPdf& h) { if (!h.sementara) pdf = h; });
  ASSERT_TRUE(vrtest::loop_until([&] { return pdf.has_value(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(pdf->ok) << pdf->error;
  std::string r;
  // The "!" keeps `r` non-empty when a failure carries no text; otherwise the wait would run to
  // its timeout and hide the refusal.
  sendtoServer(vr::relay::perintah_hapus_uji("PM1"), true, [&](const Reply& x) { r = x.ok ? "OK" : x.text + "!"; });
  ASSERT_TRUE(vrtest::loop_until([&] { return !r.empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(r, "OK");
  // PM2 alone remains. The deletion comes last because the counts and the sum above need both
  // rows.
  EXPECT_EQ(vrtest::query_sql("select count(*) from pemasukan").at(0).at(0), "1");
}
}  // namespace
}  // namespace gatewaytest

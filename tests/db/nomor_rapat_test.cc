// Gap-free numbers with the real forms of two workstations racing, each on its own relay
// connection (mode "mysql5"): in each round both open a form at the same moment, then both leave
// it unsaved or both save it. The numbers of forms left go to the next forms, so the saved
// documents of a kind are numbered 001 to 006 with no gap, two forms never hold the same number,
// and nothing stays reserved. A deleted document's number stays used, and a save waiting for a
// stock row holds up no number request.
#include <memory>
#include <optional>
#include <set>

#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "global/nomor/seri_nomor.h"
#include "global/relay/perintah/pembelian.h"
#include "global/relay/perintah/penjualan.h"
#include "relay_fixture.h"
#include "screens/transaksi/ChangeNotifier/tambah_pembelian_change_notifier.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"
#include "screens/transaksi/simpan_penjualan.h"

namespace relaytest {
namespace {

using namespace std::chrono_literals;

// A workstation: its own connection, its requests stamped with its id as the relay stamps them.
EditorSender stasiun(const std::shared_ptr<vr::relay::MysqlConnection>& c, const std::string& id) {
  return [c, id](const std::string& text, bool execute, ServerReply done) {
    std::string error;
    std::optional<vr::relay::Request> r =
        execute ? vr::relay::Request{true, text, {}} : vr::relay::parse_request(text, error);
    if (!r) return done(Reply{false, error});
    vr::relay::run_request(c, *r, {"kasir", false, id}, [done, execute](vr::relay::RequestOutcome o) {
      done(o.hilang ? Reply::lost(o.reply) : Reply::answered(o.reply, execute));
    });
  };
}

Barang beras() {
  Barang b;
  b.kode = "B1", b.nama = "Beras", b.satuan = "PCS", b.hpp = 1000, b.harga_toko = 1500, b.toko = 1000;
  return b;
}

// One form of the kind under test, opened on a workstation: its number, leaving, saving.
struct Form {
  virtual ~Form() = default;
  virtual bool memuat() const = 0;
  virtual std::string nomor() const = 0;
  virtual form_dokumen::NomorDokumen& nomor_dokumen() = 0;
  virtual dokumen::Dokumen& isi() = 0;
  virtual dokumen::Konteks konteks() const = 0;
};

struct FormPembelian : Form {
  explicit FormPembelian(EditorSender s) : m(std::move(s)) {}
  bool memuat() const override { return m.isLoading(); }
  std::string nomor() const override { return m.kode(); }
  form_dokumen::NomorDokumen& nomor_dokumen() override { return m.nomor; }
  dokumen::Dokumen& isi() override {
    m.tambah_barang(beras());
    m.kode_kas = "KAS";
    return m;
  }
  dokumen::Konteks konteks() const override { return m.konteks; }
  TambahPembelianChangeNotifier m;
};

struct FormPenjualan : Form {
  explicit FormPenjualan(EditorSender s) : m("[baru]", std::move(s)) {}
  bool memuat() const override { return m.isLoading; }
  std::string nomor() const override { return m.penjualan.kode; }
  form_dokumen::NomorDokumen& nomor_dokumen() override { return m.nomor; }
  dokumen::Dokumen& isi() override {
    m.input_item_penjualan(beras(), {}, kPenjualanToko);
    m.penjualan.kode_kas = "KAS";
    m.kalkulasikan(0);
    siapkan_kepala(m, {}, "10:00:00");
    d = std::make_unique<DokumenPenjualan>(m, false, IsianLayarPenjualan{},
                                           NilaiPembayaran{"UANG PAS", "", double_to_string_english(m.penjualan.jumlah), "0"});
    return *d;
  }
  dokumen::Konteks konteks() const override { return m.konteks; }
  TambahPenjualanChangeNotifier m;
  std::unique_ptr<DokumenPenjualan> d;
};

class NomorRapat : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    vrtest::fresh_database(
        "update setup_perusahaan set kd_penjualan_toko='PJT';"
        "insert into barang (kode,nama,satuan,hpp,harga_toko,toko) values ('B1','Beras','PCS',1000,1500,1000);"
        "insert into karyawan (kode,nama,level) values ('kasir','Kasir','ADMIN')");
    jenisserver = "mysql5";
    username_program = "kasir";
    kode_cabang = "";
    a = open_connection(Variant::Mysql5);
    b = open_connection(Variant::Mysql5);
  }
  void TearDown() override { jenisserver = username_program = ""; }

  std::unique_ptr<Form> buka(const std::shared_ptr<vr::relay::MysqlConnection>& c, const std::string& id) {
    EditorSender s = stasiun(c, id);
    if (std::string(GetParam()) == "penjualan") return std::make_unique<FormPenjualan>(s);
    return std::make_unique<FormPembelian>(s);
  }

  std::shared_ptr<vr::relay::MysqlConnection> a, b;
};

TEST_P(NomorRapat, TwoWorkstationsLeavingAndSavingFormsLeaveNoGaps) {
  const std::string tabel = GetParam();
  std::set<std::string> disimpan;
  for (int putaran = 0; putaran < 6; ++putaran) {
    SCOPED_TRACE(putaran);
    // both forms ask for their numbers at once
    std::unique_ptr<Form> fa = buka(a, "stasiun-a"), fb = buka(b, "stasiun-b");
    pump_until([&] { return !fa->memuat() && !fb->memuat(); });
    ASSERT_FALSE(fa->nomor().empty());
    ASSERT_NE(fa->nomor(), fb->nomor());
    int selesai = 0;
    for (Form* f : {fa.get(), fb.get()}) {
      if (putaran % 2 == 0) {  // left unsaved
        f->nomor_dokumen().lepas([&](const Reply& r) {
          EXPECT_TRUE(r.ok) << r.text;
          ++selesai;
        });
        continue;
      }
      auto p = std::make_shared<dokumen::Penyimpan>();
      p->simpan(f->isi(), f->konteks(), stasiun(f == fa.get() ? a : b, "x"), [&, p](const std::string& pesan) {
        EXPECT_EQ(pesan, "");
        ++selesai;
      });
      disimpan.insert(f->nomor());
    }
    pump_until([&] { return selesai == 2; });
    ASSERT_EQ(selesai, 2);
  }
  std::vector<unsigned long long> counters;
  for (const auto& row : vrtest::query_sql("select kode from " + tabel + " order by kode"))
    counters.push_back(nomor::counter_of(row[0]).value_or(0));
  EXPECT_EQ(counters, (std::vector<unsigned long long>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(disimpan.size(), 6u);
  EXPECT_EQ(vrtest::query_value("select count(*) from request") +
                vrtest::query_value("select count(*) from request_faktur_penjualan"),
            "00");
}

// A number stays used once its document is deleted: the next form gets the one after it. The sale
// is saved on the day after its number's, so the day's last sale records it under that other day.
TEST_P(NomorRapat, ANumberStaysUsedOnceItsDocumentIsDeleted) {
  const std::string tabel = GetParam();
  std::unique_ptr<Form> f = buka(a, "stasiun-a");
  pump_until([&] { return !f->memuat(); });
  const std::string nomor = f->nomor();
  ASSERT_EQ(nomor::counter_of(nomor), 1u) << nomor;
  dokumen::Konteks k = f->konteks();
  k.hari_ini = vrtest::query_value("select curdate() + interval 1 day");
  std::optional<std::string> pesan;
  dokumen::Penyimpan p;
  p.simpan(f->isi(), k, stasiun(a, "stasiun-a"), [&](const std::string& m) { pesan = m; });
  pump_until([&] { return pesan.has_value(); });
  ASSERT_EQ(pesan, "");
  std::optional<Reply> hapus;
  stasiun(b, "stasiun-b")(tabel == "penjualan" ? vr::relay::perintah_hapus_penjualan(nomor)
                                               : vr::relay::perintah_hapus_pembelian(nomor),
                          true, [&](const Reply& r) { hapus = r; });
  pump_until([&] { return hapus.has_value(); });
  ASSERT_TRUE(hapus && hapus->ok) << (hapus ? hapus->text : "");
  ASSERT_EQ(vrtest::query_value("select count(*) from " + tabel), "0");

  std::unique_ptr<Form> g = buka(b, "stasiun-b");
  pump_until([&] { return !g->memuat(); });
  EXPECT_EQ(nomor::counter_of(g->nomor()), 2u) << g->nomor();
}

// A save gives its number back before it waits for the rows other saves hold: a number request
// meanwhile neither waits for that save nor hands out its number, and the save then stores it.
TEST_P(NomorRapat, ANumberRequestWhileASaveWaitsForAStockRow) {
  const std::string tabel = GetParam();
  std::unique_ptr<Form> f = buka(a, "stasiun-a");
  pump_until([&] { return !f->memuat(); });
  const std::string nomor = f->nomor();
  auto holder = open_connection(Variant::Mysql5);
  hold(holder, "START TRANSACTION");
  hold(holder, "update barang set toko=toko where kode='B1'");
  std::optional<std::string> pesan;
  dokumen::Penyimpan p;
  p.simpan(f->isi(), f->konteks(), stasiun(a, "stasiun-a"), [&](const std::string& m) { pesan = m; });
  ASSERT_TRUE(lock_waits());

  std::unique_ptr<Form> g = buka(b, "stasiun-b");
  pump_until([&] { return !g->memuat(); });
  ASSERT_FALSE(g->memuat());
  EXPECT_EQ(nomor::counter_of(g->nomor()), nomor::counter_of(nomor).value_or(0) + 1) << g->nomor();
  EXPECT_FALSE(pesan.has_value());

  hold(holder, "COMMIT");
  pump_until([&] { return pesan.has_value(); });
  EXPECT_EQ(pesan, "");
  EXPECT_EQ(vrtest::query_value("select group_concat(kode) from " + tabel), nomor);
  const std::string reservasi = tabel == "penjualan" ? "request_faktur_penjualan" : "request";
  EXPECT_EQ(vrtest::query_value("select group_concat(kode) from " + reservasi), g->nomor());
}

INSTANTIATE_TEST_SUITE_P(Dokumen, NomorRapat, ::testing::Values("penjualan", "pembelian"));

}  // namespace
}  // namespace relaytest

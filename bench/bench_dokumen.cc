/*
 * Builds what the document-save benchmarks run on: the database, a connection, filled forms and
 * the save batches made from them. Forms send their requests through an EditorSender bound to one
 * MysqlConnection, and the answers arrive while the default main context is iterated, which is
 * what connect and tunggu do. The database must exist before connect opens it. A FormLantai is
 * pumped until memuat() is false and switched over with lantai(), and only then asked for batches.
 */
#include "bench_dokumen.h"

#include <glib.h>
#include <mysql.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "bench_relay.h"
#include "global/global.h"
#include "global/relay/statement_runner.h"
#include "screens/transaksi/dokumen.h"
#include "screens/transaksi/simpan_penjualan.h"
#include "vr_source_dir.h"

namespace vrbench {

void run_direct(const std::string& sql) {
  MYSQL* h = mysql_init(nullptr);
  mysql_options(h, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!admin_connect(h, nullptr, CLIENT_MULTI_STATEMENTS))
    throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  if (mysql_real_query(h, sql.data(), sql.size())) throw std::runtime_error(mysql_error(h));
  // mysql_real_query reports only the first statement's error. mysql_next_result moves to each
  // later one: 0 means another result to drain, -1 the end, and a positive value that the
  // statement failed.
  for (int more = 0; more == 0;) {
    if (MYSQL_RES* r = mysql_store_result(h)) mysql_free_result(r);
    more = mysql_next_result(h);
    if (more > 0) throw std::runtime_error(std::string("test database: ") + mysql_error(h));
  }
  mysql_close(h);
}

std::string first_cell(const std::string& sql) {
  MYSQL* h = mysql_init(nullptr);
  admin_connect(h, "toko_1_3", 0);
  std::string out;
  if (mysql_query(h, sql.c_str()) == 0)
    if (MYSQL_RES* r = mysql_store_result(h)) {
      // An SQL NULL also comes back as "", the same as an empty text or no row.
      if (MYSQL_ROW row = mysql_fetch_row(r); row && row[0]) out = row[0];
      mysql_free_result(r);
    }
  mysql_close(h);
  return out;
}

// A fresh "toko_1_3" with `items` items of 1,000,000 in shop stock, and the user "bench" the
// documents record as their operator.
void fresh_database(int items) {
  std::ifstream f(VR_SOURCE_DIR "/db/schema.sql");
  std::stringstream schema;
  schema << f.rdbuf();
  // USE lets the schema and the inserts go without a database name. The line break before INSERT
  // keeps a comment on the schema's last line from swallowing it.
  run_direct("DROP DATABASE IF EXISTS toko_1_3; CREATE DATABASE toko_1_3; USE toko_1_3;" + schema.str() +
             "\nINSERT INTO barang (kode,nama,satuan,hpp,harga_toko,toko) SELECT concat('B',seq),"
             "concat('Barang ',seq),'PCS',700,1000,1000000 FROM seq_1_to_" + std::to_string(items) +
             ";INSERT INTO karyawan (kode,nama,level) VALUES ('bench','Bench','ADMIN')");
}

std::shared_ptr<vr::relay::MysqlConnection> connect() {
  auto c = vr::relay::MysqlConnection::create(vr::relay::Variant::Mysql5, program_settings("toko_1_3"));
  // "?" stands for no answer yet, because the callback passes "" for success and a text for
  // failure.
  std::string error = "?";
  c->open([&](const std::string& e) { error = e; });
  while (error == "?") g_main_context_iteration(nullptr, TRUE);
  if (!error.empty()) throw std::runtime_error(error);
  return c;
}

// Item B<i> as the benchmarks' database holds it.
Barang barang(int i) {
  Barang b;
  b.kode = "B" + std::to_string(i);
  b.nama = "Barang " + std::to_string(i);
  b.satuan = "PCS";
  b.harga_toko = 1000;
  b.hpp = 700;
  b.toko = b.gudang = 1000000;
  return b;
}

// A cash cart of `lines` lines (items B1.. in order, quantity 2), its number `kode`.
std::unique_ptr<TambahPenjualanChangeNotifier> keranjang(int lines, const std::string& kode) {
  // This sender drops each request and never calls back, so the cart is filled from the values
  // below without a server.
  auto m = std::make_unique<TambahPenjualanChangeNotifier>("[baru]", [](const std::string&, bool, ServerReply) {});
  m->penjualan.kode = kode;
  m->penjualan.kode_kas = "KAS";
  m->penjualan.tanggal = tanggal_sekarang();
  m->penjualan.diskon = "5";
  for (int i = 1; i <= lines; ++i) {
    Barang b = barang(i);
    // Odd items carry the flag and even ones do not, so a cart of two lines or more holds both
    // cases.
    b.sudah_ppn = i % 2;
    m->input_item_penjualan(b, {}, kPenjualanToko);
    m->listitempenjualan.back().qty = 2;
    // The quantity was written straight into the line, so the line has to be recalculated. Item i
    // sits at index i - 1, as each item is different and adds its own line.
    m->kalkulasikan(i - 1);
  }
  m->ppn_persen = 11;
  // The rate was set after the lines were calculated, so the cart is calculated once more before
  // its header is prepared.
  m->kalkulasikan(-1);
  siapkan_kepala(*m, {}, "10:00:00");
  return m;
}

sql::Batch batch_penjualan(TambahPenjualanChangeNotifier& m) {
  // The amount paid is the cart's total as it stands, so a cart changed after keranjang must be
  // recalculated before this call.
  const double jumlah = m.penjualan.jumlah;
  return dokumen::batch_simpan(
      DokumenPenjualan(m, false, {}, {"UANG PAS", "", double_to_string_english(jumlah), "0"}), m.konteks);
}

std::string batch_of(TambahPenjualanChangeNotifier& m) { return batch_penjualan(m).teks(); }

void isi_pembelian(TambahPembelianChangeNotifier& m) {
  for (int i : {3, 1, 2}) m.tambah_barang(barang(i));
  m.pembayaran = "Cash";
  m.kode_kas = "KAS";
}

void isi_pembayaran(TambahHutangChangeNotifier& m) {
  // The invoice is made up here instead of looked up. Its open amount is 100,000,000 times the
  // 1,000 paid, so the payment stays far below it.
  if (m.mode_hutang()) {
    m.pilih_pihak({"S1", "Sumber", "", "", ""});
    Pembelian p;
    p.kode = "PB", p.tanggal = tanggal_sekarang(), p.hutang = 100000000000;
    m.input_ke_itemhutang(p);
  } else {
    m.pilih_pihak({"P1", "Pelanggan", "", "", ""});
    Penjualan p;
    p.kode = "PJ", p.tanggal = tanggal_sekarang(), p.piutang = 100000000000;
    m.input_ke_itempiutang(p);
  }
  // Index 0 is the invoice just added, so the form must come in without lines.
  m.ganti_jumlah(0, "1000");
  m.kode_kas = "KAS";
}

void isi_mutasi(TambahMutasiBarangChangeNotifier& m) {
  m.pilih_dari("GUDANG");
  m.pilih_ke("TOKO");
  for (int i : {2, 1}) m.tambah_barang(barang(i));
  for (size_t i = 0; i < 2; ++i) m.ganti_qty(i, "1");
}

std::unique_ptr<buku_kas::DokumenKas> dokumen_kas(const buku_kas::Jenis& j, const std::string& nomor, bool balik) {
  std::vector<buku_kas::DokumenKas::Akun> akun;
  // Kinds are told apart by address, so j must be the object that buku_kas returns, not a copy: a
  // copied transfer would get the single-account form. A transfer moves 100 from KAS to K2, and
  // with balik 100 from K2 to KAS, so a pair leaves both balances level.
  if (&j == &buku_kas::mutasikas())
    akun = {{"kredit", "Kredit dari Kas", balik ? "K2" : "KAS"}, {"debet", "Debet ke", balik ? "KAS" : "K2"}};
  else
    akun = {{"kode_kas", "Kas", balik ? "K2" : "KAS"}};
  return std::make_unique<buku_kas::DokumenKas>(
      j, buku_kas::Simpan{true, "", nomor},
      buku_kas::DokumenKas::Isi{nomor, tanggal_sekarang(), "bench", akun, &j == &buku_kas::pengeluaran() ? 70.0 : 100.0});
}

FormLantai::FormLantai(std::initializer_list<Jenis> jenis) : c_(connect()) {
  // All forms of this till share one connection, and pengirim_ stands between them and it so that
  // it can hand out the floor's numbers.
  pengirim_ = std::make_unique<lantai::Pengirim>(sender_on(c_));
  const EditorSender& s = pengirim_->sender();
  for (Jenis j : jenis) {
    if (j == beli) beli_ = std::make_unique<TambahPembelianChangeNotifier>(s);
    if (j == hutang) hutang_ = std::make_unique<TambahHutangChangeNotifier>("hutang", "[baru]", s);
    if (j == piutang) piutang_ = std::make_unique<TambahHutangChangeNotifier>("piutang", "[baru]", s);
    if (j == mutasi) mutasi_ = std::make_unique<TambahMutasiBarangChangeNotifier>(s);
  }
}

// Members go in reverse order of declaration: the forms first, then pengirim_, whose sender they
// were given, then this object's hold on the connection.
FormLantai::~FormLantai() = default;

bool FormLantai::memuat() const {
  // Only the kinds asked for exist, so each pointer is tested before its form.
  return (beli_ && beli_->isLoading()) || (hutang_ && hutang_->isLoading()) || (piutang_ && piutang_->isLoading()) ||
         (mutasi_ && mutasi_->isLoading());
}

void FormLantai::lantai() { pengirim_->lantai(); }

// The constructor must have been given beli, or there is no form to fill. The number is set first
// because berikutnya asks for the next one. Nothing here iterates the main context before the
// batch is built, so that answer has to come within the call. The two methods below follow the
// same order.
sql::Batch FormLantai::pembelian(const std::string& nomor) {
  pengirim_->nomor(nomor);
  beli_->berikutnya();
  isi_pembelian(*beli_);
  return dokumen::batch_simpan(*beli_, beli_->konteks);
}

sql::Batch FormLantai::pembayaran(bool h, const std::string& nomor) {
  TambahHutangChangeNotifier& m = h ? *hutang_ : *piutang_;
  pengirim_->nomor(nomor);
  m.berikutnya();
  isi_pembayaran(m);
  return dokumen::batch_simpan(m, m.konteks);
}

sql::Batch FormLantai::mutasi_barang(const std::string& nomor) {
  pengirim_->nomor(nomor);
  mutasi_->berikutnya();
  isi_mutasi(*mutasi_);
  return dokumen::batch_simpan(*mutasi_, mutasi_->konteks);
}

EditorSender sender_on(std::shared_ptr<vr::relay::MysqlConnection> c, const std::string& stasiun) {
  // The connection is captured by value, so it lives as long as any copy of this sender.
  return [c, stasiun](const std::string& text, bool execute, ServerReply done) {
    std::string error;
    // With execute the text is run as it is; otherwise it must parse as a request, and one that
    // does not is answered here with the parser's error, without reaching the database.
    std::optional<vr::relay::Request> r =
        execute ? vr::relay::Request{true, text, {}} : vr::relay::parse_request(text, error);
    if (!r) return done(Reply{false, error});
    vr::relay::run_request(c, *r, {"bench", false, stasiun}, [done, execute](vr::relay::RequestOutcome o) {
      done(o.hilang ? Reply::lost(o.reply) : Reply::answered(o.reply, execute));
    });
  };
}

void tunggu(const std::function<bool()>& siap) {
  while (!siap()) g_main_context_iteration(nullptr, TRUE);
}

// g_timeout_add takes a C callback and one pointer, so f moves to the heap and is deleted after
// its single run. It fires only while the default context is iterated, so a busy benchmark delays
// it beyond ms.
void nanti(int ms, std::function<void()> f) {
  g_timeout_add(
      ms,
      [](gpointer p) -> gboolean {
        auto* f = static_cast<std::function<void()>*>(p);
        (*f)();
        delete f;
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(f)));
}

}  // namespace vrbench

/*
 * Holds the form state for paying open invoices, either to a supplier or from a customer, and
 * builds the SQL that saves or deletes such a payment. The mode picks both the line list and the
 * row of table names, so one set of methods serves both documents. Lines start with the invoice's
 * open amount, periksa checks them, and tulis adds the statements to a batch. The amounts left are
 * read again from the server: jelaskan_gagal does so after a refused save, baca_tersimpan for the
 * stored rows. berikutnya empties the form and fetches a new number.
 */
#include "screens/transaksi/ChangeNotifier/tambah_hutang_change_notifier.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "core/extensions.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/rujukan.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "models/row.h"

namespace {

// Any word other than this one means the customer side, so an unknown mode is treated as piutang.
bool hutang(const std::string& mode) { return huruf_kecil(mode) == "hutang"; }

// What sets the two documents apart in their tables.
struct Tabel {
  const char* dokumen;       // "hutang"
  const char* pihak;         // its partner column: "supplier"
  const char* item;          // "itemhutang"
  const char* kolom_faktur;  // "kode_hutang"
  const char* tgl_faktur;    // "tgl_hutang"
  const char* sisa_faktur;   // "jumlah_hutang"
  pergerakan::Faktur faktur; // the invoices: "pembelian" and their open amount "hutang"
};

// The two rows are built once and live until the program ends, so callers may keep the reference.
// The supplier row has no condition on its invoices; jelaskan_gagal then selects a constant 1 in
// its place.
const Tabel& tabel(bool hutang) {
  static const Tabel h{"hutang", "supplier", "itemhutang", "kode_hutang", "tgl_hutang", "jumlah_hutang",
                       {"pembelian", "hutang"}};
  // only a sale on the customer's balance: a cash sale waiting for its online payment is settled
  // by that payment
  static const Tabel p{"piutang", "pelanggan", "itempiutang", "kode_piutang", "tgl_piutang", "jumlah_piutang",
                       {"penjualan", "piutang", "jt<>0",
                        "adalah penjualan tunai yang menunggu pembayaran online, bukan piutang pelanggan"}};
  return hutang ? h : p;
}

// The payment is prefilled with the whole open amount: an invoice with 250,000 left starts as a
// payment of 250,000, which ganti_jumlah can lower. Both line types need these same field names.
template <class Item>
Item baris_baru(const std::string& kode, const std::string& tanggal, double sisa) {
  Item l;
  l.kode = kode;
  l.tanggal = tanggal;
  l.sisa = sisa;
  l.jumlah = sisa;
  return l;
}

}  // namespace

// nomor_ is built from sender_, so sender_ has to be declared before it in the class. Without a
// sender given, requests go through sendtoServer.
TambahHutangChangeNotifier::TambahHutangChangeNotifier(const std::string& mode, const std::string& kode_dokumen,
                                                       EditorSender sender)
    : jenis(mode),
      baru(kode_dokumen == "[baru]"),
      sender_(sender ? std::move(sender) : EditorSender(sendtoServer)),
      nomor_({hutang(mode) ? "SELECT KODE BAYARHUTANG BARU" : "SELECT KODE BAYARPIUTANG BARU",
              "request",
              {{"kas", "select " + get_select_field_kas() + " from kas order by nama"}}},
             sender_) {
  nomor_.signal_changed().connect([this] { changed_.emit(); });
  nomor_.muat(
      [this](const nlohmann::json& reply) {
        // Filled aside and moved in at the end: if a key is missing and at() throws, list_kas
        // keeps its former content.
        std::vector<Kas> kas;
        for (const auto& row : reply.at("kas").at("data")) kas.push_back(Kas::fromList(row));
        list_kas = std::move(kas);
      },
      lifetime_.guard([this](const std::string&) { muat_selesai(); }));
}

void TambahHutangChangeNotifier::muat_selesai() {
  // the last account in name order that purchases pay from, in both modes
  kode_kas_default.clear();
  for (const Kas& k : list_kas)
    if (k.default_pembelian) kode_kas_default = k.kode;
  // A document opened by its number keeps its own date and account. If no account carries the
  // flag, kode_kas becomes empty and periksa asks for one.
  if (baru) {
    tanggal = tanggal_sekarang();
    kode_kas = kode_kas_default;
  }
  changed_.emit();
}

bool TambahHutangChangeNotifier::mode_hutang() const { return hutang(jenis); }

// Runs f on the line list of the current mode. The lambda is compiled for both item types, so it
// may use only fields the two share and should return the same type for each.
template <class F>
decltype(auto) TambahHutangChangeNotifier::dengan_baris(F&& f) {
  return mode_hutang() ? f(item_hutang) : f(item_piutang);
}
template <class F>
decltype(auto) TambahHutangChangeNotifier::dengan_baris(F&& f) const {
  return mode_hutang() ? f(item_hutang) : f(item_piutang);
}

// ---- the partner -------------------------------------------------------------------------------

void TambahHutangChangeNotifier::pilih_pihak(const PihakBayar& p) {
  // Only the partner's own fields change here; the lines already entered stay, and hapus_pihak is
  // what drops them.
  kode_pelanggan_supplier = p.kode;
  telp = p.telp;
  alamat = p.alamat;
  alamat2 = p.alamat2;
  changed_.emit();
}

void TambahHutangChangeNotifier::hapus_pihak() {
  kode_pelanggan_supplier.clear();
  telp.clear();
  alamat.clear();
  alamat2.clear();
  item_hutang.clear();
  item_piutang.clear();
  // With no lines left there is no open amount still to be read, so the flag returns to its good
  // state.
  sisa_terbaca_ = true;
  kalkulasikan();
}

// ---- lines -------------------------------------------------------------------------------------

std::size_t TambahHutangChangeNotifier::jumlah_line() const {
  return dengan_baris([](const auto& v) { return v.size(); });
}

// Gives the position of the invoice in the current list, or -1. The input methods use it to keep
// each invoice to one line.
int TambahHutangChangeNotifier::indeks_faktur(const std::string& kode_faktur) const {
  return dengan_baris([&](const auto& v) {
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i].kode == kode_faktur) return static_cast<int>(i);
    return -1;
  });
}

bool TambahHutangChangeNotifier::kode_sudah_ada(const std::string& kode_faktur) const {
  return indeks_faktur(kode_faktur) >= 0;
}

// Returns false, with nothing changed, in the other mode or when the invoice already has a line.
bool TambahHutangChangeNotifier::input_ke_itemhutang(const Pembelian& p) {
  if (!mode_hutang() || kode_sudah_ada(p.kode)) return false;
  item_hutang.push_back(baris_baru<ItemHutang>(p.kode, p.tanggal, p.hutang));
  // Counts additions: hapus_baris and hapus_pihak do not lower it, so the number of present lines
  // comes from jumlah_line().
  ++jumlah_baris;
  kalkulasikan();
  return true;
}

bool TambahHutangChangeNotifier::input_ke_itempiutang(const Penjualan& p) {
  if (mode_hutang() || kode_sudah_ada(p.kode)) return false;
  item_piutang.push_back(baris_baru<ItemPiutang>(p.kode, p.tanggal, p.piutang));
  ++jumlah_baris;
  kalkulasikan();
  return true;
}

void TambahHutangChangeNotifier::kalkulasikan() {
  // The sum is rounded once more because adding doubles leaves tiny remainders: 0.1 + 0.2 would
  // otherwise not equal 0.3. No lines give 0.
  total = dengan_baris([](const auto& v) {
    double t = 0;
    for (const auto& l : v) t += l.jumlah;  // each in cents
    return form_dokumen::bulat_sen(t);
  });
  changed_.emit();
}

// Remembers the amount before typing starts, for ganti_jumlah to fall back on. The line count is
// kept too, since after a removal the same index may mean another line.
void TambahHutangChangeNotifier::mulai_ketik(std::size_t i) {
  awal_.reset();
  if (i < jumlah_line()) awal_ = AwalJumlah{i, jumlah_line(), dengan_baris([&](const auto& v) { return v[i].jumlah; })};
}

// Returns "" when the text is accepted or the line does not exist, else the reason. A refusal
// restores the amount from mulai_ketik, not the last accepted one: starting at 100,000 with
// 100,000 left, typing 50,000 is taken, and then 500,000 is refused and puts back 100,000.
std::string TambahHutangChangeNotifier::ganti_jumlah(std::size_t i, const std::string& teks) {
  if (i >= jumlah_line()) return "";
  const AngkaKetikan a = form_dokumen::baca_angka("Jumlah", teks);
  const std::string pesan = dengan_baris([&](auto& v) -> std::string {
    auto& l = v[i];
    if (!a.nilai) return a.salah;
    const double d = form_dokumen::bulat_sen(*a.nilai);
    // Compared after rounding, and paying exactly the open amount is allowed. Only the upper limit
    // is held here; periksa refuses amounts of 0 or less.
    if (d > l.sisa)
      return "Jumlah melebihi sisa " + std::string(mode_hutang() ? "hutang" : "piutang") + " faktur " + l.kode + " (" +
             double_to_string_formatted(l.sisa) + ")";
    l.jumlah = d;
    return "";
  });
  // a refused text: the amount as its typing began
  if (!pesan.empty() && awal_ && awal_->baris == i && awal_->jumlah_baris == jumlah_line())
    dengan_baris([&](auto& v) { v[i].jumlah = awal_->jumlah; });
  // Runs after a refusal too, because the restored amount may differ from the one in the last
  // total.
  kalkulasikan();
  return pesan;
}

void TambahHutangChangeNotifier::hapus_baris(std::size_t i) {
  if (i >= jumlah_line()) return;
  dengan_baris([&](auto& v) { v.erase(v.begin() + static_cast<std::ptrdiff_t>(i)); });
  kalkulasikan();
}

// ---- the save ------------------------------------------------------------------------------------

std::string TambahHutangChangeNotifier::periksa(const dokumen::Konteks&) const {
  // The checks stop at the first failure and return its message; "" lets the save go on.
  const bool h = mode_hutang();
  if (nomor_.isLoading) return "Nomor faktur sedang dimuat: tunggu sebentar lalu simpan lagi";
  // a document without a number could be neither listed nor deleted
  if (kode().empty()) return "Nomor faktur belum ada: keluar dari form lalu buka lagi";
  if (!tanggal_nyata(tanggal)) return "Tanggal \"" + tanggal + "\" bukan tanggal yang benar (yyyy-MM-dd)";
  if (kode_kas.empty()) return "Pilih dulu kas";
  if (kode_pelanggan_supplier.empty()) return h ? "Pilih dulu supplier" : "Pilih dulu pelanggan";
  if (std::string kosong = dokumen::pesan_kosong(isi()); !kosong.empty()) return kosong;
  const std::string salah = dengan_baris([&](const auto& v) -> std::string {
    for (const auto& l : v) {
      if (l.jumlah <= 0) return "Jumlah faktur " + l.kode + " harus lebih dari 0";
      // Checked again although ganti_jumlah did so, because jelaskan_gagal and baca_tersimpan can
      // lower `sisa` under an amount already entered.
      if (l.jumlah > l.sisa)
        return "Jumlah faktur " + l.kode + " melebihi sisa " + (h ? "hutang" : "piutang") + " (" +
               double_to_string_formatted(l.sisa) + ")";
      if (l.jumlah > kJumlahMaks) return "Jumlah faktur " + l.kode + " terlalu besar";
    }
    return "";
  });
  if (!salah.empty()) return salah;
  // Lines that each stay within the limit can still add up to more.
  if (total > kJumlahMaks) return "Total terlalu besar";
  return "";
}

void TambahHutangChangeNotifier::tulis(sql::Batch& b, const dokumen::Konteks& k) const {
  const bool h = mode_hutang();
  const Tabel& t = tabel(h);
  // The same columns serve the reference check and the insert, so what is checked is what gets
  // written.
  const sql::Kolom kepala = {{"kode", kode()},
                             {"tanggal", tanggal},
                             {t.pihak, kode_pelanggan_supplier},
                             {"alamat", alamat},
                             {"jumlah", total},
                             {"kode_kas", kode_kas},
                             {"ket", keterangan},
                             {"operator", k.operator_},
                             {"pr", ""},
                             {"lokasi_cabang", k.cabang}};
  // every master the payment names is still there: its branch and user shared-locked first, the
  // cash account and the partner by the statements that move their balances
  rujukan::Periksa cek;
  cek.baris(t.dokumen, kepala);
  cek.sebelum(b);
  b.tambah(sql::insert(t.dokumen, kepala));
  dengan_baris([&](const auto& v) {
    for (const auto& l : v) {
      // what the invoice owed as this request finds it, not the form's copy: another workstation
      // may have received part of it since the line was added
      const pergerakan::FakturDibaca f = pergerakan::faktur_dibaca(t.faktur, l.kode);
      // The line goes in before faktur_bayar so that it records the amount owed before this
      // payment. With 100,000 open and 40,000 paid, the row should hold 100,000, not 60,000.
      b.tambah(sql::insert(t.item, {{"kode", kode()},
                                    {t.kolom_faktur, l.kode},
                                    {t.tgl_faktur, sql::Nilai::ekspresi(f.tanggal)},
                                    {t.sisa_faktur, sql::Nilai::ekspresi(f.sisa)},
                                    {"`return`", l.retur},
                                    {"jumlah", l.jumlah}}));
      pergerakan::faktur_bayar(b, t.faktur, l.kode, l.jumlah);
    }
  });
  dokumen::tolak_kosong(b, isi());
  // Looks up this document's item rows by its number, so it has to follow the loop that inserts
  // them.
  pergerakan::faktur_cukup(b, t.faktur, {t.item, t.kolom_faktur, kode()});
  // The balances after the document rows, as every save takes them: the cash account, then the
  // partner.
  if (h) {
    // Paying a supplier takes money out and lowers what is owed to them; the other branch brings
    // money in and lowers what the customer owes. For a total of 150,000, both balances move by
    // 150,000.
    pergerakan::kas_keluar(b, kode_kas, total);
    pergerakan::hutang_turun(b, kode_pelanggan_supplier, total);
  } else {
    pergerakan::kas_masuk(b, kode_kas, total);
    pergerakan::piutang_turun(b, kode_pelanggan_supplier, total);
  }
  cek.sesudah(b);
}

// Shared by periksa and tulis, so the form's check for an empty document and the one in the batch
// use the same line count and wording.
dokumen::Isi TambahHutangChangeNotifier::isi() const {
  const bool h = mode_hutang();
  const Tabel& t = tabel(h);
  return dokumen::Isi::dengan_baris(t.dokumen, kode(), t.item, jumlah_line(),
                                    std::string("Belum ada faktur yang ") + (h ? "dibayar" : "diterima"));
}

std::optional<dokumen::Tanda> TambahHutangChangeNotifier::tanda() const {
  const Tabel& t = tabel(mode_hutang());
  // The count is taken from the form's present lines, so this has to be called before berikutnya
  // empties them.
  return dokumen::Tanda(t.dokumen, kode(), t.item, jumlah_line());
}

// Looks for the reason of a refused save by reading the invoices again. done("") means nothing
// better was found and the original refusal stands.
void TambahHutangChangeNotifier::jelaskan_gagal(const Reply&, std::function<void(const std::string&)> done) {
  const bool h = mode_hutang();
  const pergerakan::Faktur& f = tabel(h).faktur;
  std::vector<std::string> kode_faktur;
  dengan_baris([&](const auto& v) {
    for (const auto& l : v) kode_faktur.push_back(l.kode);
  });
  // each invoice's open amount, and whether a payment may settle it at all
  const std::string perintah = "select kode," + f.kolom_sisa + "," + (f.syarat.empty() ? "1" : "(" + f.syarat + ")") +
                               " from " + f.tabel + " where kode in " + sql::daftar(kode_faktur);
  sender_(query_envelope(perintah, "sisa"), false, lifetime_.guard([this, done, h, f](const Reply& reply) {
            // The reply is collected here first and the lines are touched only once it has been
            // read in full, so an unreadable row leaves them as they were.
            std::map<std::string, double> sisa;
            std::set<std::string> bukan;
            BalasanQuery b(reply);
            if (!b.ok()) return done("");  // the refusal as it came
            try {
              b.tiap_baris("sisa", [&](const nlohmann::json& row) {
                sisa[cells::text(row, 0)] = cells::number(row, 1);  // read as the invoice search reads it
                if (cells::number(row, 2) == 0) bukan.insert(cells::text(row, 0));
              });
            } catch (const std::exception&) {
              return done("");
            }
            const std::string kata = h ? "hutang" : "piutang", oleh = h ? "dibayar" : "diterima";
            std::string pesan;
            dengan_baris([&](auto& v) {
              for (auto& l : v) {
                auto it = sisa.find(l.kode);
                // The query asks for each line's invoice, so one with no row in the answer no
                // longer exists.
                if (it == sisa.end()) {
                  pesan += "Faktur " + l.kode + " sudah dihapus dari tempat lain\n";
                  continue;
                }
                if (bukan.count(l.kode)) {
                  pesan += "Faktur " + l.kode + " " + f.pesan_syarat + "\n";
                  continue;
                }
                // If the form had 100,000 left and the server now says 30,000, the line takes
                // 30,000, and an entered 80,000 is reported as too much. The amount itself is left
                // for the user to correct.
                l.sisa = it->second;  // what the grid shows and the next amount is checked against
                if (l.jumlah > l.sisa)
                  pesan += "Sisa " + kata + " faktur " + l.kode + " tinggal " + double_to_string_formatted(l.sisa) +
                           " (sudah " + oleh + " dari tempat lain), kurang dari jumlah " +
                           double_to_string_formatted(l.jumlah) + "\n";
              }
            });
            // Sent even without a message, since the open amounts may have changed.
            changed_.emit();
            if (pesan.empty()) return done("");
            done(pesan + "Tidak ada yang disimpan: perbaiki barisnya lalu simpan lagi");
          }));
}

// Brings the dates and open amounts that tulis let the server work out back into the lines. kode()
// must still be the saved number, so this belongs before berikutnya.
void TambahHutangChangeNotifier::baca_tersimpan(const EditorSender& kirim, std::function<void()> done) {
  const Tabel& t = tabel(mode_hutang());
  // in the order the save wrote them, which is the lines' order
  const std::string perintah = std::string("select ") + t.kolom_faktur + ",DATE_FORMAT(" + t.tgl_faktur + ",'%Y-%m-%d')," + t.sisa_faktur +
                               " from " + t.item + " where kode=" + sql::teks(kode()) + " order by id";
  kirim(query_envelope(perintah, "tersimpan"), false, lifetime_.guard([this, done](const Reply& reply) {
          struct Baris {
            std::string kode, tanggal;
            double sisa;
          };
          std::vector<Baris> rows;
          bool terbaca = false;
          try {
            BalasanQuery b(reply);
            if (b.ok()) {
              b.tiap_baris("tersimpan", [&](const nlohmann::json& row) {
                rows.push_back({cells::text(row, 0), cells::text(row, 1), cells::number(row, 2)});
              });
              // Rows are matched to lines by position, so the counts have to agree before rows[i]
              // may be read.
              terbaca = rows.size() == jumlah_line();
            }
          } catch (const std::exception&) {
            terbaca = false;
          }
          dengan_baris([&](auto& v) {
            // One differing invoice code rejects the whole answer; no line is then changed and
            // sisa_terbaca_ becomes false.
            for (std::size_t i = 0; terbaca && i < v.size(); ++i) terbaca = rows[i].kode == v[i].kode;
            if (!terbaca) return;
            for (std::size_t i = 0; i < v.size(); ++i) {
              v[i].tanggal = rows[i].tanggal;
              v[i].sisa = rows[i].sisa;
            }
          });
          sisa_terbaca_ = terbaca;
          changed_.emit();
          // Called after a failed read as well, so the caller is not left waiting; sisa_terbaca_
          // tells the two cases apart.
          done();
        }));
}

// The old partner and lines go at once, while `baru` and the date are set when the new number's
// request reports back. The cash account and the remark are not reset here.
void TambahHutangChangeNotifier::berikutnya() {
  hapus_pihak();
  nomor_.reload_kode_baru(lifetime_.guard([this](const std::string&) {
    baru = true;
    tanggal = tanggal_sekarang();
    changed_.emit();
  }));
}

namespace bayar_hutang {

// Undoes payments document by document and returns the statements as one text. Each movement is
// the reverse of the one in tulis: deleting a supplier payment of 100,000 puts 100,000 back in the
// cash account and raises the debt by 100,000.
std::string batch_hapus(const std::string& mode, const std::vector<std::string>& kode) {
  const bool h = hutang(mode);
  const Tabel& t = tabel(h);
  pergerakan::Perintah b;
  for (const std::string& k : kode) {
    // the lines and the header are read before they go
    pergerakan::faktur_kembali(b, t.faktur, {t.item, t.kolom_faktur, k});
    // These name the header's columns instead of carrying an amount, so the sums come from the
    // stored document and the form need not have it open.
    const pergerakan::KasDokumen kas{t.dokumen, "kode_kas", "jumlah", k};
    const pergerakan::SaldoDokumen saldo{t.dokumen, t.pihak, k};
    if (h) {
      pergerakan::kas_masuk(b, kas);
      pergerakan::hutang_naik(b, saldo);
    } else {
      pergerakan::kas_keluar(b, kas);
      pergerakan::piutang_naik(b, saldo);
    }
    b.tambah(std::string("delete from ") + t.dokumen + " where kode=" + sql::teks(k));
    b.tambah(std::string("delete from ") + t.item + " where kode=" + sql::teks(k));
  }
  return b.teks();
}

}  // namespace bayar_hutang

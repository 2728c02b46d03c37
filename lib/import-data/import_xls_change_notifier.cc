#include "import-data/import_xls_change_notifier.h"

#include <glib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <unordered_map>

#include "core/catat.h"
#include "core/teks_angka.h"
#include "global/balasan_query.h"
#include "global/format_kode.h"
#include "global/global.h"
#include "global/pergerakan.h"
#include "global/rujukan.h"
#include "global/server.h"
#include "global/sidik.h"
#include "global/sql.h"
#include "import-data/kolom_import.h"
#include "import-data/xlsx_reader.h"
#include "models/row.h"
#include "screens/datamaster/ModalRoute/tambah_pelanggan.h"
#include "screens/datamaster/ModalRoute/tambah_supplier.h"

namespace {

std::string kecil(const std::string& s) {
  gchar* k = g_ascii_strdown(s.c_str(), -1);
  std::string out = k;
  g_free(k);
  return out;
}

// A cell's text as a refusal quotes it: a long one cut short, so that the message stays readable.
std::string kutip(const std::string& v) {
  constexpr std::size_t kMaks = 200;
  std::size_t potong = v.size();
  if (!g_utf8_validate(v.data(), gssize(v.size()), nullptr))
    potong = std::min(v.size(), kMaks);
  else if (g_utf8_strlen(v.data(), gssize(v.size())) > glong(kMaks))
    potong = std::size_t(g_utf8_offset_to_pointer(v.data(), glong(kMaks)) - v.data());
  return "\"" + v.substr(0, potong) + (potong < v.size() ? "…" : "") + "\"";
}

// The masters the rows of one request name: the check, and where in the sheet each is named
// first.
struct Sebutan {
  rujukan::Periksa cek{false};  // an import moves no balance: every master read shared, before
  // per master-naming column of the record (Penyebut::kolom): each value -> the first data row
  std::vector<std::unordered_map<std::string, int>> pertama;
  // the first data row that names masters besides its record, the sheet column that makes it
  // name them, and the messages of their checks
  struct {
    int baris = -1, kolom = -1;
    std::vector<std::string> pesan;
  } tambahan;
};

// The columns of the record that name a master, in the sheet, and where a request names a master
// first: "Baris 7, kolom KDGROUPHRG", by the message of its check.
struct Penyebut {
  struct Kolom {
    const char* nama;  // "kdgrouphrg"
    int sheet;         // its sheet column
    const rujukan::Master* master;
  };
  std::vector<Kolom> kolom;
  std::vector<std::string> caption;  // of every sheet column, as the import took them

  std::map<std::string, std::string> letak(const Sebutan& s) const {
    const auto di = [&](int r, int i) {
      return "Baris " + std::to_string(r + 2) + ", kolom " +
             (i >= 0 && std::size_t(i) < caption.size() ? caption[std::size_t(i)] : std::string());
    };
    std::map<std::string, std::string> out;
    for (std::size_t j = 0; j < kolom.size() && j < s.pertama.size(); ++j)
      for (const auto& [nilai, r] : s.pertama[j])
        out.emplace(rujukan::pesan_hilang(*kolom[j].master, {nilai}), di(r, kolom[j].sheet));
    for (const std::string& p : s.tambahan.pesan) out.emplace(p, di(s.tambahan.baris, s.tambahan.kolom));
    return out;
  }
};

// The checks of requests `kiriman`, each read once, each message told with the row and column
// that name the master first: "Baris 7, kolom KDGROUPHRG: Group harga 9 sudah dihapus dari Master
// Group harga atau belum pernah ada".
std::vector<sql::Batch::Pemeriksaan> dengan_letak(const std::vector<Import_XlsChangeNotifier::Kiriman>& kiriman) {
  std::vector<sql::Batch::Pemeriksaan> out;
  std::set<std::string> dibaca;
  for (const auto& k : kiriman) {
    if (k.cek.empty()) continue;
    const std::map<std::string, std::string> letak = k.letak ? k.letak() : std::map<std::string, std::string>();
    for (sql::Batch::Pemeriksaan p : k.cek) {
      if (!dibaca.insert(p.kondisi).second) continue;  // named by an earlier request too
      if (const auto it = letak.find(p.pesan); it != letak.end())
        p.pesan = it->second + ": " + p.pesan + " atau belum pernah ada";
      out.push_back(std::move(p));
    }
  }
  return out;
}

}  // namespace

Import_XlsChangeNotifier::Import_XlsChangeNotifier(std::string kind_) : kind(std::move(kind_)) {}

const std::vector<std::string>& Import_XlsChangeNotifier::get_itemfield() const {
  return kolom_import::get_itemfield(kind);
}

std::string Import_XlsChangeNotifier::replace_field(const std::string& caption_kecil) const {
  return kolom_import::replace_field(kind, caption_kecil);
}

std::vector<Import_XlsChangeNotifier::Event> baca_events(const std::string& path) {
  xlsx::Sheet sheet;
  try {
    sheet = xlsx::read_first_sheet_file(path);
  } catch (const std::exception& e) {
    return {{"error", std::string(e.what())}};
  }
  if (sheet.rows.empty() || sheet.colcount == 0) return {{"error", std::string("Sheet pertama kosong, tidak ada data")}};
  const int colcount = int(sheet.colcount);
  const int rowcount = int(sheet.rows.size()) - 1;
  std::vector<std::string> caption;
  std::vector<double> panjang;
  sheet.rows[0].resize(sheet.colcount);
  for (auto& c : sheet.rows[0]) {
    panjang.push_back(c.empty() ? 0 : 300);
    caption.push_back(std::move(c));
  }
  std::vector<std::vector<std::string>> data;
  data.reserve(std::size_t(rowcount));
  std::vector<std::vector<bool>> sel_angka;
  if (sheet.angka.size() > 1) sel_angka.assign(sheet.angka.begin() + 1, sheet.angka.end());
  for (std::size_t r = 1; r < sheet.rows.size(); ++r) {
    for (auto& c : sheet.rows[r]) {
      if (c == "true") c = "True";
      else if (c == "false") c = "False";
    }
    data.push_back(std::move(sheet.rows[r]));
  }
  return {{"rowcount", rowcount},         {"colcount", colcount},
          {"data", std::move(data)},      {"sel_angka", std::move(sel_angka)},
          {"caption_header", std::move(caption)},
          {"panjang_header", std::move(panjang)}, {"result", std::string("complete")}};
}

void Import_XlsChangeNotifier::terima(std::vector<Event> events,
                                      const std::function<void(const std::string&)>& onError) {
  for (auto& [nama, isi] : events) {
    if (nama == "rowcount") rowcount = std::any_cast<int>(isi);
    else if (nama == "colcount") colcount = std::any_cast<int>(isi);
    else if (nama == "data") data = std::move(std::any_cast<std::vector<std::vector<std::string>>&>(isi));
    else if (nama == "sel_angka") sel_angka = std::move(std::any_cast<std::vector<std::vector<bool>>&>(isi));
    else if (nama == "caption_header") caption_header = std::move(std::any_cast<std::vector<std::string>&>(isi));
    else if (nama == "panjang_header") panjang_header = std::move(std::any_cast<std::vector<double>&>(isi));
    else if (nama == "result") {
      sel_ditolak.reset();
      fileopened = true;
      isLoading = false;
      sudah_diimport = false;
      notifyListeners();
    } else if (nama == "error") {
      fileopened = false;
      isLoading = false;
      notifyListeners();
      if (onError) onError(std::any_cast<std::string>(isi));
    }
  }
}

void Import_XlsChangeNotifier::baca_file(const std::string& path,
                                         std::function<void(const std::string&)> onError) {
  catat::jejak("output file = " + path);
  fileopened = false;
  isLoading = true;
  notifyListeners();
  auto sampai = lifetime_.guard([this, onError = std::move(onError)](std::vector<Event>& events) {
    terima(std::move(events), onError);
  });
  std::thread([path, sampai = std::move(sampai)]() mutable {
    auto events = std::make_shared<std::vector<Event>>(baca_events(path));
    run_later([events, sampai = std::move(sampai)]() mutable { sampai(*events); });
  }).detach();
}

std::vector<Import_XlsChangeNotifier::Kiriman> Import_XlsChangeNotifier::buat_kiriman(std::vector<int>& skip,
                                                                                     std::size_t baris_per_kiriman) {
  constexpr std::size_t kBytePerKiriman = 4u << 20;
  const auto& field = get_itemfield();
  std::vector<int> kolom;
  std::map<std::string, int> indeks;  // a chosen database column -> its sheet column
  std::string daftar_kolom;
  for (int i = 0; i < colcount && i < int(caption_header.size()); ++i) {
    auto& cap = caption_header[std::size_t(i)];
    const bool dikenal = cap != kolom_import::kPilihKolom && std::find(field.begin(), field.end(), cap) != field.end();
    if (!dikenal) {
      cap.clear();
      continue;
    }
    const std::string k = kecil(cap);
    if (kind == "pelanggan" && !konteks.skema_alamat2 && k == "alamat2") {
      skip.push_back(i);
      continue;
    }
    if (!daftar_kolom.empty()) daftar_kolom += ",";
    daftar_kolom += replace_field(k);
    indeks.emplace(replace_field(k), i);
    kolom.push_back(i);
  }
  std::vector<Kiriman> out;
  if (kolom.empty()) return out;
  const std::string tabel = kecil(kind);
  const std::string awal = "insert into " + tabel + "(" + daftar_kolom + ")values(";
  const std::string jam = jam_sekarang();  // of the opening savings
  const auto sel = [](const std::vector<std::string>& row, int i) -> const std::string& {
    static const std::string kosong;
    return i >= 0 && std::size_t(i) < row.size() ? row[std::size_t(i)] : kosong;
  };
  const auto kolom_sheet = [&](const char* nama) {
    const auto it = indeks.find(nama);
    return it == indeks.end() ? -1 : it->second;
  };

  // What a request's rows name, each request finding it still there first (read shared until it is
  // stored, global/rujukan.h), and where each is named first, for a refusal to name its row and
  // column: the columns of the record that name a master (a customer's price group), and what the
  // row writes besides it (the user and outlet of its opening documents, the outlet its stock
  // goes to), which is the same for every row that writes it.
  std::shared_ptr<Penyebut> penyebut = std::make_shared<Penyebut>();
  for (const rujukan::Rujukan& r : rujukan::semua())
    if (tabel == r.tabel && r.kolom.size() == 1)
      if (const int i = kolom_sheet(r.kolom[0]); i >= 0)
        penyebut->kolom.push_back({r.kolom[0], i, &rujukan::master(r.master)});
  penyebut->caption = caption_header;
  const int piutang = kolom_sheet("saldo_piutang"), toko = kolom_sheet("toko"), gudang = kolom_sheet("gudang");
  const bool stok_outlet = kind == "barang" && ke_outlet();
  const std::string operator_ = konteks.operator_, cabang = outlet();
  // what row `row` names besides its record, and the sheet column that makes it write it (-1: none)
  const auto tambahan = [&](rujukan::Periksa& c, const std::vector<std::string>& row) {
    const auto angka = [&](int i) { return cells::desimal(sel(row, i)).value_or(0); };
    if (kind == "pelanggan") {
      Pelanggan p;
      p.saldo_piutang = angka(piutang);
      periksa_awal_pelanggan(c, p, operator_, cabang);
      return piutang;
    }
    if (kind == "supplier") {
      Supplier p;
      p.saldo_piutang = angka(piutang);
      periksa_awal_supplier(c, p, operator_, cabang);
      return piutang;
    }
    // the row's stock, where not 0, becomes the stock of the workstation's outlet (tambahan_baris)
    if (!stok_outlet || (angka(toko) == 0 && angka(gudang) == 0)) return -1;
    c.baris("stok_di_cabang", {{"kd_cabang", cabang}});
    return angka(toko) != 0 ? toko : gudang;
  };
  std::vector<Sebutan> sebutan;

  std::size_t dalam_kiriman = 0;
  for (std::size_t r = 0; r < data.size(); ++r) {
    const auto& row = data[r];
    const bool kosong = std::all_of(kolom.begin(), kolom.end(), [&](int i) {
      return std::size_t(i) >= row.size() || row[std::size_t(i)].empty();
    });
    if (kosong) continue;
    if (out.empty() || dalam_kiriman >= baris_per_kiriman || out.back().batch.size() >= kBytePerKiriman) {
      out.push_back({"", int(r) + 1, int(r) + 1});
      sebutan.emplace_back().pertama.resize(penyebut->kolom.size());
      dalam_kiriman = 0;
    }
    Sebutan& s = sebutan.back();
    for (std::size_t j = 0; j < penyebut->kolom.size(); ++j) {
      const Penyebut::Kolom& k = penyebut->kolom[j];
      // an empty cell names nothing: the column's default, as an editor leaves it unchosen
      if (const std::string& v = sel(row, k.sheet); !v.empty() && s.pertama[j].try_emplace(v, int(r)).second)
        s.cek.baris(tabel, {{k.nama, v}});
    }
    if (s.tambahan.baris < 0) {
      rujukan::Periksa satu(false);
      const int i = tambahan(satu, row);
      sql::Batch b;
      satu.sebelum(b);
      if (!b.empty()) {
        tambahan(s.cek, row);
        s.tambahan = {int(r), i, {}};
        for (const auto& p : b.pemeriksaan()) s.tambahan.pesan.push_back(p.pesan);
      }
    }
    std::string& batch = out.back().batch;
    if (!batch.empty()) batch += ";";
    batch += awal;
    bool pertama = true;
    for (int i : kolom) {
      if (!pertama) batch += ",";
      pertama = false;
      const std::string& v = sel(row, i);
      // an empty cell takes the column's default: no date, no number, no text
      if (v.empty()) batch += "DEFAULT";
      else batch += sql::teks(v);
    }
    batch += ")";
    if (const std::string lain = tambahan_baris(indeks, row, jam); !lain.empty()) batch += ";" + lain;
    out.back().baris_akhir = int(r) + 1;
    ++dalam_kiriman;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    sql::Batch cek;
    sebutan[i].cek.sebelum(cek);
    if (cek.empty()) continue;
    out[i].cek = cek.pemeriksaan();
    out[i].batch = cek.teks() + ";" + out[i].batch;
    out[i].letak = [penyebut, s = std::make_shared<Sebutan>(std::move(sebutan[i]))] { return penyebut->letak(*s); };
  }
  return out;
}

std::string Import_XlsChangeNotifier::outlet() const {
  return konteks.web && konteks.cabang != "SEMUA" ? konteks.cabang : "";
}

bool Import_XlsChangeNotifier::ke_outlet() const {
  if (!konteks.web) return false;
  for (int i = 0; i < colcount && i < int(caption_header.size()); ++i) {
    const std::string& cap = caption_header[std::size_t(i)];
    if (kind == "barang" ? cap == "STOK_TOKO" || cap == "STOK_GUDANG" : cap == "SALDO_PIUTANG") return true;
  }
  return false;
}

std::string Import_XlsChangeNotifier::tambahan_baris(const std::map<std::string, int>& kolom,
                                                     const std::vector<std::string>& row, const std::string& jam) const {
  auto sel = [&](const char* nama) {
    const auto it = kolom.find(nama);
    return it == kolom.end() || std::size_t(it->second) >= row.size() ? std::string() : row[std::size_t(it->second)];
  };
  // a balance as its column stores the cell (periksa_isi has written each number in plain form)
  auto angka = [&](const char* nama) { return cells::desimal(sel(nama)).value_or(0); };
  sql::Batch b;
  if (kind == "pelanggan") {
    Pelanggan p;
    p.kode = sel("kode"), p.nama = sel("nama"), p.alamat = sel("alamat");
    p.saldo_piutang = angka("saldo_piutang");
    p.saldo_tabungan = angka("saldo_tabungan");
    dokumen_awal_pelanggan(b, p, konteks.hari_ini, jam, konteks.operator_, outlet());
  } else if (kind == "supplier") {
    Supplier s;
    s.kode = sel("kode");
    s.saldo_piutang = angka("saldo_piutang");
    dokumen_awal_supplier(b, s, konteks.hari_ini, konteks.operator_, outlet());
  } else if (ke_outlet()) {
    // the item's stock, as its row stores it, is the stock of the workstation's outlet
    const std::string K = sql::teks(sel("kode")), C = sql::teks(outlet());
    b.tambah("insert into stok_di_cabang (kode,kd_barang,kd_cabang,toko,gudang) select concat(kode," + C + "),kode," +
             C + ",toko,gudang from barang where kode=" + K + " and (toko<>0 or gudang<>0)");
  }
  return b.teks();
}

std::string Import_XlsChangeNotifier::buat_batch(std::vector<int>& skip) {
  std::vector<Kiriman> semua = buat_kiriman(skip, std::size_t(-1));
  std::string batch;
  for (const auto& k : semua) batch += (batch.empty() ? "" : ";") + k.batch;
  return batch;
}

std::string Import_XlsChangeNotifier::periksa_isi() {
  sel_ditolak.reset();
  const auto& field = get_itemfield();
  struct Dipakai {
    int i;
    std::string caption;
    kolom_import::TipeKolom tipe;
  };
  std::vector<Dipakai> kolom;
  const std::string kunci = kolom_import::kolom_kunci(kind);
  bool ada_kunci = false;
  for (int i = 0; i < colcount && i < int(caption_header.size()); ++i) {
    const std::string& cap = caption_header[std::size_t(i)];
    if (cap.empty() || cap == kolom_import::kPilihKolom || std::find(field.begin(), field.end(), cap) == field.end())
      continue;
    const std::string k = replace_field(kecil(cap));
    ada_kunci = ada_kunci || k == kunci;
    kolom.push_back({i, cap, kolom_import::tipe_kolom(kind, k)});
  }
  auto sel = [](const std::vector<std::string>& row, int i) {
    return std::size_t(i) < row.size() ? row[std::size_t(i)] : std::string();
  };
  auto kosong = [&](const std::vector<std::string>& row) {
    return std::all_of(kolom.begin(), kolom.end(), [&](const Dipakai& d) { return sel(row, d.i).empty(); });
  };
  // nothing chosen, or no row with data: the batch says so
  if (kolom.empty() || std::all_of(data.begin(), data.end(), kosong)) return "";
  if (!kunci.empty() && !ada_kunci)
    return "Kolom kode (" + std::string(kind == "barang" ? "KODE_BARANG" : "KODE") +
           ") belum dipilih: tanpa kode tidak ada yang diimport";
  if (kind == "barang" && ke_outlet() && outlet().empty())
    return "Outlet komputer ini belum dipilih, jadi stok barang tidak punya outlet. Pilih outlet lalu import lagi. "
           "Tidak ada yang diimport.";
  auto angka = [&](std::size_t r, int i) {
    return r < sel_angka.size() && std::size_t(i) < sel_angka[r].size() && sel_angka[r][std::size_t(i)];
  };
  // Every value is read first; the sheet takes the values as stored only when all of them are.
  struct Ganti {
    std::size_t r, i;
    std::string nilai;
    bool angka;
  };
  std::vector<Ganti> ganti;
  std::map<std::string, std::size_t> kode_di;  // a code as the database compares it -> its row
  for (std::size_t r = 0; r < data.size(); ++r) {
    const auto& row = data[r];
    if (kosong(row)) continue;
    const std::string baris = "Baris " + std::to_string(r + 2);  // the sheet's own row number
    for (const Dipakai& d : kolom) {
      const std::string v = sel(row, d.i);
      const bool kode = replace_field(kecil(d.caption)) == kunci;
      if (kode && v.find_first_not_of(" \t") == std::string::npos) return baris + ", kolom " + d.caption + ": kode kosong. Tidak ada yang diimport.";
      if (kode) {
        // a code its editor refuses is refused here too: the gateway commands cannot carry it, so
        // an item of it could not be sold at an outlet, nor a customer's or supplier's opening
        // document deleted
        if (const std::string salah = alasan_kode_tidak_sah(v, "kode " + kutip(v)); !salah.empty()) {
          sel_ditolak = Sel{int(r), d.i};
          return baris + ", kolom " + d.caption + ": " + salah + ". Tidak ada yang diimport.";
        }
        // the key compares without case and trailing blanks
        gchar* lipat = g_utf8_casefold(v.c_str(), -1);
        std::string k = lipat;
        g_free(lipat);
        k.erase(k.find_last_not_of(' ') + 1);
        if (const auto [it, baru] = kode_di.emplace(k, r); !baru)
          return baris + ", kolom " + d.caption + ": kode \"" + v + "\" sudah ada di baris " +
                 std::to_string(it->second + 2) + ". Tidak ada yang diimport.";
      }
      if (v.empty()) continue;
      std::string sebab;
      const auto nilai = kolom_import::nilai_sel(d.tipe, v, sebab, angka(r, d.i));
      if (!nilai) {
        sel_ditolak = Sel{int(r), d.i};
        return baris + ", kolom " + d.caption + ": " + kutip(v) + " " + sebab + ". Tidak ada yang diimport.";
      }
      if (*nilai != v) ganti.push_back({r, std::size_t(d.i), *nilai, d.tipe.jenis == kolom_import::JenisIsi::angka});
    }
  }
  for (auto& [r, i, v, angka_polos] : ganti) {
    data[r][i] = std::move(v);
    // a number now stands in its plain form: a second import (after the database refused the
    // first) reads it as such, not as typed text
    if (!angka_polos) continue;
    if (sel_angka.size() <= r) sel_angka.resize(r + 1);
    if (sel_angka[r].size() <= i) sel_angka[r].resize(i + 1);
    sel_angka[r][i] = true;
  }
  return "";
}

void Import_XlsChangeNotifier::fetchData(std::function<void(bool, const std::string&)> done) {
  if (const std::string tolak = periksa_isi(); !tolak.empty()) {
    run_later(lifetime_.guard([done, tolak] { done(false, tolak); }));
    return;
  }
  std::vector<int> skip;
  auto kiriman = std::make_shared<std::vector<Kiriman>>(buat_kiriman(skip, kBarisPerKiriman));
  if (kiriman->empty()) {
    const bool ada_kolom = std::any_of(caption_header.begin(), caption_header.end(),
                                       [](const std::string& c) { return !c.empty(); });
    const std::string pesan = ada_kolom ? "Tidak ada baris data untuk diimport"
                                        : "Belum ada kolom yang dipilih untuk diimport";
    run_later(lifetime_.guard([done, pesan] { done(false, pesan); }));
    return;
  }
  if (kiriman->size() == 1) return kirim_kiriman(std::move(kiriman), 0, std::move(done));
  // Each request is one transaction, but a sheet of several is not: a code the database already
  // holds, or a master that is not there, would stop it half way. Such codes and masters are
  // looked for first, and refused with nothing sent.
  const std::vector<std::string> kode = kode_sheet();
  std::string perintah, tabel;
  const std::string awal = "select kode from " + kecil(kind) + " where kode in (";
  for (std::size_t i = 0; i < kode.size(); i += kBarisPerKiriman) {
    std::string daftar;
    for (std::size_t j = i; j < std::min(kode.size(), i + kBarisPerKiriman); ++j)
      daftar += (daftar.empty() ? "" : ",") + sql::teks(kode[j]);
    perintah += (perintah.empty() ? "" : ";") + awal + daftar + ")";
    tabel += (tabel.empty() ? "" : ";") + ("ada_" + std::to_string(i / kBarisPerKiriman));
  }
  // every check of every request, each read once: the number of the first that fails
  auto cek = std::make_shared<std::vector<sql::Batch::Pemeriksaan>>(dengan_letak(*kiriman));
  std::string hilang;
  for (std::size_t i = 0; i < cek->size(); ++i)
    if ((*cek)[i].baca_ulang)
      hilang += (hilang.empty() ? "select " : " union all select ") + std::to_string(i) + " from dual where " +
                (*cek)[i].dibaca_ulang();
  if (perintah.empty() && hilang.empty()) return kirim_kiriman(std::move(kiriman), 0, std::move(done));
  const std::string tabel_kode = tabel;
  if (!hilang.empty()) {
    perintah += (perintah.empty() ? "" : ";") + hilang;
    tabel += (tabel.empty() ? "" : ";") + std::string("hilang");
  }
  sendtoServer(query_envelope(perintah, tabel), false,
               lifetime_.guard([this, kiriman, cek, ada_hilang = !hilang.empty(), tabel = tabel_kode,
                                done = std::move(done)](const Reply& reply) mutable {
                 std::vector<std::string> ada;
                 std::size_t pertama = cek->size();
                 try {
                   const BalasanQuery b(reply);
                   if (!b.ok()) return done(false, "Tidak ada yang diimport: " + b.error());
                   std::size_t awal = 0;
                   while (!tabel.empty() && awal <= tabel.size()) {
                     const std::size_t akhir = std::min(tabel.find(';', awal), tabel.size());
                     for (const auto& row : b.baris(tabel.substr(awal, akhir - awal)))
                       if (!row.empty() && row[0].is_string()) ada.push_back(row[0].get<std::string>());
                     awal = akhir + 1;
                   }
                   if (ada_hilang)
                     for (const auto& row : b.baris("hilang"))
                       pertama = std::min(pertama, static_cast<std::size_t>(cells::number(row, 0)));
                 } catch (const std::exception& e) {
                   return done(false, std::string("Tidak ada yang diimport: ") + e.what());
                 }
                 if (ada.empty() && pertama == cek->size())
                   return kirim_kiriman(std::move(kiriman), 0, std::move(done));
                 if (ada.empty()) return done(false, (*cek)[pertama].pesan + ". Tidak ada yang diimport.");
                 std::string nama;
                 for (std::size_t i = 0; i < ada.size() && i < 5; ++i) nama += (i ? ", " : "") + ada[i];
                 if (ada.size() > 5) nama += " dan " + std::to_string(ada.size() - 5) + " lainnya";
                 done(false, "Kode sudah ada di database: " + nama + ". Tidak ada yang diimport.");
               }));
}

std::vector<std::string> Import_XlsChangeNotifier::kode_sheet() const {
  const std::string kunci = kolom_import::kolom_kunci(kind);
  std::vector<std::string> out;
  for (int i = 0; i < colcount && i < int(caption_header.size()); ++i) {
    const std::string& cap = caption_header[std::size_t(i)];
    if (cap.empty() || replace_field(kecil(cap)) != kunci) continue;
    for (const auto& row : data)
      if (std::size_t(i) < row.size() && !row[std::size_t(i)].empty()) out.push_back(row[std::size_t(i)]);
    break;
  }
  return out;
}

void Import_XlsChangeNotifier::kirim_kiriman(std::shared_ptr<std::vector<Kiriman>> kiriman, std::size_t i,
                                             std::function<void(bool, const std::string&)> done) {
  const std::size_t n = kiriman->size();
  const int total = kiriman->back().baris_akhir;
  if (n > 1) {
    kemajuan = i == 0 ? "Mengimport " + std::to_string(total) + " baris..."
                      : "Baris 1 - " + std::to_string((*kiriman)[i - 1].baris_akhir) + " dari " +
                            std::to_string(total) + " tersimpan";
    notifyListeners();
  }
  sendtoServer((*kiriman)[i].batch, true, lifetime_.guard([this, kiriman, i, done](const Reply& reply) {
    const Kiriman& k = (*kiriman)[i];
    if (reply.ok) {
      if (i + 1 < kiriman->size()) return kirim_kiriman(kiriman, i + 1, done);
      kemajuan.clear();
      return done(true, reply.text);
    }
    kemajuan.clear();
    // The requests before this one are stored: say so, and which rows were not.
    auto gagal = [this, kiriman, i, done](const std::string& sebab) {
      const Kiriman& k = (*kiriman)[i];
      if (i == 0) return done(false, "Tidak ada yang diimport: " + sebab);
      import_selesai = true;
      done(false, "Baris data 1 - " + std::to_string((*kiriman)[i - 1].baris_akhir) + " sudah tersimpan. Baris " +
                      std::to_string(k.baris_awal) + " - " + std::to_string(k.baris_akhir) +
                      " gagal dan tidak tersimpan: " + sebab +
                      (i + 1 < kiriman->size() ? "\nBaris sesudahnya tidak diimport." : ""));
    };
    // the answer lost on the way back: the rows may be stored (an import sent again is then
    // refused by their codes, so nothing is stored twice), and the list reloads to show them
    if (reply.hilang) {
      import_selesai = true;
      const std::string tersimpan = i == 0 ? "" : "Baris data 1 - " + std::to_string((*kiriman)[i - 1].baris_akhir) +
                                                      " sudah tersimpan. ";
      return done(false, tersimpan + "Belum diketahui apakah baris " + std::to_string(k.baris_awal) + " - " +
                             std::to_string(k.baris_akhir) + " tersimpan: " + reply.message() +
                             "\nLihat daftarnya dulu; baris yang sudah tersimpan tidak akan tersimpan dua kali." +
                             (i + 1 < kiriman->size() ? "\nBaris sesudahnya tidak diimport." : ""));
    }
    // a request stopped by its checks says which one, read again, and where the sheet names it
    if (!k.cek.empty() && pergerakan::ditolak_pemeriksaan(reply))
      return sidik::jelaskan_gagal(gateway_sender(), reply, dengan_letak({k}), lifetime_.guard(gagal));
    gagal(reply.message());
  }));
}

void Import_XlsChangeNotifier::importdata(std::function<void(const std::string&, const std::string&)> report) {
  isLoading = true;
  notifyListeners();
  fetchData([this, report = std::move(report)](bool ok, const std::string& text) {
    isLoading = false;
    import_selesai = ok || import_selesai;
    if (ok) sudah_diimport = true;
    notifyListeners();
    if (report) report(ok ? "Sukses" : "Error", ok ? "Import data sukses" : text);
  });
}

void Import_XlsChangeNotifier::batal() {
  fileopened = false;
  isLoading = false;
  notifyListeners();
}

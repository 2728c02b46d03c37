#include "global/pergerakan.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

#include <glib.h>
#include <nlohmann/json.hpp>

#include "core/extensions.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/server.h"
#include "global/relay/perintah_stok.h"
#include "global/sql.h"
#include "models/row.h"

namespace pergerakan {
namespace {

using sql::teks;

std::string kolom(const std::string& lokasi) {
  std::string k = kolom_stok(lokasi);
  if (k.empty()) throw std::invalid_argument("Lokasi stok tidak dikenal: " + lokasi);
  return k;
}

// "update <tabel> set <set> where <syarat>": the movement of one row, found by its key (`syarat`,
// the key's values `kunci` in the order the table of references keeps them, `kolom` its first
// column). A row the save names (sql::Batch::pindah_baris) is moved so that the request stops when
// the row is not there: joined to a row of its own, its key reads NULL then, and the statement's
// condition fails it. The save's check of that row is then this statement, read again after a
// refusal to name what is gone.
void gerak_baris(Perintah& b, const std::string& tabel, const std::string& kolom, const std::vector<std::string>& kunci,
                 const std::string& set, const std::string& syarat) {
  if (std::optional<sql::Batch::Pemeriksaan> cek = b.pindah_baris(tabel, kunci))
    return void(b.tambah_berperiksa("update " + tabel + " right join (select 1) ada on " + syarat + " set " + set +
                                        " where " + sql::gagal_bila(tabel + "." + kolom + " is null") + " is null",
                                    std::move(*cek)));
  b.tambah("update " + tabel + " set " + set + " where " + syarat);
}

void ubah_stok(Perintah& b, const Stok& s, char tanda) {
  const std::string L = kolom(s.lokasi), N = sql::angka_polos(s.qty), t(1, tanda);
  // built by the commands' own builders: a code the command cannot carry is refused here
  if (s.cabang) b.tambah(vr::relay::perintah_ubah_stok_di_cabang(L, s.qty, s.barang, *s.cabang, tanda));
  if (!s.total_barang) {
    if (s.cabang && s.per_ukuran_warna)
      b.tambah(
          vr::relay::perintah_ubah_stok_ukuran_warna(L, s.qty, s.barang, *s.cabang, s.ukuran, s.warna, s.harga, tanda));
    return;
  }
  const std::string ubah = L + "=" + L + t + "(" + N + ")";
  gerak_baris(b, "barang", "kode", {s.barang}, ubah, "kode=" + teks(s.barang));
  if (!s.per_ukuran_warna) return;
  // A branch given a size and colour it holds no row of yet (bought there first) gets the row.
  if (s.cabang && tanda == '+')
    return void(b.tambah(
        vr::relay::perintah_ubah_stok_ukuran_warna(L, s.qty, s.barang, *s.cabang, s.ukuran, s.warna, s.harga, tanda)));
  std::vector<std::string> kunci = {s.barang, s.ukuran, s.warna};
  if (s.cabang) kunci.push_back(*s.cabang);
  gerak_baris(b, "stok_per_ukuran_warna", "kode_barang", kunci, ubah,
              "kode_barang=" + teks(s.barang) + (s.cabang ? " and kd_cabang=" + teks(*s.cabang) : "") +
                  " and ukuran=" + teks(s.ukuran) + " and warna=" + teks(s.warna));
}

void saldo(Perintah& b, const char* tabel, const char* kolom, const std::string& kode, double jumlah, char tanda) {
  gerak_baris(b, tabel, "kode", {kode}, std::string(kolom) + "=" + kolom + tanda + "(" + sql::angka_polos(jumlah) + ")",
              "kode=" + teks(kode));
}

void kas_dokumen(Perintah& b, const KasDokumen& d, char tanda) {
  const std::string t = d.tabel;
  b.tambah("update kas," + t + " set kas.saldo=kas.saldo" + std::string(1, tanda) + t + "." + d.kolom_jumlah +
           " where kas.kode=" + t + "." + d.kolom_kas + " and " + t + ".kode=" + teks(d.kode));
}

void saldo_dokumen(Perintah& b, const char* tabel, const SaldoDokumen& d, char tanda) {
  const std::string t = d.tabel, p = tabel;
  b.tambah("update " + p + "," + t + " set " + p + ".saldo_piutang=" + p + ".saldo_piutang" + std::string(1, tanda) +
           t + ".jumlah where " + p + ".kode=" + t + "." + d.kolom_pihak + " and " + t + ".kode=" + teks(d.kode));
}

}  // namespace

std::string kolom_stok(const std::string& lokasi) {
  const std::string l = huruf_kecil(lokasi);
  return l == "toko" || l == "gudang" ? l : "";
}

void ambil_stok(Perintah& b, const Stok& s) { ubah_stok(b, s, '-'); }
void beri_stok(Perintah& b, const Stok& s) { ubah_stok(b, s, '+'); }

void kunci_stok(Perintah& b, const std::vector<Stok>& semua) {
  // (item, 0 branch / 1 own / 2 size, branch, size, colour): the order the rows are taken in
  std::set<std::tuple<std::string, int, std::string, std::string, std::string>> baris;
  for (const Stok& s : semua) {
    if (s.cabang) baris.insert({s.barang, 0, *s.cabang, "", ""});
    if (!s.total_barang) {
      if (s.cabang && s.per_ukuran_warna) baris.insert({s.barang, 2, *s.cabang, s.ukuran, s.warna});
      continue;
    }
    baris.insert({s.barang, 1, "", "", ""});
    if (s.per_ukuran_warna) baris.insert({s.barang, 2, s.cabang.value_or(""), s.ukuran, s.warna});
  }
  for (const auto& [barang, jenis, cabang, ukuran, warna] : baris) {
    const std::string B = teks(barang);
    if (jenis == 0)
      b.tambah("select 1 from stok_di_cabang where kd_barang=" + B + " and kd_cabang=" + teks(cabang) + " for update");
    else if (jenis == 1)
      b.tambah("select 1 from barang where kode=" + B + " for update");
    else
      b.tambah("select 1 from stok_per_ukuran_warna where kode_barang=" + B +
               (cabang.empty() ? "" : " and kd_cabang=" + teks(cabang)) + " and ukuran=" + teks(ukuran) +
               " and warna=" + teks(warna) + " for update");
  }
}

void pindah_stok(Perintah& b, Stok s, const Ujung& dari, const Ujung& ke) {
  const bool cabang = dari.cabang.has_value();
  if (!cabang && kolom(dari.lokasi) == kolom(ke.lokasi)) return;
  s.total_barang = !cabang;
  s.lokasi = dari.lokasi, s.cabang = dari.cabang;
  ambil_stok(b, s);
  s.lokasi = ke.lokasi, s.cabang = ke.cabang;
  beri_stok(b, s);
}

// ---- what leaves stock, and what it cost --------------------------------------------------------

std::vector<Stok> stok_keluar(const std::vector<Keluar>& baris) {
  std::vector<Stok> stok;
  for (const Keluar& l : baris) {
    const double N = l.qty * l.isi;
    if (!l.paket) {
      Stok s = l.stok;
      s.qty = N;
      stok.push_back(std::move(s));
      continue;
    }
    // A package is no stock of its own: its components move, for every package of the line.
    for (const auto& [barang, qty] : l.komponen)
      stok.push_back({.barang = barang, .lokasi = l.stok.lokasi, .qty = qty * N, .cabang = l.stok.cabang});
  }
  std::stable_sort(stok.begin(), stok.end(), [](const Stok& a, const Stok& z) {
    return std::tie(a.barang, a.ukuran, a.warna) < std::tie(z.barang, z.ukuran, z.warna);
  });
  return stok;
}

namespace {

// The stored cost of one base unit of item `barang`: its outlet's where those differ per outlet
// and the outlet has a row of it, else its own. An item gone counts nothing: the check of the
// masters the save names refuses it.
std::string hpp_barang(const std::string& barang, const AsalModal& asal) {
  const std::string B = teks(barang), sendiri = "(select b.hpp from barang b where b.kode=" + B + ")";
  if (!asal.cabang) return "coalesce(" + sendiri + ",0)";
  return "coalesce((select h.hpp from harga_per_cabang h where h.kode_barang=" + B + " and h.kode_cabang=" +
         teks(*asal.cabang) + ")," + sendiri + ",0)";
}

// The cost of one unit of a line's base units: its item's, or a package's components' together.
std::string hpp_dasar(const Keluar& l, const AsalModal& asal) {
  if (!l.paket) return hpp_barang(l.stok.barang, asal);
  std::string s = "0";
  for (const auto& [barang, qty] : l.komponen) s += "+" + sql::angka_polos(qty) + "*" + hpp_barang(barang, asal);
  return "(" + s + ")";
}

// The costs of the lines, each one expression; for an edit they read the stored sale's lines `s`
// of the table `lama` (`kode_barang`, `paket`, `modal`, `n` base units, `awal`: the base units of
// the item's stored lines before it).
struct Rencana {
  std::vector<std::string> modal;
  std::string lama;  // "" for a new document
};

Rencana rencana(const std::vector<Keluar>& baris, const AsalModal& asal) {
  Rencana r;
  const bool ubah = !asal.penjualan_lama.empty();
  std::map<std::pair<std::string, bool>, std::string> sebelum;  // base units of the item's lines before
  for (const Keluar& l : baris) {
    // the line's base units, multiplied by the database as the columns hold them
    const std::string N = "(" + sql::angka_polos(l.qty) + "*" + sql::angka_polos(l.isi) + ")", u = hpp_dasar(l, asal);
    if (!ubah) {
      r.modal.push_back("round(" + N + "*" + u + ",2)");
      continue;
    }
    // The stored lines of the same item (or package) in the order they were written, taken from
    // first: what this line takes of them is what the lines before it did not, and each stored
    // line taken whole gives its cost as stored, one taken in part its share.
    std::string& q0 = sebelum[{l.stok.barang, l.paket}];
    const std::string q1 = q0.empty() ? N : q0 + "+" + N;
    const std::string ini = "s.kode_barang=" + teks(l.stok.barang) + " and s.paket=" + (l.paket ? "1" : "0");
    auto biaya = [](const std::string& q) {
      return "if(" + q + ">=s.awal+s.n,s.modal,if(" + q + "<=s.awal,0,round(s.modal*(" + q + "-s.awal)/s.n,2)))";
    };
    auto diambil = [](const std::string& q) { return "least(greatest(" + q + "-s.awal,0),s.n)"; };
    const std::string lama_biaya = q0.empty() ? biaya(q1) : biaya(q1) + "-" + biaya(q0);
    const std::string lama_qty = q0.empty() ? diambil(q1) : diambil(q1) + "-" + diambil(q0);
    r.modal.push_back("(coalesce(sum(if(" + ini + "," + lama_biaya + ",0)),0)+round((" + N + "-coalesce(sum(if(" + ini +
                      "," + lama_qty + ",0)),0))*" + u + ",2))");
    q0 = q1;
  }
  if (ubah) {
    const std::string K = teks(asal.penjualan_lama);
    r.lama = "select i.kode_barang,coalesce(i.barang_paket,'')='True' as paket,i.modal,i.qty_terima*i.isi as n,"
             "coalesce((select sum(t.qty_terima*t.isi) from itempenjualan t where t.kode=i.kode and "
             "t.kode_barang=i.kode_barang and (coalesce(t.barang_paket,'')='True')="
             "(coalesce(i.barang_paket,'')='True') and t.id<i.id),0) "
             "as awal from itempenjualan i where i.kode=" + K;
    // a sale moved to another outlet takes everything anew where purchase prices differ per outlet
    if (asal.cabang) r.lama += " and (select p.lokasi_cabang from penjualan p where p.kode=" + K + ")=" + teks(*asal.cabang);
  }
  return r;
}

}  // namespace

std::string modal(std::size_t i) { return "@vr_modal_" + std::to_string(i); }

void baca_modal(Perintah& b, const std::vector<Keluar>& baris, const AsalModal& asal) {
  if (baris.empty()) return;
  const Rencana r = rencana(baris, asal);
  std::string pilih, ke;
  for (std::size_t i = 0; i < r.modal.size(); ++i) {
    pilih += (i ? "," : "") + r.modal[i];
    ke += (i ? "," : "") + modal(i);
  }
  b.tambah("select " + pilih + " into " + ke + (r.lama.empty() ? "" : " from (" + r.lama + ") s"));
}

std::vector<std::string> ekspresi_modal(const std::vector<Keluar>& baris, const AsalModal& asal) {
  Rencana r = rencana(baris, asal);
  if (!r.lama.empty())
    for (std::string& m : r.modal) m = "(select " + m + " from (" + r.lama + ") s)";
  return std::move(r.modal);
}

// ---- stock limits --------------------------------------------------------------------------------

namespace {

// The rows one movement takes from, as ubah_stok moves them.
void baris_dari(const Stok& s, std::vector<BarisStok>& out) {
  if (!s.cabang && !s.total_barang) return;  // moves nothing
  const std::string L = kolom(s.lokasi), B = teks(s.barang);
  const std::string uw = " and ukuran=" + teks(s.ukuran) + " and warna=" + teks(s.warna);
  // Where stock is kept per branch, the branch's stock is the limit, whatever the item's total.
  if (s.cabang) {
    const std::string C = " and kd_cabang=" + teks(*s.cabang);
    out.push_back({"stok_di_cabang", "kd_barang=" + B + C, L, s.barang, false, "", "", *s.cabang, s.qty});
    if (s.per_ukuran_warna)
      out.push_back({"stok_per_ukuran_warna", "kode_barang=" + B + C + uw, L, s.barang, true, s.ukuran, s.warna,
                     *s.cabang, s.qty});
    return;
  }
  out.push_back({"barang", "kode=" + B, L, s.barang, false, "", "", "", s.qty});
  if (s.per_ukuran_warna)
    out.push_back({"stok_per_ukuran_warna", "kode_barang=" + B + uw, L, s.barang, true, s.ukuran, s.warna, "", s.qty});
}

}  // namespace

namespace {
// "B1, D1": the items, each once, in the order given.
std::string daftar_barang(const std::vector<Stok>& diambil) {
  std::string out;
  std::set<std::string> ada;
  for (const Stok& s : diambil)
    if (ada.insert(s.barang).second) out += (out.empty() ? "" : ", ") + s.barang;
  return out;
}
}  // namespace

std::vector<BarisStok> baris_stok(const std::vector<Stok>& diambil) {
  std::vector<BarisStok> semua;
  for (const Stok& s : diambil)
    if (s.qty != 0) baris_dari(s, semua);
  // one row once, its quantities summed; item code order, the item's own row before its sizes
  std::map<std::tuple<std::string, std::string, std::string, std::string>, BarisStok> per;
  for (BarisStok& b : semua) {
    auto [it, baru] = per.try_emplace({b.barang, b.per_ukuran_warna ? "1" : "0", b.syarat, b.kolom}, b);
    if (!baru) it->second.qty += b.qty;
  }
  std::vector<BarisStok> out;
  for (auto& [k, b] : per)
    if (b.qty > 0) out.push_back(std::move(b));
  return out;
}

void stok_cukup(Perintah& b, const std::vector<Stok>& diambil) {
  std::string syarat;
  for (const BarisStok& r : baris_stok(diambil)) {
    const std::string dari = " from " + r.tabel + " where " + r.syarat;
    syarat += std::string(syarat.empty() ? "" : " or ") + "not exists (select 1" + dari + " for update) or exists (select 1" +
              dari + " and " + r.kolom + "<0 for update)";
  }
  if (syarat.empty()) return;
  // what the request took is in the figures it reads: told by the document's own reading
  b.tolak_bila(syarat, "stok barang " + daftar_barang(diambil) + " tidak cukup", false);
}

std::string perintah_baca_stok(const std::vector<BarisStok>& baris, const std::string& penjualan_lama) {
  std::string out;
  for (size_t i = 0; i < baris.size(); ++i) {
    const BarisStok& r = baris[i];
    const std::string B = teks(r.barang), L = teks(r.kolom);
    std::string stok = "coalesce((select sum(" + r.kolom + ") from " + r.tabel + " where " + r.syarat + "),0)";
    if (!penjualan_lama.empty()) {
      // what the stored sale took of this item and side, given back before the sale is written again
      const std::string K = teks(penjualan_lama);
      stok += "+coalesce((select sum(qty_terima*isi) from itempenjualan where kode=" + K + " and kode_barang=" + B +
              " and barang_paket<>'True' and lokasistok=" + L +
              (r.per_ukuran_warna ? " and ukuran=" + teks(r.ukuran) + " and warna=" + teks(r.warna) : "") + "),0)";
      if (!r.per_ukuran_warna)
        stok += "+coalesce((select sum(qty) from itempenjualan_paket where kode=" + K + " and kode_barang=" + B +
                " and lokasi=" + L + "),0)";
    }
    out += std::string(i ? " union all " : "") + "select " + std::to_string(i) + ",coalesce((select nama from barang where kode=" +
           B + "),''),round(" + stok + ",2)";
  }
  return out;
}

std::string pesan_stok_kurang(const std::vector<BarisStok>& baris,
                              const std::vector<std::pair<std::string, double>>& sekarang, const std::string& diisi) {
  std::string out;
  for (size_t i = 0; i < baris.size() && i < sekarang.size(); ++i) {
    const BarisStok& r = baris[i];
    const auto& [nama, stok] = sekarang[i];
    if (stok + 1e-9 >= r.qty) continue;
    out += teks_stok_kurang((nama.empty() ? r.barang : nama) +
                                (r.per_ukuran_warna ? "|" + r.ukuran + "|" + r.warna : "") +
                                (r.cabang.empty() ? "" : " di " + r.cabang),
                            stok, r.qty, diisi) +
           "\r\n";
  }
  return out.empty() ? "" : "Stok barang dibawah ini tidak cukup\r\n" + out;
}

std::string teks_stok_kurang(const std::string& nama, double stok, double qty, const std::string& diisi) {
  return nama + (stok <= 0 ? ", stok kosong " : ", stok tersedia ") + double_to_string_formatted_nol(stok) + ", " +
         diisi + " " + double_to_string_formatted_nol(qty);
}

void baca_stok_kurang(const KirimQuery& kirim, const std::vector<Stok>& diambil, const std::string& penjualan_lama,
                      std::function<void(const std::string& pesan)> done) {
  std::vector<BarisStok> baris = baris_stok(diambil);
  if (baris.empty()) return done("");
  const std::string q = query_envelope(perintah_baca_stok(baris, penjualan_lama), "stok");
  kirim(q, [baris = std::move(baris), done = std::move(done)](const Reply& reply) {
    BalasanQuery b(reply);
    if (!b.ok()) return done("");
    std::vector<std::pair<std::string, double>> sekarang(baris.size(), {"", 0.0});
    try {
      b.tiap_baris("stok", [&](const nlohmann::json& row) {
        const size_t i = static_cast<size_t>(cells::number(row, 0));
        if (i < sekarang.size()) sekarang[i] = {cells::text(row, 1), cells::number(row, 2)};
      });
    } catch (const std::exception&) {
      return done("");
    }
    done(pesan_stok_kurang(baris, sekarang));
  });
}

// ---- a refused request told ------------------------------------------------------------------

bool ditolak_pemeriksaan(const Reply& r) {
  // What MySQL says of the check statement (Batch::tolak_bila) when it stops a request.
  return !r.ok && r.message().find("Subquery returns more than 1 row") != std::string::npos;
}

void baca_pemeriksaan(const KirimQuery& kirim, const std::vector<sql::Batch::Pemeriksaan>& semua,
                      std::function<void(const std::string& pesan)> done) {
  std::string q;
  std::vector<std::string> pesan;
  for (const auto& p : semua) {
    if (!p.baca_ulang) continue;
    q += std::string(q.empty() ? "" : " union all ") + "select " + std::to_string(pesan.size()) + " from dual where " +
         p.dibaca_ulang();
    pesan.push_back(p.pesan);
  }
  if (q.empty()) return done("");
  kirim(query_envelope(q, "tolak"), [pesan = std::move(pesan), done = std::move(done)](const Reply& reply) {
    BalasanQuery b(reply);
    size_t pertama = pesan.size();
    try {
      if (b.ok())
        b.tiap_baris("tolak", [&](const nlohmann::json& row) {
          pertama = std::min(pertama, static_cast<size_t>(cells::number(row, 0)));
        });
    } catch (const std::exception&) {
      pertama = pesan.size();
    }
    done(pertama < pesan.size() ? pesan[pertama] : "");
  });
}

std::string pesan_pemeriksaan(const std::vector<sql::Batch::Pemeriksaan>& semua) {
  std::string sebab;
  for (const auto& p : semua)
    if (!p.baca_ulang && sebab.find(p.pesan) == std::string::npos) sebab += (sebab.empty() ? "" : "; ") + p.pesan;
  return "Penyimpanan ditolak karena data berubah di tempat lain selama disimpan" +
         (sebab.empty() ? std::string() : " (" + sebab + ")") + "\r\nTidak ada yang disimpan: coba simpan lagi";
}

void serial_keluar(Perintah& b, const std::string& barang, const std::string& sn, const std::string& status) {
  b.tambah("update serialnumber set status=" + teks(status) + ",lokasi_before=lokasi where sn=" + teks(sn) +
           " and kd_barang=" + teks(barang));
}

void serial_masuk(Perintah& b, const Serial& s) {
  // serials keep their side in capitals, as the serial picker shows it
  const std::string L = cells::upper(kolom(s.lokasi)),
                    syarat = " where kd_barang=" + teks(s.barang) + " and sn=" + teks(s.sn);
  // Read as stored now and locked: of two workstations bringing the same serial in, the second
  // sees the first's row (or the two wait in a circle and one is refused). The purchase reads
  // every serial of its lines again to name them all.
  b.tolak_bila("exists (select 1 from serialnumber" + syarat + " and status='READY STOK' for update)",
               "serial number " + s.sn + " barang " + s.barang + " sudah ada di stok", false);
  // a serial sold before comes back on its own row, which names the document that brought it now
  b.tambah("update serialnumber set status='READY STOK',lokasi_before=lokasi,lokasi=" + teks(L) +
           ",kd_cabang=" + teks(s.cabang) + ",no_faktur=" + teks(s.no_faktur) + ",jenistrx=" + teks(s.jenistrx) +
           ",update_terakhir=" + safe_date(s.tanggal) + ",ukuran=" + teks(s.ukuran) + ",warna=" + teks(s.warna) + syarat);
  b.tambah(
      "insert into serialnumber (kd_barang,sn,sn_plus_kd_brg,status,lokasi_before,lokasi,no_faktur,update_terakhir,"
      "jenistrx,ukuran,warna,kd_cabang) select " +
      teks(s.barang) + "," + teks(s.sn) + "," + teks(s.sn + s.barang) + ",'READY STOK','[none]'," + teks(L) + "," +
      teks(s.no_faktur) + "," + safe_date(s.tanggal) + "," + teks(s.jenistrx) + "," + teks(s.ukuran) + "," +
      teks(s.warna) + "," + teks(s.cabang) + " from dual where not exists (select 1 from serialnumber" + syarat + ")");
}

void serial_pindah(Perintah& b, const std::string& barang, const std::string& sn, const std::string& ke,
                   const std::optional<std::string>& cabang_ke) {
  // the side before first: assignments run left to right
  b.tambah("update serialnumber set lokasi_before=lokasi,lokasi=" + teks(ke) +
           (cabang_ke ? ",kd_cabang=" + teks(*cabang_ke) : "") + " where kd_barang=" + teks(barang) +
           " and sn=" + teks(sn));
}

std::string kunci_serial(const std::string& sn) {
  std::string k = sn;
  while (!k.empty() && k.back() == ' ') k.pop_back();
  if (!g_utf8_validate(k.c_str(), static_cast<gssize>(k.size()), nullptr)) return huruf_kecil(k);
  gchar* lipat = g_utf8_casefold(k.c_str(), static_cast<gssize>(k.size()));
  std::string out = lipat;
  g_free(lipat);
  return out;
}

namespace {
// The serials in the order their rows are locked: item code, then serial.
std::vector<SerialDiambil> urut_serial(std::vector<SerialDiambil> semua) {
  std::stable_sort(semua.begin(), semua.end(), [](const SerialDiambil& a, const SerialDiambil& z) {
    return std::tie(a.barang, a.sn) < std::tie(z.barang, z.sn);
  });
  return semua;
}
// "kd_barang=<item> and sn=<serial>" of serialnumber under the alias `s`.
std::string serial_ini(const SerialDiambil& d) { return "s.kd_barang=" + teks(d.barang) + " and s.sn=" + teks(d.sn); }
}  // namespace

void serial_siap(Perintah& b, const std::vector<SerialDiambil>& semua, const std::string& penjualan_lama) {
  if (semua.empty()) return;
  std::set<std::pair<std::string, std::string>> ada;
  std::string syarat, daftar;
  for (const SerialDiambil& d : urut_serial(semua)) {
    if (!ada.insert({d.barang, kunci_serial(d.sn)}).second)
      throw std::invalid_argument("Serial number " + d.sn + " barang " + d.barang + " dipilih dua kali");
    const std::string L = teks(kolom(d.lokasi)), C = d.cabang ? " and s.kd_cabang=" + teks(*d.cabang) : "";
    // in stock on its side (and in its branch); for an edit, or sold from there by the sale it rewrites
    std::string di_stok = "s.status='READY STOK' and s.lokasi=" + L;
    std::string dari = "serialnumber s";
    if (!penjualan_lama.empty()) {
      dari += " left join item_jual_serial j on j.kd_jual=" + teks(penjualan_lama) +
              " and j.kd_barang=s.kd_barang and j.nomor_seri=s.sn";
      di_stok = "(" + di_stok + " or s.status='TERJUAL' and if(j.lok_before='',s.lokasi,j.lok_before)=" + L + ")";
    }
    syarat += std::string(syarat.empty() ? "" : " or ") + "not exists (select 1 from " + dari + " where " + serial_ini(d) +
              C + " and " + di_stok + " for update)";
    daftar += (daftar.empty() ? "" : ", ") + d.sn + " (" + d.barang + ")";
  }
  // told by the document's own reading (baca_serial_tidak_siap): which serial and what became of it
  b.tolak_bila(syarat, "serial number " + daftar + " sudah tidak ada di stok", false);
}

std::string perintah_baca_serial(const std::vector<SerialDiambil>& semua) {
  std::string out;
  for (size_t i = 0; i < semua.size(); ++i) {
    const std::string B = teks(semua[i].barang), S = teks(semua[i].sn);
    const std::string terakhir = " where kd_barang=" + B + " and nomor_seri=" + S + " order by id desc limit 1),'')";
    out += std::string(i ? " union all " : "") + "select " + std::to_string(i) +
           ",coalesce((select nama from barang where kode=" + B + "),''),if(s.id is null,0,1),s.status,s.lokasi,"
           "s.kd_cabang,coalesce((select kd_jual from item_jual_serial" + terakhir +
           ",coalesce((select kd_jual from item_mutasi_serial" + terakhir + " from (select 1) x left join serialnumber s on " +
           serial_ini(semua[i]);
  }
  return out;
}

std::string pesan_serial_tidak_siap(const std::vector<SerialDiambil>& semua, const std::vector<SerialTersimpan>& sekarang,
                                    const std::string& penjualan_lama) {
  std::string out;
  for (size_t i = 0; i < semua.size() && i < sekarang.size(); ++i) {
    const SerialDiambil& d = semua[i];
    const SerialTersimpan& t = sekarang[i];
    const auto di_tempat = [&](const SerialTersimpan::Baris& r) {
      return cells::upper(r.status) == "READY STOK" && kolom_stok(r.lokasi) == kolom_stok(d.lokasi) &&
             (!d.cabang || r.cabang == *d.cabang);
    };
    const auto dijual_lama = [&](const SerialTersimpan::Baris& r) {
      return !penjualan_lama.empty() && cells::upper(r.status) == "TERJUAL" && t.jual == penjualan_lama;
    };
    if (std::any_of(t.baris.begin(), t.baris.end(), [&](const auto& r) { return di_tempat(r) || dijual_lama(r); }))
      continue;
    std::string sebab;
    if (t.baris.empty()) {
      sebab = "sudah dihapus dari data serial number";
    } else {
      // a row in stock elsewhere says more than an older row of the same serial
      auto r = std::find_if(t.baris.begin(), t.baris.end(),
                            [](const auto& x) { return cells::upper(x.status) == "READY STOK"; });
      if (r == t.baris.end()) r = t.baris.begin();
      const std::string status = cells::upper(r->status);
      if (status == "TERJUAL")
        sebab = "sudah terjual" + (t.jual.empty() ? "" : " (" + t.jual + ")");
      else if (status == "READY STOK" && d.cabang && r->cabang.empty())
        sebab = "tidak tercatat di outlet (cabang) mana pun";
      else if (status == "READY STOK")
        sebab = "sudah dipindah, sekarang di " + cells::upper(r->lokasi) + (d.cabang ? " cabang " + r->cabang : "") +
                (t.mutasi.empty() ? "" : " (mutasi " + t.mutasi + ")");
      else
        sebab = "berstatus " + r->status;
    }
    out += (t.nama_barang.empty() ? d.barang : t.nama_barang) + ": " + d.sn + ", " + sebab + "\r\n";
  }
  return out.empty() ? "" : "Serial number dibawah ini sudah tidak ada di stok\r\n" + out;
}

void baca_serial_tidak_siap(const KirimQuery& kirim, const std::vector<SerialDiambil>& semua,
                            const std::string& penjualan_lama, std::function<void(const std::string& pesan)> done) {
  if (semua.empty()) return done("");
  kirim(query_envelope(perintah_baca_serial(semua), "serial"),
        [semua, penjualan_lama, done = std::move(done)](const Reply& reply) {
          BalasanQuery b(reply);
          if (!b.ok()) return done("");
          std::vector<SerialTersimpan> sekarang(semua.size());
          try {
            b.tiap_baris("serial", [&](const nlohmann::json& row) {
              const size_t i = static_cast<size_t>(cells::number(row, 0));
              if (i >= sekarang.size()) return;
              SerialTersimpan& t = sekarang[i];
              t.nama_barang = cells::text(row, 1);
              t.jual = cells::text(row, 6);
              t.mutasi = cells::text(row, 7);
              if (cells::number(row, 2) != 0) t.baris.push_back({cells::text(row, 3), cells::text(row, 4), cells::text(row, 5)});
            });
          } catch (const std::exception&) {
            return done("");
          }
          done(pesan_serial_tidak_siap(semua, sekarang, penjualan_lama));
        });
}

void kas_masuk(Perintah& b, const std::string& kode_kas, double jumlah) { saldo(b, "kas", "saldo", kode_kas, jumlah, '+'); }
void kas_keluar(Perintah& b, const std::string& kode_kas, double jumlah) {
  saldo(b, "kas", "saldo", kode_kas, jumlah, '-');
}

void kas_masuk(Perintah& b, const KasDokumen& d) { kas_dokumen(b, d, '+'); }
void kas_keluar(Perintah& b, const KasDokumen& d) { kas_dokumen(b, d, '-'); }

void piutang_naik(Perintah& b, const std::string& pelanggan, double jumlah) {
  saldo(b, "pelanggan", "saldo_piutang", pelanggan, jumlah, '+');
}
void piutang_turun(Perintah& b, const std::string& pelanggan, double jumlah) {
  saldo(b, "pelanggan", "saldo_piutang", pelanggan, jumlah, '-');
}

void hutang_naik(Perintah& b, const std::string& supplier, double jumlah) {
  saldo(b, "supplier", "saldo_piutang", supplier, jumlah, '+');
}
void hutang_turun(Perintah& b, const std::string& supplier, double jumlah) {
  saldo(b, "supplier", "saldo_piutang", supplier, jumlah, '-');
}

void piutang_naik(Perintah& b, const SaldoDokumen& d) { saldo_dokumen(b, "pelanggan", d, '+'); }
void hutang_naik(Perintah& b, const SaldoDokumen& d) { saldo_dokumen(b, "supplier", d, '+'); }

FakturDibaca faktur_dibaca(const Faktur& f, const std::string& kode) {
  // a locking read sees what was committed while the request waited for the row; the second one
  // finds the row locked by the first already
  const std::string dari = " from " + f.tabel + " where kode=" + teks(kode) + " for update)";
  return {"(select tanggal" + dari, "(select " + f.kolom_sisa + dari};
}

void faktur_bayar(Perintah& b, const Faktur& f, const std::string& kode, double jumlah) {
  const std::string S = f.kolom_sisa;
  b.tambah("update " + f.tabel + " set " + S + "=" + S + "-(" + sql::angka_polos(jumlah) +
           ") where kode=" + teks(kode));
  b.tambah("update " + f.tabel + " set lunas='True' where kode=" + teks(kode) + " and " + S + "<=0");
}

void faktur_cukup(Perintah& b, const Faktur& f, const ItemBayar& i) {
  // The invoices are read as they stand now: a locking read sees what a payment of another
  // workstation committed while this one waited for the row (or a delete), where a plain read
  // could see the request's older snapshot. The payment reads its invoices again to say which.
  b.tolak_bila("exists (select 1 from " + i.tabel_item + " i where i.kode=" + teks(i.kode) + " and not exists (select 1 from " +
                   f.tabel + " f where f.kode=i." + i.kolom_faktur + " and f." + f.kolom_sisa + ">=0" +
                   (f.syarat.empty() ? "" : " and f." + f.syarat) + " for update))",
               "faktur yang " + std::string(f.kolom_sisa == "hutang" ? "dibayar" : "diterima") +
                   " sudah dihapus atau sisanya sudah berkurang di tempat lain",
               false);
}

void harus_ada(Perintah& b, const std::string& tabel, const std::string& kode, std::string pesan) {
  // Locked: an edit or a payment and a delete of the row run one after the other.
  b.tolak_bila("not exists (select 1 from " + tabel + " where kode=" + teks(kode) + " for update)", std::move(pesan));
}

// ---- a sale written again ----------------------------------------------------------------------

namespace {
// The session variables of an edit (execute requests get a fresh session each).
constexpr const char* kDiterima = "@vr_penjualan_diterima";
constexpr const char* kUangMuka = "@vr_penjualan_uang_muka";
constexpr const char* kPelanggan = "@vr_penjualan_pelanggan";
}  // namespace

void penjualan_lama(Perintah& b, const std::string& kode) {
  // An aggregate gives one row also when the sale is gone: nothing received then.
  b.tambah(std::string("select coalesce(max(if(jt<>0,jumlah-piutang,0)),0),coalesce(max(if(jt<>0,bayar,0)),0),"
                       "coalesce(max(pelanggan),'') into ") +
           kDiterima + "," + kUangMuka + "," + kPelanggan + " from penjualan where kode=" + teks(kode) + " for update");
}

void tetap_diterima(Perintah& b, const std::string& kode, bool kredit, const std::string& pelanggan) {
  const std::string K = teks(kode), D = kDiterima;
  if (kredit) {
    // assignments run left to right: lunas sees the new open amount
    b.tambah("update penjualan set piutang=piutang-" + D + ",bayar=" + kUangMuka +
             ",lunas=if(piutang<=0,'True','False') where kode=" + K);
    b.tambah("update pelanggan set saldo_piutang=saldo_piutang-" + D + " where kode=" + teks(pelanggan));
  }
  const std::string tidak_boleh =
      kredit ? "(" + std::string(kPelanggan) + "<>" + teks(pelanggan) + " or " + D +
                   ">(select jumlah from penjualan where kode=" + K + "))"
             : "1";
  // what the edit keeps is in the request's own figures: told by reading the sale again (baca_diterima)
  b.tolak_bila(D + ">0 and " + tidak_boleh, "pembayaran yang sudah diterima penjualan " + kode + " tidak cocok lagi", false);
}

std::string pesan_diterima(const std::string& kode, double diterima, const std::string& pelanggan_lama, double jumlah,
                           bool kredit, const std::string& pelanggan) {
  if (diterima <= 0) return "";
  const std::string awal = "Penjualan " + kode + " sudah menerima pembayaran " + double_to_string_formatted(diterima) +
                           " (uang muka dan penerimaan piutang): ";
  if (!kredit) return awal + "tidak dapat diubah menjadi penjualan tunai";
  if (pelanggan_lama != pelanggan) return awal + "pelanggannya tidak dapat diganti";
  if (jumlah + 1e-9 < diterima)
    return awal + "total baru " + double_to_string_formatted(jumlah) + " tidak boleh kurang dari itu";
  return "";
}

void baca_diterima(const KirimQuery& kirim, const std::string& kode, double jumlah, bool kredit,
                   const std::string& pelanggan, std::function<void(const std::string& pesan)> done) {
  const std::string q = query_envelope(
      "select if(jt<>0,jumlah-piutang,0),pelanggan from penjualan where kode=" + teks(kode), "penjualan");
  kirim(q, [=, done = std::move(done)](const Reply& reply) {
    BalasanQuery b(reply);
    std::string pesan;
    try {
      if (b.ok())
        b.tiap_baris("penjualan", [&](const nlohmann::json& row) {
          pesan = pesan_diterima(kode, cells::number(row, 0), cells::text(row, 1), jumlah, kredit, pelanggan);
        });
    } catch (const std::exception&) {
      pesan.clear();
    }
    done(pesan);
  });
}

void faktur_kembali(Perintah& b, const Faktur& f, const ItemBayar& i) {
  // summed per invoice: a join would give an invoice named twice only one of its amounts back
  const std::string S = "f." + f.kolom_sisa, dari = " from " + i.tabel_item + " where kode=" + teks(i.kode);
  b.tambah("update " + f.tabel + " f join (select " + i.kolom_faktur + " as faktur,sum(jumlah) as jumlah" + dari +
           " group by " + i.kolom_faktur + ") i on f.kode=i.faktur set " + S + "=" + S + "+i.jumlah");
  b.tambah("update " + f.tabel + " f join (select distinct " + i.kolom_faktur + " as faktur" + dari +
           ") i on f.kode=i.faktur set f.lunas='False' where " + S + ">0");
}

}  // namespace pergerakan

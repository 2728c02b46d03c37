#include "global/hitungan.h"

#include <set>
#include <utility>

namespace hitungan {
namespace {

std::string daftar(const std::vector<std::string>& isi) {
  std::string out;
  for (const auto& s : isi) out += (out.empty() ? "" : ",") + s;
  return out;
}

// "('C01','M',150)": a row's key values and a figure, as one row value.
std::string baris(const std::vector<std::string>& kunci, double nilai) {
  std::vector<std::string> isi;
  for (const auto& k : kunci) isi.push_back(sql::teks(k));
  isi.push_back(sql::angka_polos(nilai));
  return "(" + daftar(isi) + ")";
}

std::string kunci_saja(const std::vector<std::string>& kunci) {
  std::vector<std::string> isi;
  for (const auto& k : kunci) isi.push_back(sql::teks(k));
  return "(" + daftar(isi) + ")";
}

// What one column's figures allow: for each, the figure shown (0 for a row the form makes) and,
// sent again after a lost answer, the one typed.
std::vector<double> boleh(const Angka& a, bool dikirim_lagi) {
  std::vector<double> v{a.ada ? a.dimuat : 0};
  if (dikirim_lagi && a.diketik != v[0]) v.push_back(a.diketik);
  return v;
}

// The condition of the figures of one column, all shown stored (`ada`) or all made by the form.
std::string satu_kolom(const Tabel& t, const std::string& kolom, bool ada, const std::vector<const Angka*>& angka,
                       bool dikirim_lagi) {
  const std::string dari = "from " + t.nama + " where " + t.syarat + " and ";
  const std::string nilai = "COALESCE(" + kolom + ",0)";
  if (t.kunci.empty()) {
    // the one row `syarat` names: one figure per column
    std::vector<std::string> v;
    for (double x : boleh(*angka.front(), dikirim_lagi)) v.push_back(sql::angka_polos(x));
    return ada ? "not exists (select 1 " + dari + nilai + " in (" + daftar(v) + ") for update)"
               : "exists (select 1 " + dari + nilai + " not in (" + daftar(v) + ") for update)";
  }
  std::vector<std::string> kolom_kunci = t.kunci;
  const std::string kunci = "(" + daftar(kolom_kunci) + ")";
  kolom_kunci.push_back(nilai);
  const std::string kunci_nilai = "(" + daftar(kolom_kunci) + ")";
  std::vector<std::string> pasangan, hanya_kunci;
  std::set<std::vector<std::string>> beda;
  for (const Angka* a : angka) {
    for (double x : boleh(*a, dikirim_lagi)) pasangan.push_back(baris(a->kunci, x));
    hanya_kunci.push_back(kunci_saja(a->kunci));
    beda.insert(a->kunci);
  }
  if (ada)
    // every row still there with an allowed figure (one row value list: MariaDB looks each row up
    // in it rather than comparing it with every entry)
    return "(select count(distinct " + daftar(t.kunci) + ") " + dari + kunci_nilai + " in (" + daftar(pasangan) +
           ") for update)<>" + std::to_string(beda.size());
  return "exists (select 1 " + dari + kunci + " in (" + daftar(hanya_kunci) + ") and " + kunci_nilai + " not in (" +
         daftar(pasangan) + ") for update)";
}

}  // namespace

std::string berubah(const Tabel& t, const std::vector<Angka>& angka, bool dikirim_lagi) {
  // the figures by column and by whether their row was shown, in the order given
  std::vector<std::pair<std::pair<std::string, bool>, std::vector<const Angka*>>> kelompok;
  for (const Angka& a : angka) {
    const std::pair<std::string, bool> k{a.kolom, a.ada};
    auto it = kelompok.begin();
    while (it != kelompok.end() && it->first != k) ++it;
    if (it == kelompok.end()) it = kelompok.insert(kelompok.end(), {k, {}});
    it->second.push_back(&a);
  }
  std::string out;
  for (const auto& [k, isi] : kelompok)
    out += (out.empty() ? "" : " or ") + ("(" + satu_kolom(t, k.first, k.second, isi, dikirim_lagi) + ")");
  return out;
}

void tolak_bila_berubah(sql::Batch& b, const Tabel& t, const std::vector<Angka>& angka, bool dikirim_lagi,
                        std::string pesan) {
  const std::string kondisi = berubah(t, angka, dikirim_lagi);
  if (!kondisi.empty()) b.tolak_bila(kondisi, std::move(pesan));
}

}  // namespace hitungan

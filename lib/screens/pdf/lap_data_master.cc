#include "screens/pdf/lap_data_master.h"

#include <vector>

#include "global/global.h"
#include "models/biaya.h"
#include "models/grouphrgpelanggan.h"
#include "models/kas.h"
#include "models/pelanggan.h"
#include "models/supplier.h"
#include "screens/pdf/definisi_laporan.h"
#include "screens/pdf/kunci_laporan.h"

namespace {

using laporan::Definisi;
using laporan::KolomLaporan;
using pdf::Rata;

constexpr pdf::Warna kTotal1 = pdf::hex(0xF9A825), kTotal2 = pdf::hex(0xEF6C00);

// What the four listings share: the list's query in the listing's own order (`urut`), rows read
// from the first result, 10 pt captions, a 0.5 pt rule under each row, and two total boxes.
template <class R, class F>
Definisi<R> listing(const sql::Select& query, const std::string& urut, const std::string& tabel, std::string judul, F dari,
                    std::vector<KolomLaporan<R>> kolom, std::string label1, std::function<double(const R&)> nilai1,
                    std::string label2, std::function<double(const R&)> nilai2) {
  Definisi<R> d;
  d.judul = std::move(judul);
  sql::Select q = query;
  q.urut = urut;
  d.perintah = q.teks();
  d.tabel = tabel;
  d.baca = laporan::baca_baris<R>(tabel.substr(0, tabel.find(';')), dari);
  d.kolom = std::move(kolom);
  d.ukuran_caption = 10;
  d.garis = 0.5;
  d.total = {{std::move(label1), kTotal1, std::move(nilai1)}, {std::move(label2), kTotal2, std::move(nilai2)}};
  return d;
}

// A customer with the name of its price group, which its group lines show.
struct PelangganGrup {
  Pelanggan p;
  std::string nama_grup;
};

}  // namespace

void generateLapDataSupplier(const sql::Select& query, PdfSelesai done) {
  using K = KolomLaporan<Supplier>;
  laporan::jalankan(
      listing<Supplier>(query, "nama", "supplier", "Laporan data supplier",
                        [](const nlohmann::json& row) { return Supplier::fromList(row, {}); },
                        {K{"Nama Supplier", 345, Rata::kiri, [](const Supplier& s) { return s.nama; }},
                         K{"Kode", 60, Rata::kiri, [](const Supplier& s) { return s.kode; }},
                         laporan::kolom_angka<Supplier>("Saldo Deposit", 60, [](const Supplier& s) { return s.saldo_deposit; }),
                         laporan::kolom_angka<Supplier>("Saldo Hutang", 60, [](const Supplier& s) { return s.saldo_piutang; })},
                        "Total Saldo Deposit : ", [](const Supplier& s) { return s.saldo_deposit; },
                        "Total Saldo Hutang : ", [](const Supplier& s) { return s.saldo_piutang; }),
      std::move(done));
}

void generateLapDataKas(const sql::Select& query, PdfSelesai done) {
  using K = KolomLaporan<Kas>;
  laporan::jalankan(listing<Kas>(query, "nama", "kas", "Laporan data kas", Kas::fromList,
                                 {K{"Nama Kas", 405, Rata::kiri, [](const Kas& k) { return k.nama; }},
                                  K{"Kode", 60, Rata::kiri, [](const Kas& k) { return k.kode; }},
                                  laporan::kolom_angka<Kas>("Saldo", 60, [](const Kas& k) { return k.saldo; })},
                                 "Total Saldo Kas : ", [](const Kas& k) { return k.saldo; },
                                 "Total Saldo Kas Real : ", [](const Kas& k) { return k.kasreal ? k.saldo : 0.0; }),
                    std::move(done));
}

void generateLapDataBiaya(const sql::Select& query, PdfSelesai done) {
  using K = KolomLaporan<Biaya>;
  laporan::jalankan(listing<Biaya>(query, "nama", "biaya", "Laporan data biaya", Biaya::fromList,
                                   {K{"Nama Biaya", 405, Rata::kiri, [](const Biaya& b) { return b.nama; }},
                                    K{"Kode Biaya", 120, Rata::kiri, [](const Biaya& b) { return b.kode; }}},
                                   "Total Planning Biaya : ", [](const Biaya& b) { return b.saldo; },
                                   "Total Realisasi Bulan Ini : ", [](const Biaya& b) { return b.realisasi; }),
                    std::move(done));
}

// Customers by price group: a header line with the group's code and name over each group and a
// total line of its receivables, savings and points after it.
void generateLapDataPelanggan(const sql::Select& query, PdfSelesai done) {
  using K = KolomLaporan<PelangganGrup>;
  auto d = listing<PelangganGrup>(
      query, "kdgrouphrg,nama,telp",
      "pelanggan;grouphrgpelanggan", "Laporan data pelanggan",
      [](const nlohmann::json& row) { return PelangganGrup{Pelanggan::fromList(row, {}), ""}; },
      {K{"Nama Pelanggan", 245, Rata::kiri, [](const PelangganGrup& r) { return r.p.nama; }},
       K{"Kode", 60, Rata::kiri, [](const PelangganGrup& r) { return r.p.kode; }},
       K{"Telp", 60, Rata::kiri, [](const PelangganGrup& r) { return r.p.telp; }},
       laporan::kolom_angka<PelangganGrup>("Piutang", 60, [](const PelangganGrup& r) { return r.p.saldo_piutang; }, true),
       laporan::kolom_angka<PelangganGrup>("Tabungan", 60, [](const PelangganGrup& r) { return r.p.saldo_tabungan; }, true),
       laporan::kolom_angka<PelangganGrup>("Point", 40, [](const PelangganGrup& r) { return r.p.point; }, true)},
      "Total Piutang : ", [](const PelangganGrup& r) { return r.p.saldo_piutang; },
      "Total Tabungan : ", [](const PelangganGrup& r) { return r.p.saldo_tabungan; });
  // The price groups come after the customers; when only they fail, the customers stay and the
  // group lines go without names.
  d.perintah += ";select kode,nama from grouphrgpelanggan order by nama";
  d.baca.lengkapi = [](const BalasanQuery& reply, std::vector<PelangganGrup>& rows) {
    std::vector<Grouphrgpelanggan> grup;
    try {
      grup = reply.baca<Grouphrgpelanggan>("grouphrgpelanggan", Grouphrgpelanggan::fromList);
    } catch (const std::exception& e) {
      laporan::tulis_error(e.what());
    }
    for (PelangganGrup& r : rows)
      for (const auto& g : grup)
        if (g.kode == r.p.kdgrouphrg) {
          r.nama_grup = g.nama;
          break;
        }
  };
  // A group by its code and name (two price groups may share a name; one whose row is gone shows
  // its code).
  auto judul = [](const PelangganGrup& r) {
    return r.p.kdgrouphrg.empty() ? "{Unknow Group}" : laporan::kode_dan_nama("Group", r.p.kdgrouphrg, r.nama_grup);
  };
  laporan::GrupLaporan<PelangganGrup> g;
  g.kunci = [](const PelangganGrup& r) { return r.p.kdgrouphrg; };
  g.kepala = [judul](const PelangganGrup& r) { return laporan::Kepala{judul(r), ""}; };
  g.label = [judul](const std::string&, const PelangganGrup& r) { return "Total " + judul(r); };
  d.grup = std::move(g);
  laporan::jalankan(std::move(d), std::move(done));
}

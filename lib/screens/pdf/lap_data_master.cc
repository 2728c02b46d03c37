#include "screens/pdf/lap_data_master.h"

#include <functional>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/global.h"
#include "global/server.h"
#include "models/biaya.h"
#include "models/grouphrgpelanggan.h"
#include "models/kas.h"
#include "models/pelanggan.h"
#include "models/supplier.h"

namespace {

using pdf::Kolom;
using pdf::Rata;

constexpr pdf::Warna kTotal1 = pdf::hex(0xF9A825), kTotal2 = pdf::hex(0xEF6C00);

// One member of the family: its query, its page and how a record fills a row and the totals.
template <class R>
struct Listing {
  std::string order;
  std::string tabel;
  std::string judul;
  std::vector<Kolom> kolom;
  std::string label1, label2;
  std::function<R(const nlohmann::json&)> baca;
  std::function<std::vector<std::string>(const R&)> isi;
  std::function<double(const R&)> nilai1, nilai2;
};

template <class R>
pdf::Dokumen dokumen(const Listing<R>& l, const std::vector<R>& rows) {
  pdf::Dokumen d;
  d.judul = l.judul;
  d.caption = pdf::sel_caption(l.kolom, 10);
  double t1 = 0, t2 = 0;
  for (const R& r : rows) {
    t1 += l.nilai1(r);
    t2 += l.nilai2(r);
  }
  d.total = {{l.label1 + double_to_string_formatted(t1), kTotal1}, {l.label2 + double_to_string_formatted(t2), kTotal2}};
  return d;
}

// Reads the rows of the listing's first result; an unreadable row or member leaves what was read.
template <class R>
std::vector<R> baca_rows(const Listing<R>& l, const nlohmann::json& reply, const std::string& nama) {
  std::vector<R> rows;
  try {
    for (const auto& row : laporan::data_hasil(reply, nama)) rows.push_back(l.baca(row));
  } catch (const std::exception& e) {
    laporan::tulis_error(e.what());
    rows.clear();
  }
  return rows;
}

template <class R>
void jalankan(std::shared_ptr<const Listing<R>> l, const std::string& sql, const std::string& tambahan,
              std::function<void(const nlohmann::json&, std::vector<R>, PdfSelesai)> susun, PdfSelesai done) {
  const std::string perintah = laporan::potong_order_by(sql) + l->order + tambahan;
  laporan::minta_data(perintah, l->tabel, [l, susun, done](const Reply& reply) {
    nlohmann::json j;
    try {
      j = laporan::baca_reply(reply);
    } catch (const std::exception& e) {
      done(laporan::gagal(e.what()));
      return;
    }
    const std::string nama = l->tabel.substr(0, l->tabel.find(';'));
    susun(j, baca_rows(*l, j, nama), done);
  });
}

// The three listings without groups: one row block per record.
template <class R>
void listing_polos(Listing<R> listing, const std::string& sql, PdfSelesai done) {
  auto l = std::make_shared<const Listing<R>>(std::move(listing));
  jalankan<R>(l, sql, "", [l](const nlohmann::json&, std::vector<R> rows, PdfSelesai done) {
    pdf::Dokumen d = dokumen(*l, rows);
    for (const R& r : rows) d.isi.push_back(pdf::blok({pdf::Baris{pdf::sel_baris(l->kolom, l->isi(r))}}, 0.5));
    laporan::tulis_pdf_nanti(std::move(d), std::move(done));
  }, std::move(done));
}

std::string nol(double x) { return double_to_string_formatted_nol(x); }

}  // namespace

void generateLapDataSupplier(const std::string& sql, PdfSelesai done) {
  listing_polos<Supplier>(
      {" order by nama", "supplier", "Laporan data supplier",
       {{"Nama Supplier", 345}, {"Kode", 60}, {"Saldo Deposit", 60, Rata::kanan}, {"Saldo Hutang", 60, Rata::kanan}},
       "Total Saldo Deposit : ", "Total Saldo Hutang : ",
       [](const nlohmann::json& row) { return Supplier::fromList(row, {}); },
       [](const Supplier& s) { return std::vector<std::string>{s.nama, s.kode, nol(s.saldo_deposit), nol(s.saldo_piutang)}; },
       [](const Supplier& s) { return s.saldo_deposit; }, [](const Supplier& s) { return s.saldo_piutang; }},
      sql, std::move(done));
}

void generateLapDataKas(const std::string& sql, PdfSelesai done) {
  listing_polos<Kas>(
      {" order by nama", "kas", "Laporan data kas",
       {{"Nama Kas", 405}, {"Kode", 60}, {"Saldo", 60, Rata::kanan}},
       "Total Saldo Kas : ", "Total Saldo Kas Real : ",
       [](const nlohmann::json& row) { return Kas::fromList(row); },
       [](const Kas& k) { return std::vector<std::string>{k.nama, k.kode, nol(k.saldo)}; },
       [](const Kas& k) { return k.saldo; }, [](const Kas& k) { return k.kasreal ? k.saldo : 0.0; }},
      sql, std::move(done));
}

void generateLapDataBiaya(const std::string& sql, PdfSelesai done) {
  listing_polos<Biaya>(
      {" order by nama", "biaya", "Laporan data biaya",
       {{"Nama Biaya", 405}, {"Kode Biaya", 120}},
       "Total Planning Biaya : ", "Total Realisasi Bulan Ini : ",
       [](const nlohmann::json& row) { return Biaya::fromList(row); },
       [](const Biaya& b) { return std::vector<std::string>{b.nama, b.kode}; },
       [](const Biaya& b) { return b.saldo; }, [](const Biaya& b) { return b.realisasi; }},
      sql, std::move(done));
}

void generateLapDataPelanggan(const std::string& sql, PdfSelesai done) {
  auto l = std::make_shared<const Listing<Pelanggan>>(Listing<Pelanggan>{
      " order by kdgrouphrg,nama,telp", "pelanggan;grouphrgpelanggan", "Laporan data pelanggan",
      {{"Nama Pelanggan", 245}, {"Kode", 60}, {"Telp", 60}, {"Piutang", 60, Rata::kanan},
       {"Tabungan", 60, Rata::kanan}, {"Point", 40, Rata::kanan}},
      "Total Piutang : ", "Total Tabungan : ",
      [](const nlohmann::json& row) { return Pelanggan::fromList(row, {}); },
      [](const Pelanggan& p) {
        return std::vector<std::string>{p.nama, p.kode, p.telp, nol(p.saldo_piutang), nol(p.saldo_tabungan), nol(p.point)};
      },
      [](const Pelanggan& p) { return p.saldo_piutang; }, [](const Pelanggan& p) { return p.saldo_tabungan; }});
  auto susun = [l](const nlohmann::json& reply, std::vector<Pelanggan> rows, PdfSelesai done) {
    std::vector<Grouphrgpelanggan> grup;
    try {
      for (const auto& row : laporan::data_hasil(reply, "grouphrgpelanggan")) grup.push_back(Grouphrgpelanggan::fromList(row));
    } catch (const std::exception& e) {
      laporan::tulis_error(e.what());
      grup.clear();
    }
    auto nama_grup = [&grup](const std::string& kode) -> std::string {
      for (const auto& g : grup)
        if (g.kode == kode) return g.nama;
      return "";
    };
    const std::vector<Kolom> kolom_total = {{"", 365}, {"", 60, Rata::kanan}, {"", 60, Rata::kanan}, {"", 40, Rata::kanan}};
    pdf::Kelompok k(3);
    auto total_kategori = [&](std::vector<pdf::Baris>& out, const std::string& key) {
      if (pdf::Kelompok::belum_set(key)) return;
      const std::string label = key.empty() ? "Total {Unknow Group}" : "Total " + nama_grup(key);
      out.push_back({pdf::sel_baris(kolom_total, {label, nol(k.jumlah[0]), nol(k.jumlah[1]), nol(k.jumlah[2])}, true)});
    };
    pdf::Dokumen d = dokumen(*l, rows);
    for (const Pelanggan& p : rows) {
      std::vector<pdf::Baris> baris;
      const bool pertama = k.baris == 0;
      if (k.ganti(p.kdgrouphrg)) {
        total_kategori(baris, k.kategori_sebelumnya);
        baris.push_back(pdf::baris_kepala(p.kdgrouphrg.empty() ? "{Unknow Group}" : nama_grup(p.kdgrouphrg), pertama ? 7 : 20));
      }
      baris.push_back({pdf::sel_baris(l->kolom, l->isi(p))});
      k.tambah({p.saldo_piutang, p.saldo_tabungan, p.point});
      d.isi.push_back(pdf::blok(std::move(baris), 0.5));
    }
    std::vector<pdf::Baris> penutup;
    total_kategori(penutup, k.kategori_aktif);
    if (!penutup.empty()) d.isi.push_back(pdf::blok(std::move(penutup)));
    laporan::tulis_pdf_nanti(std::move(d), std::move(done));
  };
  jalankan<Pelanggan>(l, sql, ";select kode,nama from grouphrgpelanggan order by nama", susun, std::move(done));
}

#include "screens/pdf/lap_stok.h"

#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "global/global.h"
#include "global/server.h"
#include "models/barang.h"
#include "models/serial_number.h"
#include "models/stok_di_cabang.h"
#include "models/stok_per_ukuran_warna.h"

namespace {

using pdf::Baris;
using pdf::Kolom;
using pdf::Rata;

constexpr pdf::Warna kBiru = pdf::hex(0x2196F3), kJingga = pdf::hex(0xFF9800), kHijau = pdf::hex(0x4CAF50);

// "Stok" holds a figure and its unit ("1,125 PCS") on one line: it takes its room from the name.
const std::vector<Kolom> kKolom = {{"Kode", 80},          {"Nama Barang", 195},     {"Stok", 70},
                                   {"Modal", 60, Rata::kanan}, {"Jual", 60, Rata::kanan}, {"Saldo", 65, Rata::kanan}};
const std::vector<Kolom> kKolomTotal = {{"", 275}, {"", 70}, {"", 60, Rata::kanan}, {"", 60, Rata::kanan},
                                        {"", 65, Rata::kanan}};
const std::vector<Kolom> kKolomUkuran = {{">>Ukuran", 50}, {"Warna", 50}, {"Toko", 50}, {"Gudang", 50}, {"Harga", 50}};
const std::vector<Kolom> kKolomSn = {{">>Serial Number", 80}, {"Lokasi", 50}, {"Before", 50}, {"Transaksi", 80},
                                     {"Ukuran", 45},          {"Warna", 45},  {"Keterangan", 160}};

std::string f(double x) { return double_to_string_formatted(x); }

// The first cell keeps 7 pt on its left, the last 7 pt on its right.
std::vector<pdf::Sel> sel_stok(const std::vector<Kolom>& kolom, const std::vector<std::string>& teks, bool tebal) {
  auto sel = pdf::sel_baris(kolom, teks, tebal);
  sel.back().kanan = 7;
  return sel;
}

// A line of a size-and-colour or serial-number block: small padding, one colour.
Baris baris_kecil(const std::vector<Kolom>& kolom, const std::vector<std::string>& teks, double indent,
                  pdf::Warna warna, double garis) {
  Baris b{pdf::sel_baris(kolom, teks)};
  for (auto& s : b.sel) {
    s.kiri = 0;
    s.atas = s.bawah = 2;
    s.warna = warna;
  }
  b.indent = indent;
  b.garis = garis;
  return b;
}

std::vector<std::string> captions(const std::vector<Kolom>& kolom) {
  std::vector<std::string> out;
  for (const auto& k : kolom) out.push_back(k.caption);
  return out;
}

struct Data {
  std::vector<StokDiCabang> cabang;
  std::vector<Barang> barang;
  std::vector<SerialNumber> sn;
  std::vector<Stok_Per_Ukuran_Warna> ukuran;
};

// Reads the results in the report's order; a step that fails ends the reading, keeping what
// came before it.
Data baca(const nlohmann::json& reply) {
  Data d;
  try {
    if (jenisserver == "web")
      for (const auto& row : laporan::data_hasil(reply, "stok_di_cabang")) d.cabang.push_back(StokDiCabang::fromList(row));
    for (const auto& row : laporan::data_hasil(reply, "barang"))
      d.barang.push_back(Barang::fromList(row, d.cabang, "SEMUA", nullptr, {}, "", "", {}));
    for (const auto& row : laporan::data_hasil(reply, "serialnumber")) d.sn.push_back(SerialNumber::fromList(row, {}));
    for (const auto& row : laporan::data_hasil(reply, "stok_per_ukuran_warna"))
      d.ukuran.push_back(Stok_Per_Ukuran_Warna::fromList(row, {}));
  } catch (const std::exception& e) {
    laporan::tulis_error(e.what());
  }
  return d;
}

class Invoice {
 public:
  explicit Invoice(Data data) : d_(std::move(data)) {
    for (std::size_t i = 0; i < d_.sn.size(); ++i) sn_[d_.sn[i].kd_barang].push_back(i);
    for (std::size_t i = 0; i < d_.ukuran.size(); ++i) ukuran_[d_.ukuran[i].kode_barang].push_back(i);
  }

  pdf::Dokumen buildPdf() {
    double total_stok = 0, total_saldo = 0;
    for (const Barang& b : d_.barang) {
      total_stok += b.toko + b.gudang;
      total_saldo += (b.toko + b.gudang) * b.hpp;
    }
    pdf::Dokumen doc;
    doc.judul = "Laporan stok & saldo barang";
    doc.caption = pdf::sel_caption(kKolom, 10);
    doc.caption.back().kanan = 7;
    doc.total = {{"Total stok : " + f(total_stok), pdf::hex(0xF9A825)},
                 {"Total saldo : " + f(total_saldo), pdf::hex(0xEF6C00)}};
    for (const Barang& b : d_.barang) doc.isi.push_back(blok_barang(b));
    std::vector<Baris> penutup;
    _buildTotalKategori(penutup, k_.kategori_aktif);
    if (!penutup.empty()) doc.isi.push_back(pdf::blok(std::move(penutup)));
    return doc;
  }

 private:
  pdf::Blok blok_barang(const Barang& b) {
    pdf::Blok blok;
    blok.garis = 0.5;
    const bool pertama = k_.baris == 0;
    if (k_.ganti(b.kategori)) {
      _buildTotalKategori(blok.baris, k_.kategori_sebelumnya);
      blok.baris.push_back(pdf::baris_kepala(b.kategori.empty() ? "{Unknow Category}" : b.kategori, pertama ? 7 : 20));
    }
    const double stok = b.toko + b.gudang;
    Baris item{sel_stok(kKolom, {b.kode, b.nama, f(stok) + " " + b.satuan, f(b.hpp), f(b.harga_toko), f(stok * b.hpp)}, false)};
    blok.baris.push_back(item);
    blok.lanjutan.push_back(item);  // a very long block goes on under its item's line
    if (b.stok_by_ukuran_warna) {
      blok.baris.push_back(baris_kecil(kKolomUkuran, captions(kKolomUkuran), 20, kBiru, 0.5));
      for (std::size_t i : daftar(ukuran_, b.kode)) {
        const auto& u = d_.ukuran[i];
        blok.baris.push_back(baris_kecil(kKolomUkuran, {u.ukuran, u.warna, f(u.toko), f(u.gudang), f(u.harga)}, 20,
                                         pdf::kWarnaGaris, 0));
        _buildSerialNumber(blok.baris, b, u.ukuran, u.warna);
      }
    } else {
      _buildSerialNumber(blok.baris, b, "", "");
    }
    k_.tambah({stok, stok * b.hpp});
    return blok;
  }

  void _buildSerialNumber(std::vector<Baris>& out, const Barang& b, const std::string& ukuran, const std::string& warna) {
    if (!b.sn) return;
    const double indent = ukuran.empty() ? 20 : 30;
    out.push_back(baris_kecil(kKolomSn, captions(kKolomSn), indent, kJingga, 0.5));
    const bool semua = ukuran.empty() || warna.empty();
    for (std::size_t i : daftar(sn_, b.kode)) {
      const SerialNumber& s = d_.sn[i];
      if (!semua && (s.ukuran != ukuran || s.warna != warna)) continue;
      out.push_back(baris_kecil(kKolomSn,
                                {s.sn, s.lokasi, s.lokasi_before, s.jenistrx, s.ukuran.empty() ? "{Unknow}" : s.ukuran,
                                 s.warna.empty() ? "{Unknow}" : s.warna, s.ket},
                                indent, kHijau, 0));
    }
    out.back().spasi_bawah = 10;
  }

  // A category's stock and stock value; a sum of unit prices means nothing, so "Modal" and "Jual"
  // stay empty there.
  void _buildTotalKategori(std::vector<Baris>& out, const std::string& key) {
    if (pdf::Kelompok::belum_set(key)) return;
    const auto& j = k_.jumlah;
    out.push_back({sel_stok(kKolomTotal, {key.empty() ? "Total {Unknow Category}" : "Total " + key, f(j[0]), "", "", f(j[1])},
                            true)});
  }

  static const std::vector<std::size_t>& daftar(const std::map<std::string, std::vector<std::size_t>>& m,
                                                const std::string& kode) {
    static const std::vector<std::size_t> kosong;
    auto it = m.find(kode);
    return it == m.end() ? kosong : it->second;
  }

  Data d_;
  pdf::Kelompok k_{2};  // stock and stock value
  std::map<std::string, std::vector<std::size_t>> sn_, ukuran_;
};

}  // namespace

std::string perintah_lap_stok(const std::string& sql) {
  const bool web = jenisserver == "web";
  const std::string s = laporan::buang_di_luar_kutip(sql, " SQL_CALC_FOUND_ROWS");
  std::string p = laporan::potong_order_by(sql) + " order by kategori,nama,kode";
  p += ";select serialnumber.kd_barang,serialnumber.sn,serialnumber.status,serialnumber.lokasi,"
       "serialnumber.lokasi_before,serialnumber.no_faktur,serialnumber.update_terakhir,serialnumber.ket,"
       "serialnumber.sn_plus_kd_brg,serialnumber.jenistrx,serialnumber.ukuran,serialnumber.warna";
  if (web) p += ",serialnumber.kd_cabang";
  p += " from (" + s + ") as virbarang,serialnumber where serialnumber.kd_barang=virbarang.kode order by serialnumber.sn";
  p += ";select stok_per_ukuran_warna.kode_barang,stok_per_ukuran_warna.ukuran,stok_per_ukuran_warna.warna,"
       "COALESCE(stok_per_ukuran_warna.toko),COALESCE(stok_per_ukuran_warna.gudang),"
       "COALESCE(stok_per_ukuran_warna.harga),stok_per_ukuran_warna.gambar";
  if (web) p += ",stok_per_ukuran_warna.kd_cabang";
  p += " from (" + s +
       ") as virbarang,stok_per_ukuran_warna where stok_per_ukuran_warna.kode_barang=virbarang.kode order by "
       "stok_per_ukuran_warna.kode_barang";
  if (web)
    p += ";select stok_di_cabang.kode,stok_di_cabang.kd_barang,stok_di_cabang.kd_cabang,COALESCE(stok_di_cabang.toko),"
         "COALESCE(stok_di_cabang.gudang) from (" + s + ") as virbarang,stok_di_cabang where stok_di_cabang.kd_barang=virbarang.kode";
  else
    p += ";select 0";
  return p;
}

void generateLapStok(const std::string& sql, PdfSelesai done) {
  laporan::minta_data(perintah_lap_stok(sql), "barang;serialnumber;stok_per_ukuran_warna;stok_di_cabang",
                      [done = std::move(done)](const Reply& reply) mutable {
                        Data data;
                        try {
                          data = baca(laporan::baca_reply(reply));
                        } catch (const std::exception& e) {
                          done(laporan::gagal(e.what()));
                          return;
                        }
                        laporan::tulis_pdf_nanti(Invoice(std::move(data)).buildPdf(), std::move(done));
                      });
}

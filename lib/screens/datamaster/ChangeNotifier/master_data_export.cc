/*
 * Runs the list's last query again without its page limit and turns the answer into an xlsx file.
 * exportxls sends the query, baca_reply decodes the reply into rows of cells, buat_xlsx lays them
 * under the captions and returns the file's bytes, and the saver installed with set_simpan takes
 * them. Captions and cells are matched by position alone. What the helpers throw is caught in the
 * reply callback and ends up in pesan_error. A load has to come first, since sql_utama is set when
 * a load's batch is built.
 */
#include "screens/datamaster/ChangeNotifier/master_data_export.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "global/balasan_query.h"
#include "global/server.h"
#include "models/pelanggan.h"
#include "models/supplier.h"
#include "screens/datamaster/ChangeNotifier/master_data_change_notifier.h"

namespace export_master {

namespace {

using json = nlohmann::json;

Sel teks(const std::string& t) { return Sel{t, 0, false}; }
Sel angka(double x) { return Sel{"", x, true}; }

// The cells follow the order of the customer captions in caption(): area stands under PROVINSI and
// rayon under KECAMATAN. A field added or moved here has to move there too. Codes and phone
// numbers are text cells, so a leading zero as in "0812" survives.
Baris baris(const Pelanggan& p) {
  return {teks(p.kode),         teks(p.nama),         teks(p.alamat),        teks(p.alamat2),
          teks(p.telp),         teks(p.email),        teks(p.kdgrouphrg),    teks(p.tgl_lahir),
          teks(p.area),         teks(p.kota),         teks(p.rayon),         teks(p.join_date),
          teks(p.sales),        teks(p.nama_toko),    teks(p.pekerjaan),     teks(p.instansi),
          teks(p.nonpwp),       angka(p.max_piutang), angka(p.saldo_piutang), angka(p.saldo_tabungan),
          angka(p.diskn_penjualan), angka(p.point),   teks(p.pelanggan_kena_pajak ? "true" : "false"),
          teks(p.foto)};
}

Baris baris(const Supplier& s) {
  return {teks(s.kode), teks(s.nama),    teks(s.alamat),         teks(s.alamat2),
          teks(s.kota), teks(s.telp),    teks(s.fax),            teks(s.email),
          teks(s.no_npwp), angka(s.saldo_piutang), angka(s.saldo_deposit)};
}

// Caption row cells styled up to column BF.
constexpr lxw_col_t kKolomTerakhir = 57;

// Built on the first call, so a saver can be installed at any point of start-up; until then it is
// an empty function, which exportxls tests for.
Simpan& simpan_terpasang() {
  static Simpan s;
  return s;
}

// Column width that fits a text: a character per unit and a little room.
double lebar(const Sel& s) {
  // Numbers count the digits of their whole part plus 3: 1500000 gives 7 + 3, and with the 2 below
  // a width of 12. Text counts characters, not bytes, so accented letters don't widen a column.
  const std::size_t n = s.numerik ? std::to_string(static_cast<long long>(s.angka)).size() + 3
                                  : g_utf8_strlen(s.teks.c_str(), -1);
  return double(n) + 2;
}

}  // namespace

const std::vector<std::string>& caption(const std::string& jenis) {
  static const std::vector<std::string> pelanggan = {
      "KODE",     "NAMA",        "ALAMAT",        "ALAMAT2",        "TELP",
      "EMAIL",    "KDGROUPHRG",  "TGL_LAHIR",     "PROVINSI",       "KOTA",
      "KECAMATAN", "JOIN_DATE",  "SALES",         "NAMA_TOKO",      "PEKERJAAN",
      "INSTANSI", "NONPWP",      "MAX_PIUTANG",   "SALDO_PIUTANG",  "SALDO_TABUNGAN",
      "DISKN_PENJUALAN", "POINT", "PELANGGAN_KENA_PAJAK", "FOTO"};
  static const std::vector<std::string> supplier = {"KODE", "NAMA",    "ALAMAT",        "ALAMAT2",
                                                    "KOTA", "TELP",    "FAX",           "EMAIL",
                                                    "NO_NPWP", "SALDO_PIUTANG", "SALDO_DEPOSIT"};
  // Any kind other than "supplier" gets the customer captions; tabel() and baca_reply choose the
  // same way, so the three stay in step.
  return jenis == "supplier" ? supplier : pelanggan;
}

std::string tabel(const std::string& jenis) { return jenis == "supplier" ? "supplier" : "pelanggan"; }

std::vector<Baris> baca_reply(const std::string& jenis, const std::string& reply) {
  // A transport failure arrives as its text in place of the reply.
  const BalasanQuery b = BalasanQuery::dari_teks(reply);
  if (!b.ok()) throw std::runtime_error(b.error());
  const std::string nama = tabel(jenis);
  // A missing result is an error, while a result without rows gives an empty list and so a file
  // with captions only.
  if (!b.ada(nama)) throw std::runtime_error("Jawaban server tanpa data " + nama);
  std::vector<Baris> rows;
  for (const auto& row : b.baris(nama)) {
    if (jenis == "supplier")
      rows.push_back(baris(Supplier::fromList(row, {})));
    else
      rows.push_back(baris(Pelanggan::fromList(row, {})));
  }
  return rows;
}

std::string buat_xlsx(const std::vector<std::string>& caption, const std::vector<Baris>& rows) {
  gchar* path = nullptr;
  GError* error = nullptr;
  const int fd = g_file_open_tmp("vr-export-XXXXXX.xlsx", &path, &error);
  if (fd < 0) {
    const std::string reason = error ? error->message : "file sementara";
    g_clear_error(&error);
    throw std::runtime_error("Export gagal: " + reason);
  }
  // Only the name is needed from here on: the workbook opens the path itself.
  g_close(fd, nullptr);
  // Owns the path and the file: both go on every way out, the throws below included.
  const std::unique_ptr<gchar, void (*)(gchar*)> hapus(path, [](gchar* p) {
    g_unlink(p);
    g_free(p);
  });

  lxw_workbook* wb = workbook_new(path);
  if (!wb) throw std::runtime_error("Export gagal: workbook tidak bisa dibuat");
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);

  lxw_format* global_style = workbook_add_format(wb);  // the sheet's plain look, kept for editing
  format_set_bg_color(global_style, 0xECECEC);
  format_set_font_name(global_style, "Calibri");
  format_set_font_size(global_style, 12);
  format_set_font_color(global_style, 0x242424);

  lxw_format* style1 = workbook_add_format(wb);
  format_set_bg_color(style1, 0x787878);
  format_set_font_name(style1, "Calibri");
  format_set_font_size(style1, 12);
  format_set_bold(style1);
  format_set_font_color(style1, 0x000000);
  format_set_right(style1, LXW_BORDER_THIN);
  format_set_right_color(style1, 0x252525);
  format_set_num_format(style1, "_($* #,##0_)");

  // Widths are fitted up to column BF; columns after it (the item export has 60) keep the default.
  std::vector<double> lebar_kolom(std::max<std::size_t>(kKolomTerakhir + 1, caption.size()), 0);
  // With 24 captions the list has 58 entries: columns 0 to 23 get captions, 24 to 57 only the
  // style. With 60 captions all 60 are written.
  for (lxw_col_t c = 0; c < lebar_kolom.size(); ++c) {
    if (c < caption.size()) {
      worksheet_write_string(ws, 0, c, caption[c].c_str(), style1);
      lebar_kolom[c] = lebar(teks(caption[c]));
    } else {
      worksheet_write_blank(ws, 0, c, style1);
    }
  }
  lxw_row_t r = 1;
  for (const auto& row : rows) {
    // The second bound keeps a row longer than the width list from writing past its end; the
    // surplus cells are dropped.
    for (lxw_col_t c = 0; c < row.size() && c < lebar_kolom.size(); ++c) {
      const Sel& s = row[c];
      if (s.numerik)
        worksheet_write_number(ws, r, c, s.angka, nullptr);
      else if (!s.teks.empty())
        worksheet_write_string(ws, r, c, s.teks.c_str(), nullptr);
      lebar_kolom[c] = std::max(lebar_kolom[c], lebar(s));
    }
    ++r;
  }
  // Columns without caption or cells still have width 0 and are skipped, which leaves them at the
  // default width.
  for (lxw_col_t c = 0; c <= kKolomTerakhir; ++c)
    if (lebar_kolom[c] > 0) worksheet_set_column(ws, c, c, lebar_kolom[c], nullptr);

  // The file is written only at this call, so it has to come before the read below.
  if (const lxw_error e = workbook_close(wb); e != LXW_NO_ERROR)
    throw std::runtime_error(std::string("Export gagal: ") + lxw_strerror(e));

  gchar* isi = nullptr;
  gsize n = 0;
  if (!g_file_get_contents(path, &isi, &n, &error)) {
    const std::string reason = error ? error->message : "";
    g_clear_error(&error);
    throw std::runtime_error("Export gagal: " + reason);
  }
  // Built with its length, because xlsx data contains zero bytes.
  std::string bytes(isi, n);
  g_free(isi);
  return bytes;
}

void set_simpan(Simpan s) { simpan_terpasang() = std::move(s); }
const Simpan& simpan() { return simpan_terpasang(); }

}  // namespace export_master

void MasterDataChangeNotifier::exportxls() {
  sedang_export = true;
  ada_error = false;
  notifyListeners();

  const std::string jenis = jenis_data;
  auto gagal = [this](const std::string& teks) {
    pesan_error = teks;
    ada_error = true;
    sedang_export = false;
    notifyListeners();
  };
  // The query is that of the last load: a search text typed since then has no effect until the
  // list loads again.
  sender_(query_envelope(sql_utama.teks(), export_master::tabel(jenis)),
          lifetime_.guard([this, jenis, gagal](const Reply& reply) {
            if (!reply.ok) return gagal(reply.teks_gagal());
            std::string bytes;
            try {
              bytes = export_master::buat_xlsx(export_master::caption(jenis), export_master::baca_reply(jenis, reply.text));
            } catch (const std::exception& e) {
              gagal(e.what());
              return;
            }
            // Cleared before the saver runs, so the export no longer shows as busy while the user
            // picks a file; a failed save is still reported through gagal.
            sedang_export = false;
            notifyListeners();
            const auto& simpan = export_master::simpan();
            if (!simpan) {
              gagal("Export gagal: tidak ada tempat menyimpan file");
              return;
            }
            // The bytes are a local passed by reference, so a saver that writes after returning
            // needs its own copy. The guard drops an answer that comes after the notifier is gone.
            simpan(bytes, lifetime_.guard([gagal](const std::string& salah) {
              if (!salah.empty()) gagal(salah);
            }));
          }));
}

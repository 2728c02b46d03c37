// A report screen as one settings value: its title, its filter panel as rows of filter kinds, and
// the query it builds from the user's choices. The screen (layar_laporan_view.h) builds the
// panel from the rows, loads the shared filter lists (branches, employees, cash accounts) once,
// and on "Proses" writes the query on standard output as one line and opens the report preview
// with the query, the title, the group-by key and the detail flag.
//
//   SetelanLaporan s;
//   s.judul = s.judul_preview = "Laporan Pengeluaran";
//   s.baris = {{group_by({"Tanggal", "Cabang", "Operator", "Kategori"}), detail()},
//              {periode()}, {kas()}, {cabang(), operator_()}};
//   s.query = query_pengeluaran;   // PilihanLaporan -> sql::Select
//
// GTK-free: the choices and the query are tested without a display.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "global/custom_calender.h"
#include "global/sql.h"

namespace Gtk {
class Widget;
}

// What the user has chosen on a report screen. Codes "SEMUA" and the all-dates value
// (kSemuaTanggal) mean "no restriction".
struct PilihanLaporan {
  std::string jenis_laporan;
  std::string group_by;
  bool detail = false;
  std::string tanggal_awal;   // "yyyy-MM-dd"
  std::string tanggal_akhir;  // "yyyy-MM-dd"
  std::string kode_cabang;    // starts as the configured branch
  std::string kode_operator = "SEMUA";
  std::string kode_kas = "SEMUA";
  std::map<std::string, std::string> pilihan;  // fixed choices by their key ("jenis_pembayaran": "Cash")
  std::map<std::string, bool> centang;         // check boxes by their key
  std::vector<std::string> pihak;              // chosen customer or supplier codes, in the order chosen
  std::vector<std::string> barang;             // chosen item codes

  // The choice stored under `kunci` ("" when none is).
  std::string nilai(const std::string& kunci) const;
  bool dicentang(const std::string& kunci) const;
};

// Opens a picker over `context` for a party or item filter, with the codes chosen so far; `pilih`
// gets the codes picked (never called when the picker is closed without a choice).
using PembukaPicker = std::function<void(Gtk::Widget& context, const PilihanLaporan& p,
                                         std::function<void(std::vector<std::string>)> pilih)>;

enum class JenisFilter {
  jenis_laporan,  // "Jenis Laporan": the report kinds
  group_by,       // "Group by"
  detail,         // the check box "Tampilkan Detail"
  periode,        // "Tanggal Awal", "Tanggal Akhir" (picked, never typed) and "Ganti Tanggal"
  pilihan,        // a fixed choice stored under `kunci`
  centang,        // a check box stored under `kunci`
  kas,            // "Kas": the cash accounts
  cabang,         // "Cabang": the branches; shown in mode "web" only
  operator_,      // "Operator": the employees
  pihak,          // a party filter ("Filter Pelanggan", "Filter Supplier"): codes, "clear" and a picker
  barang,         // "Filter Barang": codes, "clear" and the item search
};

struct Filter {
  JenisFilter jenis = JenisFilter::pilihan;
  std::string caption;
  std::vector<std::string> isi;  // the entries of a fixed choice
  std::string kunci;             // pilihan, centang: where the value is stored
  std::string awal;              // group_by, pilihan: the start value ("" = the first entry); centang: "True" ticks it
  std::string tooltip;           // pihak, barang: the picker button's tooltip
  std::string markup;            // centang: the box's text as Pango markup ("" shows the caption)
  PembukaPicker buka;            // pihak, barang: the picker
  // Shown only while this holds (unset: always; the branch choice adds mode "web").
  std::function<bool(const PilihanLaporan&)> tampil;
  int lebar = 0;  // width in pixels; 0 shares the row
};

// The filter kinds with their captions, as every report screen names them.
Filter jenis_laporan(std::vector<std::string> isi);
Filter group_by(std::vector<std::string> isi);
Filter detail();
Filter periode();
Filter pilihan(std::string caption, std::string kunci, std::vector<std::string> isi);
Filter centang(std::string caption, std::string kunci, bool awal);
Filter kas();
Filter cabang();
Filter operator_();
Filter pihak(std::string caption, std::string tooltip, PembukaPicker buka);
Filter barang(PembukaPicker buka);
// The choices the transaction reports share: "Jenis Pembayaran" (the payment terms, key
// "jenis_pembayaran"), "Status Lunas" (key "status_lunas"), and "Kas" shown only while the term is
// "SEMUA" or "Cash": a credit document moves no cash, so the account means nothing there.
Filter jenis_pembayaran();
Filter status_lunas();
Filter kas_tunai();
// Whether the cash-account choice counts for these choices (shown: term "SEMUA", "Cash" or none).
bool kas_berlaku(const PilihanLaporan& p);

struct SetelanLaporan {
  std::string judul;                       // the title bar
  std::vector<std::vector<Filter>> baris;  // the filter panel, row by row
  std::function<sql::Select(const PilihanLaporan&)> query;  // none: "Proses" stays disabled
  std::string judul_preview;  // the preview's title; "" passes the chosen report kind
};

// The choices a screen starts with: the first report kind and group-by key, the current month,
// the configured branch, "SEMUA" for operator and cash account, each fixed choice at its start
// value, each check box as set.
PilihanLaporan pilihan_awal(const SetelanLaporan& s, const std::tm& now);
// The title the preview gets for these choices.
std::string judul_preview(const SetelanLaporan& s, const PilihanLaporan& p);
// The text of a code filter: the codes joined by ",", "SEMUA" when there are none.
std::string teks_kode(const std::vector<std::string>& kode);
// Whether a filter is shown for these choices.
bool filter_tampil(const Filter& f, const PilihanLaporan& p);
// Why these choices cannot be reported ("" when they can): an end date before the start date.
std::string salah_pilihan(const PilihanLaporan& p);
// The same on screen `s`, and where the screen filters by outlet (mode "web") an outlet that is
// empty: its report would show nothing.
std::string salah_pilihan(const SetelanLaporan& s, const PilihanLaporan& p);

namespace laporan {

// The date the range picker's "Semua" sets: a bound with this value adds no condition.
inline constexpr const char* kSemuaTanggal = "1899-01-01";

// " and <kolom> >= '<awal>'" and " and <kolom> <= '<akhir>' "; a bound at kSemuaTanggal adds
// nothing.
std::string kondisi_periode(const std::string& kolom, const PilihanLaporan& p);
// " and <kolom>='<kode>'", nothing for "SEMUA".
std::string kondisi_kode(const std::string& kolom, const std::string& kode);
// "and (<kolom>='a'  or <kolom>='b' )": any of the chosen codes; nothing for none.
std::string kondisi_daftar(const std::string& kolom, const std::vector<std::string>& kode);
// The days of a payment term: "Cash" "0", "1 Minggu" "7" ... "3 Bulan" "90"; any other label "".
std::string jt_to_string(const std::string& label);
// " and <kolom>='<days>'" for the chosen payment term; nothing for "SEMUA".
std::string kondisi_jt(const std::string& kolom, const PilihanLaporan& p);
// " and <sisa><=0" for "Lunas", " and <sisa>>0" for "Belum Lunas"; nothing for "SEMUA".
std::string kondisi_lunas(const std::string& sisa, const PilihanLaporan& p);
// kondisi_kode on the cash account while the choice counts (kas_berlaku), and then only over the
// documents whose money went through an account when they were made: `tunai` is that condition
// ("penjualan.jt=0 and penjualan.lunas='True'"). A credit document names an account too, but no
// money moved there with it.
std::string kondisi_kas(const std::string& kolom, const std::string& tunai, const PilihanLaporan& p);

// "yyyy-MM-dd" as a day, and back.
std::optional<vr::Day> hari(const std::string& teks);
std::string teks_hari(vr::Day d);

}  // namespace laporan

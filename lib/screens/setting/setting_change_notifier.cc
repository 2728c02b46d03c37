/*
 * Keeps the state of the settings screen: one batch of statements loads company data, branches,
 * couriers, users, levels and rights into lists, and listeners are notified as these change. The
 * load also keeps fingerprints of the company, level and user rows. The company and rights saves
 * pass them to checks placed around their updates, so a row changed elsewhere since the load is
 * not silently overwritten, and both write nothing to the server until a load has completed.
 * Afterwards they fetch new fingerprints, the first by reading one row, the second by loading
 * everything again.
 */
#include "screens/setting/setting_change_notifier.h"

#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/catat.h"
#include "core/configuration_saving.h"
#include "global/balasan_query.h"
#include "global/config.h"
#include "global/global.h"
#include "global/hak_akses.h"
#include "global/login_values.h"
#include "global/sql.h"
#include "screens/datamaster/master_list.h"
#include "global/sql_columns.h"
#include "models/row.h"
#include "screens/setting/printer_names.h"

using nlohmann::json;

namespace {

// at() throws when a member is missing, and generateEmployeeList turns that into its error text,
// so an incomplete reply fails the load instead of passing as an empty list.
const json& data_of(const json& reply, const char* name) { return reply.at(name).at("data"); }

// A whole number member, as a JSON number or a text of digits.
long long whole(const json& v) {
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    std::size_t used = 0;
    // stoll stops at the first character that is no digit, so `used` has to reach the end: "12a"
    // reads 12 with used 2 of 3 and is refused below. Text without a leading number, or one out of
    // range, makes stoll itself throw.
    const long long n = std::stoll(s, &used);
    if (used == s.size()) return n;
  }
  throw std::runtime_error("recordsTotal is no whole number");
}

// More lenient than whole(): a missing or null amount counts as 0 and does not fail the load.
double number_or_zero(const json& obj, const char* name) {
  auto it = obj.find(name);
  if (it == obj.end() || it->is_null()) return 0;
  if (it->is_number()) return it->get<double>();
  return string_formatted_to_double(*it);
}

std::optional<PesanSetting> pesan(std::string judul, std::string teks) {
  return PesanSetting{std::move(judul), std::move(teks)};
}

// One table serves both baris_hak() and baris_hak_uji(). A change made through the second also
// changes what hak_diubah() returns, and with it the level columns that are fingerprinted and
// saved.
std::vector<BarisHak>& baris_akses() {
  // a list's right and its add, edit and delete rights
  const auto empat = [](const std::string& hak) {
    // For "f_pembelian" this gives f_pembelian, insert_f_pembelian, edit_f_pembelian and
    // hapus_f_pembelian, in that order.
    return std::array<std::string, 4>{hak, "insert_" + hak, "edit_" + hak, "hapus_" + hak};
  };
  static std::vector<BarisHak> baris = {
      {"Master", "Master Barang", empat("f_master_barang_qty")},
      {"", "Master Pelanggan", empat("f_master_pelanggan")},
      {"", "Master Supplier", empat("f_master_supplier")},
      {"", "Master Kas", empat("f_master_kas")},
      {"", "Master Biaya", empat("f_master_biaya")},
      {"Transaksi", "Pembelian Barang", empat("f_pembelian")},
      // the cashier's start on the sales line, its caption wrapped: the table then fits the panel
      // of a 1200-wide window
      {"", "Penjualan Barang", empat("f_penjualan_toko"), "Auto login kasir otomatis", "form_kasir_otomatis"},
      {"", "Pembayaran Hutang", empat("f_bayar_hutang")},
      {"", "Penerimaan Piutang", empat("f_bayar_piutang")},
      {"Backoffice", "Pemasukan", empat("f_pemasukan")},
      {"", "Pengeluaran", empat("f_pengeluaran")},
      {"", "Mutasi Kas", empat("f_mutasi_kas")},
      {"Setting", "Setting", {"f_level"}},
  };
  return baris;
}

}  // namespace

const std::vector<BarisHak>& SettingChangeNotifier123::baris_hak() { return baris_akses(); }
std::vector<BarisHak>& SettingChangeNotifier123::baris_hak_uji() { return baris_akses(); }

// Gives the positions in hak_akses::semua() of the rights that have a box in the table and pass
// hak_akses::ada(). Boxes are marked first and collected afterwards, so the result follows the
// order of semua(), not of the table, and holds a right once even if two lines name it.
std::vector<std::size_t> SettingChangeNotifier123::hak_diubah() {
  const auto& semua = hak_akses::semua();
  std::vector<bool> berkotak(semua.size());
  const auto kotak = [&berkotak](const std::string& k) {
    // A name whose index lies outside the list is passed over, not written past the end of the
    // vector.
    if (const std::size_t i = hak_akses::indeks(k); i < berkotak.size()) berkotak[i] = true;
  };
  for (const BarisHak& b : baris_hak()) {
    for (const std::string& k : b.hak) kotak(k);
    kotak(b.hak_lain);
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < semua.size(); ++i)
    if (berkotak[i] && hak_akses::ada(semua[i])) out.push_back(i);
  return out;
}

// These twelve names pair by position with the twelve statements of batch_perintah(). A statement
// added, removed or moved there needs the same change here, or a reply lands under the wrong name.
const char* SettingChangeNotifier123::kTabel =
    "sidik_setup;sidik_level;sidik_karyawan;setup_perusahaan;cabang;level;pengiriman;karyawan;karyawan_di_cabang;select_all_invoice;"
    "select_profile_user;select_provinsi_kota_kecamatan_from_server";

SettingChangeNotifier123::SettingChangeNotifier123(EditorSender sender, bool mulai_load)
    : hak(hak_akses::semua().size()), sender_(std::move(sender)) {
  if (mulai_load) generateEmployeeList();
  // The origin codes come from the program's configuration values; proses_json() later looks them
  // up in the loaded regions to preselect province, city and district.
  ongkir_otomatis = deteksi_ongkir_otomatis;
  kode_provinsi_asal = deteksi_ongkir_set_provinsi;
  kode_kota_asal = deteksi_ongkir_set_kota;
  kode_kecamatan_asal = deteksi_ongkir_set_kecamatan;
  notifyListeners();
}

SettingChangeNotifier123::~SettingChangeNotifier123() = default;

// Like the setters after it, this notifies even when the value is unchanged, so a listener that
// sets the same value back from its callback starts another round.
void SettingChangeNotifier123::set_isLoading(bool v) {
  isLoading = v;
  notifyListeners();
}
void SettingChangeNotifier123::set_menu_akun(const std::string& v) {
  menu_akun = v;
  notifyListeners();
}
void SettingChangeNotifier123::set_ongkir_otomatis(bool v) {
  ongkir_otomatis = v;
  notifyListeners();
}
void SettingChangeNotifier123::set_provinsi_selected(std::optional<Provinsi> v) {
  provinsi_selected = std::move(v);
  notifyListeners();
}
void SettingChangeNotifier123::set_kota_selected(std::optional<Kota> v) {
  kota_selected = std::move(v);
  notifyListeners();
}
void SettingChangeNotifier123::set_kecamatan_selected(std::optional<Kecamatan> v) {
  kecamatan_selected = std::move(v);
  notifyListeners();
}

// The list shows the entered values at once; baca_user() then replaces name, level and phone by
// what the row holds and takes a new fingerprint. Without that, the next rights save for this user
// would be checked against the row as it was before.
void SettingChangeNotifier123::user_tersimpan(const Karyawan& r) {
  for (auto& x : listkaryawan)
    if (x.kode == r.kode) {
      x.nama = r.nama;
      x.level = r.level;
      x.kd_cabang = r.kd_cabang;
      x.telp = r.telp;
    }
  notifyListeners();
  baca_user(r.kode);
}

void SettingChangeNotifier123::user_ditambah(const Karyawan& r) {
  listkaryawan.push_back(r);
  notifyListeners();
  baca_user(r.kode);
}

void SettingChangeNotifier123::level_ditambah(const Level& l) {
  listlevel.push_back(l);
  notifyListeners();
  // A new level has no fingerprint from the load, so it is read now. Until the answer arrives, or
  // if it brings none, sidik_level has no entry for the code and simpan_akses() passes an empty
  // fingerprint.
  sidik::baca([this](const std::string& t, bool e, ServerReply d) { kirim(t, e, std::move(d)); }, rekam_level(), l.kode,
              lifetime_.guard([this, kode = l.kode](std::optional<std::string> s) {
                if (s) sidik_level[kode] = *s;
              }));
}

void SettingChangeNotifier123::baca_user(const std::string& kode) {
  // The reader below takes name, level and phone from columns 1 to 3 and the fingerprint from
  // column 4, so get_select_field_karyawan() has to supply exactly four columns ahead of it.
  const std::string q = "select " + get_select_field_karyawan() + "," + sidik::ekspresi(rekam_karyawan()) +
                        " from karyawan where kode=" + sql::teks(kode);
  kirim(query_envelope(q, "user"), false, lifetime_.guard([this, kode](const Reply& reply) {
    const BalasanQuery b(reply);
    try {
      if (!b.ok()) return;
      // Dropped before the rows are read: a user who is gone from the table gives no row and ends
      // up without a fingerprint, not with an old one.
      sidik_karyawan.erase(kode);
      b.tiap_baris("user", [&](const nlohmann::json& row) {
        for (auto& x : listkaryawan)
          if (x.kode == kode) {
            x.nama = cells::text(row, 1);
            x.level = cells::text(row, 2);
            x.telp = cells::text(row, 3);
          }
        sidik_karyawan[kode] = cells::text(row, 4);
      });
    } catch (const std::exception&) {
      return;  // the list stays as it was; the next full load reads it all
    }
    notifyListeners();
  }));
}

// A sender given to the constructor takes the place of the gateway call. `execute` is true for
// requests that write and false for reads; kirim_batch() relies on it to tell the two answers
// apart.
void SettingChangeNotifier123::kirim(const std::string& text, bool execute, ServerReply done) {
  if (sender_) sender_(text, execute, std::move(done));
  else sendtoServer(text, execute, std::move(done));
}

// ---- loading ------------------------------------------------------------------------------------

std::string SettingChangeNotifier123::batch_perintah(bool web) {
  const std::string level = "select kode,nama," + hak_akses::kolom_select() + " from level";
  // Both modes send the same number of statements in the same order. Outside web mode, selects of
  // constants fill the places of the branch users, invoices and profile, which proses_json() then
  // does not read, so the positions still match kTabel.
  const std::vector<std::string> s = {
      // first, the fingerprints: a change committed while the rest is read refuses the next save
      // rather than let it through
      sidik::perintah_baca(rekam_setup(web), ""),
      "select kode," + sidik::ekspresi(rekam_level()) + " from level",
      "select kode," + sidik::ekspresi(rekam_karyawan()) + " from karyawan",
      web ? "select nama,alamat,kota,harga_beli_beda_cabang,harga_jual_beda_cabang,metode_hpp from setup_perusahaan"
          : "select nama,alamat,kota,'False' as harga_beli_beda_cabang,'False' as harga_jual_beda_cabang,metode_hpp "
            "from setup_perusahaan",
      "select " + get_select_field_cabang() + " from cabang",
      level,
      "select kode from pengiriman order by kode",
      "select " + get_select_field_karyawan() + " from karyawan order by nama",
      web ? "select_karyawan_di_cabang" : "select 1,2,3,4",
      web ? "select 'all_invoice#1#p#'" : "select 1,2,3,4,5,6,7,8",
      web ? "select_profile_user" : "select 1,2,3,4",
      "select 'provinsi_kota_kecamatan_from_server'"};
  std::string out;
  for (const auto& st : s) out += (out.empty() ? "" : ";") + st;
  return out;
}

int SettingChangeNotifier123::jumlah_halaman(long long n) {
  // Rounds up: one invoice more than a full page needs a second page, an exact multiple adds none,
  // and 0 invoices give 0 pages.
  return static_cast<int>(n / kInvoicePerHalaman + (n % kInvoicePerHalaman ? 1 : 0));
}

void SettingChangeNotifier123::generateEmployeeList(std::function<void(const std::string&)> done) {
  // The message of an earlier failed load is cleared before the new request, so it is not shown
  // while this one runs.
  pesan_gagal.clear();
  set_isLoading(true);
  kirim(query_envelope(batch_perintah(mode_web()), kTabel), false,
        lifetime_.guard([this, done](const Reply& reply) {
          std::string hasil;
          try {
            const BalasanQuery b(reply);
            if (!b.ok()) throw std::runtime_error(b.error());
            // proses_json() returns "OK" or the error text the reply carried; what it throws is
            // caught below and becomes the text instead.
            hasil = proses_json(b.utuh());
          } catch (const std::exception& e) {
            // When the request itself failed, the reply's own message says more than the exception
            // raised while reading it.
            hasil = reply.ok ? std::string(e.what()) : reply.message();
            catat::gagal("Error setting", hasil);
          }
          // pesan_gagal is empty on success and has a fallback text when no reason was given.
          // `done` gets the raw `hasil`, which is "OK" on success and can be empty on failure.
          pesan_gagal = hasil == "OK" ? "" : hasil.empty() ? "server tidak menjawab" : hasil;
          set_isLoading(false);
          // Runs after a failed load too: the printers belong to this workstation and do not
          // depend on the server's answer.
          muat_printer();
          if (done) done(hasil);
        }));
}

void SettingChangeNotifier123::muat_printer() {
  PrinterNames::all(lifetime_.guard([this](std::vector<std::string> names) {
    // Started afresh each time, so a second load does not double the names. The prompt stays the
    // first entry, even where no printer is found.
    listprinter = {"Pilih Printer"};
    listprinter.insert(listprinter.end(), names.begin(), names.end());
    notifyListeners();
  }));
}

std::string SettingChangeNotifier123::proses_json(const json& reply) {
  if (!reply.is_object()) throw std::runtime_error("reply is no JSON object");
  // An "error" member that is blank is no failure, and reading goes on. One with text ends here,
  // before a list is touched.
  if (auto it = reply.find("error"); it != reply.end()) {
    const std::string e = blank_jika_null(*it);
    if (!e.empty()) return e;
  }
  const bool web = mode_web();
  // Each of the first six lists is built aside and moved in when complete, so a row that cannot be
  // read leaves the earlier list of that kind whole. The kinds read before it have been replaced
  // by then.
  std::vector<Level> levels;
  for (const auto& row : data_of(reply, "level")) levels.push_back(Level::fromList(row));
  listlevel = std::move(levels);
  std::vector<Pengiriman> kurir;
  for (const auto& row : data_of(reply, "pengiriman")) kurir.push_back(Pengiriman::fromList(row));
  listpengiriman = std::move(kurir);
  std::vector<Karyawan_Di_Cabang> di_cabang;
  // Outside web mode the reply holds constants in this place, so they are not read and the list
  // becomes empty.
  if (web)
    for (const auto& row : data_of(reply, "karyawan_di_cabang")) di_cabang.push_back(Karyawan_Di_Cabang::fromList(row));
  listkaryawan_di_cabang = std::move(di_cabang);
  std::vector<DataInvoice> invoice;
  if (web)
    for (const auto& row : data_of(reply, "select_all_invoice")) invoice.push_back(DataInvoice::fromList(row));
  listinvoice = std::move(invoice);
  std::vector<Karyawan> users;
  // Needs listkaryawan_di_cabang, which is why the branch users are read first; in the other order
  // the users would be built from the previous load's branches.
  for (const auto& row : data_of(reply, "karyawan")) users.push_back(Karyawan::fromList(row, listkaryawan_di_cabang));
  listkaryawan = std::move(users);
  std::vector<Cabang> cabang;
  for (const auto& row : data_of(reply, "cabang")) cabang.push_back(Cabang::fromList(row));
  listcabang = std::move(cabang);

  // Regions are optional, unlike the tables read through data_of(): a missing member gives an
  // empty list. A member that is present still has to hold "data", or at() throws.
  auto rows = [&reply](const char* name) {
    auto it = reply.find(name);
    return it == reply.end() ? json::array() : it->at("data");
  };
  listprovinsi.clear();
  for (const auto& row : rows("provinsi")) listprovinsi.push_back(Provinsi::fromList(row));
  listkota.clear();
  for (const auto& row : rows("kota")) listkota.push_back(Kota::fromList(row));
  listkecamatan.clear();
  for (const auto& row : rows("kecamatan")) listkecamatan.push_back(Kecamatan::fromList(row));

  // the fingerprints, where the reply holds them (none: the saves check nothing)
  auto sidik_dari = [&reply](const char* name) {
    auto it = reply.find(name);
    return it == reply.end() || !it->is_object() ? json::array() : it->value("data", json::array());
  };
  auto sidik_per_kode = [&](const char* name) {
    std::map<std::string, std::string> out;
    // Column 0 is the code and column 1 the fingerprint, as batch_perintah() selects them; if a
    // code came twice, the later row would count.
    for (const auto& row : sidik_dari(name)) out[cells::text(row, 0)] = cells::text(row, 1);
    return out;
  };
  sidik_level = sidik_per_kode("sidik_level");
  sidik_karyawan = sidik_per_kode("sidik_karyawan");
  const json setup = sidik_dari("sidik_setup");
  // The company statement comes from sidik::perintah_baca() and its fingerprint is taken from
  // column 0, with no code ahead of it as in the other two.
  sidik_setup = setup.empty() ? "" : cells::text(setup.at(0), 0);

  // The column numbers follow the select in batch_perintah(), where harga_beli_beda_cabang (3)
  // stands before harga_jual_beda_cabang (4). With no company row at() throws, and the load counts
  // as failed.
  const json& company = data_of(reply, "setup_perusahaan").at(0);
  nama_toko = cells::text(company, 0);
  alamat_toko = cells::text(company, 1);
  kota_toko = cells::text(company, 2);
  harga_beli_beda_cabang = cells::flag(company, 3);
  harga_jual_beda_cabang = cells::flag(company, 4);
  metode_hpp = cells::text(company, 5);

  if (web) {
    const json& wallet = reply.at("select_all_invoice");
    // The record count is required and throws when it is missing, while the amounts below fall
    // back to 0. The unpaid sum is derived: an amount of 500 with 200 paid leaves 300.
    jumlah_invoice = whole(wallet.at("recordsTotal"));
    total_amount = number_or_zero(wallet, "total_amount");
    total_paid = number_or_zero(wallet, "total_paid");
    saldo_dompet = number_or_zero(wallet, "saldo_dompet");
    total_unpaid = total_amount - total_paid;
    jumlah_halaman_dompet = jumlah_halaman(jumlah_invoice);
  } else {
    jumlah_invoice = 0;
    total_amount = total_paid = total_unpaid = saldo_dompet = 0;
    jumlah_halaman_dompet = 0;
  }
  // The batch asks for invoice page 1, so the page number has to go back with it.
  halaman_dompet = 1;

  if (web) {
    const json& profile = reply.at("select_profile_user");
    // A profile member that is absent gives an empty text, so an incomplete profile does not fail
    // the load.
    auto member = [&profile](const char* name) {
      auto it = profile.find(name);
      return it == profile.end() ? std::string() : blank_jika_null(*it);
    };
    nama_depan = member("nama_depan");
    nama_belakang = member("nama_belakang");
    email = member("email");
    telp = member("telp");
  } else {
    nama_depan = nama_belakang = email = telp = "";
  }
  selesai_load_data = true;
  // Reached once everything above has been read. simpan_general() and simpan_akses() look at this
  // flag, so blank fields from a failed first load cannot be written over the stored ones.
  sudah_dimuat = true;

  // Preselects the saved origin. A code that is not in the list changes nothing, so an earlier
  // choice stays.
  for (const auto& p : listprovinsi)
    if (p.kode == kode_provinsi_asal) {
      set_provinsi_selected(p);
      break;
    }
  // The province is compared as well as the city code, and for the district below both of its
  // parents, so an equal code under another province is not taken.
  for (const auto& k : listkota)
    if (k.kode == kode_kota_asal && k.kode_provinsi == kode_provinsi_asal) {
      set_kota_selected(k);
      break;
    }
  for (const auto& k : listkecamatan)
    if (k.kode == kode_kecamatan_asal && k.kode_provinsi == kode_provinsi_asal && k.kode_kabupaten == kode_kota_asal) {
      set_kecamatan_selected(k);
      break;
    }
  return "OK";
}

void SettingChangeNotifier123::buka_data_dompet(int page) {
  // The page number changes before the answer arrives. For page 3 the request is the text
  // 'all_invoice#3#p#' in a select, in the form the first load uses for page 1.
  halaman_dompet = page;
  pesan_dompet.clear();
  notifyListeners();
  kirim(query_envelope("select 'all_invoice#" + std::to_string(page) + "#p#'", "select_all_invoice"), false,
        lifetime_.guard([this, page](const Reply& reply) {
          try {
            std::vector<DataInvoice> rows;
            const BalasanQuery b(reply);
            if (!b.ok()) throw std::runtime_error(b.error());
            for (const auto& row : b.baris("select_all_invoice"))
              rows.push_back(DataInvoice::fromList(row));
            listinvoice = std::move(rows);
          } catch (const std::exception& e) {
            const std::string sebab = reply.ok ? std::string(e.what()) : reply.message();
            catat::gagal("Error daftar invoice", sebab);
            // never the invoices of the page before under this page's number
            listinvoice.clear();
            pesan_dompet = "Invoice halaman " + std::to_string(page) + " tidak terbaca: " + sebab;
          }
          // Also the call that notifies the listeners, of the new rows as well as of the failure
          // message.
          set_isLoading(false);
        }));
}

// ---- users and levels ---------------------------------------------------------------------------

void SettingChangeNotifier123::pilih_karyawan(std::size_t index) {
  // An index outside the list changes nothing. Otherwise every mark is cleared before one is set,
  // and the user's level becomes the one whose rights are shown and edited.
  if (index >= listkaryawan.size()) return;
  for (auto& k : listkaryawan) k.selected = false;
  listkaryawan[index].selected = true;
  level_selected = listkaryawan[index].level;
  tampilkan_check_list_status();
  notifyListeners();
}

void SettingChangeNotifier123::pilih_level(const std::string& kode) {
  // The marked user stays marked, so a following simpan_akses() gives that user this level besides
  // saving the level's rights.
  level_selected = kode;
  tampilkan_check_list_status();
  notifyListeners();
}

void SettingChangeNotifier123::tampilkan_check_list_status() {
  // Starts with no rights, so a level that is not in the list shows none and not those of the
  // level shown before.
  hak.assign(hak_akses::semua().size(), false);
  const std::string want = cells::upper(level_selected);
  for (const auto& l : listlevel) {
    if (cells::upper(l.kode) != want) continue;
    // A level read with fewer rights than the program knows counts the missing ones as not
    // granted.
    for (std::size_t i = 0; i < hak.size(); ++i) hak[i] = i < l.akses.size() && l.akses[i];
    notifyListeners();
  }
}

// Points into listkaryawan, so it holds only until that list changes: a load, an added user or a
// deletion can leave it dangling. Null when nobody is marked.
Karyawan* SettingChangeNotifier123::karyawan_terpilih() {
  for (auto& k : listkaryawan)
    if (k.selected) return &k;
  return nullptr;
}

// nullopt means the user may be deleted. hapus_user() does not ask this itself, so its caller has
// to. Codes are compared without regard to case: signed in as "budi", the user "BUDI" counts as
// oneself.
std::optional<PesanSetting> SettingChangeNotifier123::tolak_hapus_user(const Karyawan& k) const {
  if (k.protected_) return pesan("Protected user", "Tidak bisa hapus data");
  if (cells::upper(k.kode) == cells::upper(username_program)) return pesan("Self Error", "Tidak bisa hapus user sendiri");
  return std::nullopt;
}

void SettingChangeNotifier123::hapus_user(const std::string& kode, HasilSetting done) {
  delete_user(kode, lifetime_.guard([this, kode, done](const Reply& reply) {
    if (!reply.ok) return done(pesan("Error", reply.message()));
    // The row leaves the list only after the server has confirmed; a failed delete keeps it on
    // screen.
    std::erase_if(listkaryawan, [&kode](const Karyawan& k) { return k.kode == kode; });
    notifyListeners();
    done(std::nullopt);
  }));
}

void SettingChangeNotifier123::hapus_level(HasilSetting done) {
  if (level_selected.empty()) return done(std::nullopt);  // nothing chosen: nothing to delete
  // Copied because another level can be chosen while the two requests run; the choice is cleared
  // at the end only if it is still this one.
  const std::string kode = level_selected;
  // A level still held by users would leave them without rights: the delete keeps it while one
  // holds it (also one given it meanwhile), and the read-back names them.
  kirim(daftar_master::sql_hapus_master(daftar_master::aturan_level(), {kode}), true,
        lifetime_.guard([this, kode, done](const Reply& r) {
          if (!r.ok) return done(pesan("Error", r.message()));
          // A successful answer to the delete does not say whether a row went, as the statement
          // may have kept the level. A second request therefore looks for the level itself and for
          // the users who hold it.
          kirim(query_envelope("select kode from level where kode=" + sql::teks(kode) +
                                   ";select nama,kode from karyawan where level=" + sql::teks(kode) + " order by nama",
                               "level;karyawan"),
                false, lifetime_.guard([this, kode, done](const Reply& reply) {
                  bool tetap = false;
                  std::string pemakai;
                  try {
                    const BalasanQuery b(reply);
                    if (!b.ok()) throw std::runtime_error(b.error());
                    tetap = !b.baris("level").empty();
                    for (const auto& row : b.baris("karyawan"))
                      pemakai += (pemakai.empty() ? "" : ", ") + cells::text(row, 0);
                  } catch (const std::exception&) {
                    return done(pesan("Error", reply.ok ? "Data user tidak bisa dibaca" : reply.message()));
                  }
                  // The level's own row decides, not the list of users: if it is still there but
                  // no user is named, the message goes without names.
                  if (tetap)
                    return done(pesan("Error", pemakai.empty() ? "Level " + kode + " tidak bisa dihapus"
                                                               : "Level " + kode + " masih dipakai oleh: " + pemakai));
                  std::erase_if(listlevel, [&kode](const Level& l) { return l.kode == kode; });
                  if (level_selected == kode) level_selected.clear();
                  notifyListeners();
                  done(pesan("Sukses", "Hapus level sukses"));
                }));
        }));
}

// ---- branches, couriers, shipping origin --------------------------------------------------------

void SettingChangeNotifier123::hapus_dari(std::string kode, std::function<void()> hapus_lokal, HasilSetting done,
                                          const daftar_master::AturanHapus& aturan) {
  // hapus_terpilih() has just taken the mark off the row, and listeners see that before the server
  // answers.
  notifyListeners();
  // kept while the shop's data names it, with the reason
  daftar_master::hapus(aturan, {kode}, sender_ ? sender_ : gateway_sender(),
                       lifetime_.guard([this, hapus_lokal, done](daftar_master::HasilHapus h) {
                         notifyListeners();
                         // Three outcomes: a failed request reports `gagal`, a row that was kept
                         // reports `alasan`, and only a row really deleted is taken out of the
                         // local list.
                         if (!h.gagal.empty()) return done(pesan("Error", h.gagal));
                         if (h.terhapus.empty()) return done(pesan("Error", h.alasan));
                         hapus_lokal();
                         notifyListeners();
                         done(std::nullopt);
                       }));
}

template <class T>
void SettingChangeNotifier123::hapus_terpilih(std::vector<T>& list, HasilSetting done,
                                              const daftar_master::AturanHapus& aturan) {
  // Handles one row per call, the first marked one. Its mark is cleared at once, so a row the
  // server keeps is no longer marked afterwards.
  for (auto& r : list) {
    if (!r.selected) continue;
    r.selected = false;
    const std::string kode = r.kode;
    // The row is found again by its code, not by position or reference, because a load can replace
    // the list's contents while the delete is under way. `list` is captured by reference and has
    // to be a member of this object, as listcabang and listpengiriman are.
    return hapus_dari(kode, [&list, kode] {
      std::erase_if(list, [&kode](const T& x) { return x.kode == kode; });
    }, std::move(done), aturan);
  }
  // Nothing marked: the caller is still answered, without a message.
  done(std::nullopt);
}

void SettingChangeNotifier123::hapus_cabang_terpilih(HasilSetting done) {
  hapus_terpilih(listcabang, std::move(done), daftar_master::aturan_cabang());
}

void SettingChangeNotifier123::hapus_pengiriman_terpilih(HasilSetting done) {
  hapus_terpilih(listpengiriman, std::move(done), daftar_master::aturan_pengiriman());
}

std::vector<Kota> SettingChangeNotifier123::kota_dari_provinsi() const {
  std::vector<Kota> out;
  // Without a province there is no city to offer, so the result is empty and not the whole
  // country.
  if (!provinsi_selected) return out;
  for (const auto& k : listkota)
    if (k.kode_provinsi == provinsi_selected->kode) out.push_back(k);
  return out;
}

std::vector<Kecamatan> SettingChangeNotifier123::kecamatan_dari_kota() const {
  std::vector<Kecamatan> out;
  // Both parents have to be chosen, and the loop matches both codes, so a city code that recurs in
  // another province brings in no foreign districts.
  if (!provinsi_selected || !kota_selected) return out;
  for (const auto& k : listkecamatan)
    if (k.kode_kabupaten == kota_selected->kode && k.kode_provinsi == provinsi_selected->kode) out.push_back(k);
  return out;
}

void SettingChangeNotifier123::pilih_kecamatan_pertama() {
  const auto list = kecamatan_dari_kota();
  // An empty list clears the choice. simpan_pengiriman() then leaves the stored district code as
  // it is.
  set_kecamatan_selected(list.empty() ? std::nullopt : std::optional<Kecamatan>(list.front()));
}

void SettingChangeNotifier123::pilih_provinsi(const Provinsi& p) {
  // The order matters: kota_dari_provinsi() filters by the province just set, and the district
  // step needs the new city. Looked up earlier, the lists would still be those of the previous
  // choice.
  set_provinsi_selected(p);
  const auto kota = kota_dari_provinsi();
  set_kota_selected(kota.empty() ? std::nullopt : std::optional<Kota>(kota.front()));
  pilih_kecamatan_pertama();
}

void SettingChangeNotifier123::pilih_kota(const Kota& k) {
  // `k` should come from kota_dari_provinsi(): the district list also matches the chosen province,
  // so a city from elsewhere would normally find no districts and clear that choice.
  set_kota_selected(k);
  pilih_kecamatan_pertama();
}

// ---- saves --------------------------------------------------------------------------------------

std::string SettingChangeNotifier123::sql_simpan_general(const SettingChangeNotifier123& n, bool web) {
  // Writes the same columns that rekam_setup(web) fingerprints. A column added here belongs there
  // too, or a change made to it elsewhere would go unnoticed and be overwritten.
  sql::Kolom kolom = {{"nama", n.nama_toko}, {"alamat", n.alamat_toko}, {"kota", n.kota_toko}, {"metode_hpp", n.metode_hpp}};
  if (web) {
    kolom.emplace_back("harga_jual_beda_cabang", n.harga_jual_beda_cabang);
    kolom.emplace_back("harga_beli_beda_cabang", n.harga_beli_beda_cabang);
  }
  return "update setup_perusahaan set " + sql::set(kolom);  // the shop's one row
}

void SettingChangeNotifier123::simpan_general(HasilSetting done) {
  // The printer is this workstation's own choice, kept in its configuration, so it is saved even
  // when the company data below cannot be.
  simpan_config({{"global", "pilihan_printer", pilihan_printer}});
  // A load that never arrived left the company fields blank; they must not overwrite the row.
  if (!sudah_dimuat) return done(pesan("Error", "Data setting belum termuat, tidak bisa disimpan"));
  set_isLoading(true);
  const bool web = mode_web();
  sql::Batch b;
  // The check stands ahead of the update in the same batch: it holds the stored row against the
  // fingerprint from the load. jawaban_hilang_ tells it that the answer to the previous write was
  // lost, in which case the row may already hold this edit.
  sidik::harus_sama(b, rekam_setup(web), "", sidik_setup, "Setting perusahaan", true, jawaban_hilang_);
  b.tambah(sql_simpan_general(*this, web));
  sidik::harus_sama_akhir(b, rekam_setup(web), "", "", sidik_setup, "Setting perusahaan", jawaban_hilang_);
  kirim_batch(std::move(b), [this, done, web](const std::string& gagal) {
    // An empty text means the batch went through. Only then do the program-wide price flags below
    // take the new values, so a refused save leaves the rest of the program as it was.
    if (!gagal.empty()) {
      set_isLoading(false);
      return done(pesan("Error", gagal));
    }
    ::harga_jual_beda_cabang = harga_jual_beda_cabang;
    ::harga_beli_beda_cabang = harga_beli_beda_cabang;
    // a second save of this tab goes on from what this one stored
    sidik::baca([this](const std::string& t, bool e, ServerReply d) { kirim(t, e, std::move(d)); }, rekam_setup(web),
                "", lifetime_.guard([this, done](std::optional<std::string> s) {
                  // If no fingerprint comes back the old one stays, and the next save is checked
                  // against that. The message is success all the same, because the row has already
                  // been stored.
                  if (s) sidik_setup = *s;
                  set_isLoading(false);
                  done(pesan("Sukses", "Penyimpanan data sukses"));
                }));
  });
}

std::string SettingChangeNotifier123::sql_simpan_akses() const {
  sql::Kolom kolom;
  // Only rights with a box are written; the level's other columns keep their stored values. A
  // position beyond the end of `hak` is written as not granted.
  for (std::size_t i : hak_diubah()) kolom.emplace_back(hak_akses::semua()[i].kolom, i < hak.size() && hak[i]);
  sql::Batch b;
  b.tambah(sql::update("level", kolom, sql::sama("kode", level_selected)));
  // One user at most gets the level: the first marked one, the same that simpan_akses() picks for
  // its checks. With nobody marked the batch holds the level update alone.
  for (const auto& k : listkaryawan)
    if (k.selected) {
      b.tambah(sql::update("karyawan", {{"level", level_selected}}, sql::sama("kode", k.kode)));
      break;
    }
  return b.teks();
}

// Both records are built once and live until the program ends, so the returned reference stays
// valid.
const sidik::Rekam& SettingChangeNotifier123::rekam_setup(bool web) {
  static const sidik::Rekam biasa{"setup_perusahaan", {"nama", "alamat", "kota", "metode_hpp"}, {}, "", false};
  static const sidik::Rekam cabang{"setup_perusahaan",
                                   {"nama", "alamat", "kota", "metode_hpp", "harga_jual_beda_cabang",
                                    "harga_beli_beda_cabang"},
                                   {},
                                   "",
                                   false};
  return web ? cabang : biasa;
}

sidik::Rekam SettingChangeNotifier123::rekam_level() {
  // Built anew on each call because its columns come from hak_diubah(), the same list
  // sql_simpan_akses() writes. The load, the check and the update thus cover the same rights.
  sidik::Rekam l{"level", {"kode"}};
  for (std::size_t i : hak_diubah()) l.kolom.push_back(hak_akses::semua()[i].kolom);
  return l;
}

const sidik::Rekam& SettingChangeNotifier123::rekam_karyawan() {
  // Covers the code and the level alone, so a name or phone changed elsewhere does not refuse a
  // rights save.
  static const sidik::Rekam r{"karyawan", {"kode", "level"}};
  return r;
}

void SettingChangeNotifier123::kirim_batch(sql::Batch b, std::function<void(const std::string& pesan)> done) {
  sidik::kirim_batch(
      [this](const std::string& t, bool e, ServerReply d) {
        kirim(t, e, lifetime_.guard([this, e, d = std::move(d)](const Reply& r) {
          // Only the answer to a write sets the flag; reads sent along the way leave it as it is.
          // The next save passes it to its checks, so it has to outlast this batch.
          if (e) jawaban_hilang_ = r.hilang;
          d(r);
        }));
      },
      std::move(b), lifetime_.guard(std::move(done)));
}

void SettingChangeNotifier123::simpan_akses(HasilSetting done) {
  // With no level chosen or no completed load nothing is sent, and the caller is answered without
  // a message.
  if (level_selected.empty() || !sudah_dimuat) return done(std::nullopt);
  set_isLoading(true);
  // the level's rights and the chosen user's level as loaded, checked before either is written
  // (after a lost answer: unless what is stored is this very edit, committed)
  sql::Batch b;
  // A code without a loaded fingerprint gives an empty text; find() is used because operator[]
  // would add an entry to the map.
  auto dimuat = [](const std::map<std::string, std::string>& peta, const std::string& kode) {
    auto s = peta.find(kode);
    return s == peta.end() ? std::string() : s->second;
  };
  const std::string level = dimuat(sidik_level, level_selected);
  // Points into listkaryawan and is used only while the batch is being built. The callback below
  // does not capture it, since the load it starts replaces that list.
  const Karyawan* user = nullptr;
  for (const auto& k : listkaryawan)
    if (k.selected) {
      user = &k;
      break;
    }
  const std::string karyawan = user ? dimuat(sidik_karyawan, user->kode) : "";
  sidik::harus_sama(b, rekam_level(), level_selected, level, "Level", true, jawaban_hilang_);
  if (user) sidik::harus_sama(b, rekam_karyawan(), user->kode, karyawan, "User", true, jawaban_hilang_);
  b.tambah(sql_simpan_akses());
  // The closing checks come after the updates, in the same order as the opening ones, and the
  // user's is added only when the opening one was.
  sidik::harus_sama_akhir(b, rekam_level(), level_selected, level_selected, level, "Level", jawaban_hilang_);
  if (user) sidik::harus_sama_akhir(b, rekam_karyawan(), user->kode, user->kode, karyawan, "User", jawaban_hilang_);
  kirim_batch(std::move(b), [this, done](const std::string& gagal) {
    set_isLoading(false);
    if (!gagal.empty()) return done(pesan("Error", gagal));
    // A full load brings the fingerprints of what was just stored; with the old ones the next save
    // would be refused. `done` does not wait for that load to be answered.
    generateEmployeeList();
    done(pesan("Sukses", "Sukses"));
  });
}

void SettingChangeNotifier123::simpan_password(const std::string& lama, const std::string& baru,
                                               const std::string& konfirmasi, HasilSetting done) {
  // Both tests run before anything is sent: the new password against its confirmation, then the
  // old one against the password held for this session.
  if (baru != konfirmasi) return done(pesan("Error", "Passoword konfirmasi tidak sama"));
  if (lama != password_program) return done(pesan("Error", "Password lama salah"));
  set_isLoading(true);
  change_password(username_program, lama, baru, lifetime_.guard([this, baru, done](const Reply& reply) {
                    set_isLoading(false);
                    if (!reply.ok) return done(pesan("Error", reply.message()));
                    // Changed only after the server has accepted it, because the next change
                    // compares the old password with this value.
                    password_program = baru;
                    // the remembered password follows wherever it is kept (keyring, or config.ini
                    // without one), so the next automatic sign-in works
                    if (login_diingat()) simpan_config({{"database", "password_program", baru}});
                    done(pesan("Sukses", "Sukses"));
                  }));
}

void SettingChangeNotifier123::simpan_profile(const std::string& depan, const std::string& belakang,
                                              const std::string& mail, const std::string& telepon,
                                              HasilSetting done) {
  // The entered values are not copied into nama_depan and the fields beside it; those are filled
  // by a load.
  set_isLoading(true);
  change_profile(depan, belakang, mail, telepon, lifetime_.guard([this, done](const Reply& reply) {
                   set_isLoading(false);
                   if (!reply.ok) return done(pesan("Error", reply.message()));
                   done(pesan("Sukses", "Sukses"));
                 }));
}

void SettingChangeNotifier123::simpan_pengiriman(const std::string& jasa_pengiriman, HasilSetting done) {
  // An origin part with nothing chosen keeps its current value.
  deteksi_ongkir_otomatis = ongkir_otomatis;
  if (provinsi_selected) deteksi_ongkir_set_provinsi = provinsi_selected->kode;
  if (kota_selected) deteksi_ongkir_set_kota = kota_selected->kode;
  if (kecamatan_selected) deteksi_ongkir_set_kecamatan = kecamatan_selected->kode;
  jasa_pengiriman_rajaongkir = jasa_pengiriman;
  // Nothing goes to the server: the choices live in the program's globals and this workstation's
  // configuration. The codes are written from the globals, so a part with nothing chosen writes
  // back the code it had, and `done` runs before this method returns.
  simpan_config({{"global", "deteksi_ongkir_otomatis", booltostr(ongkir_otomatis)},
                 {"global", "deteksi_ongkir_set_provinsi", deteksi_ongkir_set_provinsi},
                 {"global", "deteksi_ongkir_set_kota", deteksi_ongkir_set_kota},
                 {"global", "deteksi_ongkir_set_kecamatan", deteksi_ongkir_set_kecamatan},
                 {"global", "jasa_pengiriman_rajaongkir", jasa_pengiriman}});
  done(pesan("Sukses", "Sukses"));
}

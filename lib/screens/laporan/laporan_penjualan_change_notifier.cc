/*
 * Loads the three filter lists with one request sent during construction. `perintah` and `kTabel`
 * describe the same results in the same order, and `terima` fetches each list by its name, then
 * notifies once.
 */
#include "screens/laporan/laporan_penjualan_change_notifier.h"

#include <stdexcept>

#include "global/balasan_query.h"
#include "global/sql_columns.h"

// Keep this order in step with the statements of `perintah`: the first name belongs to the first
// select, and so on.
const char* const LaporanPenjualanChangeNotifier::kTabel = "cabang;karyawan;kas";

LaporanPenjualanChangeNotifier::LaporanPenjualanChangeNotifier()
    : LaporanPenjualanChangeNotifier([](const std::string& envelope, ServerReply done) {
        sendtoServer(envelope, false, std::move(done));
      }) {}

// The guard ties the reply to `lifetime_`, since the callback uses `this` and the answer may come
// late.
LaporanPenjualanChangeNotifier::LaporanPenjualanChangeNotifier(Sender sender) {
  sender(query_envelope(perintah(), kTabel), lifetime_.guard([this](const Reply& reply) { terima(reply); }));
}

std::string LaporanPenjualanChangeNotifier::perintah() {
  return "select " + get_select_field_cabang() + " from cabang order by nama;select " + get_select_field_karyawan() +
         " from karyawan order by nama;select " + get_select_field_kas() + " from kas order by nama";
}

void LaporanPenjualanChangeNotifier::terima(const Reply& reply) {
  const BalasanQuery b(reply);
  if (!b.ok()) return;
  try {
    list_cabang = b.baca<Cabang>("cabang", Cabang::fromList);
    Cabang semua_cabang;
    semua_cabang.kode = semua_cabang.nama = "SEMUA";
    // "SEMUA" goes in front only after the rows were read, so a list that failed stays without it.
    list_cabang.insert(list_cabang.begin(), semua_cabang);

    list_karyawan = b.baca<Karyawan>("karyawan", [](const nlohmann::json& row) { return Karyawan::fromList(row, {}); });
    Karyawan semua_karyawan;
    semua_karyawan.kode = semua_karyawan.nama = "SEMUA";
    list_karyawan.insert(list_karyawan.begin(), semua_karyawan);

    list_kas = b.baca<Kas>("kas", Kas::fromList);
    Kas semua_kas;
    semua_kas.kode = semua_kas.nama = "SEMUA";
    list_kas.insert(list_kas.begin(), semua_kas);
  } catch (const std::exception&) {
    return;  // the lists read so far stay; the screen keeps working with the others empty
  }
  changed_.emit();
}

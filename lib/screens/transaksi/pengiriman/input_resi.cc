#include "screens/transaksi/pengiriman/input_resi.h"

#include "global/global.h"
#include "global/sql.h"

std::string nomor_resi_bersih(const std::string& teks) {
  std::string out;
  for (char c : teks)
    if (c != '\n' && c != '\r') out += c;
  return out;
}

std::string sql_simpan_resi(const std::string& kode, const std::string& nomor) {
  return sql::update("penjualan", {{"no_resi", nomor_resi_bersih(nomor)}}, sql::sama("kode", kode));
}

InputResiChangeNotifier::InputResiChangeNotifier(bool boleh_ubah, EditorSender sender)
    : boleh_ubah_(boleh_ubah), sender_(std::move(sender)) {}

void InputResiChangeNotifier::set_busy(bool v) {
  busy = v;
  berubah_.emit();
}

void InputResiChangeNotifier::simpan(const std::string& kode, const std::string& nomor, ServerReply done) {
  if (!boleh_ubah_) {
    run_later([done = std::move(done)] { done(Reply::failed("Anda tidak memiliki hak untuk mengubah data penjualan")); });
    return;
  }
  set_busy(true);
  sender_(sql_simpan_resi(kode, nomor), true, lifetime_.guard([this, done = std::move(done)](const Reply& reply) {
    set_busy(false);
    done(reply);
  }));
}

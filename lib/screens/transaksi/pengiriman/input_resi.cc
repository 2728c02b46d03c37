/*
 * Builds and sends the guarded update that stores a sale's receipt number. simpan() refuses at
 * once without the edit right; otherwise it marks the form busy and hands the batch to the sender.
 * The outcome comes back as a message, empty for success, and is turned into the Reply for the
 * caller.
 */
#include "screens/transaksi/pengiriman/input_resi.h"

#include "global/global.h"
#include "global/sidik.h"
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

sql::Batch batch_simpan_resi(const std::string& kode, const std::string& dimuat, const std::string& nomor) {
  const std::string K = sql::teks(kode);
  sql::Batch b;
  // Stands before the comparison of numbers: a deleted sale would meet that condition too and be
  // reported as changed instead of deleted.
  b.tolak_bila("not exists (select 1 from penjualan where kode=" + K + " for update)",
               "Penjualan " + kode + " sudah dihapus di komputer lain");
  // byte for byte: a number retyped in other letters is a change too
  b.tolak_bila("not exists (select 1 from penjualan where kode=" + K + " and " +
                   sql::persis_salah_satu("no_resi", {dimuat, nomor_resi_bersih(nomor)}) + " for update)",
               sidik::pesan_diubah("No. resi penjualan " + kode));
  b.tambah(sql_simpan_resi(kode, nomor));
  return b;
}

InputResiChangeNotifier::InputResiChangeNotifier(bool boleh_ubah, EditorSender sender)
    : boleh_ubah_(boleh_ubah), sender_(std::move(sender)) {}

void InputResiChangeNotifier::set_busy(bool v) {
  busy = v;
  berubah_.emit();
}

void InputResiChangeNotifier::simpan(const std::string& kode, const std::string& dimuat, const std::string& nomor,
                                     ServerReply done) {
  if (!boleh_ubah_) {
    // Goes through run_later so that done does not run inside simpan(), just as a sender's answer
    // arrives later.
    run_later([done = std::move(done)] { done(Reply::failed("Anda tidak memiliki hak untuk mengubah data penjualan")); });
    return;
  }
  set_busy(true);
  sidik::kirim_batch(sender_, batch_simpan_resi(kode, dimuat, nomor),
                     lifetime_.guard([this, done = std::move(done)](const std::string& pesan) {
                       set_busy(false);
                       done(pesan.empty() ? Reply::answered("OK", true) : Reply::failed(pesan));
                     }));
}

/*
 * Sends one tracking request at construction and unpacks its answer into the public fields,
 * signalling when loading starts and again when it ends.
 */
#include "screens/transaksi/pengiriman/lacak_pengiriman.h"

LacakPengirimanChangeNotifier::LacakPengirimanChangeNotifier(const std::string& courier, const std::string& resi,
                                                             bool boleh_lihat, KirimKurir kirim)
    : no_resi(resi), kirim_(std::move(kirim)) {
  if (!boleh_lihat) {
    error = "Anda tidak memiliki hak untuk melihat data penjualan";
    return;
  }
  // The signal raised during this call reaches nobody, since no listener can connect before the
  // constructor returns; a view has to draw the first state itself.
  lacak_pengiriman(courier, resi, lifetime_.guard([this](const Reply& reply) { terapkan(reply); }));
}

void LacakPengirimanChangeNotifier::lacak_pengiriman(const std::string& courier, const std::string& resi,
                                                     ServerReply done) {
  isLoading = true;
  berubah_.emit();
  kirim_(permintaan_lacak_pengiriman(courier, resi), std::move(done));
}

void LacakPengirimanChangeNotifier::terapkan(const Reply& reply) {
  isLoading = false;
  // Starts empty, so a failed reply blanks the summary and the steps; no_resi keeps the number
  // given at construction.
  JawabanLacak j;
  if (reply.ok)
    j = baca_jawaban_lacak(reply.text);
  else
    j.error = reply.teks_gagal();
  error = j.error;
  waybill_date = j.waybill_date;
  courier_name = j.courier_name;
  shipper_name = j.shipper_name;
  receiver_name = j.receiver_name;
  origin = j.origin;
  destination = j.destination;
  status = j.status;
  list_manifest = std::move(j.manifest);
  berubah_.emit();
}

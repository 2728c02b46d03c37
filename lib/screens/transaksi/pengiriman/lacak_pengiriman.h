// The state of the shipment tracking dialog: one tracking request for a courier and a receipt
// number, sent at creation, and the shipment's summary and steps from its answer. GTK-free; the
// dialog rebuilds on signal_berubah().
#pragma once

#include <sigc++/signal.h>

#include <string>
#include <vector>

#include "global/async.h"
#include "screens/transaksi/pengiriman/gateway_kurir.h"

class LacakPengirimanChangeNotifier {
 public:
  // Sends the request at once. A user without the right to see sales (`boleh_lihat`, the right
  // as the dialog opens) gets the failure view and nothing is sent.
  LacakPengirimanChangeNotifier(const std::string& courier, const std::string& no_resi, bool boleh_lihat,
                                KirimKurir kirim = kirim_ke_gateway_kurir);

  std::string error;  // "" while loading and after a good answer
  std::string waybill_date, no_resi, courier_name, shipper_name, receiver_name, origin, destination, status;
  std::vector<Manifest> list_manifest;
  bool isLoading = false;

  void lacak_pengiriman(const std::string& courier, const std::string& no_resi, ServerReply done);

  sigc::signal<void()>& signal_berubah() { return berubah_; }

 private:
  void terapkan(const Reply& reply);

  KirimKurir kirim_;
  sigc::signal<void()> berubah_;
  Lifetime lifetime_;
};

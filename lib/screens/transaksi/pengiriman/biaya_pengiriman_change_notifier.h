// The shipping-cost state of the sale entry screen: the couriers' rates to the sale's delivery
// district, asked of the courier-rate service through the courier gateway (gateway_kurir.h), and
// the destination's region details as the service names them. GTK-free; the screen rebuilds on
// signal_berubah().
//
// Only the reply of the latest lookup is applied: a reply overtaken by a newer buka_data is
// dropped, and the state stays loading until the latest one is in. A lookup always ends, with the
// rates or with a message in `error` (the service's description, a transport failure or time-out,
// an answer that is not JSON, is cut short, is too large or lacks a member).
#pragma once

#include <sigc++/signal.h>

#include <string>
#include <vector>

#include "global/async.h"
#include "models/penjualan.h"
#include "screens/transaksi/pengiriman/gateway_kurir.h"

class BiayaPengirimanChangeNotifier {
 public:
  explicit BiayaPengirimanChangeNotifier(KirimKurir kirim = kirim_ke_gateway_kurir);

  std::vector<PengirimanRajaOngkir> list_pengiriman;  // couriers of the last good reply
  bool isLoading = false;
  bool started = false;  // a lookup has ended, or the stored sale's courier was put in
  std::string error;     // "" when the last lookup brought rates
  bool isi_data_ke_penjualan = false;  // a reply was read: the screen copies the destination once
  Destination_details destination;

  // Starts a lookup for the district `kode_kecamatan` and returns at once. The couriers are kept
  // until a good reply replaces them; a caller that wants them gone empties list_pengiriman first.
  void buka_data(const std::string& kode_kecamatan);
  // Sends the rate request for `kode_kecamatan`; `done` gets the gateway's answer or the failure.
  void cek_ongkir(const std::string& kode_kecamatan, ServerReply done);

  void set_isi_data_ke_penjualan(bool v) { isi_data_ke_penjualan = v; }  // no notification
  void started_tanpa_notify() { started = true; }
  void updatelayar() { berubah_.emit(); }

  // ---- what the shipping panel does with the state ----
  // The number of rates offered by lookups (the stored sale's entry does not count).
  int jumlah_tarif() const;
  // Selects rate `tarif` of courier `kurir` alone; false when there is no such rate.
  bool pilih_tarif(std::size_t kurir, std::size_t tarif);
  void hapus_pilihan();
  // For a stored sale with a district and a courier: one entry with its courier and stored cost,
  // selected, before any lookup; the state counts as ended (without notifying).
  void isi_dari_penjualan(const Penjualan& p);
  // The destination into the sale's region codes and names; the district name with the city's
  // type in front ("Kota Gondomanan").
  void salin_tujuan_ke(Penjualan& p) const;

  sigc::signal<void()>& signal_berubah() { return berubah_; }

 private:
  KirimKurir kirim_;
  unsigned long urutan_ = 0;  // number of the latest lookup
  sigc::signal<void()> berubah_;
  Lifetime lifetime_;
};

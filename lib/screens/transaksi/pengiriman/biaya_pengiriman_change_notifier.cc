/*
 * Runs shipping-rate lookups and holds the couriers, the destination and the selected rate.
 * buka_data numbers each lookup, announces the loading state and sends the request; the reply is
 * decoded, stored and announced by a second signal. The selection methods and isi_dari_penjualan
 * change the same list without emitting, so their caller redraws.
 */
#include "screens/transaksi/pengiriman/biaya_pengiriman_change_notifier.h"

BiayaPengirimanChangeNotifier::BiayaPengirimanChangeNotifier(KirimKurir kirim) : kirim_(std::move(kirim)) {}

void BiayaPengirimanChangeNotifier::buka_data(const std::string& kode_kecamatan) {
  error.clear();
  started = false;
  isLoading = true;
  const unsigned long nomor = ++urutan_;
  berubah_.emit();
  cek_ongkir(kode_kecamatan, lifetime_.guard([this, nomor](const Reply& reply) {
    // If lookup 2 starts while 1 is pending, urutan_ is 2 and reply 1 returns here, leaving
    // isLoading true until reply 2.
    if (nomor != urutan_) return;  // a newer lookup has started: its reply is the one to show
    if (!reply.ok) {
      error = reply.teks_gagal();
    } else {
      JawabanOngkir j = baca_jawaban_ongkir(reply.text);
      error = j.error;
      if (j.error.empty()) {
        destination = std::move(j.tujuan);
        list_pengiriman = std::move(j.kurir);
      }
    }
    started = true;
    isi_data_ke_penjualan = true;
    isLoading = false;
    berubah_.emit();
  }));
}

void BiayaPengirimanChangeNotifier::cek_ongkir(const std::string& kode_kecamatan, ServerReply done) {
  kirim_(permintaan_cek_ongkir(kode_kecamatan), std::move(done));
}

int BiayaPengirimanChangeNotifier::jumlah_tarif() const {
  // Couriers with 3 and 2 rates give 5; an entry put in from the stored sale adds nothing.
  int n = 0;
  for (const auto& k : list_pengiriman)
    if (!k.dari_penjualan) n += static_cast<int>(k.costs.size());
  return n;
}

bool BiayaPengirimanChangeNotifier::pilih_tarif(std::size_t kurir, std::size_t tarif) {
  // Checked before clearing, so a bad index keeps the present selection; the courier test comes
  // first because the second one indexes with it.
  if (kurir >= list_pengiriman.size() || tarif >= list_pengiriman[kurir].costs.size()) return false;
  hapus_pilihan();
  list_pengiriman[kurir].costs[tarif].selected = true;
  return true;
}

void BiayaPengirimanChangeNotifier::hapus_pilihan() {
  for (auto& k : list_pengiriman)
    for (auto& c : k.costs) c.selected = false;
}

void BiayaPengirimanChangeNotifier::isi_dari_penjualan(const Penjualan& p) {
  if (p.subdistrict_id.empty() || p.courier.empty()) return;
  PengirimanRajaOngkir k;
  k.kode = p.courier;
  k.nama = p.jasakirim;  // tapping the entry again leaves the sale's courier name as stored
  k.dari_penjualan = true;
  CostPengiriman c;
  c.description = p.courier;
  c.val = p.biayakirim;
  c.selected = true;
  k.costs.push_back(c);
  // Replaces the whole list, so the stored courier is its single entry until a good reply arrives.
  list_pengiriman = {k};
  started_tanpa_notify();
}

void BiayaPengirimanChangeNotifier::salin_tujuan_ke(Penjualan& p) const {
  p.province_id = destination.province_id;
  p.city_id = destination.city_id;
  p.subdistrict_id = destination.subdistrict_id;
  p.province_name = destination.province;
  p.city_name = destination.city;
  p.subdistrict_name = destination.type + " " + destination.subdistrict_name;
}

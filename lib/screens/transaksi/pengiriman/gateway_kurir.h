// The courier-rate service as the shipping screens reach it: through the shop's web gateway (modes
// "cek-ongkir" and "lacak-pengiriman"), and the readers of its two answers.
//
// The requests carry the program user's password, so they go only to a gateway of the shop: the
// web gateway in modes "web" and "p2p", or the courier gateway of the setting `web_url_kurir`
// (VR_COURIER_GATEWAY_URL in the environment overrides it) in any mode. Without either the call
// ends with a message and nothing is sent.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "global/server.h"
#include "models/pengiriman_raja_ongkir.h"

// Sends one request body to the courier gateway; `done` runs later on the main loop. `ok` is true
// when the gateway answered at all: the answer is then judged by its reader.
using KirimKurir = std::function<void(const std::string& body, ServerReply done)>;

// The address the courier requests go to, "" when this workstation has none.
std::string alamat_gateway_kurir();

// The real sender: POST to alamat_gateway_kurir() with the time-out `request_timeout`.
void kirim_ke_gateway_kurir(const std::string& body, ServerReply done);

// Request bodies, members in the gateway's order, every value a JSON string.
std::string permintaan_cek_ongkir(const std::string& destination);
std::string permintaan_lacak_pengiriman(const std::string& courier, const std::string& waybill);

// Answers larger than this are refused unread: a real answer is a few kilobytes.
inline constexpr std::size_t kBatasJawabanKurir = 1 << 20;

// A rate answer as read. `error` is "" when the service answered with status 200 and every member
// the screens use was there; otherwise it says what went wrong, and the rest stays empty.
struct JawabanOngkir {
  std::string error;
  Destination_details tujuan;
  std::vector<PengirimanRajaOngkir> kurir;
};
JawabanOngkir baca_jawaban_ongkir(const std::string& text);

// A tracking answer as read (see JawabanOngkir for `error`). The last step is marked `terakhir`.
struct JawabanLacak {
  std::string error;
  std::string waybill_date, courier_name, shipper_name, receiver_name, origin, destination, status;
  std::vector<Manifest> manifest;
};
JawabanLacak baca_jawaban_lacak(const std::string& text);

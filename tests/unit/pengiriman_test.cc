// Shipping without a network: the readers of the courier-rate and tracking answers, the request
// bodies and the receipt number statement, and the choices of the delivery address state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "global/config.h"
#include "global/server.h"
#include "screens/transaksi/pengiriman/alamat_pengiriman_change_notifier.h"
#include "screens/transaksi/pengiriman/gateway_kurir.h"
#include "screens/transaksi/pengiriman/input_resi.h"

using nlohmann::json;

namespace {

// A complete, valid answer from which the failing ones are derived. It mixes a numeric and a text
// value, and has one courier without "costs".
const std::string kTarif = R"({"rajaongkir":{"status":{"code":200,"description":"OK"},
  "destination_details":{"subdistrict_id":"347108","province_id":"34","province":"DI Yogyakarta","city_id":"3471",
    "city":"Yogyakarta","type":"Kota","subdistrict_name":"Gondomanan"},
  "results":[{"code":"jne","name":"JNE","costs":[
      {"service":"OKE","description":"Ongkos {} Kirim Ekonomis","cost":[{"value":8000}]},
      {"service":"REG","description":"Layanan Reguler","cost":[{"value":"11000"}]}]},
    {"code":"pos","name":"POS Indonesia"}]}})";

TEST(JawabanOngkir, ReadsRatesAndRefusesWhatIsNotAWholeAnswer) {
  JawabanOngkir ok = baca_jawaban_ongkir(kTarif);
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.tujuan.subdistrict_id, "347108");
  EXPECT_EQ(ok.tujuan.type + " " + ok.tujuan.subdistrict_name, "Kota Gondomanan");
  ASSERT_EQ(ok.kurir.size(), 2u);
  ASSERT_EQ(ok.kurir[0].costs.size(), 2u);
  // "{}" inside a text belongs to the text
  EXPECT_EQ(ok.kurir[0].costs[0].description, "Ongkos {} Kirim Ekonomis");
  EXPECT_EQ(ok.kurir[0].costs[1].val, 11000);
  EXPECT_TRUE(ok.kurir[1].costs.empty());  // a courier without "costs" offers nothing

  // only a "{}" at the very start is the gateway's echo
  EXPECT_EQ(baca_jawaban_ongkir("{}" + kTarif).error, "");
  EXPECT_EQ(baca_jawaban_ongkir("{}" + kTarif).kurir[0].costs[0].description, "Ongkos {} Kirim Ekonomis");

  // Each variant is a fresh copy with a single change, so the error it causes can only come from
  // that change.
  json tanpa_nilai = json::parse(kTarif);
  // One service of one courier loses its value here, and that refuses the whole answer instead of
  // dropping just that service.
  tanpa_nilai["rajaongkir"]["results"][0]["costs"][1]["cost"] = json::array();
  json tanpa_kota = json::parse(kTarif);
  tanpa_kota["rajaongkir"]["destination_details"].erase("city");
  json kosong = json::parse(kTarif);
  kosong["rajaongkir"]["results"] = json::array();

  struct Kasus {
    const char* nama;
    std::string jawaban;
    std::string pesan;  // part of the error; "" for none
  };
  // One leading echo is removed, so after "{}{}" a stray "{}" remains and the text no longer
  // parses. The 10 MB case is valid JSON with 10 << 20 = 10485760 letters and is refused for its
  // size alone. An empty "results" is no error, just an answer without couriers.
  const std::vector<Kasus> kasus = {
      {"not JSON", "<html><body>502 Bad Gateway</body></html>", "bukan JSON yang utuh"},
      {"truncated", kTarif.substr(0, kTarif.size() / 2), "bukan JSON yang utuh"},
      {"two echoes", "{}{}" + kTarif, "bukan JSON yang utuh"},
      {"10 MB", R"({"rajaongkir":{"x":")" + std::string(10u << 20, 'x') + "\"}}", "terlalu besar"},
      {"status 400", R"({"rajaongkir":{"status":{"code":400,"description":"Invalid destination."}}})",
       "Invalid destination."},
      {"status without description", R"({"rajaongkir":{"status":{"code":500}}})", "status 500"},
      {"rate without value", tanpa_nilai.dump(), "Tarif pengiriman tidak terbaca"},
      {"destination without city", tanpa_kota.dump(), "destination_details.city"},
      {"no rates", kosong.dump(), ""},
  };
  for (const auto& k : kasus) {
    JawabanOngkir j = baca_jawaban_ongkir(k.jawaban);
    if (k.pesan.empty()) {
      EXPECT_EQ(j.error, "") << k.nama;
      EXPECT_TRUE(j.kurir.empty()) << k.nama;
    } else {
      EXPECT_NE(j.error.find(k.pesan), std::string::npos) << k.nama << ": " << j.error;
      // On an error nothing of the answer is kept, so a caller cannot end up with a destination or
      // rates from a refused reply.
      EXPECT_TRUE(j.kurir.empty() && j.tujuan.subdistrict_id.empty()) << k.nama;
    }
  }
}

TEST(JawabanLacak, MarksTheLastStepAndNamesWhatIsMissing) {
  // The dates run backwards on purpose, 5 March before 4 March, so a reader that sorted or
  // compared dates would mark the wrong step.
  json j = json::parse(R"({"rajaongkir":{"status":{"code":200,"description":"OK"},"result":{
    "summary":{"waybill_date":"2024-03-04","courier_name":"JNE","shipper_name":"TOKO A","receiver_name":"BUDI",
               "origin":"YOGYAKARTA","destination":"BANTUL","status":"DELIVERED"},
    "manifest":[{"manifest_description":"MANIFESTED","manifest_date":"2024-03-05","city_name":"BANTUL"},
                {"manifest_description":"DELIVERED","manifest_date":"2024-03-04","manifest_time":"13:20"}]}}})");
  JawabanLacak ok = baca_jawaban_lacak(j.dump());
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.status, "DELIVERED");
  ASSERT_EQ(ok.manifest.size(), 2u);
  // the last of the list is the latest, whatever its date
  EXPECT_FALSE(ok.manifest[0].terakhir);
  EXPECT_TRUE(ok.manifest[1].terakhir);
  EXPECT_EQ(ok.manifest[1].city_name, "");  // a missing key gives ""

  json kosong = j;
  kosong["rajaongkir"]["result"]["manifest"] = json::array();
  JawabanLacak tanpa_langkah = baca_jawaban_lacak(kosong.dump());
  EXPECT_EQ(tanpa_langkah.error, "");
  EXPECT_EQ(tanpa_langkah.receiver_name, "BUDI");
  EXPECT_TRUE(tanpa_langkah.manifest.empty());

  json bukan_teks = j;
  // A key that is missing gives empty text, but one that holds something other than text is an
  // error that names its path.
  bukan_teks["rajaongkir"]["result"]["summary"]["status"] = 5;
  EXPECT_NE(baca_jawaban_lacak(bukan_teks.dump()).error.find("summary.status bukan teks"), std::string::npos);
  EXPECT_EQ(baca_jawaban_lacak(R"({"rajaongkir":{"status":{"code":400,"description":"Invalid waybill."}}})").error,
            "Invalid waybill.");
}

TEST(PermintaanKurir, QuotesInTheReceiptNumberStayData) {
  const std::string saved_user = username_program, saved_pass = password_program;
  username_program = "kasir";
  password_program = "ra\"hasia";
  // Pasted unescaped into a JSON body, this text would close the string and add a key "x". Five
  // keys and an unchanged waybill show that it stayed one value.
  const std::string resi = "JP\"12',\"x\":\"3\\";
  json lacak = json::parse(permintaan_lacak_pengiriman("jne", resi));
  EXPECT_EQ(lacak.size(), 5u);
  EXPECT_EQ(lacak["waybill"], resi);
  EXPECT_EQ(lacak["password"], "ra\"hasia");
  json ongkir = json::parse(permintaan_cek_ongkir("347108"));
  // The weight is sent as text, not as a JSON number.
  EXPECT_EQ(ongkir["weight"], "1000");
  EXPECT_EQ(ongkir["mode"], "cek-ongkir");
  username_program = saved_user;
  password_program = saved_pass;

  // The quote and the backslash each get a backslash in front, while the carriage return and line
  // feed are removed, which joins 1 and 2 into "12".
  EXPECT_EQ(sql_simpan_resi("PJ'1", "JP'1\r\n2\\"), "update penjualan set no_resi='JP\\'12\\\\' where kode='PJ\\'1'");
}

// The state of the address form on a reply like the web gateway's.
class AlamatState : public ::testing::Test {
 protected:
  // A city row carries its province code in cell 3; a district row carries its city code in cell 2
  // and its province code in cell 3. Province 33 has a single city with a single district, so
  // changing to it has one possible outcome.
  static json reply() {
    return json::parse(R"({"temp":{"data":[["1"]]},
      "provinsi":{"data":[["34","DI Yogyakarta"],["33","Jawa Tengah"]]},
      "kota":{"data":[["3402","Bantul","55711","34","DI Yogyakarta"],["3471","Yogyakarta","55111","34","DI Yogyakarta"],
                      ["3372","Surakarta","57111","33","Jawa Tengah"]]},
      "kecamatan":{"data":[["340208","Sewon","3402","34"],["347108","Gondomanan","3471","34"],
                           ["347110","Mergangsan","3471","34"],["337201","Laweyan","3372","33"]]}})");
  }
  // A sender that drops the request and never calls the reply handler, so the lists change only
  // when a test passes a reply to proses_json itself.
  static EditorSender diam() {
    return [](const std::string&, bool, ServerReply) {};
  }
};

TEST_F(AlamatState, PreselectsFollowsAProvinceChangeAndKeepsTheAddressWhole) {
  AlamatPengirimanChangeNotifier n("34", "3471", "347110", diam());
  ASSERT_EQ(n.proses_json(reply()), "OK");
  ASSERT_TRUE(n.kecamatan_selected);
  EXPECT_EQ(n.kecamatan_selected->nama, "Mergangsan");
  // Only the cities of the chosen province are offered: two of the three belong to 34.
  EXPECT_EQ(n.kota_dari_provinsi().size(), 2u);

  // Changing the province must replace the city and district as well. The old 3471 and 347110
  // belong to 34, so the result has to move to Surakarta and 337201.
  n.set_provinsi_selected(n.list_provinsi[1]);
  // The address holds a line break and text that looks like closing tags; it must come back
  // character for character, without being cut at a tag.
  auto hasil = n.hasil("Jl. Mawar 3\n</alamat><status>batal</status>");
  ASSERT_TRUE(hasil);
  EXPECT_EQ(hasil->alamat, "Jl. Mawar 3\n</alamat><status>batal</status>");
  EXPECT_EQ(hasil->city, "Surakarta");
  EXPECT_EQ(hasil->subdistrict_id, "337201");
  EXPECT_EQ(hasil->province_id, "33");

  // a district code under another city is no match: nothing chosen, and Simpan gives nothing
  AlamatPengirimanChangeNotifier salah("34", "3402", "347108", diam());
  ASSERT_EQ(salah.proses_json(reply()), "OK");
  // City 3402 does lie in province 34, so it stays chosen; only the district, which belongs to
  // 3471, is left empty.
  EXPECT_TRUE(salah.kota_selected);
  EXPECT_FALSE(salah.kecamatan_selected);
  EXPECT_FALSE(salah.hasil("x"));

  // the relay of the MySQL modes runs the marker as plain SQL: no lists
  AlamatPengirimanChangeNotifier mysql("34", "3471", "347110", diam());
  EXPECT_NE(mysql.proses_json(json::parse(R"({"temp":{"data":[["1"]]}})")), "OK");
  EXPECT_TRUE(mysql.list_provinsi.empty());
}

}  // namespace

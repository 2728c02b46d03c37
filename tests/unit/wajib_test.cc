// The hooks the shared pieces call without looking are required: a table entry, a column or a
// report total written without one does not compile, where it used to fail (bad_function_call) the
// first time the piece called it, and one handed an empty function is refused where it is made,
// naming the hook. The hooks a piece checks itself may be left out.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/wajib.h"
#include "global/relay/perintah_gateway.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/pdf/definisi_laporan.h"

namespace {

struct Baris {
  double jumlah = 0;
};

static_assert(!std::is_default_constructible_v<Wajib<void(), "uji">>);
static_assert(!std::is_constructible_v<Wajib<void(), "uji">, std::nullptr_t>);
static_assert(!std::is_default_constructible_v<vr::relay::PerintahGateway>, "a command's check");
static_assert(!std::is_default_constructible_v<KolomDokumen<Baris>>, "a list column's cell");
static_assert(!std::is_default_constructible_v<DasarDokumen>, "a document list's select");
static_assert(!std::is_default_constructible_v<laporan::TotalLaporan<Baris>>, "a report total's value");
// a report's grouping may leave its header and total label out; the layout then draws the key
static_assert(std::is_default_constructible_v<laporan::GrupLaporan<Baris>>);

// What making something refused with; "" when it was taken.
template <class Buat>
std::string tolakan(Buat buat) {
  try {
    buat();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

TEST(Wajib, AnEmptyFunctionIsRefusedWhereTheHookIsGivenNamingIt) {
  std::string (*tanpa_periksa)(std::string_view) = nullptr;
  double (*tanpa_nilai)(const Baris&) = nullptr;
  struct Kasus {
    const char* hook;
    std::function<void()> buat;
  } kasus[] = {
      {"periksa", [] { vr::relay::PerintahGateway{"UJI#", false, std::function<std::string(std::string_view)>{}, {}}; }},
      {"periksa", [&] { vr::relay::PerintahGateway{"UJI#", false, tanpa_periksa, {}}; }},
      {"sel", [] { KolomDokumen<Baris>{"kode", "Kode", Rata::kiri, 8, std::function<SelGrid(const Baris&)>{}}; }},
      {"pilih", [] { DasarDokumen{"uji", std::function<std::string(const Konteks&)>{}}; }},
      {"nilai", [&] { laporan::TotalLaporan<Baris>{"Total", {}, tanpa_nilai}; }},
  };
  for (const Kasus& k : kasus) {
    const std::string pesan = tolakan(k.buat);
    EXPECT_NE(pesan.find(std::string("\"") + k.hook + "\""), std::string::npos) << k.hook << ": " << pesan;
  }
  // a function that is there is taken, also when it comes as a std::function or a pointer
  EXPECT_EQ(tolakan([] { Wajib<int(), "uji"> w = std::function<int()>([] { return 7; }); }), "");
  EXPECT_EQ(tolakan([] { Wajib<double(const Baris&), "uji"> w = +[](const Baris& b) { return b.jumlah; }; }), "");
}

}  // namespace

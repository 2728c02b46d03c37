// The hooks the shared pieces call without looking are required: a table entry, a column or a
// report total written without one does not compile, where it used to fail (bad_function_call) the
// first time the piece called it. The hooks a piece checks itself may be left out.
#include <type_traits>

#include "core/wajib.h"
#include "global/relay/perintah_gateway.h"
#include "screens/datamaster/ChangeNotifier/jenis_dokumen.h"
#include "screens/pdf/definisi_laporan.h"

namespace {

struct Baris {
  double jumlah = 0;
};

static_assert(!std::is_default_constructible_v<Wajib<void()>>);
static_assert(!std::is_constructible_v<Wajib<void()>, std::nullptr_t>);
static_assert(!std::is_default_constructible_v<vr::relay::PerintahGateway>, "a command's check");
static_assert(!std::is_default_constructible_v<KolomDokumen<Baris>>, "a list column's cell");
static_assert(!std::is_default_constructible_v<DasarDokumen>, "a document list's select");
static_assert(!std::is_default_constructible_v<laporan::TotalLaporan<Baris>>, "a report total's value");
// a report's grouping may leave its header and total label out; the layout then draws the key
static_assert(std::is_default_constructible_v<laporan::GrupLaporan<Baris>>);

}  // namespace

// The number requests of the documents other than the sale ("SELECT KODE BAYARHUTANG BARU" and its
// siblings, reserved in `request`) and the master codes ("SELECT KODE_BARU#<table>").
#include <string>

#include "global/relay/kode_baru.h"
#include "global/relay/perintah_gateway.h"
#include "global/relay/statement_text.h"

namespace vr::relay {
namespace {

constexpr std::string_view kKodeMaster = "SELECT KODE_BARU#";

std::string tanpa_argumen(std::string_view argumen) { return argumen.empty() ? "" : "tidak menerima isian"; }

}  // namespace

std::vector<PerintahGateway> perintah_nomor_dokumen() {
  std::vector<PerintahGateway> out;
  for (const nomor::DocumentKind& kind : nomor::document_kinds()) {
    if (kind.sales) continue;  // the sale's own file
    out.push_back({kind.request, true, tanpa_argumen,
                   [&kind](Session& s, std::string_view, const RequestContext& ctx) {
                     return kode_baru_transaksi_hutang_piutang(s, kind, Today::local(), ctx.stasiun);
                   }});
  }
  // The table name follows the marker as written in capitals; a marker written otherwise names no
  // table, and the request fails.
  out.push_back({kKodeMaster.data(), true, [](std::string_view) { return std::string(); },
                 [](Session& s, std::string_view argumen, const RequestContext&) {
                   return kode_baru_master(s, std::string(argumen));
                 },
                 true});
  return out;
}

}  // namespace vr::relay

/*
 * Derives a ring's fill and colour from its percentage: 150 fills it to 1.0 and is merah.
 */
#include "global/kolom_grid.h"

double SelGrid::isi_cincin() const {
  if (persen <= 0) return 0;
  return persen > 100 ? 1.0 : persen / 100.0;
}

WarnaCincin SelGrid::warna_cincin() const {
  if (persen >= 101) return WarnaCincin::merah;
  if (persen >= 86) return WarnaCincin::oranye;
  if (persen >= 75) return WarnaCincin::kuning;
  return WarnaCincin::hijau;
}

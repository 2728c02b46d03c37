// Scratch.
#pragma once

#include "screens/transaksi/daftar_dokumen_view.h"

// The constructor supplies the settings and notifier, so callers pass nothing.
class BackofficeUji : public DaftarDokumen {
 public:
  BackofficeUji();
};

#pragma once
// A right of the test's own, added for one test the way CONTRIBUTING "Rights" adds one: its line
// in the rights table (global/hak_akses.h), its update block giving the shops' databases its column
// with the administrator's value (global/database/update_database.h), and its one box in the access
// levels tab. All three go again with the object. The test's database stands for a shop of the
// release before: db/schema.sql has no column for it.
#include <string>
#include <utility>

#include "global/database/update_database.h"
#include "global/hak_akses.h"
#include "screens/setting/setting_change_notifier.h"

namespace vrtest {

class HakUji {
 public:
  // Right `kolom` read into `nilai`, its column added by block `label`, its box on line `baris`.
  HakUji(const char* kolom, bool* nilai, const char* label, BarisHak baris) {
    hak_akses::tabel_uji().push_back({kolom, nilai, label});
    blok_update_uji().push_back(blok_hak(label, kolom));
    SettingChangeNotifier123::baris_hak_uji().push_back(std::move(baris));
  }
  ~HakUji() {
    hak_akses::tabel_uji().pop_back();
    blok_update_uji().pop_back();
    SettingChangeNotifier123::baris_hak_uji().pop_back();
  }
  HakUji(const HakUji&) = delete;
  HakUji& operator=(const HakUji&) = delete;
};

}  // namespace vrtest

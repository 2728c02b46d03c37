#pragma once
// Saving a document of the save contract in a test as its form saves it: through one Penyimpan,
// the main loop turning until the answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "global/floating_editor.h"
#include "screens/transaksi/dokumen.h"
#include "support/service_host.h"

namespace vrtest {

// "" once the database took the save, else the message the form shows (the checks' or the
// database's refusal, as the document explains it).
inline std::string simpan_dokumen(dokumen::Dokumen& d, const dokumen::Konteks& k,
                                  const EditorSender& kirim) {
  dokumen::Penyimpan p;
  std::optional<std::string> pesan;
  p.simpan(d, k, kirim, [&](const std::string& s) { pesan = s; });
  EXPECT_TRUE(loop_until([&] { return pesan.has_value(); }, std::chrono::seconds(20)));
  return pesan.value_or("<no answer>");
}

// The number a form reserves through its number request `perintah` (a cash-book entry's, say).
inline std::string nomor_dokumen(const std::string& perintah, const EditorSender& kirim) {
  EditorChangeNotifier n;
  Lifetime lifetime;
  std::optional<std::string> kode;
  minta_nomor(perintah, n, lifetime, kirim, [&](const std::string& k, const std::string& salah) { kode = k + salah; });
  EXPECT_TRUE(loop_until([&] { return kode.has_value(); }, std::chrono::seconds(20)));
  EXPECT_FALSE(n.isloading);
  return kode.value_or("");
}

}  // namespace vrtest

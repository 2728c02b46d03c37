// The floor of a save road: MariaDB's own throughput for the very statements the road's saves
// send. Each document's batch is built by the program's own builders (`dokumen::batch_simpan` of
// its kind, with the same data as the road), its number taken by its number request, and both
// sent straight to the database from as many connections as the road has tills, each request one
// transaction: no form, envelope, request scheduling or main-loop turn in between. The gateway
// commands and markers a batch holds run as the relay runs them (vr::relay::jalankan_transaksi),
// so the database does the same work as on the road. A road beside its floor (BM_X beside
// BM_MariaDbX) tells what the program adds to what MariaDB itself needs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "global/sender.h"
#include "global/sql.h"

namespace vrbench::lantai {

// One document a till saves, as its form would.
struct Dokumen {
  std::string jalan;  // the road it counts under: "sale", "purchase", ...
  std::string tabel;  // its header's table: its number request's series, and where a lost save is looked for
  // The save batch under the number its number request gave.
  std::function<sql::Batch(const std::string& nomor)> simpan;
  // The list's delete of the saved document (statements joined by ";"); empty: it stays.
  std::function<std::string(const std::string& nomor)> hapus = nullptr;
};

struct Jalan {
  int kasir = 0;  // tills, each on its own connection
  int detik = 0;
  std::string stasiun;  // the workstation id a till's numbers are reserved for: this and the till's index ("" none)
  // The document till `kasir` saves in its turn `putaran` (from 0).
  std::function<Dokumen(int kasir, int putaran)> dokumen;
  // While it holds, a failure is the server's (stopped or starting again): the step is sent again
  // a moment later, as a cashier presses again. A save whose answer was lost is looked for first.
  std::function<bool()> gangguan = nullptr;
};

struct Hasil {
  std::map<std::string, int> disimpan, dihapus;  // per road
  int gagal = 0;        // failures with the server up (a till gives a document up after five)
  int diulang = 0;      // steps sent again while the server was down
  int hilang = 0;       // saves whose answer was lost, looked for afterwards
  std::string gagal_pertama;
  int simpan() const;   // saves of every road
};

// Runs `j` to its end, the last documents included: on the calling thread's main context.
Hasil jalankan(const Jalan& j);

// The sender of a form whose documents the floor saves. The form loads as on its workstation,
// through `dasar`; once `lantai()` is called, its number request is answered at once with the
// number the floor's own request took (`nomor`), and nothing else is sent (a number it gives back
// is released by the save batch). A document then goes as on the road: `nomor` set, the form's
// next document (berikutnya) takes it, the cashier fills the form, the form builds the batch.
class Pengirim {
 public:
  explicit Pengirim(EditorSender dasar);
  const EditorSender& sender() const { return sender_; }
  void lantai();
  void nomor(const std::string& n);

 private:
  struct Keadaan {
    bool lantai = false;
    std::string nomor;
  };
  std::shared_ptr<Keadaan> k_ = std::make_shared<Keadaan>();
  EditorSender sender_;
};

}  // namespace vrbench::lantai

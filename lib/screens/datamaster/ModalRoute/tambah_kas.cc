#include "screens/datamaster/ModalRoute/tambah_kas.h"

#include "global/global.h"
#include "screens/datamaster/ModalRoute/floating_editor.h"

namespace {

struct Bendera {
  const char* kolom;
  bool Kas::*nilai;
};
// The flags only one account may carry, in the order their clearing is written.
constexpr Bendera kDefaults[] = {{"default_toko", &Kas::default_toko},
                                 {"default_pembelian", &Kas::default_pembelian},
                                 {"default_return_pembelian", &Kas::default_return_pembelian},
                                 {"default_service", &Kas::default_service}};

std::string flag(bool b) { return "'" + booltostr(b) + "'"; }

}  // namespace

std::string batch_simpan_kas(const Kas& k, bool baru, const std::string& kode_lama) {
  std::string batch;
  if (baru) {
    batch = "insert into kas (kode,nama,saldo,default_toko,default_pembelian,default_return_pembelian,"
            "default_service,kasreal) values (" +
            sql_teks(k.kode) + "," + sql_teks(k.nama) + "," + sql_angka(k.saldo) + "," + flag(k.default_toko) +
            "," + flag(k.default_pembelian) + "," + flag(k.default_return_pembelian) + "," +
            flag(k.default_service) + "," + flag(k.kasreal) + ")";
  } else {
    batch = "update kas set kode=" + sql_teks(k.kode) + ",nama=" + sql_teks(k.nama) + ",saldo=" +
            sql_angka(k.saldo) + ",default_toko=" + flag(k.default_toko) +
            ",default_pembelian=" + flag(k.default_pembelian) +
            ",default_return_pembelian=" + flag(k.default_return_pembelian) +
            ",default_service=" + flag(k.default_service) + ",kasreal=" + flag(k.kasreal) +
            " where kode=" + sql_teks(kode_lama);
  }
  for (const auto& d : kDefaults) {
    if (k.*d.nilai)
      batch += ";update kas set " + std::string(d.kolom) + "='False' where kode<>" + sql_teks(k.kode);
  }
  return batch;
}

void kosongkan_default_lain(std::vector<Kas>& list, const Kas& k) {
  for (const auto& d : kDefaults) {
    if (!(k.*d.nilai)) continue;
    for (auto& other : list)
      if (other.kode != k.kode) other.*d.nilai = false;
  }
}

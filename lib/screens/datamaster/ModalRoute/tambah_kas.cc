#include "screens/datamaster/ModalRoute/tambah_kas.h"

#include "global/sql.h"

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

}  // namespace

std::string batch_simpan_kas(const Kas& k, bool baru, const std::string& kode_lama, double saldo_dimuat) {
  sql::Kolom kolom = {{"kode", k.kode}, {"nama", k.nama}};
  if (baru)
    kolom.emplace_back("saldo", k.saldo);
  else if (k.saldo != saldo_dimuat)
    kolom.emplace_back("saldo", sql::Nilai::ekspresi("saldo+(" + sql::angka_polos(k.saldo - saldo_dimuat) + ")"));
  for (auto& [kolom_flag, nilai] : sql::Kolom{{"default_toko", k.default_toko},
                                              {"default_pembelian", k.default_pembelian},
                                              {"default_return_pembelian", k.default_return_pembelian},
                                              {"default_service", k.default_service},
                                              {"kasreal", k.kasreal}})
    kolom.emplace_back(kolom_flag, nilai);
  sql::Batch b;
  b.tambah(baru ? sql::insert("kas", kolom) : sql::update("kas", kolom, sql::sama("kode", kode_lama)));
  for (const auto& d : kDefaults)
    if (k.*d.nilai) b.tambah(sql::update("kas", {{d.kolom, false}}, "kode<>" + sql::teks(k.kode)));
  return b.teks();
}

void kosongkan_default_lain(std::vector<Kas>& list, const Kas& k) {
  for (const auto& d : kDefaults) {
    if (!(k.*d.nilai)) continue;
    for (auto& other : list)
      if (other.kode != k.kode) other.*d.nilai = false;
  }
}

const sidik::Rekam& rekam_kas() {
  static const sidik::Rekam r{"kas", {"kode", "nama", "default_toko", "default_pembelian", "default_return_pembelian",
                                      "default_service", "kasreal"}};
  return r;
}

// What a save names, as text: a customer's or a branch's code with a quote and a ";" is read by
// the save's check and stored exactly, one that is not there is refused naming it, and a code of
// 1 MB (no master holds one) is refused in a message that names it cut short. Never the database's
// own text, nothing half-written; through the relay (mode "mysql5") and the web gateway stand-in
// (mode "web").
#include <functional>
#include <optional>

#include "sale_fixture.h"
#include "screens/transaksi/ModalRoute/buku_kas.h"
#include "support/simpan_dokumen.h"

namespace gatewaytest {
namespace {

namespace lp = layar_penjualan;

// Rice at 10,000 (of outlet C01 too); a customer and a branch whose codes hold a quote and a ";";
// a cost type.
const std::string kIsi = kBerasC01 +
                         "insert into pelanggan (kode,nama,saldo_piutang) values ('P\\'1;--','Budi',0);"
                         "insert into cabang (kode,nama) values ('C\\'0;1','Barat');"
                         "insert into biaya (kode,nama) values ('BY','Listrik');";

// 1 MB of quotes, ";" and letters
const std::string kSejuta = [] {
  std::string s;
  while (s.size() < (1u << 20)) s += "';x";
  return s;
}();

class RujukanTeks : public UjiModePenjualan {
 protected:
  RujukanTeks() : UjiModePenjualan(kIsi.c_str()) {}

  // A sale of a kg of rice on customer `kode`'s balance for a month: "sukses" or the message shown.
  static std::string jual(const std::string& kode) {
    auto m = buka_penjualan("[baru]");
    lp::Layar l;
    Pelanggan p;
    p.kode = kode, p.nama = "Budi";
    lp::input_pelanggan_ke_penjualan(*m, l, p);
    m->penjualan.cara_bayar = "1 Bulan";
    pindai(*m, l, "111");
    return simpan_penjualan(*m, {"Budi", "", ""});
  }
  // An expense of 1,000 out of KAS at branch `kode`: "" once stored, else the message shown.
  static std::string keluar(const std::string& kode) {
    Pengeluaran e;
    e.kode = "X-1", e.tanggal = "2024-05-02", e.kode_kas = "KAS", e.kd_biaya = "BY", e.jumlah = 1000;
    e.lokasi_cabang = kode;
    auto dok = buku_kas::dokumen_kas(e, {true, "", ""});
    dokumen::Konteks k;
    k.operator_ = "kasir", k.cabang = kode;
    return vrtest::simpan_dokumen(dok, k, gateway_sender());
  }
  // Everything a sale or an expense moves, and their rows.
  static std::string semua() {
    return keadaan() + potret({"select count(*) from pengeluaran", "select kode,saldo from kas order by kode"});
  }
};

TEST_P(RujukanTeks, ACodeWithAQuoteIsStoredExactlyAndOneOfAMegabyteIsRefusedNamedShort) {
  const std::string tanpa = "\r\nTidak ada yang disimpan";
  const std::string pendek = kSejuta.substr(0, 100) + "…";
  const struct {
    const char* nama;
    std::function<std::string()> simpan;
    std::string pesan;        // "": stored, as `tersimpan` reads it
    const char* tersimpan;
    vrtest::Rows baris;
  } kasus[] = {
      {"a sale to customer P'1;--", [] { return jual("P'1;--"); }, "",
       "select p.pelanggan,p.piutang,c.saldo_piutang from penjualan p join pelanggan c on c.kode=p.pelanggan",
       {{"P'1;--", "10000.00", "10000.00"}}},
      {"a sale to customer P'9;--, which is not there", [] { return jual("P'9;--"); },
       "Error: Pelanggan P'9;-- sudah dihapus dari Master Pelanggan" + tanpa, "", {}},
      {"a sale to a customer of 1 MB", [] { return jual(kSejuta); },
       "Error: Isian pelanggan (penjualan) terlalu panjang (paling banyak 50 karakter); tidak ada yang disimpan", "", {}},
      {"an expense at branch C'0;1", [] { return keluar("C'0;1"); }, "",
       "select e.lokasi_cabang,e.jumlah,k.saldo from pengeluaran e join kas k on k.kode=e.kode_kas",
       {{"C'0;1", "1000.00", "-1000.00"}}},
      {"an expense at branch C'9;--, which is not there", [] { return keluar("C'9;--"); },
       "Cabang C'9;-- sudah dihapus dari Master Cabang" + tanpa, "", {}},
      {"an expense at a branch of 1 MB", [] { return keluar(kSejuta); },
       "Cabang " + pendek + " sudah dihapus dari Master Cabang" + tanpa, "", {}},
  };
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.nama);
    start(GetParam(), kIsi);
    const std::string sebelum = semua();
    const std::string pesan = k.simpan();
    if (k.pesan.empty()) {
      EXPECT_TRUE(pesan == "" || pesan == "sukses") << pesan.substr(0, 300);
      EXPECT_EQ(vrtest::query_sql(k.tersimpan), k.baris);
    } else {
      EXPECT_EQ(pesan, k.pesan);
      EXPECT_EQ(semua(), sebelum);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RujukanTeks, ::testing::Values("mysql5", "web"));

}  // namespace
}  // namespace gatewaytest

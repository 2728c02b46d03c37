/*
 * Lays out sale receipts and sends them to the print spooler. A sale held by the entry form and a
 * stored sale are both turned into an IsiNota and share one layout. A reprint queries the sale,
 * reads the reply, builds the text and passes it to doPrint. Spooler calls block, so they run on a
 * detached thread that owns its data and posts the outcome back to the main loop.
 */
#include "screens/transaksi/cetak_nota.h"

#include <cups/cups.h>
#include <glib.h>

#include <cmath>
#include <thread>

#include <nlohmann/json.hpp>

#include "global/async.h"
#include "global/balasan_query.h"
#include "global/global.h"
#include "global/sql.h"
#include "global/sql_columns.h"
#include "models/penjualan.h"
#include "models/row.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"

namespace {

// Sends the bytes to the spooler; "" or the failure text. Blocking: runs on its own thread.
std::string kirim_ke_printer(const std::string& printer, const std::string& bytes) {
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), "Invoice", 0, nullptr);
  if (job == 0) return cupsLastErrorString();
  // The raw format makes the spooler pass the bytes on without converting them. The final 1 marks
  // this as the job's last document.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, "Invoice", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
    return cupsLastErrorString();
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
    // The text is saved first, because finishing the document is another CUPS call and can replace
    // the last error.
    std::string e = cupsLastErrorString();
    cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
    return e;
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) != IPP_STATUS_OK) return cupsLastErrorString();
  return "";
}

}  // namespace

std::string kolom_nota(double qty, const std::string& satuan, double harga, double subtotal) {
  // The columns add up to 32 characters: 3 for the mark, then 6, 9 and 12 with a space between
  // each two.
  return "** " + panjang(6, double_to_string_formatted(qty) + " " + satuan) + " " +
         panjang(9, double_to_string_formatted(harga)) + " " + panjang(12, double_to_string_formatted(subtotal));
}

std::string teks_nota(const IsiNota& n, const Konteks& k) {
  std::string t = k.nama_toko + "\n" + k.alamat_toko + "\n";
  if (n.salinan) t += std::string("\n") + kTandaSalinan;
  t += "\nNo. Faktur : " + n.kode;
  t += "\nTanggal    : " + n.tanggal;
  t += "\nOperator   : " + n.operator_;
  t += std::string("\n") + kGarisNota;
  for (const ItemPenjualan& l : n.baris) {
    t += "\n" + l.nama_barang;
    t += "\n" + kolom_nota(l.qty, l.satuan, l.harga, l.subtotal);
    for (const Item_Jual_Serial& s : l.serial) t += "\n*** " + s.nomor_seri;
  }
  t += std::string("\n") + kGarisNota;
  t += "\n" + panjang(15, "SubTotal : ") + panjang(15, double_to_string_formatted(n.subtotal));
  t += "\n" + panjang(15, "Diskon   : ") + panjang(15, double_to_string_formatted(n.diskon_rupiah));
  t += "\n" + panjang(15, "Total    : ") + panjang(15, double_to_string_formatted(n.jumlah));
  t += std::string("\n") + kGarisNota;
  t += "\n" + k.footer_nota;
  return t;
}

std::string teks_nota(const TambahPenjualanChangeNotifier& m) {
  // salinan keeps its default of false, so a receipt from the form carries no copy mark.
  IsiNota n;
  n.kode = m.penjualan.kode;
  n.tanggal = m.penjualan.tanggal;
  n.operator_ = m.konteks.operator_;
  n.baris = m.listitempenjualan;
  n.subtotal = m.subtotal;
  n.diskon_rupiah = m.penjualan.diskon_rupiah;
  n.jumlah = m.penjualan.jumlah;
  return teks_nota(n, m.konteks);
}

void bagi_serial(std::vector<ItemPenjualan>& baris, std::vector<Item_Jual_Serial> serial) {
  for (Item_Jual_Serial& s : serial) {
    ItemPenjualan* tujuan = nullptr;
    for (auto& item : baris) {
      if (item.kode_barang != s.kd_barang) continue;
      tujuan = &item;
      // Stops at the first line with room. With two lines of one item, quantities 2 and 1, serials
      // one and two go to the first line and the third to the second. A fourth finds both full and
      // stays with the second, the last line seen.
      if (static_cast<double>(item.serial.size()) < item.qty) break;
    }
    // A serial whose item is on no line is left out.
    if (tujuan) tujuan->serial.push_back(std::move(s));
  }
}

std::pair<std::string, std::string> perintah_nota_tersimpan(const std::string& kode, const Konteks& konteks) {
  const std::string k = sql::teks(kode);
  // Three statements joined by semicolons, matched by three result names in the same order. A new
  // statement needs its name at the same position, since the reply is read by these names.
  return {get_select_query_penjualan(konteks) + " where penjualan.kode=" + k +
              ";select kode,kode_barang,nama_barang,satuan,qty,harga,diskon,diskon_rupiah,subtotal,qty_terima,isi,hpp,"
              "ukuran,warna,lokasistok from itempenjualan where kode=" + k + " order by id" +
              ";select kd_jual,kd_barang,nomor_seri,transaksi,lok_before from item_jual_serial where kd_jual=" + k +
              " order by id",
          "penjualan;itempenjualan;item_jual_serial"};
}

IsiNota baca_nota_tersimpan(const BalasanQuery& b, const std::string& kode, std::string& pesan) {
  IsiNota n;
  pesan.clear();
  if (!b.ok()) {
    pesan = b.error().empty() ? "Balasan server kosong" : b.error();
    return n;
  }
  try {
    const auto kepala = b.baca<Penjualan>("penjualan", Penjualan::fromList);
    // An empty header result means the sale is gone, which is a message of its own and not a
    // failed reply.
    if (kepala.empty()) {
      pesan = "Penjualan dengan No. Faktur " + kode + " tidak ada lagi (sudah dihapus), nota tidak dicetak";
      return n;
    }
    const Penjualan& p = kepala.front();
    n.kode = p.kode;
    n.tanggal = p.tanggal;
    n.operator_ = p.operator_;
    n.diskon_rupiah = p.diskon_rupiah;
    n.jumlah = p.jumlah;
    n.salinan = true;
    n.baris = b.baca<ItemPenjualan>("itempenjualan", ItemPenjualan::fromList);
    double sub = 0;
    for (const ItemPenjualan& l : n.baris) sub += l.subtotal;
    // Rounding to two decimals removes the remainder of binary sums: 0.1 + 0.2 gives
    // 0.30000000000000004 and becomes 0.3.
    n.subtotal = std::round(sub * 100) / 100;
    std::vector<Item_Jual_Serial> serial;
    b.tiap_baris("item_jual_serial", [&](const nlohmann::json& r) {
      // Cells are read by position, so their order must stay that of the select: kd_jual,
      // kd_barang, nomor_seri, transaksi, lok_before.
      serial.push_back({cells::text(r, 0), cells::text(r, 1), cells::text(r, 2), cells::text(r, 3), cells::text(r, 4)});
    });
    bagi_serial(n.baris, std::move(serial));
  } catch (const std::exception& e) {
    // The receipt may be half filled at this point, so callers must look at pesan before using it.
    pesan = e.what();
  }
  return n;
}

std::string ke_latin1(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char* c = utf8.c_str(); c < utf8.c_str() + utf8.size();) {
    gunichar u = g_utf8_get_char_validated(c, static_cast<gssize>(utf8.c_str() + utf8.size() - c));
    // GLib returns -1 for an invalid sequence and -2 for one cut short. Only one byte is skipped,
    // so reading resumes at the next valid character.
    if (u == static_cast<gunichar>(-1) || u == static_cast<gunichar>(-2)) {
      out += '?';  // a stray byte: not text
      ++c;
      continue;
    }
    // Code points up to 0xFF equal their Latin-1 byte: "é" is two bytes in UTF-8 and becomes the
    // single byte 0xE9, while "€" (U+20AC) becomes "?".
    out += u <= 0xFF ? static_cast<char>(u) : '?';
    c = g_utf8_next_char(c);
  }
  return out;
}

void doPrint(const std::string& printer, const std::string& text, std::function<void(const std::string& error)> done) {
  // "Pilih Printer" is the settings' entry for no printer
  if (printer.empty() || printer == "Pilih Printer") {
    if (done)
      run_later([done] {
        done("Printer nota belum dipilih (Setting, General: \"Printer untuk cetak struk / nota\")");
      });
    return;
  }
  // Everything is copied or moved into the thread, because the caller's strings may be gone before
  // the spooler answers.
  std::thread([printer, bytes = ke_latin1(text), done = std::move(done)] {
    std::string error = kirim_ke_printer(printer, bytes);
    if (!error.empty()) error = "Nota tidak tercetak di printer \"" + printer + "\": " + error;
    // Callbacks may touch widgets, so the result goes back to the main loop and is not delivered
    // on this thread.
    if (done) run_later([done, error] { done(error); });
  }).detach();
}

void cetak_ulang_nota(const std::string& kode, const Konteks& k, const KirimQuery& sender,
                      std::function<void(const std::string&)> done) {
  auto [perintah, tabel] = perintah_nota_tersimpan(kode, k);
  // The code and the shop's settings are captured by value, since the reply comes after this
  // function has returned.
  sender(query_envelope(perintah, tabel), [kode, k, done = std::move(done)](const Reply& reply) {
    std::string pesan;
    const IsiNota n = baca_nota_tersimpan(BalasanQuery(reply), kode, pesan);
    // Any message ends the reprint before anything is sent. done must be set, as it is called here
    // without a check.
    if (!pesan.empty()) return done(pesan);
    doPrint(k.printer, teks_nota(n, k) + kUmpanKertas, done);
  });
}

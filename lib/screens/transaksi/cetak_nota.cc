#include "screens/transaksi/cetak_nota.h"

#include <cups/cups.h>
#include <glib.h>

#include <thread>

#include "global/async.h"
#include "global/config.h"
#include "global/global.h"
#include "global/login_values.h"
#include "screens/transaksi/ChangeNotifier/tambah_penjualan_change_notifier.h"

namespace {

constexpr const char* kGaris = "====================";

// Sends the bytes to the spooler; "" or the failure text. Blocking: runs on its own thread.
std::string kirim_ke_printer(const std::string& printer, const std::string& bytes) {
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), "Invoice", 0, nullptr);
  if (job == 0) return cupsLastErrorString();
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job, "Invoice", CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE)
    return cupsLastErrorString();
  if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
    std::string e = cupsLastErrorString();
    cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str());
    return e;
  }
  if (cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str()) != IPP_STATUS_OK) return cupsLastErrorString();
  return "";
}

}  // namespace

std::string teks_nota(const TambahPenjualanChangeNotifier& m) {
  const Penjualan& p = m.penjualan;
  std::string t = nama + "\n" + alamat + "\n";
  t += "\nNo. Faktur : " + p.kode;
  t += "\nTanggal    : " + p.tanggal;
  t += "\nOperator   : " + username_program;
  t += std::string("\n") + kGaris;
  for (const ItemPenjualan& l : m.listitempenjualan) {
    t += "\n" + l.nama_barang;
    t += "\n** " + panjang(6, double_to_string_formatted(l.qty) + " " + l.satuan) + " " +
         panjang(9, double_to_string_formatted(l.harga)) + " " + panjang(12, double_to_string_formatted(l.subtotal));
    for (const Item_Jual_Serial& s : l.serial) t += "\n*** " + s.nomor_seri;
  }
  t += std::string("\n") + kGaris;
  t += "\n" + panjang(15, "SubTotal : ") + panjang(15, double_to_string_formatted(m.subtotal));
  t += "\n" + panjang(15, "Diskon   : ") + panjang(15, double_to_string_formatted(p.diskon_rupiah));
  t += "\n" + panjang(15, "Total    : ") + panjang(15, double_to_string_formatted(p.jumlah));
  t += std::string("\n") + kGaris;
  t += "\n" + footer_penjualan_toko;
  return t;
}

std::string ke_latin1(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const char* c = utf8.c_str(); c < utf8.c_str() + utf8.size();) {
    gunichar u = g_utf8_get_char_validated(c, static_cast<gssize>(utf8.c_str() + utf8.size() - c));
    if (u == static_cast<gunichar>(-1) || u == static_cast<gunichar>(-2)) {
      out += '?';  // a stray byte: not text
      ++c;
      continue;
    }
    out += u <= 0xFF ? static_cast<char>(u) : '?';
    c = g_utf8_next_char(c);
  }
  return out;
}

void doPrint(const std::string& text, std::function<void(const std::string& error)> done) {
  // "Pilih Printer" is the settings' entry for no printer
  if (pilihan_printer.empty() || pilihan_printer == "Pilih Printer") {
    if (done)
      run_later([done] {
        done("Printer nota belum dipilih (Setting, General: \"Printer untuk cetak struk / nota\")");
      });
    return;
  }
  std::thread([printer = pilihan_printer, bytes = ke_latin1(text), done = std::move(done)] {
    std::string error = kirim_ke_printer(printer, bytes);
    if (!error.empty()) error = "Nota tidak tercetak di printer \"" + printer + "\": " + error;
    if (done) run_later([done, error] { done(error); });
  }).detach();
}

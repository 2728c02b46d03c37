// The payment form in a real window: cash with quick amounts and change, the online modes against
// the payment stand-in (requests and status messages over its websocket).
#include <glib.h>
#include <gtkmm.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "global/server.h"
#include "screens/transaksi/form_pembayaran_view.h"
#include "support/standin_process.h"
#include "support/test_env.h"
#include "support/ui_harness_view.h"

namespace {

// payment_ws_standin as a child process on a free port.
class PaymentServer {
 public:
  // The log goes into a fresh temporary directory, so log() reads only what this server wrote.
  // Port 0 is passed on the command line, and the real port is read back from the started process;
  // both addresses in pengaturan() and the one in post() are built from it.
  PaymentServer() {
    // GLib hands over a newly allocated string, so it is copied into log_ before being freed.
    gchar* dir = g_dir_make_tmp("vr-payment-XXXXXX", nullptr);
    log_ = std::string(dir) + "/payment.log";
    g_free(dir);
    server_ = std::make_unique<vrtest::StandinProcess>("payment_ws_standin", std::vector<std::string>{"0", "--log", log_},
                                                       "listening");
    port_ = server_->port();
  }
  // Only the two addresses are given; the other settings keep their defaults, and a test that
  // needs a shorter pause or time limit changes them in the returned copy before it opens the
  // form.
  PengaturanPembayaran pengaturan() const {
    const std::string host = "127.0.0.1:" + std::to_string(port_);
    return {"http://" + host + "/pembayaran", "ws://" + host + "/status"};
  }
  // Pushes `pesan` to every open websocket.
  void kirim(const std::string& pesan) { post("/kirim", pesan); }
  // Any of the stand-in's control requests.
  void post(const std::string& path, const std::string& body) {
    // The reply callback writes to this local flag, so the method keeps the main loop running
    // until the answer has come instead of returning at once. The answer itself is dropped: a test
    // sees the effect through the form or the log.
    bool done = false;
    post_text("http://127.0.0.1:" + std::to_string(port_) + path, body, 5000, http::Jenis::layanan,
              [&](const HttpResult&) { done = true; });
    vrtest::run_until([&] { return done; });
  }
  // The file is opened anew on each call, so lines written since the last call are included. A
  // file that cannot be opened gives an empty string.
  std::string log() const {
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int port() const { return port_; }

 private:
  // Declared before server_, so the path is destroyed after the process object.
  std::string log_;
  std::unique_ptr<vrtest::StandinProcess> server_;
  int port_ = 0;
};

// The tests drive the form through its widgets and then read three records kept here: langkah for
// the database steps in the order they were asked for, hasil for the result, and ditutup for the
// closing. buka() may be called several times in one test, but it clears none of these, so a test
// that loops resets what it checks.
class FormPembayaranTest : public ::testing::Test {
 protected:
  // Opens the form for `total` over a window; the database steps are recorded here.
  FormPembayaran& buka(double total, PengaturanPembayaran pengaturan = {"", ""}) {
    win.set_default_size(900, 700);
    win.show_all();
    vrtest::wait_until_drawn(win);
    // Both steps succeed at once, inside the call, so no database is needed. Each notes its name
    // before answering, so langkah already holds the step when the form goes on.
    SimpanPembayaranOnline simpan{[this](ServerReply done) { langkah.push_back("simpan belum lunas"), done({true, "OK"}); },
                                  [this](ServerReply done) { langkah.push_back("tandai lunas"), done({true, "OK"}); }};
    // The fixture keeps a plain pointer and never deletes the form; the tests leave it alone once
    // ditutup is set.
    form = new FormPembayaran(win, total, 7, 3, "PJT-141226001", simpan, pengaturan);
    // The result is optional, so an empty one could not be told from a form that is still open;
    // the separate flag settles that.
    form->open([this](std::optional<std::string> h) { hasil = h, ditutup = true; });
    vrtest::wait_until_drawn(*form);
    return *form;
  }
  // The form as drawn once its rebuilt page has been laid out.
  void png(const std::string& name) {
    vrtest::pump(std::chrono::milliseconds(150));
    vrtest::save_png(*form, name);
  }
  // Collects the label of the button in each flow box cell, skipping cells without one. Callers
  // compare the whole list, so a missing, extra or reordered amount fails too.
  std::vector<std::string> tombol_uang() {
    std::vector<std::string> out;
    for (GtkWidget* w : vrtest::find_all(GTK_WIDGET(form->gobj()), {.type = GTK_TYPE_FLOW_BOX_CHILD}))
      if (auto* b = vrtest::find<Gtk::Button>(*Glib::wrap(w))) out.push_back(b->get_label());
    return out;
  }

  Gtk::Window win;
  FormPembayaran* form = nullptr;
  std::vector<std::string> langkah;
  std::optional<std::string> hasil;
  bool ditutup = false;
};

TEST_F(FormPembayaranTest, CashOffersQuickAmountsGivesChangeAndRefusesTooLittle) {
  auto& f = buka(23500);
  // Each amount is 23,500 rounded up to a larger unit: to 1,000 gives 24,000, to 5,000 gives
  // 25,000, to 10,000 gives 30,000, then 50,000 and 100,000.
  EXPECT_EQ(tombol_uang(), (std::vector<std::string>{"24,000", "25,000", "30,000", "50,000", "100,000"}));
  png("form_pembayaran_tunai");

  // Too little is refused with a message; the form stays.
  ASSERT_TRUE(vrtest::type_text(f.isian_bayar().entry(), "20000"));
  vrtest::send_key(f.isian_bayar().entry(), GDK_KEY_Return);
  // A refusal leaves nothing to wait for in the closing flag, so the loop runs for a fixed time in
  // which a wrong closing would show.
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_FALSE(ditutup);
  EXPECT_EQ(f.isian_bayar().pesan(), "Jumlah bayar 20,000 kurang dari total belanja 23,500");

  // "50.000" is fifty thousand only where the number format writes it so; here it is refused, and
  // not paid as 50
  f.isian_bayar().entry().set_text("");
  ASSERT_TRUE(vrtest::type_text(f.isian_bayar().entry(), "50.000"));
  vrtest::send_key(f.isian_bayar().entry(), GDK_KEY_Return);
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_FALSE(ditutup);
  // Searching backwards from position 0 matches only at the start, so the rest of the message may
  // vary.
  EXPECT_EQ(f.isian_bayar().pesan().rfind("Jumlah Bayar salah tulis", 0), 0u) << f.isian_bayar().pesan();
  EXPECT_TRUE(f.isian_bayar().entry().get_style_context()->has_class("error"));

  // Emptied first, so that the new digits do not join the refused text.
  f.isian_bayar().entry().set_text("");
  ASSERT_TRUE(vrtest::type_text(f.isian_bayar().entry(), "50000"));
  EXPECT_EQ(f.isian_bayar().entry().get_text(), "50,000");
  // The change is worked out while typing, before Enter: 50,000 - 23,500 = 26,500.
  EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = "26,500"}));
  png("form_pembayaran_tunai_kembali");
  vrtest::send_key(f.isian_bayar().entry(), GDK_KEY_Return);
  ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }));
  // The result carries plain numbers without separators, whatever the field shows. If hasil were
  // empty the comparison would simply fail.
  EXPECT_EQ(hasil, "<status>sukses</status><bayar>50000</bayar><kembali>26500</kembali><visa>UANG PAS</visa>");
}

TEST_F(FormPembayaranTest, QuickAmountFillsTheFieldAndEscCancels) {
  auto& f = buka(47500);
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(f, {.label = "100,000"})));
  EXPECT_EQ(f.isian_bayar().entry().get_text(), "100,000");
  // 100,000 - 47,500 = 52,500.
  EXPECT_DOUBLE_EQ(f.model().kembali, 52500);
  vrtest::send_key(f.isian_bayar().entry(), GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }));
  // An amount already filled in leaves no trace in a cancelled result.
  EXPECT_EQ(hasil, "<status>batal</status>");
}

// The visible button finishes the payment as Enter does, refusing too little the same way.
TEST_F(FormPembayaranTest, TheFinishButtonDoesWhatEnterDoes) {
  auto& f = buka(47500);
  auto& selesai = *vrtest::find<Gtk::Button>(f, {.name = "selesai"});
  ASSERT_TRUE(vrtest::type_text(f.isian_bayar().entry(), "20000"));
  ASSERT_TRUE(vrtest::click(selesai));
  vrtest::pump(std::chrono::milliseconds(50));
  EXPECT_FALSE(ditutup);
  EXPECT_NE(f.isian_bayar().pesan(), "");
  // The quick amount replaces the refused 20,000 rather than adding to it, which the result below
  // confirms: 50,000 paid, 2,500 back.
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(f, {.label = "50,000"})));
  ASSERT_TRUE(vrtest::click(selesai));
  ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }));
  EXPECT_EQ(hasil, "<status>sukses</status><bayar>50000</bayar><kembali>2500</kembali><visa>UANG PAS</visa>");
}

TEST_F(FormPembayaranTest, OnlinePaymentStoresUnpaidSendsOnlyPaymentFactsAndTakesOnlyItsOwnStatus) {
  PaymentServer server;
  ASSERT_NE(server.port(), 0);
  auto& f = buka(23500, server.pengaturan());
  // A status pushed before the websocket is open would reach nobody, so the test waits for it
  // first.
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().websocket_terbuka(); }));

  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::ToggleButton>(f, {.label = "Transfer Bank"})));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::ToggleButton>(f, {.label = "Transfer Melalui VA BNI"})));
  png("form_pembayaran_va");
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(f, {.name = "proses"})));
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().status == FormPembayaranChangeNotifier::kMenunggu; }));
  // The sale is stored as unpaid by the time the form waits; marking it paid must not have
  // happened yet.
  EXPECT_EQ(langkah, (std::vector<std::string>{"simpan belum lunas"}));
  // The service hears the invoice, total, mode and channel, nothing else.
  EXPECT_NE(server.log().find(
                "/pembayaran {\"invoice\":\"PJT-141226001\",\"total\":\"23500\",\"mode\":\"TR.OTOMATIS\",\"channel\":\"BNI\"}\n"),
            std::string::npos)
      << server.log();
  EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = "Pembayaran melalui TR.OTOMATIS"}));
  EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = f.model().no_va}));
  png("form_pembayaran_va_menunggu");

  const std::string id = f.model().id_permintaan;
  // Each of these three messages has one thing wrong: another request id, another invoice, then a
  // different opening word. Everything else matches, so each check is tested by itself.
  server.kirim("INVOICE_STATUS#PAID#s#23500#j#VA BNI#m#x#i#REQ-999#t#PAID#e#PJT-141226001");
  server.kirim("INVOICE_STATUS#PAID#s#23500#j#VA BNI#m#x#i#" + id + "#t#PAID#e#PJT-999999999");
  server.kirim("STATUS#s#23500#j#VA BNI#m#x#i#" + id + "#t#PAID#e#PJT-141226001");
  // Ignored messages give no sign, so a fixed time is left for a wrong one to take effect.
  vrtest::pump(std::chrono::milliseconds(300));
  EXPECT_EQ(f.model().status, FormPembayaranChangeNotifier::kMenunggu);
  EXPECT_EQ(langkah.size(), 1u);

  server.kirim("INVOICE_STATUS#PAID#s#23500#j#VA BNI#m#x#i#" + id + "#t#PAID#e#PJT-141226001");
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().status == FormPembayaranChangeNotifier::kLunas; }));
  EXPECT_EQ(langkah, (std::vector<std::string>{"simpan belum lunas", "tandai lunas"}));
  EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = "Jumlah Pembayaran. 23500"}));
  png("form_pembayaran_lunas");

  // The websocket goes with the form.
  vrtest::send_key(f, GDK_KEY_Escape);
  ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }));
  // Esc gives "batal" even after the payment, here with the mode added; that the sale was paid is
  // recorded by the "tandai lunas" step, not by this result.
  EXPECT_EQ(hasil, "<status>batal</status><visa>TR.OTOMATIS</visa>");
  vrtest::pump(std::chrono::milliseconds(200));
  // Nothing is expected afterwards: the point is that a message arriving after the form is gone
  // does no harm to the running test.
  server.kirim("INVOICE_STATUS#PAID#s#1#j#x#m#x#i#" + id + "#t#PAID#e#PJT-141226001");
}

// The service answers with a plain number; the page shows it in the shop's format, never the
// plain text read as the shop writes numbers ("147500.5" is not 1.475.005).
TEST_F(FormPembayaranTest, TheTransferAmountIsTheServicesNumberInTheShopsFormat) {
  for (const bool indonesia : {true, false}) {
    SCOPED_TRACE(indonesia);
    const bool simpan_format = indonesian_number_format;
    // Set before the form is built, so that its whole life runs under one format.
    indonesian_number_format = indonesia;
    PaymentServer server;
    auto& f = buka(147500.5, server.pengaturan());
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().websocket_terbuka(); }));
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::ToggleButton>(f, {.label = "Transfer Bank"})));
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::ToggleButton>(f, {.label = "Transfer Melalui VA BNI"})));
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(f, {.name = "proses"})));
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().status == FormPembayaranChangeNotifier::kMenunggu; }));
    EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = indonesia ? "Rp. 147.500,5" : "Rp. 147,500.5"}));
    if (indonesia) png("form_pembayaran_va_jumlah");
    vrtest::send_key(f, GDK_KEY_Escape);
    ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }));
    // buka() does not reset this; left true, the next turn's wait for closing would end at once.
    ditutup = false;
    indonesian_number_format = simpan_format;
  }
}

TEST_F(FormPembayaranTest, AStatusChannelThatBreaksSaysSoReconnectsAndOnlyTheWholeAmountPays) {
  PaymentServer server;
  auto pengaturan = server.pengaturan();
  // The pause before reconnecting is also the time in which the broken-channel message can be
  // seen, since the message is gone once the channel is open again.
  pengaturan.jeda_sambung_ms = 200;
  auto& f = buka(150000, pengaturan);
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().websocket_terbuka(); }));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::ToggleButton>(f, {.label = "Transfer Bank"})));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::ToggleButton>(f, {.label = "Transfer Melalui VA BNI"})));
  ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(f, {.name = "proses"})));
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().status == FormPembayaranChangeNotifier::kMenunggu; }));
  const std::string id = f.model().id_permintaan;
  // Only the amount varies; the request id and invoice are the right ones, so the amount alone
  // decides.
  auto status = [&](const std::string& jumlah) {
    return "INVOICE_STATUS#PAID#s#" + jumlah + "#j#VA BNI#m#x#i#" + id + "#t#PAID#e#PJT-141226001";
  };

  // this request and invoice, but 1 rupiah: not paid
  server.kirim(status("1"));
  // Unlike a message for another request, a wrong amount is reported, so the test can wait for the
  // text.
  ASSERT_TRUE(vrtest::run_until([&] { return !f.model().pesan_error.empty(); }));
  EXPECT_EQ(f.model().status, FormPembayaranChangeNotifier::kMenunggu);
  EXPECT_EQ(langkah, (std::vector<std::string>{"simpan belum lunas"}));
  EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = f.model().pesan_error}));

  // a frame no client may take, then a message too big: each time the form says so and the
  // channel opens again
  struct Rusak {
    const char* path;
    const char* body;
  } rusak[] = {{"/kirim_rusak", ""}, {"/kirim_besar", "100000"}};
  for (const auto& r : rusak) {
    SCOPED_TRACE(r.path);
    // Taken before the break: the old connection may still count as open, so only a count one
    // higher proves that a new one was made.
    const int sambung = f.model().jumlah_sambung();
    server.post(r.path, r.body);
    // Looks for the word, not just for any text, because the message about the wrong amount may
    // still be there on the first turn.
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().pesan_error.find("terputus") != std::string::npos; }));
    EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = f.model().pesan_error}));
    // Skips the leading slash, so "/kirim_rusak" gives a picture name ending in "kirim_rusak" and
    // not a path.
    png(std::string("form_pembayaran_status_putus_") + (r.path + 1));
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().jumlah_sambung() == sambung + 1 && f.model().websocket_terbuka(); }));
    EXPECT_EQ(f.model().pesan_error, "");
  }

  // the whole amount, as the service may write it, over the reopened channel
  server.kirim(status("150000.00"));
  // "150000.00" has to equal the total of 150000 by value, as the texts differ.
  ASSERT_TRUE(vrtest::run_until([&] { return f.model().status == FormPembayaranChangeNotifier::kLunas; }));
  EXPECT_EQ(langkah, (std::vector<std::string>{"simpan belum lunas", "tandai lunas"}));
}

TEST_F(FormPembayaranTest, AServiceThatRefusesOrNeverAnswersSaysSoAndTheFormStaysUsable) {
  PaymentServer server;
  auto pengaturan = server.pengaturan();
  // Keeps the turn with the silent service short.
  pengaturan.batas_ms = 500;
  struct Kasus {
    const char* perilaku;
    const char* pesan;
  } kasus[] = {{"tolak", "Permintaan pembayaran ditolak"}, {"diam", "Layanan pembayaran tidak dapat dihubungi"}};
  for (const auto& k : kasus) {
    SCOPED_TRACE(k.perilaku);
    server.post("/atur", k.perilaku);
    // Otherwise the second turn would find the first turn's step as well.
    langkah.clear();
    auto& f = buka(23500, pengaturan);
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::ToggleButton>(f, {.label = "Transfer Bank"})));
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::ToggleButton>(f, {.label = "Transfer Melalui VA BCA"})));
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(f, {.name = "proses"})));
    // Neither case reaches the waiting state, so the end of the request is what both have in
    // common.
    ASSERT_TRUE(vrtest::run_until([&] { return !f.model().loading_gateway; }));
    EXPECT_EQ(f.model().pesan_error.rfind(k.pesan, 0), 0u) << f.model().pesan_error;
    EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = f.model().pesan_error}));
    // The form is back at the choice of mode with nothing locked, so another way to pay can be
    // picked. The sale was already stored as unpaid before the service failed, and it stays so.
    EXPECT_EQ(f.model().status, FormPembayaranChangeNotifier::kPilihMode);
    EXPECT_FALSE(f.model().mode_terkunci);
    EXPECT_EQ(langkah, (std::vector<std::string>{"simpan belum lunas"}));
    png(std::string("form_pembayaran_layanan_") + k.perilaku);
    vrtest::send_key(f, GDK_KEY_Escape);
    ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }));
    ditutup = false;
  }
}

TEST_F(FormPembayaranTest, OutletAndQrPagesShowTheServiceAnswer) {
  PaymentServer server;
  for (const char* mode : {"GERAI", "WALLET"}) {
    SCOPED_TRACE(mode);
    auto& f = buka(23500, server.pengaturan());
    // Mode and channel are set on the model directly; only the request itself is started by a
    // click.
    f.model().set_visa(mode);
    if (std::string(mode) == "GERAI")
      f.model().set_retailoutlet_selected();
    else
      f.model().set_permata_selected();
    png(std::string("form_pembayaran_pilih_") + mode);
    ASSERT_TRUE(vrtest::click(*vrtest::find<Gtk::Button>(f, {.name = "proses"})));
    ASSERT_TRUE(vrtest::run_until([&] { return f.model().status == FormPembayaranChangeNotifier::kMenunggu; }));
    // The outlet code is text and can be compared with the model. The QR code is drawn, so only
    // the presence of its drawing area is checked and the picture shows the rest.
    if (std::string(mode) == "GERAI")
      EXPECT_TRUE(vrtest::find<Gtk::Label>(f, {.label = f.model().kode_pembayaran}));
    else
      EXPECT_TRUE(vrtest::find<Gtk::DrawingArea>(f, {.name = "qr"}));
    png(std::string("form_pembayaran_menunggu_") + mode);
    vrtest::send_key(f, GDK_KEY_Escape);
    ASSERT_TRUE(vrtest::run_until([&] { return ditutup; }));
    ditutup = false;
  }
}

}  // namespace

/*
 * Sends the sign-up as one form post and turns its outcome into a single call of `done`, which is
 * moved into the reply handler so that it outlives this function.
 */
#include "screens/login/daftar_akun.h"

#include "core/catat.h"
#include "global/http.h"

#include "screens/home/pembuat.h"

void daftar_akun(const std::string& username, const std::string& password, const std::string& telp,
                 std::function<void(const std::string& text, bool failed)> done) {
  http::Permintaan p;
  p.url = pembuat::register_url();
  p.jenis = http::Jenis::layanan;
  p.form = {{"username", username}, {"password", password}, {"telp", telp}, {"seller_by", pembuat::kHost}};
  http::kirim(std::move(p), [done = std::move(done)](const http::Hasil& h) {
    // Not answered: nothing to trace.
    if (!h.dijawab) return done(h.teks, true);
    catat::jejak("response = " + h.teks);
    done(h.teks, false);
  });
}

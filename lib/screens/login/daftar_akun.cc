#include "screens/login/daftar_akun.h"

#include <glib.h>
#include <libsoup/soup.h>

#include <cstring>
#include <iostream>
#include <memory>

#include "screens/home/pembuat.h"

namespace {

using Done = std::function<void(const std::string&, bool)>;

void selesai(SoupSession*, SoupMessage* msg, gpointer data) {
  std::unique_ptr<Done> done(static_cast<Done*>(data));
  if (SOUP_STATUS_IS_TRANSPORT_ERROR(msg->status_code)) {
    (*done)(msg->reason_phrase ? msg->reason_phrase : soup_status_get_phrase(msg->status_code), true);
    return;
  }
  std::string body;
  if (msg->response_body && msg->response_body->data)
    body.assign(msg->response_body->data, static_cast<size_t>(msg->response_body->length));
  std::cout << "response = " << body << std::endl;
  (*done)(body, false);
}

}  // namespace

void daftar_akun(const std::string& username, const std::string& password, const std::string& telp,
                 std::function<void(const std::string& text, bool failed)> done) {
  static SoupSession* session = soup_session_new();
  const std::string url = pembuat::register_url();
  char* form = soup_form_encode("username", username.c_str(), "password", password.c_str(), "telp", telp.c_str(),
                                "seller_by", pembuat::kHost, nullptr);
  SoupMessage* msg = soup_message_new("POST", url.c_str());
  if (!msg) {
    g_free(form);
    auto text = "Alamat pendaftaran tidak valid: " + url;
    g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
      std::unique_ptr<std::pair<Done, std::string>> d(static_cast<std::pair<Done, std::string>*>(p));
      d->first(d->second, true);
      return G_SOURCE_REMOVE;
    }, new std::pair<Done, std::string>(std::move(done), text), nullptr);
    return;
  }
  soup_message_set_request(msg, SOUP_FORM_MIME_TYPE_URLENCODED, SOUP_MEMORY_TAKE, form, strlen(form));
  soup_session_queue_message(session, msg, selesai, new Done(std::move(done)));
}

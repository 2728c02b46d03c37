// Map tiles for tests and the local demo shop: a loopback HTTP server that answers
// GET /{z}/{x}/{y}.png with a 256 x 256 PNG showing "z/x/y", so that a screenshot tells which tile
// lies where.
//
//   tiles_standin [--port N] [--log FILE] [--fail-zoom Z] [--silent-zoom Z] [--hold-zoom Z]
//
// Port 0 (the default) takes any free port. The first line on standard output is "port N".
// --log appends "path<TAB>User-Agent" per request; --fail-zoom answers 404 at zoom Z;
// --silent-zoom never answers at zoom Z (the connection stays open); --hold-zoom keeps the tiles of
// zoom Z back until a request for /lepas, then sends them all.
#include <cairo.h>
#include <glib.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string log_path;
int fail_zoom = -1;
int silent_zoom = -1;
int hold_zoom = -1;
std::vector<SoupMessage*> ditahan;

// A tile kept back by --hold-zoom, until /lepas or until its client goes.
struct Tertunda {
  SoupMessage* msg;
  int z;
  long x, y;
};
std::vector<Tertunda> tertunda;

cairo_status_t tulis_png(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string gambar_tile(int z, long x, long y) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 256, 256);
  cairo_t* cr = cairo_create(s);
  // a chequer of two light colours, so neighbouring tiles are told apart
  if ((x + y) % 2 == 0) cairo_set_source_rgb(cr, 0.93, 0.95, 0.90);
  else cairo_set_source_rgb(cr, 0.88, 0.92, 0.96);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, 0.5, 0.5, 255, 255);
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.3);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 20);
  const std::string label = std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, label.c_str(), &ext);
  cairo_move_to(cr, 128 - ext.width / 2 - ext.x_bearing, 128 - ext.height / 2 - ext.y_bearing);
  cairo_show_text(cr, label.c_str());
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(s, tulis_png, &png);
  cairo_surface_destroy(s);
  return png;
}

void jawab_tile(SoupMessage* msg, int z, long x, long y) {
  const std::string png = gambar_tile(z, x, y);
  soup_message_set_status(msg, SOUP_STATUS_OK);
  soup_message_set_response(msg, "image/png", SOUP_MEMORY_COPY, png.data(), png.size());
}

void selesai_tertunda(SoupMessage* msg, gpointer) {
  std::erase_if(tertunda, [msg](const Tertunda& t) { return t.msg == msg; });
}

void tangani(SoupServer* server, SoupMessage* msg, const char* path, GHashTable*, SoupClientContext*, gpointer) {
  const char* ua = soup_message_headers_get_one(msg->request_headers, "User-Agent");
  if (!log_path.empty()) {
    if (FILE* f = std::fopen(log_path.c_str(), "a")) {
      std::fprintf(f, "%s\t%s\n", path, ua ? ua : "");
      std::fclose(f);
    }
  }
  if (std::string(path) == "/lepas") {
    for (const Tertunda& t : std::exchange(tertunda, {})) {
      g_signal_handlers_disconnect_by_func(t.msg, reinterpret_cast<gpointer>(selesai_tertunda), nullptr);
      jawab_tile(t.msg, t.z, t.x, t.y);
      soup_server_unpause_message(server, t.msg);
    }
    soup_message_set_status(msg, SOUP_STATUS_OK);
    soup_message_set_response(msg, "text/plain", SOUP_MEMORY_STATIC, "ok", 2);
    return;
  }
  int z = 0;
  long x = 0, y = 0;
  char sisa[8] = {0};
  if (std::sscanf(path, "/%d/%ld/%ld.%4s", &z, &x, &y, sisa) != 4 || std::string(sisa) != "png" || z < 0 ||
      z > 22 || x < 0 || y < 0 || x >= (1L << z) || y >= (1L << z)) {
    soup_message_set_status(msg, SOUP_STATUS_NOT_FOUND);
    return;
  }
  if (z == silent_zoom) {
    soup_server_pause_message(server, msg);  // never answered
    ditahan.push_back(msg);
    return;
  }
  if (z == fail_zoom) {
    soup_message_set_status(msg, SOUP_STATUS_NOT_FOUND);
    return;
  }
  if (z == hold_zoom) {
    soup_server_pause_message(server, msg);
    tertunda.push_back({msg, z, x, y});
    g_signal_connect(msg, "finished", G_CALLBACK(selesai_tertunda), nullptr);
    return;
  }
  jawab_tile(msg, z, x, y);
}

}  // namespace

int main(int argc, char** argv) {
  unsigned port = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--port") port = unsigned(std::atoi(argv[i + 1]));
    else if (a == "--log") log_path = argv[i + 1];
    else if (a == "--fail-zoom") fail_zoom = std::atoi(argv[i + 1]);
    else if (a == "--silent-zoom") silent_zoom = std::atoi(argv[i + 1]);
    else if (a == "--hold-zoom") hold_zoom = std::atoi(argv[i + 1]);
  }
  SoupServer* server = soup_server_new(SOUP_SERVER_SERVER_HEADER, "tiles-standin", nullptr);
  soup_server_add_handler(server, nullptr, tangani, nullptr, nullptr);
  GError* error = nullptr;
  if (!soup_server_listen_local(server, port, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    std::fprintf(stderr, "tiles_standin: %s\n", error->message);
    return 1;
  }
  GSList* uris = soup_server_get_uris(server);
  std::printf("port %u\n", soup_uri_get_port(static_cast<SoupURI*>(uris->data)));
  std::fflush(stdout);
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(soup_uri_free));
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_main_loop_run(loop);
  return 0;
}

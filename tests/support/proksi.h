// A TCP proxy on a loopback port of its own in front of a server on this machine, run on a thread
// of its own: what a test puts between a client and its server to lose an answer for real (the
// server did the work, its client never hears of it) or to stop the server as its clients see it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vrtest {

class Proksi {
 public:
  // Forwards every connection made to port() to 127.0.0.1:`tujuan`.
  explicit Proksi(unsigned tujuan);
  ~Proksi();
  Proksi(const Proksi&) = delete;
  Proksi& operator=(const Proksi&) = delete;

  unsigned port() const;

  // Between a MySQL client and its server: the next COMMIT a client sends (alone, or as the last
  // statement of a text of several) reaches the server, and
  // the server's answer to it is swallowed and both connections closed, as when the server dies
  // right after committing.
  void putus_sesudah_commit();
  // The next request a client sends reaches the server, whose answer is swallowed and both
  // connections closed: a connection cut after the request went out.
  void putus_jawaban();
  // The next request a client sends goes nowhere: its connection closes without an answer.
  void putus_permintaan();
  // The next request a client sends that holds `teks` reaches the server, up to the end of the
  // statement holding it (those after it in the same text are dropped); the server's answer is
  // swallowed and both connections closed: the server did that statement and no later one, as
  // when it dies right after it (an open transaction is then undone).
  void putus_sesudah(const std::string& teks);
  // How many of the cuts above have happened.
  int putus() const;

  // Every connection closes and nothing more is taken (a server that stopped); jalankan() takes
  // connections on the same port again.
  void hentikan();
  void jalankan();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The workstation's own database connection through a Proksi in front of the test server: in mode
// "web" the web gateway stand-in's (started with argumen_standin()), else the relay's
// (VR_MYSQL_PORT, put back when this goes). Made before the test signs in.
class ProksiDatabase {
 public:
  explicit ProksiDatabase(bool web);
  ~ProksiDatabase();
  ProksiDatabase(const ProksiDatabase&) = delete;
  ProksiDatabase& operator=(const ProksiDatabase&) = delete;

  Proksi& operator*() { return proksi_; }
  Proksi* operator->() { return &proksi_; }
  // The stand-in's arguments in mode "web" (none otherwise).
  const std::vector<std::string>& argumen_standin() const { return argumen_; }

 private:
  Proksi proksi_;
  std::vector<std::string> argumen_;
  bool web_;
  std::string port_mysql_;
};

}  // namespace vrtest

// A query reply read once: the rows of each result by its name, the result's count of every
// match ("recordsTotal"), or why there is nothing to read (the request failed, the text is no
// JSON object, or the gateway answered with its error object).
//
//   BalasanQuery b(reply);
//   if (!b.ok()) return gagal(b.error());
//   list_kas = b.baca<Kas>("kas", Kas::fromList);     // throws when "kas" is missing
//   recordsTotal = b.jumlah("pelanggan");
//
// The readers throw std::runtime_error naming the result ("Data 'kas' tidak ada"); callers turn
// that into a failed load.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct Reply;

class BalasanQuery {
 public:
  explicit BalasanQuery(const Reply& reply);
  // The same reading in one pass over the text, except that each row of result `nama` goes to
  // `tiap` as soon as it is read and is not kept: baris(nama) is then empty, and the rest of the
  // reply (its other results, the counts) reads as above. A long report's rows never exist as a
  // tree this way. When the reply turns out to be no query reply (!ok()), the rows handed over
  // so far mean nothing. What `tiap` throws ends the reading and reaches the caller.
  BalasanQuery(const Reply& reply, const std::string& nama, const std::function<void(const nlohmann::json&)>& tiap);
  // The same reading with the rows of result `nama` split into at most `bagian` runs of neighbouring
  // rows, each read on a thread of its own. `siapkan` gets the number of rows before any is read;
  // `tiap` gets each row with its place in the reply (0 for the first row), from any of the threads,
  // never twice for one place. When a row's `tiap` throws, the rest of its run is still read (the
  // text must still be a query reply) without `tiap`, and what the earliest such row threw reaches
  // the caller. None when the reply is not read this way: a failed request, a text that is no query
  // reply or holds no rows of `nama` where they are looked for; the caller then reads it as above
  // (after forgetting any rows it was handed).
  static std::optional<BalasanQuery> baca_sejajar(const Reply& reply, const std::string& nama, std::size_t bagian,
                                                  const std::function<void(std::size_t)>& siapkan,
                                                  const std::function<void(std::size_t, const nlohmann::json&)>& tiap);
  // A reply text that arrived as an answer (tests, and callers that keep only the text).
  static BalasanQuery dari_teks(const std::string& text);

  bool ok() const { return ok_; }
  // Why there is nothing to read: the failure's text (a relay's with the CR LF of its line), the
  // text that is no JSON object, or the gateway's "error" member.
  const std::string& error() const { return error_; }
  // The peer answered, but not with a JSON object (a reply cut short, a web page).
  bool bukan_json() const { return bukan_json_; }

  // The reply holds result `nama`.
  bool ada(const std::string& nama) const;
  // The rows ("data") of result `nama`, each an array of text cells.
  const nlohmann::json& baris(const std::string& nama) const;
  // The result's count of every match ("recordsTotal"), a whole number.
  long long jumlah(const std::string& nama) const;
  // The first cell of the first row of result `nama` as text, "" when the result has no row (a
  // number request's answer: one row of one cell).
  std::string sel_pertama(const std::string& nama) const;
  // Calls `f` with each row of result `nama`, in reply order.
  void tiap_baris(const std::string& nama, const std::function<void(const nlohmann::json&)>& f) const;
  // Each row of result `nama` made into a record by `dari` (a record's fromList on one row).
  template <class T, class F>
  std::vector<T> baca(const std::string& nama, F dari) const {
    std::vector<T> out;
    tiap_baris(nama, [&](const nlohmann::json& row) { out.push_back(dari(row)); });
    return out;
  }

  // The whole reply (an empty object when !ok()).
  const nlohmann::json& utuh() const { return *j_; }

 private:
  BalasanQuery();
  // Keeps the tree `j` of a reply read whole (none: the text is no JSON) or the reason there is none.
  void terima(const Reply& reply, std::shared_ptr<const nlohmann::json> j);
  bool ok_ = false;
  bool bukan_json_ = false;
  std::string error_;
  std::shared_ptr<const nlohmann::json> j_;
};

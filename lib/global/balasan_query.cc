#include "global/balasan_query.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ruang_besar.h"
#include "global/global.h"
#include "global/server.h"

namespace {

using json = nlohmann::json;

std::string teks_error(const json& j) {
  auto it = j.find("error");
  if (it == j.end() || it->is_null()) return "";
  return it->is_string() ? it->get<std::string>() : it->dump();
}

const json& anggota(const json& j, const std::string& nama) {
  auto it = j.find(nama);
  if (it == j.end() || !it->is_object()) throw std::runtime_error("Data '" + nama + "' tidak ada");
  return *it;
}


// Builds a reply's tree as json::parse does, except for the elements of the "data" array of
// result `nama` (the top-level member of that name): each goes to `tiap` once it is read and is
// left out of the tree. A row's cells are written over the previous row's, so their texts reuse
// the memory of the row before.
class BacaBaris final : public json::json_sax_t {
 public:
  BacaBaris(const std::string& nama, const std::function<void(const json&)>& tiap) : nama_(nama), tiap_(tiap) {}

  json akar;

  bool null() override { return nilai(nullptr); }
  bool boolean(bool v) override { return nilai(v); }
  bool number_integer(number_integer_t v) override { return nilai(v); }
  bool number_unsigned(number_unsigned_t v) override { return nilai(v); }
  bool number_float(number_float_t v, const string_t&) override { return nilai(v); }
  bool string(string_t& v) override {
    if (!tumpuk_.empty() && tumpuk_.back() == &baris_ && k_ < baris_.size() && baris_[k_].is_string()) {
      baris_[k_++].get_ref<string_t&>() = v;
      return true;
    }
    return nilai(v);
  }
  bool binary(binary_t&) override { return false; }  // JSON text holds none
  bool start_object(std::size_t) override { return buka(json::value_t::object); }
  bool key(string_t& k) override {
    if (tumpuk_.size() == 1) kunci1_ = k;
    else if (tumpuk_.size() == 2) kunci2_ = k;
    anggota_ = &(*tumpuk_.back())[k];
    return true;
  }
  bool end_object() override { return tutup(); }
  bool start_array(std::size_t) override {
    if (data_ && tumpuk_.back() == data_) {  // a row
      if (!baris_.is_array()) baris_ = json::array();
      k_ = 0;
      tumpuk_.push_back(&baris_);
      return true;
    }
    const bool data = !data_ && tumpuk_.size() == 2 && tumpuk_[0]->is_object() && tumpuk_[1]->is_object() &&
                      kunci1_ == nama_ && kunci2_ == "data";
    buka(json::value_t::array);
    if (data) data_ = tumpuk_.back();
    return true;
  }
  bool end_array() override { return tutup(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Puts a new value where the reading stands and says where it went.
  json* tambah(json&& v) {
    if (tumpuk_.empty()) return &(akar = std::move(v));
    json& atas = *tumpuk_.back();
    if (&atas == data_) return &(lain_ = std::move(v));  // an element that is no row
    if (&atas == &baris_) {
      if (k_ == baris_.size()) baris_.push_back(std::move(v));
      else baris_[k_] = std::move(v);
      return &baris_[k_++];
    }
    if (atas.is_array()) {
      atas.push_back(std::move(v));
      return &atas.back();
    }
    return &(*anggota_ = std::move(v));
  }
  bool nilai(json&& v) {
    if (tambah(std::move(v)) == &lain_) tiap_(lain_);
    return true;
  }
  bool buka(json::value_t jenis) {
    tumpuk_.push_back(tambah(json(jenis)));
    return true;
  }
  bool tutup() {
    json* selesai = tumpuk_.back();
    tumpuk_.pop_back();
    if (selesai == &baris_) {
      baris_.get_ref<json::array_t&>().resize(k_);
      tiap_(baris_);
    } else if (selesai == &lain_) {
      tiap_(lain_);
    }
    return true;
  }

  const std::string& nama_;
  const std::function<void(const json&)>& tiap_;
  std::vector<json*> tumpuk_;  // the open arrays and objects, outermost first
  json* anggota_ = nullptr;    // the member of the open object that the next value fills
  std::string kunci1_, kunci2_;  // the last member names read at the top level and one below
  json* data_ = nullptr;       // the array whose elements go to `tiap_`, once it is open
  json baris_;                 // the row being read
  std::size_t k_ = 0;          // its cells read so far
  json lain_;                  // an element of that array that is no row
};

// Where the rows of result `nama` stand in a reply text, as BacaBaris finds them: the brackets of
// the first "data" array of that top-level member and the commas between its elements. None when
// the text does not balance, there is no such array, or a member name on the two levels looked at
// holds an escape (its text would have to be decoded first).
struct TempatData {
  std::size_t buka = 0, tutup = 0;
  std::vector<std::size_t> koma;
};

std::optional<TempatData> cari_data(const std::string& t, const std::string& nama) {
  struct Wadah {
    bool objek;
    bool kunci;  // an object whose next string is a member name
  };
  std::vector<Wadah> tumpuk;
  std::string kunci1, kunci2;
  TempatData out;
  std::size_t dalam = 0;  // the depth inside the data array, once it is open
  bool tutup = false;
  const char* const p = t.data();
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = p[i];
    if (c == '"') {
      const std::size_t a = i + 1;
      std::size_t j = a;
      bool escape = false;
      for (;;) {
        while (j < n && p[j] != '"' && p[j] != '\\') ++j;
        if (j >= n) return std::nullopt;
        if (p[j] == '"') break;
        escape = true;
        j += 2;
      }
      if (!tumpuk.empty() && tumpuk.back().objek && tumpuk.back().kunci) {
        tumpuk.back().kunci = false;
        if (tumpuk.size() <= 2) {
          if (escape) return std::nullopt;
          (tumpuk.size() == 1 ? kunci1 : kunci2).assign(p + a, j - a);
        }
      }
      i = j;
    } else if (c == '{' || c == '[') {
      const bool data = dalam == 0 && c == '[' && tumpuk.size() == 2 && tumpuk[0].objek && tumpuk[1].objek &&
                        kunci1 == nama && kunci2 == "data";
      tumpuk.push_back({c == '{', c == '{'});
      if (data) out.buka = i, dalam = tumpuk.size();
    } else if (c == '}' || c == ']') {
      if (tumpuk.empty() || tumpuk.back().objek != (c == '}')) return std::nullopt;
      if (dalam && !tutup && tumpuk.size() == dalam) out.tutup = i, tutup = true;
      tumpuk.pop_back();
    } else if (c == ',' && !tumpuk.empty()) {
      if (tumpuk.back().objek) tumpuk.back().kunci = true;
      else if (dalam && !tutup && tumpuk.size() == dalam) out.koma.push_back(i);
    }
  }
  if (!tutup || !tumpuk.empty()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<BalasanQuery> BalasanQuery::baca_sejajar(const Reply& reply, const std::string& nama, std::size_t bagian,
                                                       const std::function<void(std::size_t)>& siapkan,
                                                       const std::function<void(std::size_t, const json&)>& tiap) {
  if (!reply.ok) return std::nullopt;
  const std::string& t = reply.text;
  const std::optional<TempatData> tempat = cari_data(t, nama);
  if (!tempat) return std::nullopt;
  // The reply without the rows: read as usual, it says whether the text is a query reply.
  Reply kerangka{true, t.substr(0, tempat->buka + 1)};
  kerangka.text.append(t, tempat->tutup, std::string::npos);
  BalasanQuery out(kerangka, nama, [](const json&) {});
  if (!out.ok()) return std::nullopt;

  // The elements: none when the brackets hold only blanks, else one more than the commas.
  const std::size_t awal = tempat->buka + 1;
  bool kosong = true;
  for (std::size_t i = awal; i < tempat->tutup && kosong; ++i)
    kosong = t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n';
  const std::size_t jumlah = kosong ? 0 : tempat->koma.size() + 1;
  siapkan(jumlah);
  if (jumlah == 0) return out;

  // Run k reads elements [dari[k], dari[k + 1]) as the data of a reply of its own.
  bagian = std::max<std::size_t>(1, std::min(bagian, jumlah));
  std::vector<std::size_t> dari(bagian + 1);
  for (std::size_t k = 0; k <= bagian; ++k) dari[k] = jumlah * k / bagian;
  struct Hasil {
    bool terbaca = false;
    std::size_t dibaca = 0;
    std::exception_ptr salah;
  };
  std::vector<Hasil> hasil(bagian);
  auto baca = [&](std::size_t k) {
    const std::size_t a = dari[k] == 0 ? awal : tempat->koma[dari[k] - 1] + 1;
    const std::size_t b = dari[k + 1] == jumlah ? tempat->tutup : tempat->koma[dari[k + 1] - 1];
    std::string teks;
    ruang::sediakan(teks, 16 + (b - a));
    teks = "{\"x\":{\"data\":[";
    teks.append(t, a, b - a);
    teks += "]}}";
    Hasil& h = hasil[k];
    std::size_t i = dari[k];
    const std::function<void(const json&)> satu = [&](const json& row) {
      const std::size_t tempat_baris = i++;
      if (h.salah || tempat_baris >= dari[k + 1]) return;
      try {
        tiap(tempat_baris, row);
      } catch (...) {
        h.salah = std::current_exception();
      }
    };
    BacaBaris bb("x", satu);
    h.terbaca = json::sax_parse(teks, &bb);
    h.dibaca = i - dari[k];
  };
  std::vector<std::thread> lain;
  for (std::size_t k = 1; k < bagian; ++k) lain.emplace_back(baca, k);
  baca(0);
  for (auto& th : lain) th.join();
  for (std::size_t k = 0; k < bagian; ++k)
    if (!hasil[k].terbaca || hasil[k].dibaca != dari[k + 1] - dari[k]) return std::nullopt;
  for (const Hasil& h : hasil)
    if (h.salah) std::rethrow_exception(h.salah);
  return out;
}

BalasanQuery::BalasanQuery() : j_(std::make_shared<const json>(json::object())) {}

BalasanQuery::BalasanQuery(const Reply& reply) : BalasanQuery() {
  if (!reply.ok) {
    error_ = reply.teks_gagal();
    return;
  }
  auto j = std::make_shared<json>(json::parse(reply.text, nullptr, false));
  terima(reply, j->is_discarded() ? nullptr : std::move(j));
}

BalasanQuery::BalasanQuery(const Reply& reply, const std::string& nama, const std::function<void(const json&)>& tiap)
    : BalasanQuery() {
  if (!reply.ok) {
    error_ = reply.teks_gagal();
    return;
  }
  BacaBaris baca(nama, tiap);
  const bool terbaca = json::sax_parse(reply.text, &baca);
  terima(reply, terbaca ? std::make_shared<const json>(std::move(baca.akar)) : nullptr);
}

void BalasanQuery::terima(const Reply& reply, std::shared_ptr<const json> j) {
  if (!j || !j->is_object()) {  // cut short on the way, or no query reply
    bukan_json_ = true;
    error_ = reply.text.empty() ? "Jawaban server kosong" : reply.text;
    return;
  }
  if (std::string e = teks_error(*j); !e.empty()) {
    error_ = e;
    return;
  }
  ok_ = true;
  j_ = std::move(j);
}

BalasanQuery BalasanQuery::dari_teks(const std::string& text) { return BalasanQuery(Reply::answered(text, false)); }

bool BalasanQuery::ada(const std::string& nama) const {
  auto it = j_->find(nama);
  return it != j_->end() && it->is_object();
}

const json& BalasanQuery::baris(const std::string& nama) const {
  const json& m = anggota(*j_, nama);
  auto it = m.find("data");
  if (it == m.end() || !it->is_array()) throw std::runtime_error("Data '" + nama + "' tidak ada");
  return *it;
}

long long BalasanQuery::jumlah(const std::string& nama) const {
  const json& m = anggota(*j_, nama);
  auto it = m.find("recordsTotal");
  if (it == m.end() || !it->is_number_integer())
    throw std::runtime_error("recordsTotal '" + nama + "' bukan bilangan bulat");
  return it->get<long long>();
}

std::string BalasanQuery::sel_pertama(const std::string& nama) const {
  const json& rows = baris(nama);
  if (rows.empty() || !rows[0].is_array() || rows[0].empty()) return "";
  return blank_jika_null(rows[0][0]);
}

void BalasanQuery::tiap_baris(const std::string& nama, const std::function<void(const json&)>& f) const {
  for (const json& row : baris(nama)) f(row);
}

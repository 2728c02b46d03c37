#include "global/balasan_query.h"

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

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

}  // namespace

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

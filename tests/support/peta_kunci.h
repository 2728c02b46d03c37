// What a report test writes down for each group-by key of the report (where the key's code stands
// in a row, how many groups it makes). A key of the report that the test's table lacks fails the
// test naming the key and the table, so that a key added to the report says what to add.
#pragma once

#include <map>
#include <stdexcept>
#include <string>

namespace vrtest {

// peta[kunci]; a missing key throws (a test that throws fails with this text).
template <class V>
const V& untuk_kunci(const std::map<std::string, V>& peta, const std::string& kunci, const char* nama_peta) {
  const auto it = peta.find(kunci);
  if (it == peta.end())
    throw std::out_of_range("the group-by key \"" + kunci + "\" has no entry in the test's " + nama_peta +
                            ": give it one");
  return it->second;
}

}  // namespace vrtest

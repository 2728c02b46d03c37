// The precompiled header of the GTK-free code (CMakeLists.txt): the standard library, JSON,
// sigc++ and GLib, which nearly every file of retailcore, the tests and the benchmarks reads.
// Nothing includes it by name.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <glib.h>
#include <glibmm/ustring.h>
#include <nlohmann/json.hpp>
#include <sigc++/sigc++.h>

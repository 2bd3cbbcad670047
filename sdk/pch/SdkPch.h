// The standard headers that nearly every source of the printer SDK includes,
// and the JSON reader a third of them use, parsed once for all its areas.
// Each source still includes what it uses, so it builds the same without this
// header.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

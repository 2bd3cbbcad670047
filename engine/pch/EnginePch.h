// The standard headers that nearly every source of the engine includes,
// parsed once for all its areas. Only standard headers go here: each source
// still includes what it uses, so it builds the same without this header.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

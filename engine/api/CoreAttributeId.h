#pragma once
// The address-book attribute a label object shows, in the API's numbering;
// 0 none.
#include <cstdint>

using CoreAttributeId = int64_t;

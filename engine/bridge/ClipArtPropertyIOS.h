#pragma once
// The clip-art record: a catalogue category and the item's number in it.
#include <cstdint>
#include <string>

struct ClipArtPropertyIOS {
    std::string categoryName;
    int64_t index = 0;
};

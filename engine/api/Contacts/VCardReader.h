#pragma once
// Reads vCard files (2.1, 3.0 and 4.0, many cards a file). A card that is
// broken or too large is skipped and counted; no card is ever half-read.
// Pictures come only from the file itself: a picture given by URL is left out.
#include "VCardContact.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class VCardReader {
public:
    struct Limits {
        size_t maxFileBytes = 32u << 20;
        size_t maxCards = 100000;
        size_t maxCardBytes = 16u << 20;
        size_t maxPropertiesPerCard = 4096;
        size_t maxImageBytes = 10u << 20;
    };
    struct Result {
        std::vector<VCardContact> contacts;
        size_t skipped = 0;  // broken or oversized cards left out
    };

    static Result read(std::string_view text, const Limits& limits);
    static Result read(std::string_view text) { return read(text, Limits{}); }
    // Absent when the file cannot be read or is larger than the limit.
    static std::optional<Result> readFile(const std::string& path, const Limits& limits);
    static std::optional<Result> readFile(const std::string& path) { return readFile(path, Limits{}); }
};

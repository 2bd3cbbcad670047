#pragma once
// The characters a user sees in a text: extended grapheme clusters, each with
// its length in UTF-16 code units (the engine's unit of position).
#include <cstdint>
#include <string>
#include <vector>

std::vector<int64_t> CharacterClusterLengths(const std::string& utf8);

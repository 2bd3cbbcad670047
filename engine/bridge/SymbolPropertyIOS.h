#pragma once
// The symbol record: a symbol font's name and the symbol's place in it.
#include <cstdint>
#include <string>

struct SymbolPropertyIOS {
    std::string fontName;
    int64_t index = 0;
};

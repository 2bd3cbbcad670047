#pragma once
// How a text and its frame adapt to each other; raw values are the engine's.
#include "Enumerable.h"

#include <cstdint>

class NCWTextControl : public EnumerableCase<NCWTextControl, 5> {
public:
    enum Case : int { FIXEDFRAME, LONGTEXT, AUTOLEN, FREE, LONGTEXTFIXED };
    struct Fitting {
        bool bShrink, bAutoLF, bAspectNormal, bAvoidImage, bClipFrame;
    };
    constexpr NCWTextControl(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    // Any engine value outside the other four modes is the automatic length.
    static constexpr NCWTextControl fromEngine(int64_t v) {
        return v == 0 ? FIXEDFRAME : v == 1 ? LONGTEXT : v == 3 ? FREE : v == 4 ? LONGTEXTFIXED : AUTOLEN;
    }
    constexpr Fitting fitting() const {
        constexpr Fitting table[] = {{true, false, true, false, false},
                                     {false, true, true, true, false},
                                     {true, false, true, false, false},
                                     {false, false, false, false, false},
                                     {true, true, true, false, false}};
        return table[position()];
    }
};

#pragma once
// The decoration of a font; the raw values are the ones the engine stores.
#include "Enumerable.h"

#include <cstdint>
#include <optional>

class CoreFontEffect : public EnumerableCase<CoreFontEffect, 8> {
public:
    enum Case : int { NOEFFECT, SHADOWLIGHT, SHADOW, HORIZONTAL, OUTLINE, SURROUND, FRAMEOUT, REVERSAL };
    constexpr CoreFontEffect(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }
    static std::optional<CoreFontEffect> init(int64_t raw) { return atPosition(raw); }
};

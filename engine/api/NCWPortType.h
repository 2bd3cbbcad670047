#pragma once
// How a printer added by hand is connected; the raw values are the engine's.
#include "Enumerable.h"

#include <optional>
#include <string>

class NCWPortType : public EnumerableCase<NCWPortType, 3> {
public:
    enum Case : int { LAN, USB, Bluetooth };
    constexpr NCWPortType(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    std::string rawValue() const {
        static const char* const names[] = {"LAN", "USB", "Bluetooth"};
        return names[position()];
    }
    static std::optional<NCWPortType> init(const std::string& raw) {
        for (NCWPortType p : values())
            if (p.rawValue() == raw) return p;
        return std::nullopt;
    }
};

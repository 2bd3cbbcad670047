#pragma once
// The kinds a caller can ask the object manager for, with the engine object
// type each is created by (-1: never created).
#include "Enumerable.h"

#include <cstdint>
#include <optional>

class NCWObject;

class NCWObjectType : public EnumerableCase<NCWObjectType, 14> {
public:
    enum Case : int {
        TEXT,
        DATETIME,
        FRAME,
        SYMBOL,
        BARCODE,
        IMAGE,
        POLY,
        RECT,
        CALENDAR,
        CLIPART,
        TABLE,
        ARRANGE,
        GROUP,
        BACKGROUND
    };
    constexpr NCWObjectType(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }

    constexpr int64_t coreObjectType() const {
        constexpr int64_t types[] = {13, 12, 4, 1, 0, 5, 3, 2, 14, 6, 10, 11, 16, -1};
        return types[position()];
    }
    // The kind of an API object by its class; none for a plain object.
    static std::optional<NCWObjectType> type(const NCWObject& object);
};

#pragma once
// The label's direction on screen and the unit lengths are shown in.
#include "RawEnum.h"

#include <QString>

enum class LabelDirection : int64_t { vertically = 0, horizontally = 1 };

inline std::optional<LabelDirection> labelDirection(int64_t rawValue) {
    return rawEnumCase(rawValue, LabelDirection::vertically, LabelDirection::horizontally);
}

enum class LabelDisplayUnit : int64_t { millimeter = 0, inch = 1 };

inline std::optional<LabelDisplayUnit> labelDisplayUnit(int64_t rawValue) {
    return rawEnumCase(rawValue, LabelDisplayUnit::millimeter, LabelDisplayUnit::inch);
}

// The suffix shown after a length: the inch sign is the straight double quote.
inline QString unitString(LabelDisplayUnit unit) {
    return unit == LabelDisplayUnit::inch ? QStringLiteral("\"") : QStringLiteral("mm");
}

#pragma once
// The advanced print options the settings store keeps.
#include "RawEnum.h"

namespace PrintDetail {

enum class HalfTone : int64_t { LogoText = 0, TextGraphics = 1, General = 2 };
inline std::optional<HalfTone> halfTone(int64_t rawValue) {
    return rawEnumCase(rawValue, HalfTone::LogoText, HalfTone::General);
}

enum class StartPrinting : int64_t { AfterRacievingData = 0, AfterOnePage = 1 };
inline std::optional<StartPrinting> startPrinting(int64_t rawValue) {
    return rawEnumCase(rawValue, StartPrinting::AfterRacievingData, StartPrinting::AfterOnePage);
}

}  // namespace PrintDetail

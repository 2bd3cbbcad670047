#pragma once
// The settings of an arranged text. Start and end are degrees on a circle,
// percentages of the guide otherwise.
#include <cstdint>
#include <string>

struct ArrangePropertyIOS {
    std::string textData;
    int64_t category = 0;
    int64_t orient = 0;
    int64_t HAlign = 0;
    int64_t VAlign = 0;
    bool direction = false;
    int64_t charWidth = 0;
    int64_t charGap = 0;
    int64_t startAngle = 0;
    int64_t endAngle = 0;
    int64_t offsetFromBaseline = 0;
    bool fixRate = false;
};

#pragma once
// The editor's two calendar layouts over the engine's four formats: a file
// made for the other region maps to the local format of the same layout.
// Header-only, so the document can use it without the panels' library.
#include "Enumerable.h"
#include "Object/NCWCalendarEnums.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

class CalendarFormatMenuItem : public EnumerableCase<CalendarFormatMenuItem, 2> {
public:
    enum Case : int { SingleLine, Normal };
    constexpr CalendarFormatMenuItem(Case c) : EnumerableCase(c) {}
    constexpr Case value() const { return static_cast<Case>(position()); }
    constexpr int64_t rawValue() const { return position(); }

    static std::vector<CalendarFormatMenuItem> list() { return {SingleLine, Normal}; }

    // Every engine format maps; the optional is the declared contract.
    static std::optional<CalendarFormatMenuItem> init(NCWCalendarFormat format) {
        switch (format.value()) {
            case NCWCalendarFormat::Japan1:
            case NCWCalendarFormat::Other1: return SingleLine;
            case NCWCalendarFormat::Japan2:
            case NCWCalendarFormat::Other2: return Normal;
        }
        return std::nullopt;
    }

    QString getString() const {
        return QCoreApplication::translate("Localizable", value() == SingleLine ? "Single Line" : "Normal");
    }

    NCWCalendarFormat getNgxUnit() const {
        const std::vector<NCWCalendarFormat> formats = NCWCalendarFormat::getFormatList();
        const NCWCalendarFormat japan = value() == SingleLine ? NCWCalendarFormat::Japan1 : NCWCalendarFormat::Japan2;
        const NCWCalendarFormat other = value() == SingleLine ? NCWCalendarFormat::Other1 : NCWCalendarFormat::Other2;
        return std::find(formats.begin(), formats.end(), japan) != formats.end() ? japan : other;
    }
};

// Texture and pattern fills under text, date and time stamps and calendars:
// the print image of the filled object is, wherever its own ink is not, the
// print image of a rectangle of the same frame and fill.
#include "ApiTestSupport.h"
#include "../bridge/StampKindsLinked.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using api_test::ApiTest;

namespace {

struct TextFillCase {
    NCWFillType method;
    int64_t index;
};

// Every pattern the panel offers (0 to 59) and the first textures. Patterns
// 0 and 1 are painted by the pattern brush, the others from their tiles.
std::vector<TextFillCase> TextFills() {
    std::vector<TextFillCase> fills;
    for (int64_t i = 0; i < 60; ++i) fills.push_back({NCWFillType::Pattern, i});
    for (int64_t i = 0; i < 4; ++i) fills.push_back({NCWFillType::Texture, i});
    return fills;
}

enum class TextFillKind { Text, Datetime, Calendar };

const char* TextFillKindName(TextFillKind k) {
    return k == TextFillKind::Text ? "text" : k == TextFillKind::Datetime ? "date/time" : "calendar";
}

class TextFill : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        bridge_test::LinkStampKinds();
    }

    // The object of that kind placed on a fresh label, filled or not; its
    // frame after layout in `frame`.
    std::optional<NCWRasterImage> PrintObject(TextFillKind kind, const TextFillCase* fill, DRect& frame) {
        NCWNgx doc(NCWPrinter::HV_620W);
        NCWObjectManager& manager = doc.sheet().objectManager();
        const DRect area = doc.sheet().paper().printRect();
        std::shared_ptr<NCWObject> o;
        if (kind == TextFillKind::Text) {
            auto t = AddText(doc, "Fill AB");
            if (!t) return std::nullopt;
            t->setControl(NCWTextControl::FREE);
            t->setFontSize(24);
            t->setPosition({area.origin.x + 100, area.origin.y + 40});
            o = t;
        } else if (kind == TextFillKind::Datetime) {
            auto d = std::dynamic_pointer_cast<NCWDatetime>(manager.newObject(NCWObjectType::DATETIME));
            if (!d) return std::nullopt;
            manager.add(d);
            d->setIsAuto(false);
            d->setDateOrTime(true);
            d->setDateFormat(NCWDateFormat::Y4M2D2_Slash);
            d->setYear(2018);
            d->setMonth(3);
            d->setDay(20);
            d->setFontSize(24);
            d->setObjRect(DRect(area.origin.x + 100, area.origin.y + 40, 1600, 400));
            o = d;
        } else {
            auto c = std::dynamic_pointer_cast<NCWCalendar>(manager.newObject(NCWObjectType::CALENDAR));
            if (!c) return std::nullopt;
            manager.add(c);
            c->setStartingYear(2018);
            c->setStartingMonth(NCWCalendarMonth::March);
            c->setTimePeriod(1);
            c->setObjRect(DRect(area.origin.x + 100, area.origin.y + 20, 1400, 560));
            o = c;
        }
        o->setLineStyle(NCWFigureLineStyle::None);
        if (fill) {
            o->setFillMethod(fill->method);
            o->setBrushHatch(fill->index);
        }
        frame = o->objRect();
        return doc.getPrintingImage(0);
    }

    std::optional<NCWRasterImage> PrintRectangle(const DRect& frame, const TextFillCase& fill) {
        NCWNgx doc(NCWPrinter::HV_620W);
        auto r = std::dynamic_pointer_cast<NCWRect>(doc.sheet().objectManager().newObject(NCWObjectType::RECT));
        if (!r) return std::nullopt;
        doc.sheet().objectManager().add(r);
        r->setObjRect(frame);
        r->setLineStyle(NCWFigureLineStyle::None);
        r->setFillMethod(fill.method);
        r->setBrushHatch(fill.index);
        return doc.getPrintingImage(0);
    }
};

bool TextFillIsWhite(const NCWRasterImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return true;
    return (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

}  // namespace

TEST_F(TextFill, FilledObjectsEqualAFilledRectangleOutsideTheirInk) {
    for (TextFillKind kind : {TextFillKind::Text, TextFillKind::Datetime, TextFillKind::Calendar}) {
        DRect plainFrame;
        const std::optional<NCWRasterImage> plain = PrintObject(kind, nullptr, plainFrame);
        ASSERT_TRUE(plain) << TextFillKindName(kind);
        for (const TextFillCase& fill : TextFills()) {
            SCOPED_TRACE(std::string(TextFillKindName(kind)) +
                         (fill.method == NCWFillType::Pattern ? " pattern " : " texture ") +
                         std::to_string(fill.index));
            DRect frame;
            const std::optional<NCWRasterImage> filled = PrintObject(kind, &fill, frame);
            ASSERT_TRUE(filled);
            const std::optional<NCWRasterImage> rect = PrintRectangle(frame, fill);
            ASSERT_TRUE(rect);
            ASSERT_EQ(filled->width, rect->width);
            ASSERT_EQ(filled->height, rect->height);
            ASSERT_EQ(plain->width, rect->width);
            // The object's own ink, grown by a pixel for its smoothed edges,
            // is what the fill may not be seen through.
            long compared = 0, differing = 0, fillInk = 0;
            for (int y = 0; y < rect->height; ++y)
                for (int x = 0; x < rect->width; ++x) {
                    bool ink = false;
                    for (int dy = -1; dy <= 1 && !ink; ++dy)
                        for (int dx = -1; dx <= 1 && !ink; ++dx) ink = !TextFillIsWhite(*plain, x + dx, y + dy);
                    if (ink) continue;
                    ++compared;
                    fillInk += !TextFillIsWhite(*rect, x, y);
                    differing += (filled->pixel(x, y) & 0xFFFFFF) != (rect->pixel(x, y) & 0xFFFFFF);
                }
            if (fill.method == NCWFillType::Texture && fillInk == 0) continue;  // no such texture in this build
            // Pattern 0 is the blank tile.
            if (fill.method == NCWFillType::Texture || fill.index > 0) {
                EXPECT_GT(fillInk, 100) << "the rectangle shows its fill";
            }
            EXPECT_EQ(differing, 0) << "of " << compared << " pixels outside the object's ink";
        }
    }
}

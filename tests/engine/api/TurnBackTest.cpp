// Turning the writing of an object (vertical or horizontal, the way an
// arranged text's characters stand or run, the way a calendar's months
// follow each other) and turning it back draws what a fresh object in that
// state draws: the print image byte for byte, on a portrait and a landscape
// label, without saving or reopening. What was laid out for the other
// direction must not be kept.
#include "EveryKind.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWTable.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// One object kind with a two-way setting: how to make it on a document, and
// how to put it in either state.
struct Turnable {
    std::string name;
    std::function<std::shared_ptr<NCWObject>(NCWNgx&, const DRect&)> make;
    std::function<void(NCWObject&, bool)> set;
};

class TurnBackTest : public api_test::EveryKindTest {
protected:
    static void FixStamp(NCWDatetime& stamp, bool date) {
        stamp.setDateOrTime(date);
        stamp.setIsAuto(false);
        stamp.setYear(2026);
        stamp.setMonth(12);
        stamp.setDay(29);
        stamp.setHour(9);
        stamp.setMinute(41);
    }

    static std::shared_ptr<NCWObject> Placed(NCWNgx& doc, NCWObjectType type, const DRect& rect) {
        auto made = Added(doc, type);
        if (made) made->setObjRect(rect);
        return made;
    }

    // The text object of a table's first cell, made for it.
    static std::shared_ptr<NCWText> CellText(NCWNgx& doc, const DRect& rect) {
        auto table = std::dynamic_pointer_cast<NCWTable>(Placed(doc, NCWObjectType::TABLE, rect));
        if (!table) return nullptr;
        auto text = std::dynamic_pointer_cast<NCWText>(
            doc.sheet().objectManager().createObject(table->cell(1, 1)->iCell()->getTextObject(true)));
        if (text) text->setText("Cell 12");
        return text;
    }

    static std::vector<Turnable> Turnables() {
        auto vertical = [](NCWObject& o, bool on) {
            if (auto* t = dynamic_cast<NCWTextProperty*>(&o)) t->setVertical(on);
        };
        std::vector<Turnable> kinds;
        kinds.push_back({"text",
                         [](NCWNgx& doc, const DRect& r) {
                             auto text = AddText(doc, "Turn 2026");
                             if (text) text->setObjRect(r);
                             return std::shared_ptr<NCWObject>(text);
                         },
                         vertical});
        for (const bool date : {true, false})
            kinds.push_back({date ? "date" : "time",
                             [date](NCWNgx& doc, const DRect& r) {
                                 auto stamp = std::dynamic_pointer_cast<NCWDatetime>(
                                     Placed(doc, NCWObjectType::DATETIME, r));
                                 if (stamp) FixStamp(*stamp, date);
                                 return std::shared_ptr<NCWObject>(stamp);
                             },
                             vertical});
        // As the editor makes one on a portrait label, turned before its
        // date and format are sent; the format is chosen again after each
        // turn too.
        kinds.push_back({"date, its format chosen after each turn",
                         [](NCWNgx& doc, const DRect& r) {
                             auto stamp = std::dynamic_pointer_cast<NCWDatetime>(
                                 Placed(doc, NCWObjectType::DATETIME, r));
                             return std::shared_ptr<NCWObject>(stamp);
                         },
                         [](NCWObject& o, bool on) {
                             auto& stamp = dynamic_cast<NCWDatetime&>(o);
                             stamp.setVertical(on);
                             FixStamp(stamp, true);
                             stamp.setDateFormat(NCWDateFormat::Y4M2D2_Slash);
                         }});
        auto arranged = [](NCWNgx& doc, const DRect& r) {
            auto a = std::dynamic_pointer_cast<NCWArrangeText>(Placed(doc, NCWObjectType::ARRANGE, r));
            if (a) a->setText("Arranged 7");
            return std::shared_ptr<NCWObject>(a);
        };
        kinds.push_back({"arranged text, characters standing", arranged, [](NCWObject& o, bool on) {
                             dynamic_cast<NCWArrangeText&>(o).setOrient(on ? NCWArrangeOrient::Top
                                                                           : NCWArrangeOrient::Online);
                         }});
        kinds.push_back({"arranged text, reversed", arranged,
                         [](NCWObject& o, bool on) { dynamic_cast<NCWArrangeText&>(o).setDirection(on); }});
        auto calendar = [](NCWNgx& doc, const DRect& r) {
            auto c = std::dynamic_pointer_cast<NCWCalendar>(Placed(doc, NCWObjectType::CALENDAR, r));
            if (!c) return std::shared_ptr<NCWObject>();
            c->setFormat(NCWCalendarFormat::Other2);
            c->setStartingYear(2026);
            c->setStartingMonth(NCWCalendarMonth::November);
            c->setTimePeriod(2);
            return std::shared_ptr<NCWObject>(c);
        };
        kinds.push_back({"calendar, months in a row or a column", calendar, [](NCWObject& o, bool on) {
                             dynamic_cast<NCWCalendar&>(o).setArrangement(on ? NCWCalendarArrangement::Column1
                                                                             : NCWCalendarArrangement::Row1);
                         }});
        kinds.push_back({"calendar, months by rows or by columns", calendar, [](NCWObject& o, bool on) {
                             auto& c = dynamic_cast<NCWCalendar&>(o);
                             c.setArrangement(NCWCalendarArrangement::Column2);
                             c.setOrder(on ? NCWCalendarOrder::Row : NCWCalendarOrder::Column);
                         }});
        kinds.push_back(
            {"table cell text",
             [](NCWNgx& doc, const DRect& r) { return std::shared_ptr<NCWObject>(CellText(doc, r)); },
             vertical});
        return kinds;
    }

    static std::optional<NCWRasterImage> Printed(NCWNgx& doc) { return doc.getPrintingImage(1); }

    static bool Inked(const NCWRasterImage& image) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.pixel(x, y) != 0xFFFFFFFFu) return true;
        return false;
    }

    // Where two print images differ; empty when they are the same bytes.
    static std::string Differs(const std::optional<NCWRasterImage>& got,
                               const std::optional<NCWRasterImage>& want) {
        if (!got || !want) return "no print image";
        if (got->width != want->width || got->height != want->height || got->stride != want->stride)
            return "another size";
        if (got->data == want->data) return "";
        int count = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < got->height; ++y)
            for (int x = 0; x < got->width; ++x)
                if (got->pixel(x, y) != want->pixel(x, y)) {
                    if (count++ == 0) firstX = x, firstY = y;
                }
        return std::to_string(count) + " pixels differ, the first at (" + std::to_string(firstX) + ", " +
               std::to_string(firstY) + ")";
    }
};

TEST_F(TurnBackTest, TurningAndTurningBackDrawsWhatAFreshObjectInThatStateDraws) {
    // The states an object passes through, each drawn, the last compared.
    const std::vector<std::vector<bool>> paths = {
        {false, true}, {true, false}, {false, true, false}, {true, false, true}};
    // A small square frame, where a text fitted to it wraps at one size and
    // not at the next, and an oblong one, in label units.
    const DSize frames[] = {{150, 150}, {300, 150}};
    for (const NCWPaperOrientation orientation :
         {NCWPaperOrientation::Portrait, NCWPaperOrientation::Landscape})
        for (const DSize& frame : frames)
            for (const Turnable& kind : Turnables())
                for (const std::vector<bool>& path : paths) {
                    std::string what =
                        kind.name +
                        (orientation == NCWPaperOrientation::Portrait ? ", portrait" : ", landscape") + ", " +
                        std::to_string(int(frame.width)) + " x " + std::to_string(int(frame.height)) + ",";
                    for (const bool on : path) what += on ? " on" : " off";
                    SCOPED_TRACE(what);
                    auto label = [&](NCWNgx& doc) {
                        doc.sheet().paper().setOrientation(orientation);
                        const DRect area = doc.sheet().paper().printRect();
                        return DRect(area.origin.x + 4, area.origin.y + 4, frame.width, frame.height);
                    };

                    NCWNgx fresh(NCWPrinter::HV_620W);
                    const DRect rect = label(fresh);
                    auto once = kind.make(fresh, rect);
                    ASSERT_NE(once, nullptr);
                    kind.set(*once, path.back());
                    const std::optional<NCWRasterImage> want = Printed(fresh);
                    ASSERT_TRUE(want);
                    ASSERT_TRUE(Inked(*want)) << "the fresh object draws nothing to compare";

                    NCWNgx turned(NCWPrinter::HV_620W);
                    ASSERT_EQ(label(turned), rect);
                    auto object = kind.make(turned, rect);
                    ASSERT_NE(object, nullptr);
                    std::optional<NCWRasterImage> got;
                    for (const bool on : path) {
                        kind.set(*object, on);
                        got = Printed(turned);
                    }
                    EXPECT_EQ(Differs(got, want), "");
                    EXPECT_EQ(object->objRect(), once->objRect());
                }
}

}  // namespace

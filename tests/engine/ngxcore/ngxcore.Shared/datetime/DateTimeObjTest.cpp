// The date/time object: properties, its text:datetime element, sizing and
// drawing with the marker.
#include "datetime/DateTimeObj.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "DateTimeTestSupport.h"
#include "TextCanvas.h"
#include "canvas/NxCanvas.h"
#include "datetime/CalendarObj.h"
#include "objects/NxObjList.h"
#include "objects/NxObjRegistry.h"
#include "objects/NxObjRoot.h"
#include "package/NgxCtrl.h"
#include "printer/sheet/LaySheet.h"
#include "table/TableFontDispatch.h"

namespace ngxcore {
namespace {

using datetime_test::Utf8;
using document_test::Shell;

// These tests drive date/time and calendar objects through their whole life: settings clamped on
// entry, written as XML, read back, sized to their text and drawn. The base fixture supplies the
// XML path: Write turns a list into a document, Read rebuilds objects from it, and Load splices
// hand-made children into a written element to reach the reader's defaults. A second fixture adds
// a canvas that records texts and bitmaps, so drawing is checked by what arrives there and by the
// run left in m_strText. New objects take their starting settings and fonts from shared panels, so
// a setting made on one object can show up in the next.
class DateTimeObject : public datetime_test::DateTimeTest {
protected:
    // Deletes whatever it still holds when it goes out of scope, so its objects must come from
    // new, and an object handed on elsewhere has to be taken out of the list first.
    struct OwnedList : CNxObjList {
        ~OwnedList() override {
            for (CNxObj* o : *this) delete o;
        }
    };

    // The list as the body of a fresh document, as text.
    static std::string Write(CNxObjList& list) {
        CNgxCtrl ctx(nullptr, 0);
        EXPECT_TRUE(ctx.InitXMLPaser(0));
        ctx.CreateXML("document");
        xmlNodePtr body = ctx.CreateBodyNode();
        list.SerializeXML(ctx, body, true);
        uint32_t length = 0;
        char* text = ctx.SaveBuffer(&length);
        // The text is copied before the buffer is freed, and a null buffer becomes an empty
        // string, which the callers then report as a failed search or comparison.
        std::string out(text ? text : "", text ? length : 0);
        std::free(text);
        return out;
    }

    // Reads every object of a body written by Write.
    static void Read(const std::string& text, OwnedList& out) {
        CNgxCtrl reader(nullptr, 0);
        // A failed load returns from this helper alone and the calling test runs on with an empty
        // list, which is why callers check the size before they touch an element.
        ASSERT_TRUE(reader.LoadBuffer(text.c_str(), uint32_t(text.size())));
        // Walks the siblings below the document node and skips text nodes and other elements, so
        // that just the children of a body are handed to the object reader.
        for (xmlNodePtr c = reader.GetDocNode()->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(c->name)) == "body")
                out.SerializeXML(reader, c, false);
    }

    // Reads an element of T whose own children (from the one named first on)
    // are replaced by the given ones.
    template <typename T>
    std::unique_ptr<T> Load(const char* element, const char* first, const std::string& children) {
        // Writes a default T to get a valid envelope, then replaces everything from the named
        // child up to the closing tag. The attributes of the element itself stay as written, so a
        // test controls the children alone.
        OwnedList list;
        auto* prototype = new T();
        prototype->m_rect = CRect(0, 0, 2880, 720);
        list.push_back(prototype);
        std::string text = Write(list);
        const size_t own = text.find(std::string("<text:") + first);
        const size_t end = text.find(std::string("</text:") + element + ">");
        // Both marks must be present and in order, or the substr calls below would cut the wrong
        // piece. The failure is added by hand because an ASSERT macro cannot return from a
        // function that yields a value.
        if (own == std::string::npos || end == std::string::npos || own > end) {
            ADD_FAILURE() << text;
            return nullptr;
        }
        text = text.substr(0, own) + children + text.substr(end);
        OwnedList back;
        Read(text, back);
        if (back.size() != 1) {
            ADD_FAILURE() << back.size();
            return nullptr;
        }
        T* obj = dynamic_cast<T*>(back.front());
        // The list gives the object up before the unique_ptr takes it, otherwise both would delete
        // it. If the cast failed, the list keeps the object and deletes it, and the caller gets
        // null.
        if (obj) back.clear();
        return std::unique_ptr<T>(obj);
    }

    // Canonical XML puts attributes and namespace declarations in a fixed order, so two documents
    // can be compared as plain strings.
    static std::string C14n(const std::string& xml) {
        document_test::TempFolder dir;
        const std::string path = dir / "label.xml";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before xmllint opens it.
        std::ofstream(path, std::ios::binary) << xml;
        return Shell("xmllint --c14n '" + path + "'");
    }
};

TEST_F(DateTimeObject, PropertiesAreClampedAndReadBack) {
    CDateTimeObj d(CRect(0, 0, 2880, 720), 0);
    _DateTimeProperty p;
    // Each of these values lies outside its range and ends at the nearest limit: year 1900 becomes
    // 1972, month 0 becomes 1, day 40 becomes 31, hour -1 becomes 0 and minute 75 becomes 59.
    p.nYear = 1900, p.nMonth = 0, p.nDay = 40, p.nHour = -1, p.nMinute = 75;
    p.bDateOrTime = true, p.nFormat = 8, p.nForwardUnit = 3, p.nForwardPeriod = -2;
    d.SetProperties(p);
    _DateTimeProperty q;
    d.GetProperties(q);
    EXPECT_EQ(q.nYear, 1972);
    EXPECT_EQ(q.nMonth, 1);
    EXPECT_EQ(q.nDay, 31);
    EXPECT_EQ(q.nHour, 0);
    EXPECT_EQ(q.nMinute, 59);
    EXPECT_EQ(q.nFormat, 8);
    EXPECT_EQ(q.nForwardUnit, 3);
    // The property carries a small index while the drawing part keeps an identifier: unit 3 is
    // stored as 18855, and GetProperties turns it back into 3.
    EXPECT_EQ(d.m_DateTimeDraw.m_nForwardUnit, 18855);
    // The upper end of the year range: 12000 is cut to 9999.
    p.nYear = 12000;
    d.SetProperties(p);
    EXPECT_EQ(d.m_DateTimeDraw.m_nYear, 9999);
    EXPECT_EQ(d.m_fontCur.m_nUnderline, 0);
    EXPECT_EQ(d.m_fontCur.m_nStrikeout, 0);
    std::u16string name;
    d.GetObjectName(name);
    EXPECT_EQ(name, u"DateTime");
    // An object outside any document hands its settings to the next one.
    CDateTimeObj next;
    // Format index 8, set on the first object, arrives here as identifier 18718 although nothing
    // was set on this object.
    EXPECT_EQ(next.m_DateTimeDraw.m_nFormat, 18718);
}

TEST_F(DateTimeObject, ElementRoundTripsCanonically) {
    // The list deletes the three objects made below, so the test frees none of them itself.
    OwnedList list;
    auto* date = new CDateTimeObj(CRect(0, 0, 2880, 720), 0);
    date->m_DateTimeDraw.m_nFormat = 18725;
    date->m_DateTimeDraw.m_nHorzAlign = 2;
    date->m_DateTimeDraw.m_bForward = 1;
    date->m_DateTimeDraw.m_nForwardUnit = 18856;
    // A negative period goes back in time, so the sign has to survive the writing and reading too.
    date->m_DateTimeDraw.m_nForwardPeriod = -3;
    date->m_DateTimeDraw.m_nYear = 1999, date->m_DateTimeDraw.m_nMonth = 7, date->m_DateTimeDraw.m_nDay = 4;
    auto* time = new CDateTimeObj(CRect(0, 1000, 2880, 1720), 0);
    time->m_DateTimeDraw.m_nMode = 1;
    time->m_DateTimeDraw.m_nFormat = 18908;
    time->m_DateTimeDraw.m_nHour = 23, time->m_DateTimeDraw.m_nMinute = 5;
    auto* calendar = new CCalendarObj(CRect(0, 2000, 4000, 4000));
    calendar->m_DateTimeDraw.m_nFormat = 18305;
    calendar->m_DateTimeDraw.m_bPublicHolidays[4] = 1;
    list.push_back(date);
    list.push_back(time);
    list.push_back(calendar);
    const std::string first = Write(list);
    // These searches match the written names and values letter for letter, spelling included. They
    // pin the file format itself, which a round trip alone would not notice if reader and writer
    // changed together.
    EXPECT_NE(first.find("horizontalAlignment=\"RIGHT\""), std::string::npos);
    EXPECT_NE(first.find("mode=\"TIME\""), std::string::npos);
    EXPECT_NE(first.find("units=\"MONTHS\""), std::string::npos);
    EXPECT_NE(first.find("date=\"1999-07-04\""), std::string::npos);
    EXPECT_NE(first.find("weekHolyday=\"1 0 0 0 0 0 1\""), std::string::npos);
    EXPECT_NE(first.find("addtion=\"true\""), std::string::npos);

    OwnedList back;
    Read(first, back);
    ASSERT_EQ(back.size(), 3u);
    // Objects come back in the order they were written, so the second one is the time object.
    auto* t = dynamic_cast<CDateTimeObj*>(*std::next(back.begin()));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_DateTimeDraw.m_nMode, 1);
    EXPECT_EQ(t->m_DateTimeDraw.m_nFormat, 18908);
    EXPECT_EQ(dynamic_cast<CDateTimeObj*>(back.front())->m_DateTimeDraw.m_nHorzAlign, 2);
    // Writing the objects read back exposes any written setting that the reader drops or alters,
    // also those without a check of their own above.
    const std::string again = Write(back);
    // If xmllint failed, both canonical texts would be empty and the comparison below would pass,
    // so an empty result is ruled out first.
    EXPECT_FALSE(C14n(first).empty());
    EXPECT_EQ(C14n(first), C14n(again));
}

TEST_F(DateTimeObject, MissingAttributesReadTheirDefaults) {
    // An element without attributes: each value checked below is a default, giving 1 January 2007
    // in format 18736.
    auto plain = Load<CDateTimeObj>("datetime", "dateTimeStyle", "<text:dateTimeStyle/>");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->m_DateTimeDraw.m_nYear, 2007);
    EXPECT_EQ(plain->m_DateTimeDraw.m_nMonth, 1);
    EXPECT_EQ(plain->m_DateTimeDraw.m_nDay, 1);
    EXPECT_EQ(plain->m_DateTimeDraw.m_nFormat, 18736);
    EXPECT_EQ(plain->m_DateTimeDraw.m_bPrintCurrentDateTime, 1);
    EXPECT_EQ(plain->m_DateTimeDraw.m_nVertAlign, 1);

    // A date may stop early: "1999-7" gives year and month, and the missing day becomes 1. The
    // style element is left out altogether here.
    auto partial = Load<CDateTimeObj>("datetime", "dateTimeStyle", "<text:dateAndTime date=\"1999-7\" hour=\"4\"/>");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->m_DateTimeDraw.m_nYear, 1999);
    EXPECT_EQ(partial->m_DateTimeDraw.m_nMonth, 7);
    EXPECT_EQ(partial->m_DateTimeDraw.m_nDay, 1);
    EXPECT_EQ(partial->m_DateTimeDraw.m_nHour, 4);

    // The format number does not fit into 32 bits. The check is that the element still loads with
    // its mode; the resulting format is left open.
    auto time = Load<CDateTimeObj>("datetime", "dateTimeStyle", "<text:dateTimeStyle mode=\"TIME\" format=\"99999999999\"/>");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->m_DateTimeDraw.m_nMode, 1);
    // The default format depends on the mode: TIME without a format gets 18899, where a plain
    // element gets 18736.
    auto timeDefault = Load<CDateTimeObj>("datetime", "dateTimeStyle", "<text:dateTimeStyle mode=\"TIME\"/>");
    ASSERT_TRUE(timeDefault);
    EXPECT_EQ(timeDefault->m_DateTimeDraw.m_nFormat, 18899);
}

TEST_F(DateTimeObject, FreeFrameFollowsTheTextAndFixedFrameShrinksIt) {
    CDateTimeObj d(CRect(0, 0, 100, 100), 0);
    d.m_DateTimeDraw.m_nFormat = 18717;
    // With this flag off the stored date is shown instead of the current one, so the measured text
    // does not change from day to day.
    d.m_DateTimeDraw.m_bPrintCurrentDateTime = 0;
    d.m_fontCur.SetPoint(200, 200);
    d.m_DateTimeDraw.m_bFixedFrame = 0;
    d.SetInitSize();
    const CRect free = d.m_rect;
    EXPECT_GT(free.Width(), free.Height());
    EXPECT_GT(free.Width(), 100);

    // A fixed frame much smaller than the text: the size drops to fit or to 10.
    d.m_DateTimeDraw.m_bFixedFrame = 1;
    d.m_rect = CRect(0, 0, 300, 100);
    d.SetInitSize();
    EXPECT_LT(d.m_fontCur.m_nPoint, 200);
    EXPECT_EQ(d.m_rect, CRect(0, 0, 300, 100));
    // No size fits into a 2 by 2 frame, so the shrinking has to end at its lower limit of 10
    // instead of going on to zero.
    d.m_rect = CRect(0, 0, 2, 2);
    d.SetInitSize();
    EXPECT_EQ(d.m_fontCur.m_nPoint, 10);
    // A roomy fixed frame keeps the reference size.
    d.m_rect = CRect(0, 0, 20000, 5000);
    d.SetInitSize();
    EXPECT_EQ(d.m_fontCur.m_nPoint, 200);

    // Turned a quarter, a free frame stands upright.
    d.m_DateTimeDraw.m_bFixedFrame = 0;
    // A quarter turn swaps the sides: the length of the text now counts as the height of the
    // frame.
    d.m_nAngle = 90;
    d.m_rect = CRect(0, 0, 100, 100);
    d.SetInitSize();
    EXPECT_GT(d.m_rect.Height(), d.m_rect.Width());
}

class DateTimeDrawing : public DateTimeObject {
protected:
    void SetUp() override {
        DateTimeObject::SetUp();
        auto owned = std::make_unique<test::TextCanvas>();
        // The pointer is taken before the move, since owned is empty afterwards. The canvas owns
        // the recorder, so the pointer is valid as long as the canvas lives.
        recorder = owned.get();
        canvas = std::make_unique<NxCanvas>(std::move(owned));
    }
    std::unique_ptr<NxCanvas> canvas;
    test::TextCanvas* recorder = nullptr;
};

TEST_F(DateTimeDrawing, TurnedTextDrawsWithItsRotation) {
    CDateTimeObj d(CRect(0, 0, 720, 2880), 0);
    d.m_DateTimeDraw.m_nFormat = 18717;
    d.m_DateTimeDraw.m_bPrintCurrentDateTime = 0;
    d.m_DateTimeDraw.m_nYear = 2018, d.m_DateTimeDraw.m_nMonth = 7, d.m_DateTimeDraw.m_nDay = 20;
    // The object's angle is in degrees and the run's rotation in tenths of a degree, so 90 here is
    // expected as 900 in the run.
    d.m_nAngle = 90;
    d.Draw(canvas.get(), INxObj::Print);
    const CNxString& run = d.m_DateTimeDraw.m_strText;
    EXPECT_EQ(Utf8(run.Text()), "2018/07/20");
    EXPECT_EQ(run.m_nRotate, 900);
    // Laid out upright in the turned frame, then turned about its centre.
    EXPECT_GT(run.m_nPosX, 0);
    EXPECT_LT(run.m_nPosX, 720);
    EXPECT_TRUE(recorder->bitmaps.empty()) << "no marker in print";
}

TEST_F(DateTimeDrawing, MultiByteFontsTakeFullWidthDigits) {
    // Along a line as down a column: only the font decides, and only the
    // digits change. The free frame is measured on the text as drawn.
    struct Case {
        bool vertical;
        bool multiByte;
        const char* drawn;
    };
    const Case cases[] = {
        {false, true, "２０１８/０７/２０"},
        {true, true, "２０１８/０７/２０"},
        {false, false, "2018/07/20"},
        {true, false, "2018/07/20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") +
                     (c.multiByte ? ", multi-byte" : ", single-byte"));
        // A new object for each case, so no frame, font or text is carried over from the case
        // before.
        CDateTimeObj d(CRect(0, 0, 2880, 720), 0);
        d.m_DateTimeDraw.m_nFormat = 18717;
        d.m_DateTimeDraw.m_bPrintCurrentDateTime = 0;
        d.m_DateTimeDraw.m_nYear = 2018, d.m_DateTimeDraw.m_nMonth = 7, d.m_DateTimeDraw.m_nDay = 20;
        d.m_DateTimeDraw.m_bVertical = c.vertical;
        d.m_fontCur.SetFaceName(c.multiByte ? u"Noto Sans CJK JP" : u"DejaVu Sans");
        d.m_fontCur.elfLogFont.lfCharSet = c.multiByte ? 128 : 0;
        // Face and character set together must make the font count as the intended kind. Otherwise
        // the expected digits below would be compared under the wrong condition.
        ASSERT_EQ(d.m_fontCur.IsMBFont() != 0, c.multiByte);
        d.m_DateTimeDraw.m_bFixedFrame = 0;
        // Sizing comes before drawing, so the frame must already have been measured with the
        // full-width digits that the drawing puts into the run.
        d.SetInitSize();
        d.Draw(canvas.get(), INxObj::Print);
        const CNxString& run = d.m_DateTimeDraw.m_strText;
        EXPECT_EQ(Utf8(run.Text()), c.drawn);
        const int along = c.vertical ? d.m_rect.Height() : d.m_rect.Width();
        // A positive right overhang widens the frame and a negative one does not narrow it. With a
        // width of 500, an overhang of 20 gives 520, while -20 still gives 500.
        EXPECT_EQ(along, std::max(run.m_nWidth, run.m_nWidth + run.m_nOverhangR));
    }
}

TEST_F(DateTimeDrawing, TheScreenMarkerAnnotatesTheOffset) {
    const struct {
        int unit, period;
        const char* want;
    } cases[] = {{18854, 2, "+2days"}, {18854, -1, "-1day"}, {18857, 1, "+1year"}};
    // The sign is written out for both directions, and the plural follows the amount without its
    // sign: 2 gives "+2days", -1 gives "-1day".
    for (const auto& c : cases) {
        // The recorder collects across draws and is shared by the cases, so it is emptied before
        // each draw whose output is counted.
        recorder->texts.clear();
        recorder->bitmaps.clear();
        CDateTimeObj d(CRect(0, 0, 2880, 720), 0);
        d.m_DateTimeDraw.m_nFormat = 18717;
        d.m_DateTimeDraw.m_bPrintCurrentDateTime = 1;
        d.m_DateTimeDraw.m_bForward = 1;
        d.m_DateTimeDraw.m_nForwardUnit = c.unit;
        d.m_DateTimeDraw.m_nForwardPeriod = c.period;
        d.Draw(canvas.get(), INxObj::Icon);
        ASSERT_EQ(recorder->bitmaps.size(), 1u) << c.want;
        // The marker sits in the lower left corner of the frame, which is at 0 and 720 here.
        EXPECT_EQ(recorder->bitmaps[0].left, 0);
        EXPECT_EQ(recorder->bitmaps[0].bottom, 720);
        ASSERT_EQ(recorder->texts.size(), 1u) << c.want;
        EXPECT_EQ(Utf8(recorder->texts[0].text), c.want);

        recorder->texts.clear();
        recorder->bitmaps.clear();
        // Print outweighs Icon: with both flags set, neither the marker bitmap nor its offset text
        // is drawn.
        d.Draw(canvas.get(), INxObj::DrawFlag(INxObj::Icon | INxObj::Print));
        EXPECT_TRUE(recorder->bitmaps.empty());
        EXPECT_TRUE(recorder->texts.empty());
    }
}

TEST_F(DateTimeObject, CopiesKeepTheSettings) {
    CDateTimeObj d(CRect(0, 0, 2880, 720), 0);
    d.m_DateTimeDraw.m_nFormat = 18722;
    d.m_DateTimeDraw.m_nYear = 2001;
    // Clone hands over a new object that the caller must delete, while Copy below fills an object
    // that already exists.
    std::unique_ptr<INxObj> clone(d.Clone());
    auto* c = dynamic_cast<CDateTimeObj*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->m_DateTimeDraw.m_nFormat, 18722);
    EXPECT_EQ(c->m_DateTimeDraw.m_nYear, 2001);
    CDateTimeObj field;
    field.Copy(d);
    std::u16string a, b;
    d.GetText(a, false);
    field.GetText(b, false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(d.QueryObject(34, 0, 0), 1);
    EXPECT_EQ(d.QueryObject(30, 2, 0), 0);
    EXPECT_EQ(d.QueryObject(30, 0, 0), 1);
    EXPECT_TRUE(d.IsAtrEnable(0x100));
    EXPECT_FALSE(d.IsAtrEnable(0x40));
}

TEST_F(DateTimeDrawing, AlignmentsPlaceTheRunAgainstTheFrameEdges) {
    CDateTimeDraw d;
    CNxFontInfo font;
    font.SetFaceName(u"DejaVu Sans");
    font.SetPoint(240, 240);
    const CRect r(0, 0, 4000, 1000);
    const std::u16string text = u"2018/07/20";
    // Alignment 0 is the left or top edge and 2 the right or bottom one. The font is passed as a
    // fresh copy because the call writes the font it drew with back into its argument, which would
    // otherwise carry over into the next paint.
    const auto paint = [&](int h, int v, int vertical, INxObj::DrawFlag flags) {
        d.m_nHorzAlign = h, d.m_nVertAlign = v, d.m_bVertical = vertical;
        CNxFontInfo f = font;
        CPoint p;
        // The size has a width of 0 and still draws; it is the height that decides whether
        // anything is painted.
        d.TextOutDateTime(canvas.get(), f, CSize(0, r.Height()), p, text, r, flags);
        EXPECT_EQ(f.m_nPoint, d.m_strText.m_FontInfo.m_nPoint) << "the font comes back as drawn";
        return p;
    };
    // A reference into the drawing object, so it shows the run of the latest paint without being
    // fetched again.
    const CNxString& run = d.m_strText;
    CPoint p = paint(0, 0, 0, INxObj::Print);
    // The point is the pen position on the baseline, not the corner of the text. The left overhang
    // leads from it to the left edge, and the ascent leads up to the top.
    EXPECT_EQ(p.x + run.m_nOverhangL, r.left);
    EXPECT_EQ(p.y - run.m_nAscent, r.top);
    EXPECT_EQ(run.m_nPosX, p.x);
    EXPECT_EQ(run.m_nPosY, p.y);
    p = paint(2, 2, 0, INxObj::Print);
    // With a width of 1200 and a right overhang of 10, the pen starts at 4000 - 1210 = 2790. With
    // a height of 300 and an ascent of 230, the baseline lies at 1000 - 300 + 230 = 930.
    EXPECT_EQ(p.x + run.m_nWidth + run.m_nOverhangR, r.right);
    EXPECT_EQ(p.y + run.m_nHeight - run.m_nAscent, r.bottom);
    // A vertical column: right alignment ends it at the bottom, top alignment
    // stands it at the right edge.
    p = paint(2, 0, 1, INxObj::Print);
    // In a column the text advances along y, so width and overhang count downwards, and the ascent
    // points to the right instead of up.
    EXPECT_EQ(p.y + run.m_nWidth + run.m_nOverhangR, r.bottom);
    EXPECT_EQ(p.x + run.m_nAscent, r.right);
    // A sample is neither clipped nor turned.
    d.m_nAngle = 90;
    paint(0, 0, 0, INxObj::Sample);
    EXPECT_EQ(run.m_nRotate, 0);
    // The same settings with Print do turn the run, so the 0 above comes from the Sample flag and
    // not from a lost angle.
    paint(0, 0, 0, INxObj::Print);
    EXPECT_EQ(run.m_nRotate, 900);
    // Nothing for an empty text or a frame without height.
    CNxFontInfo f = font;
    // A position that no alignment in this frame would give. If it is unchanged at the end, both
    // calls returned before they placed anything.
    CPoint q(-1, -1);
    d.TextOutDateTime(canvas.get(), f, CSize(0, 0), q, text, r, INxObj::Print);
    d.TextOutDateTime(canvas.get(), f, CSize(0, 10), q, u"", r, INxObj::Print);
    EXPECT_EQ(q, CPoint(-1, -1));
}

TEST_F(DateTimeObject, TextRunsCopyTheirDateField) {
    auto* field = new CDateTimeObj(CRect(0, 0, 1440, 360), 0);
    field->m_DateTimeDraw.m_nFormat = 18720;
    field->m_DateTimeDraw.m_bPrintCurrentDateTime = 0;
    CNxString run;
    run.SetInnerObj(field);
    CNxString copy;
    copy = run;
    auto* copied = dynamic_cast<CDateTimeObj*>(copy.GetInnerObj());
    ASSERT_NE(copied, nullptr);
    // The copy needs a field of its own. With a shared one, changing the format through one run
    // would change the other run as well.
    ASSERT_NE(copied, field);
    EXPECT_EQ(copied->m_DateTimeDraw.m_nFormat, 18720);
    std::u16string a, b;
    field->GetText(a, false);
    copied->GetText(b, false);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(copied->IsMBCodeIncluded());
    // The run holding the field answers from the field's text.
    const uint16_t placeholder = 0x7F;
    // The field occupies one character in the run, and this code stands in its place.
    copy.AddString(0, &placeholder, 1);
    EXPECT_EQ(copy.IsMBCodeIncluded(), 0);
    // The run itself is not touched, yet its answer changes from 0 to 1, so it has to ask the
    // field each time instead of keeping an earlier result.
    copied->m_DateTimeDraw.m_nFormat = 18710;
    EXPECT_TRUE(copied->IsMBCodeIncluded());
    EXPECT_EQ(copy.IsMBCodeIncluded(), 1);

    // Measuring the run sizes a free field to its text first.
    field->m_DateTimeDraw.m_bFixedFrame = 0;
    // Far too small for the text, so a width above 100 after the measuring proves that the field
    // was resized, and the run must then report that new width.
    field->m_rect = CRect(0, 0, 10, 10);
    const uint16_t mark = 0x7F;
    run.AddString(0, &mark, 1);
    run.RecalcStringSize(nullptr, 1);
    EXPECT_GT(field->m_rect.Width(), 100);
    EXPECT_EQ(run.m_nWidth, field->m_rect.Width());
}

TEST_F(DateTimeObject, TurnsPointsFormatsAndSizesAsACalendar) {
    CDateTimeObj d(CRect(0, 0, 100, 100), 0);
    EXPECT_EQ(d.RotatePoint(CPoint(100, 50), false), CPoint(100, 50));
    d.m_nAngle = 90;
    // A quarter turn clockwise about the centre (the y axis points down), and back.
    const CPoint turned = d.RotatePoint(CPoint(100, 50), false);
    EXPECT_NEAR(turned.x, 50, 1);
    EXPECT_NEAR(turned.y, 100, 1);
    const CPoint back = d.RotatePoint(CPoint(100, 50), true);
    EXPECT_NEAR(back.x, 50, 1);
    EXPECT_NEAR(back.y, 0, 1);
    // The drawing part has its own angle, which must be set separately. Its last argument runs
    // opposite to the object's flag: 1 matches false and 0 matches true.
    d.m_DateTimeDraw.m_nAngle = 90;
    EXPECT_EQ(turned, d.m_DateTimeDraw.RotatePoint(CPoint(100, 50), d.m_rect, 1));
    EXPECT_EQ(back, d.m_DateTimeDraw.RotatePoint(CPoint(100, 50), d.m_rect, 0));
    d.m_nAngle = 0;

    std::u16string shown;
    d.GetText(shown, false);
    EXPECT_FALSE(d.GetFormatString().empty());
    EXPECT_EQ(d.GetFormatString(), shown);

    // The older calendar identifiers: the even ones ten to one, the odd ones
    // two to one; no margin is taken off.
    d.m_pen.m_nStyle = 0;
    // The height leads when the object is not turned: 100 high gives 1000 wide for the even
    // identifier, and 200 wide for the odd one below.
    d.m_DateTimeDraw.m_nFormat = 13140;
    d.m_rect = CRect(0, 0, 300, 100);
    d.ChangeCalendarSize();
    EXPECT_EQ(d.m_rect, CRect(0, 0, 1000, 100));
    d.m_DateTimeDraw.m_nFormat = 13151;
    d.ChangeCalendarSize();
    EXPECT_EQ(d.m_rect, CRect(0, 0, 200, 100));
    // Turned to 270 the roles swap: the width of 200 left by the last step is kept, and the height
    // becomes ten times that, 2000.
    d.m_nAngle = 270;
    d.m_DateTimeDraw.m_nFormat = 13142;
    d.ChangeCalendarSize();
    EXPECT_EQ(d.m_rect, CRect(0, 0, 200, 2000));
    d.m_nAngle = 0;
    // Other formats keep the frame.
    for (int id : {13139, 13152, 18301, 18722}) {
        d.m_DateTimeDraw.m_nFormat = id;
        d.m_rect = CRect(0, 0, 300, 100);
        d.ChangeCalendarSize();
        EXPECT_EQ(d.m_rect, CRect(0, 0, 300, 100)) << id;
    }

    // In a document the printable area limits the two-to-one frames only.
    auto doc = NewDocument(u"Tavimo HV-2100");
    ASSERT_TRUE(doc);
    CLayoutSheet* sheet = NxObjRoot::LayoutSheet(doc.get());
    ASSERT_NE(sheet, nullptr);
    tagRECT whole{}, printable{};
    sheet->GetSheetRect(whole);
    sheet->GetPrintableRect(printable, whole);
    const CRect p(printable);
    ASSERT_GE(p.Width(), 1133);
    d.SetRoot(doc.get());
    d.m_DateTimeDraw.m_nFormat = 13141;
    // The frame is as high as the printable area is wide, so two to one would need twice the
    // available width, and the right side has to stop at the printable edge.
    d.m_rect = CRect(p.left, p.top, p.left + 100, p.top + p.Width());
    d.ChangeCalendarSize();
    EXPECT_EQ(d.m_rect.left, p.left);
    EXPECT_EQ(d.m_rect.right, p.right);
    d.m_DateTimeDraw.m_nFormat = 13140;
    d.m_rect = CRect(p.left, p.top, p.left + 100, p.top + p.Width());
    d.ChangeCalendarSize();
    EXPECT_EQ(d.m_rect.Width(), 10 * p.Width());
    // The document is declared after the object and is destroyed before it, so the object is
    // detached here and does not keep a pointer to a document that is gone.
    d.SetRoot(nullptr);
}

TEST_F(DateTimeObject, TheDocumentInsertsDatesAndCalendars) {
    auto doc = NewDocument();
    ASSERT_TRUE(doc);
    // The caller owns the inserted object. Command 6004 makes a date and 6003 a calendar, while
    // CreateObject below selects by object type.
    std::unique_ptr<CNxObj> date(doc->OnInsertNxObj(6004));
    auto* d = dynamic_cast<CDateTimeObj*>(date.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_DateTimeDraw.m_nMode, 0);
    EXPECT_FALSE(d->m_rect.IsRectEmpty());
    std::unique_ptr<CNxObj> calendar(doc->OnInsertNxObj(6003));
    ASSERT_NE(dynamic_cast<CCalendarObj*>(calendar.get()), nullptr);
    std::unique_ptr<INxObj> created(doc->CreateObject(INxObj::ObjCalendar, nullptr));
    EXPECT_NE(dynamic_cast<CCalendarObj*>(created.get()), nullptr);
}

TEST_F(DateTimeObject, TablesReachTheFontsByClassName) {
    CDateTimeObj date(CRect(0, 0, 2880, 720), 0);
    CCalendarObj calendar(CRect(0, 0, 2000, 1000));
    // Both entries need the same pointer type for the list to be deduced, and each cast names the
    // interface through which INxObj is reached.
    for (INxObj* obj : {static_cast<INxObj*>(static_cast<IDateTimeObj*>(&date)),
                        static_cast<INxObj*>(static_cast<ICalendarObj*>(&calendar))}) {
        std::u16string name;
        obj->GetClassName(name);
        const TableFontPropertyAccess* access = FindTableFontProperties(name);
        ASSERT_NE(access, nullptr) << Utf8(name);
        _FontProperty p;
        // The properties are read first and changed afterwards, so those not mentioned here go
        // back with their present values.
        access->get(*obj, p);
        EXPECT_EQ(Utf8(p.fontName), "DejaVu Sans");
        p.fontSize = 300;
        p.nUnderline = 1;
        access->set(*obj, p);
    }
    // The date is checked by its reference size, because m_nPoint may be lowered to fit a fixed
    // frame.
    EXPECT_EQ(date.m_fontCur.m_nOrgPoint, 300);
    EXPECT_EQ(date.m_fontCur.m_nUnderline, 0) << "date fonts are never underlined";
    EXPECT_EQ(calendar.m_fontCur.m_nPoint, 300);
}

}  // namespace
}  // namespace ngxcore

// The date/time, calendar, arranged-text and background wrappers over real
// engine objects: what crosses, what the objects limit, and the image bytes.
#include "BridgeTestSupport.h"
#include "IArrangeObjIOS.h"
#include "IBkgrObjIOS.h"
#include "ICalendarObjIOS.h"
#include "IDateTimeObjIOS.h"
#include "INgxIOS.h"
#include "NCWPrinter.h"
#include "StampKindsLinked.h"
#include "document/BkgrObj.h"

#include <vector>

using bridge_test::BridgeTest;

namespace {

// Property records are written to stamp objects with values in and out of range, then read back to
// see which limits the engine applied. The objects are created by type number and put on the page,
// while the background is fetched from the document, which has one already. Many tests fill the
// receiving record with a wrong value first, so that a matching result must have been written by
// the read. Image bytes are checked by content and, at engine level, by a guarded buffer.
class StampWrapperTest : public BridgeTest {
protected:
    // The kinds have to be linked in before the tests ask the document for them by number.
    void SetUp() override {
        BridgeTest::SetUp();
        bridge_test::LinkStampKinds();
        Start();
        const NCWPrinter p = NCWPrinter::NX_S140W;
        doc.initialize(p.modelName(), p.printerId());
    }
    // Makes the object in a fixed rectangle and adds it to the page. Null means that no object was
    // made or that its wrapper is of another class; nothing is added then.
    template <class W>
    std::shared_ptr<W> Make(int64_t type) {
        auto made = std::dynamic_pointer_cast<W>(doc.createObject(type, DRect(100, 100, 600, 300)));
        if (made) doc.add(*made, false, false, nullptr);
        return made;
    }
    INgxIOS doc;
};

}  // namespace

TEST_F(StampWrapperTest, EachKindHasItsWrapperByTypeByClassAndByClone) {
    auto dt = Make<IDateTimeObjIOS>(12);
    auto cal = Make<ICalendarObjIOS>(14);
    auto arr = Make<IArrangeObjIOS>(11);
    // Both halves matter: the wrapper has the right class, and its typed accessor finds an engine
    // object of the matching kind.
    ASSERT_TRUE(dt && dt->getDateTimeObj());
    ASSERT_TRUE(cal && cal->getCalendarObj());
    ASSERT_TRUE(arr && arr->getArrangeObj());
    const std::shared_ptr<INxObjIOS> copies[] = {dt->clone(), cal->clone(), arr->clone()};
    EXPECT_TRUE(std::dynamic_pointer_cast<IDateTimeObjIOS>(copies[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<ICalendarObjIOS>(copies[1]));
    EXPECT_TRUE(std::dynamic_pointer_cast<IArrangeObjIOS>(copies[2]));
    // Each page object adds one for every class it matches. Three in total means each matches a
    // single class and the clones above did not land on the page.
    int found = 0;
    for (const auto& w : doc.getObjects())
        found += bool(std::dynamic_pointer_cast<IDateTimeObjIOS>(w)) +
                 bool(std::dynamic_pointer_cast<ICalendarObjIOS>(w)) +
                 bool(std::dynamic_pointer_cast<IArrangeObjIOS>(w));
    EXPECT_EQ(found, 3);
    auto bk = std::dynamic_pointer_cast<IBkgrObjIOS>(doc.getBackgroundObj());
    ASSERT_TRUE(bk && bk->getBkgrObj());
    // A wrapper over an object of another kind sees nothing and does nothing.
    IDateTimeObjIOS wrong;
    // A date wrapper is deliberately put over the calendar's engine object.
    wrong.Initialize(cal->getObject());
    DateTimePropertyIOS p;
    wrong.getProperty(p);
    wrong.setProperty(p);
    EXPECT_EQ(wrong.getDateString(7, 2018, 3, 20), "");
}

TEST_F(StampWrapperTest, DateTimeRecordIsLimitedByTheObject) {
    auto dt = Make<IDateTimeObjIOS>(12);
    ASSERT_TRUE(dt);
    DateTimePropertyIOS p;
    dt->getProperty(p);
    // Each field is limited by itself: year 1900 rises to 1972, month 13 falls to 12, day 40 to
    // 31, hour 30 to 23, and minute -3 rises to 0.
    p.nYear = 1900;
    p.nMonth = 13;
    p.nDay = 40;
    p.nHour = 30;
    p.nMinute = -3;
    p.bDateOrTime = true;
    p.nFormat = 15;
    p.nForwardUnit = 3;
    // A negative period is kept as it is, unlike the negative minute.
    p.nForwardPeriod = -7;
    p.bForward = true;
    p.bPrintCurrentDateTime = true;
    dt->setProperty(p);
    DateTimePropertyIOS back;
    dt->getProperty(back);
    EXPECT_EQ(back.nYear, 1972);
    EXPECT_EQ(back.nMonth, 12);
    EXPECT_EQ(back.nDay, 31);
    EXPECT_EQ(back.nHour, 23);
    EXPECT_EQ(back.nMinute, 0);
    EXPECT_EQ(back.nFormat, 15);
    EXPECT_EQ(back.nForwardUnit, 3);
    EXPECT_EQ(back.nForwardPeriod, -7);
    EXPECT_TRUE(back.bForward && back.bPrintCurrentDateTime && back.bDateOrTime);

    // A time keeps a time-format index.
    back.bDateOrTime = false;
    back.nFormat = 5;
    dt->setProperty(back);
    dt->getProperty(p);
    EXPECT_FALSE(p.bDateOrTime);
    EXPECT_EQ(p.nFormat, 5);

    // The formatting services ignore the object's own settings.
    EXPECT_EQ(dt->getDateString(7, 2018, 3, 20), "2018/03/20");
    EXPECT_EQ(dt->getTimeString(5, 23, 5), "23:05");
    // Formatting a date in 2018 must not store it: the year is still the limited 1972.
    dt->getProperty(back);
    EXPECT_EQ(back.nYear, 1972);

    TextPropertyIOS t;
    // 9 is no known control code. The same record is read back into, so the 0 has to overwrite the
    // 9.
    t.control = 9;
    dt->setTextProperty(t);
    dt->getTextProperty(t);
    EXPECT_EQ(t.control, 0);
}

TEST_F(StampWrapperTest, CalendarWeeklyHolidaysAndLimits) {
    auto cal = Make<ICalendarObjIOS>(14);
    ASSERT_TRUE(cal);
    // Input is a pointer so that a null list and an empty list can both be tried; both have to
    // come back as an empty list and not as null.
    struct Case {
        std::shared_ptr<std::vector<int64_t>> in;
        std::vector<int64_t> out;
    };
    // Days come back in rising order without duplicates, so 6, 0, 6 gives 0, 6. Values outside 0
    // to 6, such as 7 and -1, are dropped.
    const Case cases[] = {
        {std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{0, 6}), {0, 6}},
        {std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{6, 0, 6}), {0, 6}},
        {std::make_shared<std::vector<int64_t>>(std::vector<int64_t>{7, -1}), {}},
        {std::make_shared<std::vector<int64_t>>(), {}},
        {nullptr, {}},
    };
    // One calendar serves all cases, so the third has to clear the days set by the second; a write
    // that was ignored would leave 0 and 6 behind.
    for (const Case& c : cases) {
        CalendarPropertyIOS p;
        // Starting from the current record means that only the weekly holidays change.
        cal->getProperty(p);
        p.nWeeklyHolidays = c.in;
        cal->setProperty(p);
        CalendarPropertyIOS back;
        cal->getProperty(back);
        ASSERT_TRUE(back.nWeeklyHolidays);
        EXPECT_EQ(*back.nWeeklyHolidays, c.out);
        // What was read writes back unchanged.
        cal->setProperty(back);
        cal->getProperty(p);
        EXPECT_EQ(*p.nWeeklyHolidays, c.out);
    }

    CalendarPropertyIOS p;
    cal->getProperty(p);
    // Three values beyond their limits: format 5 comes back as 2, year 2050 as 2036, and a period
    // of 0 as 1.
    p.nFormat = 5;
    p.nStartingYear = 2050;
    p.nTimePeriod = 0;
    p.nPublicHolidaysColorRed = 255;
    p.nPublicHolidaysColorGreen = 0;
    p.nPublicHolidaysColorBlue = 0;
    // Three different channel values, so a mix-up of red, green and blue would show.
    p.nWeeklyHolidaysColorRed = 12;
    p.nWeeklyHolidaysColorGreen = 34;
    p.nWeeklyHolidaysColorBlue = 56;
    p.bCirclePublicHolidays = true;
    cal->setProperty(p);
    CalendarPropertyIOS back;
    cal->getProperty(back);
    EXPECT_EQ(back.nFormat, 2);
    EXPECT_EQ(back.nStartingYear, 2036);
    EXPECT_EQ(back.nTimePeriod, 1);
    EXPECT_EQ(back.nPublicHolidaysColorRed, 255);
    EXPECT_EQ(back.nPublicHolidaysColorGreen, 0);
    EXPECT_EQ(back.nPublicHolidaysColorBlue, 0);
    EXPECT_EQ(back.nWeeklyHolidaysColorRed, 12);
    EXPECT_EQ(back.nWeeklyHolidaysColorGreen, 34);
    EXPECT_EQ(back.nWeeklyHolidaysColorBlue, 56);
    EXPECT_TRUE(back.bCirclePublicHolidays);
}

TEST_F(StampWrapperTest, ArrangedTextRangesAndText) {
    auto arr = Make<IArrangeObjIOS>(11);
    ASSERT_TRUE(arr);
    struct Case {
        int64_t category, start, end, width;
        int64_t wantStart, wantEnd, wantWidth;
    };
    // Category 2 limits each angle by itself, 400 to 359 and -5 to 0, and lets the start exceed
    // the end. Category 0 puts them in order, so 80 and 20 become 20 and 80. Width is held between
    // 10 and 200: 5 gives 10 and 250 gives 200.
    const Case cases[] = {
        {2, 400, -5, 100, 359, 0, 100},
        {0, 80, 20, 5, 20, 80, 10},
        {0, 10, 90, 250, 10, 90, 200},
    };
    for (const Case& c : cases) {
        ArrangePropertyIOS p;
        arr->getProperty(p);
        // The four bytes in the middle are a single UTF-8 character beyond the 16-bit range. In
        // UTF-16 it takes two units, and they have to stay together for the text to come back
        // whole.
        p.textData = "A\xF0\x9F\x98\x80z";
        p.category = c.category;
        p.startAngle = c.start;
        p.endAngle = c.end;
        p.charWidth = c.width;
        arr->setProperty(p);
        ArrangePropertyIOS back;
        arr->getProperty(back);
        EXPECT_EQ(back.textData, p.textData);
        EXPECT_EQ(back.category, c.category);
        EXPECT_EQ(back.startAngle, c.wantStart) << c.category;
        EXPECT_EQ(back.endAngle, c.wantEnd) << c.category;
        EXPECT_EQ(back.charWidth, c.wantWidth);
    }
    FontPropertyIOS f;
    arr->getFontProperty(f);
    f.effect = 8;
    f.fontSize = 240;
    arr->setFontProperty(f);
    FontPropertyIOS back;
    // Set to 5 beforehand, so the 0 below is really written by the read. The unknown effect 8 ends
    // up as 0.
    back.effect = 5;
    arr->getFontProperty(back);
    EXPECT_EQ(back.fontSize, 240);
    EXPECT_EQ(back.effect, 0);
}

TEST_F(StampWrapperTest, BackgroundImageBytesAndTextPattern) {
    auto bk = std::dynamic_pointer_cast<IBkgrObjIOS>(doc.getBackgroundObj());
    ASSERT_TRUE(bk);
    // 0 to 7 are the effects; one past the end and a negative code both become 0.
    EXPECT_EQ(IBkgrObjIOS::convertEffectFromCore(8), 0);
    EXPECT_EQ(IBkgrObjIOS::convertEffectFromCore(-1), 0);
    EXPECT_EQ(IBkgrObjIOS::convertEffectFromCore(7), 7);

    // Without an image the bytes held before stay.
    BackgroundPropertyIOS p;
    auto kept = std::make_shared<std::vector<uint8_t>>(3, 9);
    p.userPatternProperty->pImageData = kept;
    bk->getProperty(p);
    // The very same buffer is still held, not a copy. Only imageSize, now 0, tells that there is
    // no image.
    EXPECT_EQ(p.userPatternProperty->pImageData, kept);
    EXPECT_EQ(p.userPatternProperty->imageSize, 0);

    // A text pattern: text, font, spacing and flags come back.
    p.drawProperty->fillMethod = 3;
    p.userPatternProperty->text = "Nuvex";
    p.userPatternProperty->fontProperty->fontSize = 200;
    p.userPatternProperty->fontProperty->effect = 3;
    p.userPatternProperty->lineSpace = -20;
    p.userPatternProperty->columnSpace = 40;
    p.userPatternProperty->charSpace = 5;
    p.userPatternProperty->patternAngle = 45;
    p.userPatternProperty->vertical = true;
    // The record still carries the three bytes kept above, and they are no part of the text
    // pattern.
    p.userPatternProperty->pImageData = nullptr;
    bk->setProperty(p);
    BackgroundPropertyIOS back;
    bk->getProperty(back);
    EXPECT_EQ(back.drawProperty->fillMethod, 3);
    EXPECT_EQ(back.userPatternProperty->text, "Nuvex");
    EXPECT_EQ(back.userPatternProperty->fontProperty->fontSize, 200);
    EXPECT_EQ(back.userPatternProperty->fontProperty->effect, 3);
    EXPECT_EQ(back.userPatternProperty->lineSpace, -20);
    EXPECT_EQ(back.userPatternProperty->columnSpace, 40);
    EXPECT_EQ(back.userPatternProperty->charSpace, 5);
    EXPECT_EQ(back.userPatternProperty->patternAngle, 45);
    EXPECT_TRUE(back.userPatternProperty->vertical);

    // An image pattern: the data's length is sent, whatever imageSize says.
    std::vector<uint8_t> bytes(500);
    // The pattern changes from byte to byte and wraps at 256 (byte 37 is 259 - 256 = 3), so
    // shifted or repeated data would not match.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    p.drawProperty->fillMethod = 4;
    // The record gets its own copy, leaving the local bytes as the reference to compare with.
    p.userPatternProperty->pImageData = std::make_shared<std::vector<uint8_t>>(bytes);
    p.userPatternProperty->imageSize = 7;
    bk->setProperty(p);
    bk->getProperty(back);
    EXPECT_EQ(back.userPatternProperty->imageSize, 500);
    ASSERT_TRUE(back.userPatternProperty->pImageData);
    EXPECT_EQ(*back.userPatternProperty->pImageData, bytes);
}

TEST_F(StampWrapperTest, PatternCopiesNoMoreThanTheBufferItIsGiven) {
    auto bk = std::dynamic_pointer_cast<IBkgrObjIOS>(doc.getBackgroundObj());
    ASSERT_TRUE(bk);
    BackgroundPropertyIOS p;
    p.drawProperty->fillMethod = 4;
    p.userPatternProperty->pImageData = std::make_shared<std::vector<uint8_t>>(1000, 0x5A);
    bk->setProperty(p);
    // A buffer smaller than the image, guarded on both sides.
    std::vector<uint8_t> guarded(16 + 100 + 16, 0xEE);
    // The engine record is filled directly, because here the caller supplies the memory.
    ngxcore::_BackgroundProperty r;
    r.userPatternProperty.pImageData = guarded.data() + 16;
    // On the way in this is the room available, on the way out the number of bytes copied. With
    // 1000 bytes stored and room for 100, it stays 100.
    r.userPatternProperty.imageSize = 100;
    bk->getBkgrObj()->GetProperties(r);
    EXPECT_EQ(r.userPatternProperty.imageSize, 100u);
    // Bytes 16 to 115 hold the image; the 16 on either side must still have the guard value.
    for (size_t i = 0; i < guarded.size(); ++i) EXPECT_EQ(guarded[i], i >= 16 && i < 116 ? 0x5A : 0xEE) << i;
}

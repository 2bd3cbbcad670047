// Property records crossing into a real text object and back.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <tuple>

#include <cairo.h>

#include "BridgeTestSupport.h"
#include "INgxIOS.h"
#include "INxCanvasIOS.h"
#include "ITextObjIOS.h"
#include "NCWPrinter.h"
#include "arrange/SineObj.h"
#include "text/ITextObj.h"
#include "text/TextObj.h"

using bridge_test::BridgeTest;

namespace {

// Each test starts with the text "ab" placed on the page of a new document. A failed ASSERT in
// SetUp keeps the test body from running, so tests use text without checking it.
class ObjectWrapperTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Start();
        const NCWPrinter p = NCWPrinter::NX_S140W;
        doc.initialize(p.modelName(), p.printerId());
        text = std::dynamic_pointer_cast<ITextObjIOS>(doc.createObject(13));
        ASSERT_NE(text, nullptr);
        text->setText("ab");
        doc.add(*text, false, false, nullptr);
    }
    INgxIOS doc;
    std::shared_ptr<ITextObjIOS> text;
};

}  // namespace

// The two numberings part at 39, an engine id with no counterpart: 39 to 45 on the wrapper's side
// are 40 to 46 in the engine. 32767 stands for no counterpart in both directions, so an unknown id
// does not survive a round trip.
TEST(AttributeIdTest, BothNumberingsInOneTable) {
    struct Case {
        int64_t api, engine;
    } toEngine[] = {{0, 0}, {4, 4}, {5, 32767}, {10, 10}, {15, 32767}, {38, 38}, {39, 40},
                    {45, 46}, {46, 32767}, {-1, 32767}, {32767, 32767}};
    for (const Case& c : toEngine) EXPECT_EQ(ExtraPropertyIOS::EngineFromAttributeId(c.api), c.engine) << c.api;
    struct Back {
        int64_t engine, api;
    } fromEngine[] = {{39, 32767}, {40, 39}, {46, 45}, {47, 32767}, {30, 30}, {9, 32767}, {-3, 32767}};
    for (const Back& c : fromEngine) EXPECT_EQ(ExtraPropertyIOS::AttributeIdFromEngine(c.engine), c.api) << c.engine;
}

TEST_F(ObjectWrapperTest, RecordEdgeCases) {
    ExtraPropertyIOS extra;
    // Each block reads the record first and changes a few fields, so the write puts the others
    // back as they were.
    text->getExtraProperty(extra);
    extra.attributeId = 39;
    extra.objectName = "n\xF0\x9F\x98\x80";
    text->setExtraProperty(extra);
    ngxcore::_ExtraProperty engineExtra{};
    text->getObject()->GetExtraProperties(engineExtra);
    EXPECT_EQ(engineExtra.attributeId, 40);
    // Written straight into the engine, past the wrapper's mapping, because no wrapper id leads to
    // engine id 39.
    engineExtra.attributeId = 39;
    text->getObject()->SetExtraProperties(engineExtra);
    text->getExtraProperty(extra);
    EXPECT_EQ(extra.attributeId, 32767);
    EXPECT_EQ(extra.objectName, "n\xF0\x9F\x98\x80");

    PosPropertyIOS pos;
    text->getPosProperty(pos);
    const DRect before = pos.rcPos;
    // A move by nothing reports false and leaves the position alone.
    EXPECT_FALSE(text->MoveTo(0, 0));
    EXPECT_EQ(text->getPosition(), before);
    // Angles are cut to quarter turns: 135 becomes 90.
    pos.angle = 135;
    text->setPosProperty(pos);
    text->getPosProperty(pos);
    EXPECT_EQ(pos.angle, 90);

    FontPropertyIOS font;
    text->getFontProperty(font);
    // An effect out of range becomes 0 when it comes in a record. The single setter below differs:
    // it ignores 8 and keeps the 7 set before.
    font.effect = 9;
    font.nMaxPoint = 77;
    text->setFontProperty(font);
    ngxcore::_FontProperty engineFont;
    text->getTextObj()->GetFontProperties(engineFont);
    EXPECT_EQ(engineFont.effect, 0);
    text->setFontEffect(7);
    text->setFontEffect(8);
    text->getFontProperty(font);
    EXPECT_EQ(font.effect, 7);
    EXPECT_EQ(font.nMaxPoint, 77);

    TextPropertyIOS para;
    text->getProperty(para);
    // 5 and -1 are outside the alignments and fall back to left and top. For the in-line alignment
    // 4 falls back to the baseline, while 3, tried further down, is still taken as bottom.
    para.hAlign = 5;
    para.vAlign = -1;
    para.control = 4;
    para.inLineAlign = 4;
    para.nAngle = 135;
    text->setProperty(para);
    ngxcore::_TextProperty engineText;
    text->getTextObj()->GetProperties(engineText);
    EXPECT_EQ(engineText.nHAlign, ngxcore::HALIGN_LEFT);
    EXPECT_EQ(engineText.nVAlign, ngxcore::VALIGN_TOP);
    EXPECT_EQ(engineText.nTextControl, ngxcore::LONGTEXTFIXED);
    // In-line alignment and angle are checked on the engine object's own members, so the check
    // does not pass through the wrapper's reading code.
    auto* engine = dynamic_cast<ngxcore::CTextObj*>(text->getTextObj());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->m_nInLineAlign, ngxcore::INLINE_BASELINE);
    EXPECT_EQ(engine->m_nAngle, 90);
    para.inLineAlign = 3;
    // 450 is a full turn plus 90 and ends as 90.
    para.nAngle = 450;
    text->setProperty(para);
    EXPECT_EQ(engine->m_nInLineAlign, ngxcore::INLINE_BOTTOM);
    EXPECT_EQ(engine->m_nAngle, 90);
    TextPropertyIOS back;
    text->getProperty(back);
    EXPECT_EQ(back.inLineAlign, 3);
    EXPECT_EQ(back.nAngle, 90);
}

TEST_F(ObjectWrapperTest, InitialOptionThreeActsAsTwoAndFourDoesNothing) {
    // Applies one option to a new object that is never placed, and returns the values it may
    // affect as a tuple, so two options compare in one step.
    auto made = [&](int64_t option) {
        auto t = std::dynamic_pointer_cast<ITextObjIOS>(doc.createObject(13));
        t->setInitOption(option);
        TextPropertyIOS p;
        t->getProperty(p);
        auto seen = std::make_tuple(p.control, p.hAlign, p.vAlign, p.bVertical, t->getPosition().size.height);
        return seen;
    };
    // An object without any option set gives the control value that option 4 must leave in place.
    auto untouched = std::dynamic_pointer_cast<ITextObjIOS>(doc.createObject(13));
    TextPropertyIOS plain;
    untouched->getProperty(plain);
    EXPECT_EQ(made(3), made(2));
    EXPECT_EQ(std::get<0>(made(4)), plain.control);
    EXPECT_EQ(std::get<0>(made(1)), ngxcore::AUTOLEN) << "automatic placement on an automatic-length tape";
}

TEST_F(ObjectWrapperTest, FactoryAndCountsInCodeUnits) {
    EXPECT_TRUE(text->isTextObj());
    EXPECT_FALSE(text->isBcdObj() || text->isTableObj() || text->isGroupObj() || text->isBackgroundObj());
    EXPECT_EQ(INxObjIOS::objectWithCoreObject(nullptr), nullptr);
    INxCanvasIOS hitCanvas;
    const DRect at = text->getPosition();
    const DPoint inside{at.origin.x + 1, at.origin.y + 1};
    // 7 is no known select mode. It maps to SelectNone, so the hit test must answer as it does for
    // mode 0.
    EXPECT_EQ(text->hitTest(inside, hitCanvas, {8, 8}, 7), text->hitTest(inside, hitCanvas, {8, 8}, 0));
    EXPECT_EQ(INxObjIOS::selectModeToCPPMode(7), ngxcore::INxObj::SelectNone);
    text->setText("\xF0\x9F\x98\x80");
    // One character outside the BMP counts as two UTF-16 units, so caret position 2 is its end.
    EXPECT_EQ(text->getCharCount(), 2);
    INxCanvasIOS canvas;
    text->setCaret(canvas, 2);
    EXPECT_EQ(text->getCaret(), 2);
    auto copy = text->clone();
    ASSERT_NE(copy, nullptr);
    // The clone has an engine object of its own and joins the page only through add.
    EXPECT_NE(copy->getObject(), text->getObject());
    EXPECT_EQ(copy->getText(), text->getText());
    EXPECT_NE(std::dynamic_pointer_cast<ITextObjIOS>(copy), nullptr);
    doc.add(*copy, false, false, nullptr);
    EXPECT_EQ(doc.getObjects().size(), 2u);
}

// Works on the records alone, without a document. The two directions differ: reading skips a bad
// engine value and keeps the field, while writing a bad effect stores 0.
TEST(RecordCopyTest, OutOfRangeEngineValuesLeaveTheRecordAsItWas) {
    ngxcore::_FontProperty font;
    font.effect = 9;
    font.fontName = u"Face";
    FontPropertyIOS f;
    f.effect = 3;
    f.readFrom(font);
    EXPECT_EQ(f.effect, 3);
    EXPECT_EQ(f.fontName, "Face");
    f.effect = -1;
    f.writeTo(font);
    EXPECT_EQ(font.effect, 0);

    ngxcore::_TextProperty text;
    text.nHAlign = 7;
    text.nVAlign = 2;
    text.nTextControl = -2;
    text.nInLineAlign = 4;
    text.nAngle = 270;
    TextPropertyIOS t;
    // These must survive the read: 7, -2 and 4 in the engine record are out of range for their
    // fields. vAlign 2 and angle 270 are valid and are taken over.
    t.inLineAlign = 2;
    t.hAlign = 3;
    t.control = 1;
    t.readFrom(text);
    EXPECT_EQ(t.hAlign, 3);
    EXPECT_EQ(t.vAlign, 2);
    EXPECT_EQ(t.control, 1);
    EXPECT_EQ(t.inLineAlign, 2);
    EXPECT_EQ(t.nAngle, 270);
}

TEST_F(ObjectWrapperTest, FontAtAPositionByBothForms) {
    // Gives only the first unit the size 200, then asks for the font at position 0 through both
    // getters, which take their arguments in opposite order.
    text->setSelection(0, 1);
    text->setFontSize(200);
    FontPropertyIOS a, b;
    text->getFontProperty(a, 0);
    text->getFontStatus(0, b);
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.fontName, b.fontName);
}

// The state is 0 when the selection cannot be switched, 1 when numbering can be switched on and 2
// when it is on. An empty selection gives 0.
TEST_F(ObjectWrapperTest, NumberingAreaSwitchesOnTheSelection) {
    text->setText("abcdef");
    text->setSelection(2, 2);
    EXPECT_EQ(text->isNumberingEnabled(), 0);
    // Ends may come in either order: 4 and 1 select "bcd". A caret counts as inside only strictly
    // between them, so 2 and 3 are in, and 1 and 4 are out.
    text->setSelection(4, 1);
    EXPECT_EQ(text->isNumberingEnabled(), 1);
    text->setNumbering(true);
    EXPECT_EQ(text->isNumberingEnabled(), 2);
    struct Case {
        int64_t at;
        bool inside;
    } cases[] = {{1, false}, {2, true}, {3, true}, {4, false}, {-1, false}};
    for (const Case& c : cases) EXPECT_EQ(text->isCaretInNumbering(c.at), c.inside) << c.at;
    // A selection ending inside the area can be neither switched on nor off.
    text->setSelection(2, 6);
    EXPECT_EQ(text->isNumberingEnabled(), 0);
    // This selection encloses the whole area, so switching off works, and the same selection can
    // then be numbered anew.
    text->setSelection(0, 6);
    text->setNumbering(false);
    EXPECT_FALSE(text->isCaretInNumbering(2));
    EXPECT_EQ(text->isNumberingEnabled(), 1);
}

TEST_F(ObjectWrapperTest, InnerRectIsTheLaidOutBlock) {
    // The size is set before the block is fitted, so the frame is made for the text as measured
    // here.
    text->setFontSize(120);
    text->setResizebyInput(true);
    text->resizeBlock(true, false, 0);
    text->setResizebyInput(false);
    const DRect inner = text->getInnerRect();
    const DRect frame = text->getPosition();
    EXPECT_GT(inner.size.width, 0);
    EXPECT_GT(inner.size.height, 0);
    EXPECT_GE(inner.origin.x, frame.origin.x);
    EXPECT_LE(inner.origin.x + inner.size.width, frame.origin.x + frame.size.width);
}

TEST_F(ObjectWrapperTest, CaretMovesByKey) {
    // The literal below is split before cd because c and d are hex digits and would otherwise join
    // the last escape.
    INxCanvasIOS canvas;
    // U+1F600 is one step either way; words end at the space.
    text->setText("ab \xF0\x9F\x98\x80" "cd\nxy");
    // Positions in units: a 0, b 1, space 2, the surrogate pair 3 and 4, c 5, d 6, the line break
    // 7, x 8, y 9. The caret starts in front of the pair, so a step right lands on 5.
    text->setCaret(canvas, 3);
    EXPECT_EQ(text->moveCaretRight(canvas, false, false), 5);
    EXPECT_EQ(text->moveCaretLeft(canvas, false, false), 3);
    // The first flag extends the selection: its start stays at 3 while the caret goes to 2. The
    // next move, without the flag, collapses it.
    EXPECT_EQ(text->moveCaretLeft(canvas, true, false), 2);
    EXPECT_EQ(text->getSelectionStart(), 3);
    EXPECT_EQ(text->getSelectionEnd(), 2);
    EXPECT_EQ(text->moveCaretRight(canvas, false, true), 3);
    EXPECT_EQ(text->getSelectionStart(), text->getSelectionEnd());
    EXPECT_EQ(text->moveCaretEnd(canvas, false, false), 7);  // before the line's CR
    EXPECT_EQ(text->moveCaretHome(canvas, false, false), 0);
    // The second flag widens the move: to a word's edge for left and right, to the end of the
    // whole text here.
    EXPECT_EQ(text->moveCaretEnd(canvas, false, true), text->getCharCount());
    EXPECT_EQ(text->moveCaret(canvas, 36), 8);  // start of the second line
    EXPECT_EQ(text->moveCaret(canvas, 37), 7);
    // A key code that moves nothing answers 0.
    EXPECT_EQ(text->moveCaret(canvas, 99), 0);
    text->setSelection(1, 4);
    EXPECT_EQ(text->getCaret(), 4) << "the caret goes with the selection's end";
    text->resetSelect(canvas);
    EXPECT_EQ(text->getSelectionStart(), 4);
    EXPECT_EQ(text->getSelectionEnd(), 4);
}

TEST_F(ObjectWrapperTest, CaretUnderAPointAndOnTheCanvas) {
    INxCanvasIOS canvas;
    text->setText("abcd");
    const DRect inner = text->getInnerRect();
    const double y = inner.origin.y + inner.size.height / 2;
    // Points 100 units beyond either side of the line snap to its ends, 4 and 0. The height is the
    // middle of the block, so only x decides.
    EXPECT_EQ(text->getCaretPos(canvas, DPoint{inner.origin.x + inner.size.width + 100, y}), 4);
    EXPECT_EQ(text->getCaretPos(canvas, DPoint{inner.origin.x - 100, y}), 0);
    text->setCaret(canvas, 2);
    text->showCaret(canvas);
    // The canvas keeps the position it was given by showCaret. Caret 2 of 4 has to lie strictly
    // between the block's sides.
    const DPoint at = canvas.getCaretPos();
    EXPECT_GT(at.x, inner.origin.x);
    EXPECT_LT(at.x, inner.origin.x + inner.size.width);
    EXPECT_GT(canvas.getCaretSize().height, 0);
}

namespace {

// A 400-pixel canvas showing logical 0..extent on both axes, starting clear.
struct InkCanvas {
    // Scales the logical square to the bitmap: with an extent of 800, one pixel covers two logical
    // units. The cast drops any fraction.
    explicit InkCanvas(double extent)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 400), &cairo_surface_destroy),
          cr(cairo_create(surface.get()), &cairo_destroy) {
        canvas.Attach(cr.get(), 1.0);
        canvas.setMapMode(1);
        canvas.SetWindowExt(static_cast<int64_t>(extent), static_cast<int64_t>(extent));
        canvas.SetViewportExt(400, 400);
    }
    // Counts pixels that are not zero, which in ARGB32 means any colour or alpha. The flush comes
    // first so that pending drawing is in memory, and rows are found by the stride because they
    // may be padded.
    int inked() {
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        const int stride = cairo_image_surface_get_stride(surface.get());
        int n = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 400; ++x) n += reinterpret_cast<const uint32_t*>(data + y * stride)[x] != 0;
        return n;
    }
    // Declaration order matters: cr is made from surface, and destruction runs backwards, so the
    // canvas goes before the context it is attached to and the context before its surface.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr;
    INxCanvasIOS canvas;
};

}  // namespace

TEST_F(ObjectWrapperTest, UnderlineAndRubberBandReachTheCanvas) {
    text->setText("abcd");
    const DRect inner = text->getInnerRect();
    // The larger far edge plus a margin of 200, so that lines drawn at or just outside the block
    // still fall on the canvas in both directions.
    const double extent = std::max(inner.origin.x + inner.size.width, inner.origin.y + inner.size.height) + 200;

    InkCanvas underline(extent);
    text->drawUnderLine(underline.canvas, 3, 1, 0x0000FF, 2);  // ends in either order
    EXPECT_GT(underline.inked(), 0);

    // A canvas of its own, so that ink from the underline cannot make this check pass.
    InkCanvas band(extent);
    text->drawRubberBand(band.canvas);
    EXPECT_GT(band.inked(), 0);
}

TEST_F(ObjectWrapperTest, MovesAnglesPenWidthsAndUnknownKinds) {
    auto box = doc.createObject(2, DRect(100, 100, 300, 200));
    ASSERT_NE(box, nullptr);
    doc.add(*box, false, false, nullptr);
    EXPECT_FALSE(box->MoveTo(DRect(100, 100, 300, 200))) << "the rectangle it already has";
    EXPECT_TRUE(box->MoveTo(DRect(110, 100, 300, 200)));
    EXPECT_FALSE(box->MoveTo(0, 0));

    struct AngleCase {
        int64_t given, turned;
    } angles[] = {{135, 90}, {270, 270}, {-45, 0}, {180, 180}};
    // Each case goes back to 0 first, so its result does not depend on the one before. The cut to
    // quarter turns goes toward zero: -45 gives 0, not -90.
    for (const AngleCase& c : angles) {
        PosPropertyIOS pos;
        text->getPosProperty(pos);
        pos.angle = 0;
        text->setPosProperty(pos);
        pos.angle = c.given;
        text->setPosProperty(pos);
        text->getPosProperty(pos);
        EXPECT_EQ(pos.angle, c.turned) << c.given;
    }

    struct PenCase {
        int64_t given, reported;
    } pens[] = {{0, 1}, {-3, 1}, {1, 1}, {12, 12}, {24, 24}, {100, 24}};
    // Widths are held between 1 and 24: -3 comes back as 1 and 100 as 24.
    for (const PenCase& c : pens) {
        DrawPropertyIOS draw;
        text->getDrawProperty(draw);
        draw.penWidth = c.given;
        text->setDrawProperty(draw);
        text->getDrawProperty(draw);
        EXPECT_EQ(draw.penWidth, c.reported) << c.given;
    }

    ngxcore::CSineObj sine;
    EXPECT_EQ(INxObjIOS::objectWithCoreObject(&sine), nullptr) << "no wrapper for a class it does not know";
}

// Every object's outline, colours, handles and links; the clipboard text of
// the object manager; in-place editing of a text.
#include "ApiTestSupport.h"
#include "NCWCanvas.h"
#include "NCWTextControl.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

using api_test::ApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// A 600 x 600 pixel canvas over 720 x 720 logical units; without smoothing
// a line covers whole pixels.
class ScreenCanvas {
public:
    // surface_ is declared before cr_ and so is built first, which cairo_create(surface_) depends
    // on. Swapping the two members would hand it an uninitialised pointer.
    explicit ScreenCanvas(bool smooth = true)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 600)), cr_(cairo_create(surface_)) {
        if (!smooth) cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
        canvas.attach(cr_);
        canvas.setMapMode(NCWMappingMode::Anisotropic);
        // 600 pixels over 720 logical units make 5/6 of a pixel per unit, so logical 60 lands on
        // pixel 50. Tests have to convert before they compare engine rectangles with device
        // points.
        canvas.setViewPort(600, 600);
    }
    ~ScreenCanvas() {
        // The canvas member outlives this body, so it lets go of the context before the context is
        // destroyed.
        canvas.detach();
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    NCWCanvas canvas;
    // A new ARGB32 image surface starts out all zero, so one non-zero byte proves that something
    // was drawn. Opaque black counts too, because its alpha byte is 255.
    bool anyInk() {
        cairo_surface_flush(surface_);
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int n = cairo_image_surface_get_stride(surface_) * cairo_image_surface_get_height(surface_);
        return std::any_of(data, data + n, [](unsigned char b) { return b != 0; });
    }
    // Premultiplied ARGB, 0 where nothing is drawn.
    uint32_t pixel(int x, int y) {
        // Flushing completes pending drawing before the memory is read behind cairo's back.
        cairo_surface_flush(surface_);
        // The stride counts bytes, so the row is found through a byte pointer and only then read
        // as 32-bit pixels. With a stride of 2400, pixel (3, 2) starts at byte 2 * 2400 + 3 * 4 =
        // 4812. Nothing checks the range: x and y must stay within 0 to 599.
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

class ObjectEditingTest : public ApiTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since it starts the engine the document needs. That is
        // also why doc is a pointer filled in here and not a plain member.
        ApiTest::SetUp();
        doc = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
        // Three characters but four UTF-16 units, as the emoji takes a surrogate pair. The caret
        // and selection tests rely on this gap: the position after the emoji is 2 in characters
        // and 3 in the engine.
        text = AddText(*doc, "a\U0001F600b");
        ASSERT_TRUE(text);
    }
    std::unique_ptr<NCWNgx> doc;
    // Declared after doc, so this handle is released before the document is.
    std::shared_ptr<NCWText> text;
};

// The pairs sit on either side of a range's end: link state 2 is still Parent while 3 falls back
// to None. For line styles the fallback is Line, not None, because None is itself a known value,
// 5.
TEST(ObjectEnumTest, UnknownEngineValuesReadAsTheFirstCase) {
    EXPECT_EQ(NCWLinkState::fromEngine(3), NCWLinkState(NCWLinkState::None));
    EXPECT_EQ(NCWLinkState::fromEngine(2), NCWLinkState(NCWLinkState::Parent));
    EXPECT_EQ(NCWFigureLineStyle::fromEngine(6), NCWFigureLineStyle(NCWFigureLineStyle::Line));
    EXPECT_EQ(NCWFigureLineStyle::fromEngine(5), NCWFigureLineStyle(NCWFigureLineStyle::None));
    EXPECT_EQ(NCWCursor::fromEngine(1), NCWCursor(NCWCursor::Normal));
    EXPECT_EQ(NCWCursor::fromEngine(32642), NCWCursor(NCWCursor::Resize_135));
    EXPECT_EQ(NCWCursor::values().size(), 8u);
    EXPECT_EQ(NCWCursor(NCWCursor::Resize_360).rawValue(), 32646);
}

TEST_F(ObjectEditingTest, OutlineAndColourWritesAndTheirRefreshes) {
    // Clears whatever mark adding the text may have left, so the check below sees the following
    // four writes alone.
    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    text->setLineWidth(7);
    text->setLineStyle(NCWFigureLineStyle::BrokenLine2);
    text->setPenColor(NCWColor::named(NCWColor::RED));
    text->setAttributeId(12);
    EXPECT_FALSE(Modified(*doc)) << "these writes leave the document unmarked";
    EXPECT_EQ(text->lineWidth(), 7);
    EXPECT_EQ(text->lineStyle(), NCWFigureLineStyle(NCWFigureLineStyle::BrokenLine2));
    // Reading the engine's own property block shows that the write reached the engine object and
    // not just the wrapper.
    ColorPropertyIOS engine;
    text->iNxObj()->getColorProperty(engine);
    EXPECT_EQ(engine.rgbPen, NCWColor::named(NCWColor::RED).colorValue());
    ExtraPropertyIOS extra;
    text->iNxObj()->getExtraProperty(extra);
    EXPECT_EQ(extra.attributeId, 12);

    // The flag is still clear from the check above, so a mark found now can come only from this
    // write.
    text->setArrowEnd(NCWFigureLineEdgeStyle::Arrow2);
    EXPECT_TRUE(Modified(*doc)) << "a write that refreshes";

    // Both colours are first moved away from what the reset gives, red instead of black and black
    // instead of white. Otherwise the reads after resetColor() could pass on values it never
    // touched.
    text->setColor(NCWColor::named(NCWColor::RED));
    text->setBackColor(NCWColor::named(NCWColor::BLACK));
    text->resetColor();
    EXPECT_EQ(text->penColor(), NCWColor::named(NCWColor::BLACK));
    EXPECT_EQ(text->brushColor(), NCWColor::named(NCWColor::BLACK));
    EXPECT_EQ(text->backColor(), NCWColor::named(NCWColor::WHITE));
    EXPECT_EQ(text->color(), NCWColor::named(NCWColor::BLACK));
    EXPECT_EQ(text->linkStatus(), NCWLinkState(NCWLinkState::None));
}

TEST_F(ObjectEditingTest, HandlesInDeviceUnits) {
    ScreenCanvas screen;
    NCWCanvas& canvas = screen.canvas;
    const int64_t count = text->handleCount();
    ASSERT_GT(count, 0);
    // Handles are numbered from 1 up to handleCount(), which leaves 0 to mean that no handle lies
    // under the point.
    const DPoint logical = text->iNxObj()->getHandlePoint(1);
    EXPECT_EQ(text->handlePoint(1, canvas), canvas.lpToDPPoint(logical));
    EXPECT_NE(text->handle(text->handlePoint(1, canvas), canvas), 0);

    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    const DPoint at = text->handlePoint(count, canvas);
    // This call takes the target point itself, while moveHandleToDis() below takes the distance
    // from the handle. Adding {60, 30} to the handle's point here and passing {60, 30} there
    // describe the same drop.
    const DRect predicted = text->moveHandleRect(count, {at.x + 60, at.y + 30}, canvas);
    EXPECT_FALSE(Modified(*doc)) << "a query";
    EXPECT_GT(predicted.size.width, 0);

    // Dropping the handle where the query was asked about gives its answer.
    doc->sheet().objectManager().moveHandleToDis(*text, canvas, count, {60, 30});
    EXPECT_TRUE(Modified(*doc));
    const DRect moved = canvas.lpToDPRect(text->objRect());
    // Within the rounding of the engine's own device conversion.
    EXPECT_NEAR(moved.origin.x, predicted.origin.x, 6);
    EXPECT_NEAR(moved.origin.y, predicted.origin.y, 6);
    EXPECT_NEAR(moved.size.width, predicted.size.width, 6);
    EXPECT_NEAR(moved.size.height, predicted.size.height, 6);
}

// Dragging the handle at a free-size text's line end narrows its characters
// and leaves its size: the text follows the handle along the line.
TEST_F(ObjectEditingTest, DraggingAFreeTextsSideHandleNarrowsItsCharacters) {
    ScreenCanvas screen;
    NCWCanvas& canvas = screen.canvas;
    auto free = AddText(*doc, "Label Wave 12");
    ASSERT_TRUE(free);
    free->setControl(NCWTextControl::FREE);
    // Measured after the switch to a free frame, because that switch can resize the frame.
    const DRect before = canvas.lpToDPRect(free->objRect());
    const int64_t size = free->fontSize();
    // The handle at the middle of the right edge.
    int64_t side = 0;
    // The handle is found by its place, not by a fixed number: within 2 pixels of the right edge
    // and of half the height. If none matches, side stays 0, which is no valid handle, and the
    // assertion stops the test before the drag.
    for (int64_t h = 1; h <= free->handleCount(); ++h) {
        const DPoint p = free->handlePoint(h, canvas);
        if (std::abs(p.x - (before.origin.x + before.size.width)) < 2 &&
            std::abs(p.y - (before.origin.y + before.size.height / 2)) < 2)
            side = h;
    }
    ASSERT_NE(side, 0);
    // Rounded down to whole device units. A width of 101 gives floor(40.4) = 40, dragged left by
    // the minus sign, so the new width should be 61, give or take 5 percent of 101.
    const double by = std::floor(before.size.width * 0.4);
    doc->sheet().objectManager().moveHandleToDis(*free, canvas, side, {-by, 0});
    const DRect after = canvas.lpToDPRect(free->objRect());
    EXPECT_EQ(free->fontSize(), size);
    EXPECT_NEAR(after.size.width, before.size.width - by, before.size.width * 0.05);
    EXPECT_NEAR(after.size.height, before.size.height, 2);
    EXPECT_NEAR(after.origin.x, before.origin.x, 1);
}

TEST_F(ObjectEditingTest, ClipboardTextRoundTrip) {
    NCWObjectManager& manager = doc->sheet().objectManager();
    auto second = AddText(*doc, "second");
    ASSERT_TRUE(second);
    // Nothing to copy gives an empty string, and an empty or malformed clip gives an empty list,
    // so callers need no check of their own before pasting.
    EXPECT_EQ(manager.exportObjects({}), "");
    EXPECT_TRUE(manager.importObjects("", true).empty());
    EXPECT_TRUE(manager.importObjects("<not-xml", true).empty());

    const std::string clip = manager.exportObjects({text, second});
    TempFolder tmp;
    // The temporary stream is destroyed at the end of this statement, which writes out and closes
    // the file before xmllint opens it.
    std::ofstream(tmp / "clip.xml") << clip;
    // xmllint prints nothing for well-formed input, so the output is the exit status alone. A
    // parse message, redirected from stderr, would break the comparison as well.
    EXPECT_EQ(Shell("xmllint --noout '" + tmp / "clip.xml" + "' 2>&1; echo $?"), "0\n");

    // With true the copies join the label, taking its list from 2 objects to 4, and they come back
    // in the order they were exported.
    const auto pasted = manager.importObjects(clip, true);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<NCWText>(pasted[0])->text(), text->text());
    EXPECT_EQ(std::dynamic_pointer_cast<NCWText>(pasted[1])->text(), "second");
    EXPECT_EQ(manager.objectList().size(), 4u);
    EXPECT_NE(pasted[0]->objRect().origin, text->objRect().origin) << "placed off the original";

    // With false the objects are built and returned but not placed, so the label still lists 4.
    const auto loose = manager.importObjects(clip, false);
    EXPECT_EQ(loose.size(), 2u);
    EXPECT_EQ(manager.objectList().size(), 4u);
}

// A paste steps its copies off objects they would land on exactly, 50
// units along both axes at a time, all its copies by one step: copies that
// shared a spot, or lay apart, are placed as they were copied.
TEST_F(ObjectEditingTest, CopiesPastedTogetherStepAsOne) {
    struct Case {
        const char* name;
        std::vector<DPoint> copied;   // the objects copied, left where they are
        std::vector<DPoint> besides;  // other objects on the label
        double step;                  // along both axes
    };
    // In the fourth case a step of 50 would suit the first copy, at (450, 350), but put the second
    // on the taken (950, 350). Both therefore move by 100, to (500, 400) and (1000, 400). In the
    // last case the first copy's next spot is held by the second original, with the same result.
    const Case cases[] = {
        {"one copy on its original", {{400, 300}}, {}, 50},
        {"one copy, its next spot taken too", {{400, 300}}, {{450, 350}}, 100},
        {"two sharing a spot", {{400, 300}, {400, 300}}, {}, 50},
        {"two apart, the next spot of one taken", {{400, 300}, {900, 300}}, {{950, 350}}, 100},
        {"two where one was stepped to", {{400, 300}, {450, 350}}, {}, 100},
    };
    for (const Case& c : cases) {
        // A new document for each case, so that objects left from the case before cannot occupy a
        // spot.
        auto fresh = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
        NCWObjectManager& manager = fresh->sheet().objectManager();
        auto at = [&](const DPoint& p) {
            auto t = AddText(*fresh, "x");
            if (t) t->setObjRect(DRect(p.x, p.y, 300, 200));
            return t;
        };
        NCWObjectManager::ObjectList copied;
        for (const DPoint& p : c.copied) copied.push_back(at(p));
        // The returned handles are dropped but the objects stay on the label. They are not
        // exported and serve only to occupy their spots.
        for (const DPoint& p : c.besides) at(p);
        const std::string clip = manager.exportObjects(copied);
        const auto pasted = manager.importObjects(clip, true);
        ASSERT_EQ(pasted.size(), c.copied.size()) << c.name;
        for (size_t i = 0; i < pasted.size(); ++i)
            EXPECT_EQ(pasted[i]->objRect().origin, (DPoint{c.copied[i].x + c.step, c.copied[i].y + c.step}))
                << c.name << ", copy " << i;
        // On a label of its own the copies land where they were.
        auto other = std::make_unique<NCWNgx>(NCWPrinter::HV_620W);
        const auto apart = other->sheet().objectManager().importObjects(clip, true);
        ASSERT_EQ(apart.size(), c.copied.size()) << c.name;
        for (size_t i = 0; i < apart.size(); ++i)
            EXPECT_EQ(apart[i]->objRect().origin, c.copied[i])
                << c.name << ", on a label of its own, copy " << i;
    }
}

TEST_F(ObjectEditingTest, CaretAndSelectionCountCharacters) {
    text->setCaret(2);
    // Character 2 lies after "a", one unit, and the emoji, two units, hence 3 in the engine.
    EXPECT_EQ(text->iTextObj()->getCaret(), 3);
    EXPECT_EQ(text->caret(), 2);
    // The end is exclusive: characters 1 up to 2 are the emoji alone, which the engine holds as
    // units 1 up to 3.
    text->setSelection(1, 2);
    EXPECT_EQ(text->iTextObj()->getSelectionStart(), 1);
    EXPECT_EQ(text->iTextObj()->getSelectionEnd(), 3);
    EXPECT_EQ(text->selectedText(), "\U0001F600");
    text->setSelectionEnd(3);
    EXPECT_EQ(text->selectedText(), "\U0001F600b");

    ScreenCanvas screen;
    text->setCaret(0);
    // Two steps from 0 pass "a" and the whole emoji. Counted in engine units they would stop
    // inside the surrogate pair.
    text->moveCaret(*screen.canvas.iNxCanvas(), 2);
    EXPECT_EQ(text->caret(), 2) << "moved by characters";
    text->setCaret(3);
    EXPECT_EQ(text->iTextObj()->getCaret(), 4);
    // A negative count deletes backwards from the caret, here the "b" at the end.
    EXPECT_TRUE(text->deleteString(-1));
    EXPECT_EQ(text->text(), "a\U0001F600");
}

TEST_F(ObjectEditingTest, NumberingQueriesKeepTheSelection) {
    text->setSelection(1, 2);
    const bool whole = text->hasNumberingArea();
    EXPECT_EQ(text->selectionStart(), 1);
    EXPECT_EQ(text->selectionEnd(), 2);
    EXPECT_FALSE(whole);
    EXPECT_FALSE(doc->sheet().objectManager().hasNumberingObject());
    // A plain NCWObject over the same engine object has no text-specific answer to give, and still
    // has to say no.
    EXPECT_FALSE(NCWObject(text->iNxObj(), doc->iNgx()).hasNumberingArea());
}

// The font panel asks for the numbering area while the text is edited: the
// question must leave a selection dragged backwards with its anchor, and a
// font chosen at a bare caret for what is typed next.
TEST_F(ObjectEditingTest, TheNumberingAreaQueryLeavesTheEditingStateAlone) {
    ScreenCanvas screen;
    INxCanvasIOS& canvas = *screen.canvas.iNxCanvas();
    text->setText("abcdef");
    text->setCurrentFlag();
    text->setCaret(4);
    // The first flag extends the selection. From caret 4 the end moves to 3 and then 2 while the
    // start stays at 4, so a start greater than the end records a backwards drag. Sorting the pair
    // into 2 and 4 would lose the side the caret is on.
    text->moveCaretLeft(canvas, true, false);
    text->moveCaretLeft(canvas, true, false);
    ASSERT_EQ(text->selectionStart(), 4);
    ASSERT_EQ(text->selectionEnd(), 2);
    EXPECT_FALSE(text->hasNumberingArea());
    EXPECT_EQ(text->selectionStart(), 4) << "the anchor stays";
    EXPECT_EQ(text->selectionEnd(), 2);
    EXPECT_EQ(text->caret(), 2);

    text->setCaret(3);
    text->setBold(true);
    // Asked between choosing bold and typing, since a query that moved the selection or caret
    // could drop the pending font.
    EXPECT_FALSE(text->hasNumberingArea());
    text->addText("X");
    FontPropertyIOS typed;
    // "X" went in at caret 3, making "abcXdef", so index 3 is the typed character. The text is
    // plain ASCII, where engine units and characters agree.
    text->iTextObj()->getFontProperty(typed, 3);
    EXPECT_TRUE(typed.bBold) << "typed in the font chosen at the caret";

    text->resetCurrentFlag();
    // Seven characters: the six set above and the typed "X".
    text->setSelection(0, 7);
    text->activateNumbering(true);
    text->setCurrentFlag();
    text->setCaret(5);
    EXPECT_TRUE(text->hasNumberingArea());
    EXPECT_EQ(text->selectionStart(), 5);
    EXPECT_EQ(text->selectionEnd(), 5);
}

TEST_F(ObjectEditingTest, AnEmptyAutoLengthTextIsHitAroundItsFrame) {
    ScreenCanvas screen;
    text->setText("");
    text->setControl(NCWTextControl::AUTOLEN);
    const DRect r = text->objRect();
    const DSize handle{20, 20};
    // The hit area reaches one handle width beyond the frame. With a frame starting at x = 100 and
    // a handle of 20, x = 80 still hits and x = 75, tried next, misses.
    const DPoint left{r.origin.x - 20, r.origin.y + r.size.height / 2};
    EXPECT_EQ(text->hitTest(left, *screen.canvas.iNxCanvas(), handle, 0), 1);
    EXPECT_EQ(text->hitTest({left.x - 5, left.y}, *screen.canvas.iNxCanvas(), handle, 0), 0);
}

TEST_F(ObjectEditingTest, AnAutoLengthTextSetAgainKeepsItsFrame) {
    // As the editor makes a text and a merge then sets it record by record.
    text->setFontSize(70);
    text->setControl(NCWTextControl::AUTOLEN);
    text->setText("Ann");
    const DRect first = text->objRect();
    const int64_t size = text->fontSize();
    // Repeating the same record would expose a frame that drifts a little with each write, and the
    // long name one that fails to shrink back. The last record equals the first, so the sizes can
    // be compared directly.
    for (const char* record : {"Ann", "Ann", "Ann", "Bartholomew", "Ann"}) text->setText(record);
    EXPECT_EQ(text->objRect().size.width, first.size.width);
    EXPECT_EQ(text->objRect().size.height, first.size.height);
    EXPECT_EQ(text->fontSize(), size);
}

TEST_F(ObjectEditingTest, PointQueriesFindTheTextsUnderThePoint) {
    ScreenCanvas screen;
    INxCanvasIOS& c = *screen.canvas.iNxCanvas();
    auto other = AddText(*doc, "other");
    ASSERT_TRUE(other);
    // Texts added as new span the tape; free frames fit their words.
    for (auto* t : {text.get(), other.get()}) t->setControl(NCWTextControl::FREE);
    // Moved clear of the first text, so that only one object lies under the point asked about.
    other->moveByDistance({0, 400});
    doc->iNgx()->getNgx()->SetModifiedFlag(false);
    const DRect r = text->objRect();
    // getObjectListAt() takes device units, so the frame's logical centre is converted first.
    const DPoint inside = screen.canvas.lpToDPPoint({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    const auto found = doc->sheet().objectManager().getObjectListAt(inside, c);
    ASSERT_EQ(found.size(), 1u);
    // Compared as objects, not as pointers, because a query may return a different handle to the
    // same engine object.
    EXPECT_EQ(*found[0], *text);
    EXPECT_TRUE(doc->sheet().objectManager().getObjectListAt({599, 599}, c).empty());
    EXPECT_FALSE(Modified(*doc));
}

TEST_F(ObjectEditingTest, PointerCaretAndDragSelectionCountCharacters) {
    ScreenCanvas screen;
    INxCanvasIOS& c = *screen.canvas.iNxCanvas();
    text->setControl(NCWTextControl::FREE);  // its words inside the canvas
    const DRect inner = text->innerRect();
    const double y = inner.origin.y + inner.size.height / 2;
    // Points 100 units beyond either side, at mid-height. A point past the text gives the nearest
    // end, 3 or 0, not a failure.
    const DPoint right{inner.origin.x + inner.size.width + 100, y}, left{inner.origin.x - 100, y};
    EXPECT_EQ(text->getCaretPos(c, right), 3) << "three characters, four engine units";
    EXPECT_EQ(text->getCaretPos(c, left), 0);
    EXPECT_FALSE(text->isPointInNumbering({inner.origin.x + inner.size.width / 2, y}, c));

    text->setCaret(2);
    text->showCaret(c);
    const DPoint at = screen.canvas.getCaretPos();
    EXPECT_GT(at.x, inner.origin.x);
    EXPECT_LT(at.x, inner.origin.x + inner.size.width);

    text->setCaret(1);
    // The caret is the anchor and the selection's end follows the point: from 1, the right-hand
    // point gives 1 to 3, and the left-hand point then takes the end back to 0.
    text->reverseString(c, right);
    EXPECT_EQ(text->selectionStart(), 1);
    EXPECT_EQ(text->selectionEnd(), 3);
    EXPECT_EQ(text->selectedText(), "\U0001F600b");
    text->reverseString(c, left);
    EXPECT_EQ(text->selectionEnd(), 0) << "dragged back past where it started";
    EXPECT_EQ(text->selectedText(), "") << "a backwards selection reads as empty";

    // A new canvas, because showCaret() has already used the other one and its marks could pass
    // for the highlight.
    ScreenCanvas fresh;
    EXPECT_FALSE(fresh.anyInk());
    text->drawSelect(*fresh.canvas.iNxCanvas(), 1, 2);
    EXPECT_TRUE(fresh.anyInk()) << "the emoji's highlight is painted";
    ScreenCanvas band;
    text->drawRubberBund(*band.canvas.iNxCanvas());
    EXPECT_TRUE(band.anyInk());
}

TEST_F(ObjectEditingTest, ComposedClausesAreUnderlinedUntilCommitted) {
    using Mark = NCWText::UndeterminedMark;
    // Two thirds of 255 is 170, or 0xAA, so an opaque light grey pixel reads 0xFFAAAAAA and a
    // black one 0xFF000000. The scan below looks for exactly these values.
    const DColor black{DColor::Monochrome, {0, 1}}, lightGrey{DColor::Monochrome, {2.0 / 3, 1}};
    text->setControl(NCWTextControl::FREE);  // its words inside the canvas
    text->setFontSize(10);
    text->setCurrentFlag();
    text->setCaret(3);
    // What the editor does for each marked text an input method sends: the
    // new text replaces the old, the input method's cursor may stand inside
    // it, and the selection starts at it again.
    auto mark = [&](const std::string& marked, std::vector<Mark> marks, std::optional<int64_t> cursor) {
        // The start is saved because the edit and setCaret() both move the selection. In the
        // second call it is 3: the four new characters end at 7, the caret goes to 5, and
        // restoring the start leaves 3 to 5 selected, short of the composed text's end.
        const int64_t start = text->selectionStart();
        text->edit([&](NCWText& t) { t.addText(marked); });
        if (cursor) text->setCaret(*cursor);
        text->setSelectionStart(start);
        text->setUndeterminedAttribute(std::move(marks));
    };
    mark("\u304B\u306A", {{{3, 2}, lightGrey, 2}}, std::nullopt);
    // Each mark gives a start and a length in characters, so {3, 2} covers 3 and 4, and {5, 2}
    // covers 5 and 6.
    mark("\u6F22\u5B57\u3067\u3059", {{{3, 2}, black, 2}, {{5, 2}, lightGrey, 2}, {{0, 3}, DColor{}, 2}}, 5);
    EXPECT_EQ(text->text(), "a\U0001F600b\u6F22\u5B57\u3067\u3059");
    EXPECT_TRUE(text->hasEnteringText());

    // The current clause black and the other light grey, each 2 pixels
    // high, in clause order; the mark without an RGB colour draws nothing.
    ScreenCanvas screen(false);
    text->drawUndeterminedAttribute(*screen.canvas.iNxCanvas());
    struct Band {
        // The starting bounds lie outside the canvas, so the first pixel added replaces all four.
        int left = 600, right = -1, top = 600, bottom = -1, count = 0;
        void add(int x, int y) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            ++count;
        }
    } blackBand, greyBand;
    // Counts drawn pixels of neither colour. Smoothed edges would blend into such values, which is
    // why this canvas has smoothing off.
    int other = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x) {
            const uint32_t p = screen.pixel(x, y);
            if (p == 0xFF000000u)
                blackBand.add(x, y);
            else if (p == 0xFFAAAAAAu)
                greyBand.add(x, y);
            else
                other += p != 0;
        }
    EXPECT_EQ(other, 0);
    ASSERT_GT(blackBand.count, 0);
    ASSERT_GT(greyBand.count, 0);
    EXPECT_EQ(blackBand.bottom - blackBand.top, 1);
    EXPECT_EQ(greyBand.bottom - greyBand.top, 1);
    // A filled bar holds two pixels in each column: from 100 to 139 that is 40 columns and 80
    // pixels. A gap would leave fewer.
    EXPECT_EQ(blackBand.count, 2 * (blackBand.right - blackBand.left + 1)) << "one unbroken line";
    EXPECT_LT(blackBand.right, greyBand.left);
    // Each line starts and ends under its clause's characters.
    const DRect inner = text->innerRect();
    // Turns a pixel column into a logical x and pairs it with the text's mid-height, so
    // getCaretPos() is asked about the characters above the underline.
    auto caretUnder = [&](int x) {
        const DPoint at = screen.canvas.dPToLPPoint({double(x), 0});
        return text->getCaretPos(*screen.canvas.iNxCanvas(), {at.x, inner.origin.y + inner.size.height / 2});
    };
    // Two pixels in from each end keeps the point within the clause's outer characters, where the
    // nearest caret position is the clause's own boundary.
    EXPECT_EQ(caretUnder(blackBand.left + 2), 3);
    EXPECT_EQ(caretUnder(greyBand.left + 2), 5);
    EXPECT_EQ(caretUnder(greyBand.right - 2), 7);

    // Committing the final text replaces all of the composed text, past the
    // cursor, and ends the marks.
    text->edit([](NCWText& t) { t.addText("\u6F22\u5B57\u3067\u3059"); });
    // An empty list of marks ends the composition, and hasEnteringText() turns false with it.
    text->setUndeterminedAttribute({});
    EXPECT_EQ(text->text(), "a\U0001F600b\u6F22\u5B57\u3067\u3059");
    EXPECT_FALSE(text->hasEnteringText());
    ScreenCanvas committed;
    text->drawUndeterminedAttribute(*committed.canvas.iNxCanvas());
    EXPECT_FALSE(committed.anyInk());

    // A new composition starts from the caret, not where the last one ended;
    // switching composition off drops its marks.
    text->setCaret(1);
    text->setUndeterminedAttribute({{{1, 1}, black, 2}});
    // An edit that changes nothing still goes through edit() itself. The end staying at 1 shows
    // that the finished composition's end, 7, no longer plays a part.
    text->edit([](NCWText&) {});
    EXPECT_EQ(text->selectionEnd(), 1);
    text->setUndetermined(true);
    EXPECT_TRUE(text->undetermined());
    text->setUndetermined(false);
    EXPECT_FALSE(text->undetermined());
    EXPECT_TRUE(text->undeterminedAttribute().empty());

    // A range reaching past any text is cut at its end.
    text->setUndeterminedAttribute({{{1, INT64_MAX}, black, 2}});
    ScreenCanvas far;
    text->drawUndeterminedAttribute(*far.canvas.iNxCanvas());
    EXPECT_TRUE(far.anyInk());
}

}  // namespace


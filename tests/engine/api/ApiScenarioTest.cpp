// The application's road through the API: start, make a label, add texts and
// style them, save, reopen in a new document, compare, and save again.
#include "ApiTestSupport.h"
#include "BarcodeTestImage.h"
#include "../bridge/PrintImageGrey.h"
#include "Object/NCWBarcode.h"
#include "../bridge/ShapeKindsLinked.h"
#include "../bridge/TableKindsLinked.h"
#include "Object/NCWTable.h"
#include "../ngxcore/ngxcore.Shared/outline/PrintPage.h"
#include "Object/NCWImage.h"
#include "Object/NCWPoly.h"
#include "Object/NCWRect.h"
#include "../bridge/StampKindsLinked.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWTextPropertyHolder.h"
#include "barcode/object/BcdObj.h"

#include <algorithm>
#include <filesystem>

using api_test::ApiTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// Builds labels through the public wrapper classes, saves them to a temporary folder, opens them
// in a second document and compares the two, by property values, by canonical XML or by pixels of
// the print image. Tests that need no file check how a setter lands in the engine's records and
// how the getter reads it back. Each test makes its own document, so no state passes from one to
// another. In the round trips the first document stays alive, because its objects serve as the
// expected values. The object list runs newest first, which the index arithmetic and expected
// orders below rely on.
class ApiScenarioTest : public ApiTest {
protected:
    // label.xml of a saved label in canonical form.
    static std::string CanonicalLabel(const TempFolder& tmp, const std::string& ngx, const char* into) {
        // The saved label is a zip archive, so it is unpacked first. Each call needs its own
        // folder name, or a second label would be unpacked over the first.
        Shell("/usr/bin/python3 -c \"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])\" '" +
              ngx + "' '" + tmp / into + "'");
        // Canonical form evens out attribute order and quoting, so two files compare equal as
        // strings when their XML content is the same, even if they were written differently.
        return Shell("xmllint --c14n '" + (tmp.path / into / "label.xml").string() + "'");
    }
};

// The round trip is checked twice: property by property on the reopened texts, then as a whole by
// saving the reopened document untouched and comparing both label files. The second check also
// covers settings that the property list leaves out.
TEST_F(ApiScenarioTest, StyledTextsSurviveSaveAndReopen) {
    TempFolder tmp;
    NCWNgx doc(NCWPrinter::HV_620W);
    // The face list is the font panel's, which the application fills; the
    // document's own default faces are there without it.
    const std::string font = doc.defaultFontMB();
    ASSERT_FALSE(font.empty());

    auto title = AddText(doc, "Nuvex");
    auto note = AddText(doc, "second line of ink");
    ASSERT_TRUE(title && note);
    title->setFontName(font);
    title->setFontSize(20);
    title->setBold(true);
    title->setHorizontalAlign(NCWTextHorizontalAlign::CENTER);
    title->setColor(NCWColor::named(NCWColor::RED));
    note->setItalic(true);
    note->setUnderLineType(NCWLineType::Line);
    // Moving the second text down gives the two texts different rectangles, so the later position
    // check would notice if they were swapped or both put back at the default place.
    note->moveByDistance({0, 400});
    EXPECT_EQ(title->fontName(), font);
    EXPECT_EQ(title->fontSize(), 20);
    EXPECT_TRUE(title->isBold());
    EXPECT_EQ(title->color(), NCWColor::named(NCWColor::RED));
    ASSERT_EQ(doc.save(tmp / "a.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "a.ngx"), NCWError::NoError);
    const auto& list = reopened.sheet().objectManager().objectList();
    ASSERT_EQ(list.size(), 2u);
    // The title was added first and the note second, but the list holds the newest object first.
    // Index 0 is therefore the note and index 1 the title.
    const std::shared_ptr<NCWText> saved[] = {note, title};
    for (size_t i = 0; i < 2; ++i) {
        auto text = std::dynamic_pointer_cast<NCWText>(list[i]);
        ASSERT_TRUE(text);
        const NCWText& was = *saved[i];
        SCOPED_TRACE(was.text());
        EXPECT_EQ(text->text(), was.text());
        EXPECT_EQ(text->posProperty().rcPos, was.posProperty().rcPos);
        EXPECT_EQ(text->fontName(), was.fontName());
        EXPECT_EQ(text->fontSize(), was.fontSize());
        EXPECT_EQ(text->isBold(), was.isBold());
        EXPECT_EQ(text->isItalic(), was.isItalic());
        EXPECT_EQ(text->underLineType(), was.underLineType());
        EXPECT_EQ(text->color(), was.color());
        EXPECT_EQ(text->textProperty().hAlign, was.textProperty().hAlign);
        EXPECT_EQ(text->textProperty().control, was.textProperty().control);
    }

    ASSERT_EQ(reopened.save(tmp / "b.ngx"), NCWError::NoError);
    const std::string first = CanonicalLabel(tmp, tmp / "a.ngx", "a");
    // If unpacking or canonicalising failed for both files, two empty strings would compare equal.
    // This check keeps the comparison below from passing that way.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(CanonicalLabel(tmp, tmp / "b.ngx", "b"), first);

}

// Some font effects are not one stored number. Effect 7 is kept as engine effect 4 plus a fill
// method and a hatch, and the getter puts the three back together as 7.
TEST_F(ApiScenarioTest, FontEffectsAndLinesReadAsTheEngineKeepsThem) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "effect");
    ASSERT_TRUE(text);
    text->setFontEffect(7);
    EXPECT_EQ(text->fontProperty().effect, 4);
    EXPECT_EQ(text->drawProperty().fillMethod, 1);
    EXPECT_EQ(text->drawProperty().brushHatch, 1);
    EXPECT_EQ(text->fontEffect(), 7);
    // Going from the composite effect to a plain one must also take back the fill it brought
    // along, so the fill method has to return to 0 and not only the effect number change.
    text->setFontEffect(2);
    EXPECT_EQ(text->fontEffect(), 2);
    EXPECT_EQ(text->drawProperty().fillMethod, 0);
    // An engine value with no matching line type is read as no line instead of being passed
    // through.
    EXPECT_EQ(NCWLineType::fromEngine(3), NCWLineType(NCWLineType::None));
    text->setStrikeoutType(NCWLineType::DoubleLine);
    EXPECT_EQ(text->strikeoutType(), NCWLineType(NCWLineType::DoubleLine));
}

TEST_F(ApiScenarioTest, TextLayoutModesSetTheirFittingFlags) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "layout");
    ASSERT_TRUE(text);
    // The long text mode comes first because it switches on line feed and image avoidance. The
    // free mode then has flags to clear, and the check that all five are off means something.
    text->setControl(NCWTextControl::LONGTEXT);
    EXPECT_TRUE(text->textProperty().bAutoLF);
    EXPECT_TRUE(text->textProperty().bAvoidImage);
    text->setControl(NCWTextControl::FREE);
    const TextPropertyIOS& r = text->textProperty();
    EXPECT_EQ(r.control, 3);
    EXPECT_FALSE(r.bShrink || r.bAutoLF || r.bAspectNormal || r.bAvoidImage || r.bClipFrame);
    EXPECT_EQ(text->control(), NCWTextControl(NCWTextControl::FREE));
    text->setHorizontalAlign(NCWTextHorizontalAlign::JUSTIFY);
    EXPECT_EQ(text->textProperty().hAlign, 3);
    text->setVerticalAlign(NCWTextVerticalAlign::BOTTOM);
    EXPECT_EQ(text->verticalAlign(), NCWTextVerticalAlign(NCWTextVerticalAlign::BOTTOM));
    // 2 is the engine's own number for the automatic length mode, while 7 and -1 belong to no
    // mode. All three must read as automatic length, which makes it the fallback for unknown
    // values.
    for (int64_t engine : {2, 7, -1}) EXPECT_EQ(NCWTextControl::fromEngine(engine), NCWTextControl(NCWTextControl::AUTOLEN));
    EXPECT_EQ(NCWTextHorizontalAlign::fromEngine(5), NCWTextHorizontalAlign(NCWTextHorizontalAlign::LEFT));
}

// One text object goes through all the modes in turn, so a flag left over from the previous mode
// shows up. After long text, for example, automatic length must turn line feed and image avoidance
// off and shrinking on.
TEST_F(ApiScenarioTest, EveryLayoutModeSetsItsOwnFittingFlagsAndSpacingIsUnchecked) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "layout");
    ASSERT_TRUE(text);
    // Each row gives a mode, the engine number it is stored as, and the four flags it must leave
    // set. Long text, for instance, is stored as 1 with shrinking off and the other three on. The
    // clip flag has no column because it is expected off in each mode.
    const struct {
        NCWTextControl::Case mode;
        int64_t control;
        bool shrink, autoLF, aspect, avoid;
    } modes[] = {{NCWTextControl::FIXEDFRAME, 0, true, false, true, false},
                 {NCWTextControl::LONGTEXT, 1, false, true, true, true},
                 {NCWTextControl::AUTOLEN, 2, true, false, true, false},
                 {NCWTextControl::FREE, 3, false, false, false, false},
                 {NCWTextControl::LONGTEXTFIXED, 4, true, true, true, false}};
    for (const auto& m : modes) {
        text->setControl(m.mode);
        const TextPropertyIOS& r = text->textProperty();
        EXPECT_EQ(r.control, m.control) << m.control;
        EXPECT_EQ(r.bShrink, m.shrink) << m.control;
        EXPECT_EQ(r.bAutoLF, m.autoLF) << m.control;
        EXPECT_EQ(r.bAspectNormal, m.aspect) << m.control;
        EXPECT_EQ(r.bAvoidImage, m.avoid) << m.control;
        EXPECT_FALSE(r.bClipFrame) << m.control;
        EXPECT_EQ(text->control(), NCWTextControl(m.mode));
    }
    // Negative spacing is stored as given, neither clamped to zero nor refused, so a caller that
    // needs a lower limit has to apply it before the call.
    text->setCharSpace(-5);
    EXPECT_EQ(text->textProperty().charSpaceInt, -5);
    EXPECT_EQ(text->charSpace(), -5);
    text->setLineSpace(-3);
    EXPECT_EQ(text->lineSpace(), -3);
}

TEST_F(ApiScenarioTest, ObjectDrawingRecordsAndPrintArea) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "rotate");
    ASSERT_TRUE(text);
    text->setAngle(NCWAngle::Angle_90);
    EXPECT_EQ(text->posProperty().angle, 90);
    EXPECT_EQ(text->angle(), NCWAngle(NCWAngle::Angle_90));
    // Turning back from 0 degrees wraps round to 270 instead of going negative.
    EXPECT_EQ(NCWAngle(NCWAngle::Angle_0).rotate90(false), NCWAngle(NCWAngle::Angle_270));
    // Angles that are not a quarter turn have no case of their own; 135 reads as 0 and is not
    // rounded to 90 or 180.
    EXPECT_EQ(NCWAngle::fromEngine(135), NCWAngle(NCWAngle::Angle_0));

    text->setFillMethod(NCWFillType::Pattern);
    EXPECT_EQ(text->drawProperty().brushStyle, 3);
    // A valid hatch is set first so that the refused one has a value to leave alone. Capturing
    // starts between the two calls, so the text compared is the output of the refused call only.
    text->setBrushHatch(2);
    testing::internal::CaptureStdout();
    text->setBrushHatch(-1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "brushHatch did NOT update because of invalid value\n");
    EXPECT_EQ(text->brushHatch(), 2);
    // The hatch still stands at 2 here, so reading 0 afterwards shows that changing to an image
    // fill resets it.
    text->setFillMethod(NCWFillType::Image);
    EXPECT_EQ(text->drawProperty().brushHatch, 0);
    EXPECT_EQ(NCWFillType::fromEngine(9), NCWFillType(NCWFillType::None));

    NCWPaper& paper = doc.sheet().paper();
    // A rectangle equal to the printable area is the border case and still counts as inside.
    text->setObjRect(paper.printRect());
    EXPECT_TRUE(text->inPrintRect(paper));
    // Twice the width to the left puts the object's right edge one full width short of the
    // printable area, so no part of it overlaps.
    text->moveByDistance({-paper.printRect().size.width * 2, 0});
    EXPECT_FALSE(text->inPrintRect(paper));
}

// A holder copies the text's properties at one moment, and comparing two holders tells whether an
// edit happened in between. Two holders taken with no edit between them must compare as unchanged,
// or the later positive results would prove nothing.
TEST_F(ApiScenarioTest, SnapshotsSeeEveryEditIncludingStrikeout) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "snap");
    ASSERT_TRUE(text);
    const NCWTextPropertyHolder before(*text);
    EXPECT_FALSE(NCWTextPropertyHolder(*text).hasChanged(before));
    const std::function<void()> edits[] = {
        [&] { text->setFontSize(text->fontSize() + 2); },
        [&] { text->setText("snapped"); },
        [&] {
            // The mode is switched to whichever of the two the text does not have now, so this
            // step is a real change whatever mode the text started in.
            text->setControl(text->control() == NCWTextControl::FREE ? NCWTextControl::LONGTEXT
                                                                      : NCWTextControl::FREE);
        },
        [&] { text->setStrikeoutType(NCWLineType::Line); },
        [&] { text->setVertical(true); },
    };
    for (size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(i);
        // The old snapshot is taken anew for each edit. Against one taken before the loop, the
        // first edit would make all the later ones look detected.
        const NCWTextPropertyHolder old(*text);
        edits[i]();
        EXPECT_TRUE(NCWTextPropertyHolder(*text).hasChanged(old));
    }
    // Both holders start equal and then differ only in spelling: an e with a combining accent
    // against the single accented letter, and black given by its components against the text's
    // untouched colour. Neither may count as a change, so strings are compared by canonical
    // equivalence and colours by what they show.
    NCWTextPropertyHolder a(*text), b(*text);
    b.string = "e\u0301";
    a.string = "\u00e9";
    b.color = NCWColor::manual(0, 0, 0);
    EXPECT_FALSE(a.hasChanged(b));
}

// Barcodes beside texts: saved, reopened and read back from the print image by
// an independent decoder, the texts' ink where it was.
TEST_F(ApiScenarioTest, BarcodesBesideTextsDecodeAfterReopen) {
    { const ngxcore::CBcdObj linkedIn; }
    TempFolder tmp;
    NCWNgx doc(NCWPrinter::HV_620W);
    auto title = AddText(doc, "Nuvex");
    ASSERT_TRUE(title);
    // Added as new, the text spans the tape; a free frame fits its words.
    title->setControl(NCWTextControl::FREE);
    title->setFontSize(24);
    // The data put in and the text read back are kept apart because they can differ. For EAN13 the
    // twelve digits get a check digit: the odd places sum to 20, the even ones to 23 times 3,
    // together 89, so 1 is added to reach 90 and the decoder reads thirteen digits.
    struct Code {
        int64_t protocol;
        const char* data;
        const char* format;
        const char* decoded;
    } codes[] = {
        {7, "ABC123", "Code128", "ABC123"},
        {4, "400638133393", "EAN13", "4006381333931"},
        {NCWBarcode::QRCODE, "NUVEX-QR", "QRCode", "NUVEX-QR"},
    };
    // The linear codes one below the other under the title, the QR Code to
    // their right, all inside the printable area.
    const double left = title->objRect().origin.x;
    double y = title->objRect().origin.y + title->objRect().size.height + 100;
    for (const Code& c : codes) {
        auto b = std::dynamic_pointer_cast<NCWBarcode>(doc.sheet().objectManager().newObject(NCWObjectType::BARCODE));
        ASSERT_TRUE(b);
        doc.sheet().objectManager().add(b);
        b->setBcdProtocol(c.protocol);
        b->setData(c.data);
        if (c.protocol == NCWBarcode::QRCODE) {
            b->setPosition({left + 2100, title->objRect().origin.y + title->objRect().size.height + 100});
        } else {
            b->setPosition({left, y});
            // The height is read after protocol and data are set, so the next code starts 100
            // units below the finished one. The QR Code stands in its own column and leaves y
            // alone.
            y += b->objRect().size.height + 100;
        }
    }
    // This image comes from the document as built, before saving, and is the reference for the
    // title's ink at the end.
    const auto before = doc.getPrintingImage(0);
    ASSERT_TRUE(before);
    ASSERT_EQ(doc.save(tmp / "codes.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "codes.ngx"), NCWError::NoError);
    const auto image = reopened.getPrintingImage(0);
    ASSERT_TRUE(image);
    // Both images must have the same size, because the same pixel coordinates are used to read
    // from both further down.
    ASSERT_EQ(image->width, before->width);
    ASSERT_EQ(image->height, before->height);
    const auto grey = bridge_test::ToGrey(*image);
    const DRect print = reopened.sheet().paper().printRect();
    // One factor serves both directions, taken from the widths: image pixels per engine unit.
    const double scale = double(image->width) / print.size.width;
    // Print pixels of a rectangle in engine units, clipped to the image.
    struct Span {
        int x0, y0, x1, y1;
    };
    // Subtracting the print origin is needed because the image begins at the printable area and
    // not at the paper's edge. Clamping keeps the spans inside the image, so a rectangle hanging
    // over the left edge starts at 0 and the pixel loops never index outside the buffer.
    auto pixels = [&](const DRect& r, double margin) {
        auto clip = [](double v, int hi) { return std::clamp(int(v), 0, hi); };
        return Span{clip((r.origin.x - margin - print.origin.x) * scale, image->width),
                    clip((r.origin.y - margin - print.origin.y) * scale, image->height),
                    clip((r.origin.x + r.size.width + margin - print.origin.x) * scale, image->width),
                    clip((r.origin.y + r.size.height + margin - print.origin.y) * scale, image->height)};
    };
    const auto& list = reopened.sheet().objectManager().objectList();
    ASSERT_EQ(list.size(), 4u);
    for (size_t i = 0; i < std::size(codes); ++i) {
        const Code& c = codes[i];
        SCOPED_TRACE(c.format);
        // With three codes, the first one added is at index 2 and the last at index 0. The title,
        // added before them all, is at index 3.
        auto b = std::dynamic_pointer_cast<NCWBarcode>(list[std::size(codes) - 1 - i]);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->data(), c.data);
        // The margin brings white border into the crop, which decoders need around a code. It
        // equals the gap between the linear codes, so it reaches no further than the neighbour's
        // edge.
        const Span s = pixels(b->objRect(), 100);
        nuvex::testing::GreyImage crop;
        crop.width = s.x1 - s.x0;
        crop.height = s.y1 - s.y0;
        for (int py = s.y0; py < s.y1; ++py)
            for (int px = s.x0; px < s.x1; ++px) crop.pixels.push_back(grey.pixels[size_t(py) * grey.width + px]);
        nuvex::testing::DecodeOptions options;
        options.formats = c.format;
        const auto found = nuvex::testing::Decode(crop, options);
        EXPECT_TRUE(found.ok) << found.error;
        EXPECT_EQ(found.text, c.decoded);
    }

    // The title's ink, in print pixels of its rectangle, is the same after
    // the round trip.
    const Span t = pixels(title->objRect(), 0);
    // A pixel counts as ink when its low byte is below 128. Reading both images through the same
    // span gives lists of equal length that can be compared element by element.
    auto ink = [&](const NCWRasterImage& img) {
        std::vector<bool> out;
        for (int py = t.y0; py < t.y1; ++py)
            for (int px = t.x0; px < t.x1; ++px) out.push_back((img.pixel(px, py) & 0xFF) < 128);
        return out;
    };
    EXPECT_EQ(ink(*image), ink(*before));
}

// Moves go to the engine in whole units; a move to where the object stands
// is still a change of the document.
TEST_F(ApiScenarioTest, PositionMovesByWholeUnits) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "move");
    ASSERT_TRUE(text);
    const DPoint at = text->objRect().origin;
    // The flag is cleared first, so that whatever sets it afterwards must come from the calls that
    // follow.
    doc.iNgx()->getNgx()->SetModifiedFlag(false);
    EXPECT_EQ(text->position(), at);
    EXPECT_FALSE(Modified(doc)) << "reading the position is no change";
    text->setPosition(at);
    EXPECT_TRUE(Modified(doc));
    EXPECT_EQ(text->iNxObj()->getPosition().origin, at);
    // The fractions tell cutting off from rounding: 0.9 more leaves x where it was, and 2.5 more
    // moves y by 2. Rounding would have moved x by 1.
    text->setPosition({at.x + 0.9, at.y + 2.5});
    EXPECT_EQ(text->iNxObj()->getPosition().origin, (DPoint{at.x, at.y + 2}));
    EXPECT_EQ(text->position(), (DPoint{at.x, at.y + 2}));
}

}  // namespace

// The shapes are drawn twice, once by printing the reopened document and once by direct calls on
// the engine's canvas. The direct drawing uses the rectangles of the first document, so a shape
// that moved in saving or opening lowers the agreement.
TEST_F(ApiScenarioTest, ShapesAndAnImagePrintAsTheCanvasDrawsThem) {
    bridge_test::LinkShapeKinds();
    TempFolder tmp;
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWObjectManager& manager = doc.sheet().objectManager();
    const DRect area = doc.sheet().paper().printRect();
    const double x = area.origin.x + 100, y = area.origin.y + 100;
    // When no object can be made, the null is returned as it is. The casts below then also give
    // null and the assertion after them stops the test.
    auto add = [&](NCWObjectType type, const DRect& rect) {
        std::shared_ptr<NCWObject> o = manager.newObject(type);
        if (!o) return o;
        manager.add(o);
        o->setObjRect(rect);
        o->setLineWidth(40);
        return o;
    };
    auto rect = std::dynamic_pointer_cast<NCWRect>(add(NCWObjectType::RECT, DRect(x, y, 600, 400)));
    // The ellipse is made as a rectangle object and only its style differs, which is why the class
    // names read back below list two rectangles.
    auto ellipse = std::dynamic_pointer_cast<NCWRect>(add(NCWObjectType::RECT, DRect(x + 800, y, 600, 400)));
    auto line = std::dynamic_pointer_cast<NCWPoly>(add(NCWObjectType::POLY, DRect(x, y + 600, 1400, 200)));
    auto image = std::dynamic_pointer_cast<NCWImage>(add(NCWObjectType::IMAGE, DRect(x + 1600, y, 400, 400)));
    ASSERT_TRUE(rect && ellipse && line && image);
    ellipse->setRectStyle(NCWRectStyle::Ellipse);
    line->initialize();
    // A black picture: 16 x 16 pixels of a 32-bit bitmap.
    std::vector<uint8_t> bmp(54 + 16 * 16 * 4, 0);
    const uint8_t header[] = {'B', 'M', 0x36, 4,  0, 0, 0, 0,  0, 0, 54, 0, 0, 0, 40,
                              0,   0,   0,    16, 0, 0, 0, 16, 0, 0, 0,  1, 0, 32};
    std::copy(std::begin(header), std::end(header), bmp.begin());
    // Starting at byte 57, the fourth byte of each pixel is set to 255, which makes it opaque. The
    // three colour bytes stay zero, so the picture is solid black.
    for (size_t at = 54 + 3; at < bmp.size(); at += 4) bmp[at] = 255;
    image->setBitmapData(std::make_shared<std::vector<uint8_t>>(bmp));
    // The rectangle is given again after the bitmap, so the frame is 400 x 400 units whatever size
    // setting the picture may have left.
    image->setObjRect(DRect(x + 1600, y, 400, 400));
    ASSERT_EQ(doc.save(tmp / "shapes.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "shapes.ngx"), NCWError::NoError);
    std::vector<std::string> kinds;
    for (const auto& o : reopened.sheet().objectManager().objectList()) kinds.push_back(o->className());
    EXPECT_EQ(kinds, (std::vector<std::string>{"TVNGXWrapperMac.NCWImage", "TVNGXWrapperMac.NCWPoly",
                                               "TVNGXWrapperMac.NCWRect", "TVNGXWrapperMac.NCWRect"}));
    const std::optional<NCWRasterImage> printed = reopened.getPrintingImage(0);
    ASSERT_TRUE(printed);
    const int dpi = static_cast<int>(reopened.getCurrentPrinterDpi());
    ASSERT_GT(dpi, 0);

    // The same shapes straight onto the engine's print canvas, with the pen
    // the objects hold (an outline inside its frame).
    ngxcore::test::Page page(printed->width, printed->height, dpi);
    ASSERT_TRUE(page.ok);
    const ngxcore::CNxObj* engineRect = dynamic_cast<const ngxcore::CNxObj*>(rect->coreObject());
    ASSERT_NE(engineRect, nullptr);
    // The pen is read from the engine's own rectangle object instead of being repeated here, so
    // the direct drawing follows the width and style the objects really hold.
    page.UsePen(engineRect->m_pen.m_nStyle, static_cast<int>(engineRect->m_pen.m_width.x));
    page.UseBrush(0xFFFFFF);
    // Canvas coordinates count from the corner of the printable area, as the printed image does.
    // They remain engine units cut to whole numbers, not pixels.
    auto at = [&](double v, double origin) { return static_cast<int>(v - origin); };
    auto onPage = [&](const DRect& d) {
        return ngxcore::CRect(at(d.origin.x, area.origin.x), at(d.origin.y, area.origin.y),
                              at(d.origin.x + d.size.width, area.origin.x),
                              at(d.origin.y + d.size.height, area.origin.y));
    };
    page.canvas.Rectangle(onPage(rect->objRect()));
    ngxcore::CRect oval = onPage(ellipse->objRect());
    page.canvas.Ellipse(&oval);
    const DPoint from = line->getPoint(0), to = line->getPoint(1);
    page.canvas.MoveTo(at(from.x, area.origin.x), at(from.y, area.origin.y));
    page.canvas.LineTo(at(to.x, area.origin.x), at(to.y, area.origin.y));
    // The picture is black all over, so a filled black box without an outline is enough to stand
    // for it. Pen and brush change only now, after the outlined shapes are done.
    page.UsePen(5, 0);
    page.UseBrush(0);
    page.canvas.Rectangle(onPage(image->objRect()));
    page.Snap();
    ASSERT_EQ(page.Width(), printed->width);
    ASSERT_EQ(page.Height(), printed->height);

    // Compared over the part of the page the shapes take up.
    int agree = 0, total = 0, ink = 0;
    // Engine units are 720 to the inch. The shapes end 2000 units right of x and 800 below y, and
    // 100 more are taken on each side. At 300 dpi, for example, 2200 units from the area's edge
    // make 916 pixels.
    const int right = std::min(printed->width, int((x + 2100 - area.origin.x) * dpi / 720));
    const int bottom = std::min(printed->height, int((y + 900 - area.origin.y) * dpi / 720));
    for (int py = 0; py < bottom; ++py)
        for (int px = 0; px < right; ++px) {
            const bool a = (printed->pixel(px, py) & 0xFF) < 128, b = page.Grey(px, py) < 128;
            agree += a == b;
            ink += a;
            ++total;
        }
    // Two blank pages would agree completely, so at least a tenth of the compared part must be ink
    // before the agreement counts. The 2 percent left free below allows for small differences
    // along edges.
    EXPECT_GT(ink, total / 10);
    EXPECT_GE(agree, total * 0.98);
}

// A table with a text in each cell: the texts come back from the file, and
// each text's ink in the print image lies inside its own cell.
TEST_F(ApiScenarioTest, TableCellTextsPrintInsideTheirCells) {
    TempFolder tmp;
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWObjectManager& manager = doc.sheet().objectManager();
    auto table = AddTable(doc, 2, 3);
    ASSERT_TRUE(table);
    const DRect area = doc.sheet().paper().printRect();
    table->setObjRect(DRect(area.origin.x + 100, area.origin.y + 100, 2400, 800));
    const std::vector<std::string> texts = {"A1", "B1", "C1", "A2", "B2", "C2"};
    NCWTable::CellList cells = table->allCells();
    ASSERT_EQ(cells.size(), texts.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        // The text of a cell is asked from the engine's cell and wrapped by the manager. It is not
        // added to the sheet, so after reopening the object list holds the table alone.
        auto text = std::dynamic_pointer_cast<NCWText>(manager.createObject(cells[i]->iCell()->getTextObject(true)));
        ASSERT_TRUE(text);
        text->setText(texts[i]);
    }
    ASSERT_EQ(doc.save(tmp / "table.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "table.ngx"), NCWError::NoError);
    ASSERT_EQ(reopened.sheet().objectManager().objectList().size(), 1u);
    auto back = std::dynamic_pointer_cast<NCWTable>(reopened.sheet().objectManager().objectList()[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tableSize(), (NCWTableSize{2, 3}));
    cells = back->allCells();
    ASSERT_EQ(cells.size(), texts.size());
    std::vector<std::shared_ptr<NCWText>> inCells;
    for (size_t i = 0; i < cells.size(); ++i) {
        inCells.push_back(std::dynamic_pointer_cast<NCWText>(cells[i]->object()));
        ASSERT_TRUE(inCells.back());
        EXPECT_EQ(inCells.back()->text(), texts[i]);
    }

    // Emptying the cells one by one: what disappears at each step is that
    // cell's text.
    const DRect print = reopened.sheet().paper().printRect();
    std::optional<NCWRasterImage> before = reopened.getPrintingImage(0);
    ASSERT_TRUE(before);
    const double scale = double(before->width) / print.size.width;
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const DRect r = cells[i]->size();
        ASSERT_GT(r.size.width, 0);
        // Only one text is emptied per round, and the new image is compared with that of the round
        // before. Pixels that differ can then come only from this cell.
        inCells[i]->setText("");
        std::optional<NCWRasterImage> after = reopened.getPrintingImage(0);
        ASSERT_TRUE(after);
        ASSERT_EQ(after->width, before->width);
        ASSERT_EQ(after->height, before->height);
        int inside = 0, outside = 0;
        for (int py = 0; py < before->height; ++py)
            for (int px = 0; px < before->width; ++px) {
                const bool was = (before->pixel(px, py) & 0xFF) < 128, is = (after->pixel(px, py) & 0xFF) < 128;
                if (was == is) continue;
                // The pixel's centre is turned back into engine units, so a pixel on a cell border
                // goes to the side where its middle lies. At 300 dpi, pixel 10 lies 10.5 / 0.4167,
                // about 25 units, from the print origin.
                const double x = print.origin.x + (px + 0.5) / scale, y = print.origin.y + (py + 0.5) / scale;
                const bool in = x > r.origin.x && x < r.origin.x + r.size.width && y > r.origin.y &&
                                y < r.origin.y + r.size.height;
                ++(in ? inside : outside);
            }
        // A text that never printed would change nothing and leave the outside count at 0 as well,
        // so some change inside the cell is required too.
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
        // The new image becomes the reference for the next cell. Keeping the first one would count
        // the texts already emptied as changes outside the cell.
        before = std::move(after);
    }
}

// A date stamp fixed on a day and a month calendar: after a reopen both
// print, each with ink inside its own rectangle.
TEST_F(ApiScenarioTest, DateStampAndCalendarPrintAfterReopen) {
    bridge_test::LinkStampKinds();
    TempFolder tmp;
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWObjectManager& manager = doc.sheet().objectManager();
    auto stamp = std::dynamic_pointer_cast<NCWDatetime>(manager.newObject(NCWObjectType::DATETIME));
    auto cal = std::dynamic_pointer_cast<NCWCalendar>(manager.newObject(NCWObjectType::CALENDAR));
    ASSERT_TRUE(stamp && cal);
    manager.add(stamp);
    manager.add(cal);
    // With the automatic date off, the stamp keeps the day set below, and the expected string does
    // not depend on when the test runs.
    stamp->setIsAuto(false);
    stamp->setDateOrTime(true);
    stamp->setDateFormat(NCWDateFormat::Y4M2D2_Slash);
    stamp->setYear(2018);
    stamp->setMonth(3);
    stamp->setDay(20);
    stamp->setFontSize(24);
    cal->setStartingYear(2018);
    cal->setStartingMonth(NCWCalendarMonth::March);
    cal->setTimePeriod(1);
    const DRect area = doc.sheet().paper().printRect();
    // The stamp ends 500 units below the area's top and the calendar begins at 700, so ink counted
    // in one rectangle cannot come from the other.
    stamp->setObjRect(DRect(area.origin.x + 100, area.origin.y + 100, 1600, 400));
    cal->setObjRect(DRect(area.origin.x + 100, area.origin.y + 700, 2000, 1600));
    ASSERT_EQ(doc.save(tmp / "dates.ngx"), NCWError::NoError);

    NCWNgx reopened;
    ASSERT_EQ(reopened.open(tmp / "dates.ngx"), NCWError::NoError);
    std::shared_ptr<NCWDatetime> s2;
    std::shared_ptr<NCWCalendar> c2;
    // The objects are found by their type and not by index, so this test does not depend on the
    // order of the list.
    for (const auto& o : reopened.sheet().objectManager().objectList()) {
        if (auto d = std::dynamic_pointer_cast<NCWDatetime>(o)) s2 = d;
        if (auto c = std::dynamic_pointer_cast<NCWCalendar>(o)) c2 = c;
    }
    ASSERT_TRUE(s2 && c2);
    // The month is stored as 3 but must be written with two digits, as 03.
    EXPECT_EQ(s2->formattedDateString(s2->dateFormat(), s2->year(), s2->month(), s2->day()), "2018/03/20");
    EXPECT_FALSE(s2->isAuto());
    EXPECT_EQ(c2->startingMonth(), NCWCalendarMonth(NCWCalendarMonth::March));

    const std::optional<NCWRasterImage> printed = reopened.getPrintingImage(0);
    ASSERT_TRUE(printed);
    const double dpi = reopened.getCurrentPrinterDpi();
    ASSERT_GT(dpi, 0);
    const DRect printArea = reopened.sheet().paper().printRect();
    // Counts dark pixels within a rectangle given in engine units. The limits are cut to the
    // image, so a rectangle lying wholly outside gives 0 instead of reading past the edge.
    auto inkIn = [&](const DRect& r) {
        int ink = 0;
        const int x0 = std::max(0, int((r.origin.x - printArea.origin.x) * dpi / 720));
        const int y0 = std::max(0, int((r.origin.y - printArea.origin.y) * dpi / 720));
        const int x1 = std::min(printed->width, int((r.origin.x + r.size.width - printArea.origin.x) * dpi / 720));
        const int y1 = std::min(printed->height, int((r.origin.y + r.size.height - printArea.origin.y) * dpi / 720));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) ink += (printed->pixel(x, y) & 0xFF) < 128;
        return ink;
    };
    // The threshold only tells that something was printed in each rectangle; it says nothing about
    // whether the digits or the calendar grid look right.
    EXPECT_GT(inkIn(s2->objRect()), 50);
    EXPECT_GT(inkIn(c2->objRect()), 50);
}

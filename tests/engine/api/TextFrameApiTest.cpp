// A frame set on a text through the object's rectangle, as the layout panel
// sets it, is the frame the label keeps: after save and reopen the text has
// the width and the font size it had when it was saved.
#include "ApiTestSupport.h"
#include "NCWTextControl.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

using api_test::ApiTest;
using document_test::TempFolder;

namespace {

class TextFrameApiTest : public ApiTest {};

TEST_F(TextFrameApiTest, AWidthSetOnATextStaysThroughSaveAndReopen) {
    struct Case {
        const char* name;
        NCWTextControl mode;
        double widthFactor;  // the new width as a share of the text's own
    } cases[] = {
        {"auto length, wider", NCWTextControl::AUTOLEN, 1.25},
        {"auto length, narrower", NCWTextControl::AUTOLEN, 0.8},
        {"fixed frame, wider", NCWTextControl::FIXEDFRAME, 1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        NCWNgx doc(NCWPrinter::HV_620W);
        auto text = AddText(doc, "Hello");
        ASSERT_TRUE(text);
        text->setControl(c.mode);
        text->setFontSize(30);
        const DRect before = text->objRect();
        const double width = double(int64_t(before.size.width * c.widthFactor));
        text->setObjRect(DRect(before.origin.x, before.origin.y, width, before.size.height));
        const DRect set = text->objRect();
        const int64_t size = text->fontSize();
        EXPECT_EQ(set.size.width, width) << "the width takes effect";

        const std::string path = tmp / "width.ngx";
        ASSERT_EQ(doc.save(path), NCWError::NoError);
        NCWNgx reopened;
        ASSERT_EQ(reopened.open(path), NCWError::NoError);
        const auto& list = reopened.sheet().objectManager().objectList();
        ASSERT_EQ(list.size(), 1u);
        auto back = std::dynamic_pointer_cast<NCWText>(list[0]);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->control(), c.mode);
        EXPECT_EQ(back->objRect(), set);
        EXPECT_EQ(back->fontSize(), size);
        EXPECT_EQ(back->text(), "Hello");
    }
}

// A free-size text that does not keep its aspect is stretched by a new
// frame each way apart: its size follows the frame across the lines, its
// characters' width along them, and its frame then holds the text as the
// reopened label lays it out.
TEST_F(TextFrameApiTest, AFreeTextStretchesItsCharactersAlongAndItsSizeAcross) {
    struct Case {
        const char* name;
        double along, across;  // the new frame as shares of the old
    } cases[] = {
        {"narrower", 0.6, 1.0},
        {"wider", 1.5, 1.0},
        {"taller", 1.0, 1.5},
        {"narrower and lower", 0.7, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        NCWNgx doc(NCWPrinter::HV_620W);
        auto text = AddText(doc, "Label Wave 12");
        ASSERT_TRUE(text);
        text->setControl(NCWTextControl::FREE);
        const DRect before = text->objRect();
        const int64_t size = text->fontSize();
        const DRect asked(before.origin.x, before.origin.y, std::floor(before.size.width * c.along),
                          std::floor(before.size.height * c.across));
        text->setObjRect(asked);
        const DRect set = text->objRect();
        // The text fills the frame asked for along the line, to within the
        // whole units of its characters' width, and across it by its size.
        EXPECT_LE(set.size.width, asked.size.width);
        EXPECT_GE(set.size.width, asked.size.width * 0.97);
        EXPECT_LE(set.size.height, asked.size.height);
        EXPECT_NEAR(double(text->fontSize()), double(size) * c.across, 1.0);
        EXPECT_EQ(set.origin.x, before.origin.x);
        EXPECT_EQ(set.origin.y, before.origin.y);

        const std::string path = tmp / "free.ngx";
        const auto printed = doc.getPrintingImage(0);
        ASSERT_TRUE(printed);
        ASSERT_EQ(doc.save(path), NCWError::NoError);
        NCWNgx reopened;
        ASSERT_EQ(reopened.open(path), NCWError::NoError);
        ASSERT_EQ(reopened.sheet().objectManager().objectList().size(), 1u);
        auto back = std::dynamic_pointer_cast<NCWText>(reopened.sheet().objectManager().objectList()[0]);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->objRect(), set);
        const auto again = reopened.getPrintingImage(0);
        ASSERT_TRUE(again);
        ASSERT_EQ(again->width, printed->width);
        ASSERT_EQ(again->height, printed->height);
        EXPECT_EQ(DotsDiffer(*printed, *again), 0) << "dots differ after reopening";
    }
}

// A text scaled as a whole keeps its runs' sizes in proportion, and a
// fitting frame mode does not grow it back to the size it had before.
TEST_F(TextFrameApiTest, ScalingATextScalesEveryRunAndTheSizeItFitsBackUpTo) {
    for (NCWTextControl mode :
         {NCWTextControl::FREE, NCWTextControl::LONGTEXTFIXED, NCWTextControl::FIXEDFRAME}) {
        SCOPED_TRACE("frame mode " + std::to_string(mode.rawValue()));
        NCWNgx doc(NCWPrinter::HV_620W);
        auto text = AddText(doc, "Big small");
        ASSERT_TRUE(text);
        text->setControl(mode);
        text->setCurrentFlag();
        text->setSelection(0, 3);
        text->setFontSize(30);
        text->setSelection(4, 9);
        text->setFontSize(10);
        auto sizeAt = [&](int64_t at) {
            text->setCaret(at);
            return text->fontProperty().fontSize;
        };
        const int64_t big = sizeAt(1), small = sizeAt(6);
        ASSERT_NE(big, small);
        text->resetCurrentFlag();
        // The frame scaled with it, as a design shrunk onto a smaller label.
        const DRect frame = text->objRect();
        text->scaleTextSize(0.5);
        text->setObjRect(DRect(frame.origin.x, frame.origin.y, frame.size.width / 2, frame.size.height / 2));
        text->setResizeBlock(false, true, 0);
        text->setCurrentFlag();
        EXPECT_NEAR(sizeAt(1), big / 2, 2);
        EXPECT_NEAR(sizeAt(6), small / 2, 2);
    }
}

// A size set on a text before it goes onto the label stays in its runs when
// the insertion fits the text, above the size it sets as the reference; a
// fit that leaves the text above its reference raises the reference, as
// reading the saved label raises it. An edit that fits the text again then
// prints the same on the label as made and on the label saved and reopened,
// whatever size the text was given and however its frame changed.
TEST_F(TextFrameApiTest, AnEditAfterAReopenFitsATextAsBeforeTheSave) {
    const struct {
        const char* name;
        NCWPrinter printer;
        bool tape;
    } labels[] = {{"103 mm label", NCWPrinter::HV_2100, false}, {"24 mm tape", NCWPrinter::NX_R250W, true}};
    const struct {
        const char* name;
        std::function<void(NCWText&)> edit;
    } edits[] = {{"line spacing", [](NCWText& t) { t.setLineSpace(30); }},
                 {"character spacing", [](NCWText& t) { t.setCharSpace(60); }}};
    TempFolder tmp;
    for (const auto& label : labels)
        for (const int64_t size : {40, 65})
            for (const double across : {1.0, 0.6})
                for (const auto& edit : edits) {
                    SCOPED_TRACE(std::string(label.name) + ", " + std::to_string(size) + " pt, frame x " +
                                 std::to_string(across) + ", " + edit.name);
                    NCWNgx doc(label.printer);
                    if (label.tape) {
                        NCWPaper& paper = doc.sheet().paper();
                        paper.setMedia(NCWMedia::NX_24mm);
                        paper.setAutoLength(false);
                        paper.setPaperLength(NCWPaper::convertMMToPixel(50));
                    }
                    NCWObjectManager& manager = doc.sheet().objectManager();
                    auto text = std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
                    ASSERT_TRUE(text);
                    text->setText(
                        "Label 12 office shelf 0042, tape 9 mm black on white; ready to print today.");
                    text->setFontSize(size);
                    manager.add(text);
                    text->setUndetermined(false);
                    ASSERT_EQ(text->control(), NCWTextControl(NCWTextControl::LONGTEXTFIXED));
                    DRect r = text->objRect();
                    r.size.width *= across;
                    text->setObjRect(r);
                    ASSERT_EQ(doc.save(tmp / "text.ngx"), NCWError::NoError);
                    NCWNgx reopened;
                    ASSERT_EQ(reopened.open(tmp / "text.ngx"), NCWError::NoError);
                    const auto objects = reopened.sheet().objectManager().objectList();
                    ASSERT_EQ(objects.size(), 1u);
                    auto again = std::dynamic_pointer_cast<NCWText>(objects.front());
                    ASSERT_TRUE(again);
                    edit.edit(*text);
                    edit.edit(*again);
                    ExpectSamePrint(doc.getPrintingImage(0), reopened.getPrintingImage(0));
                }
}

// A text the editor puts on a label (24 pt, then typed) and then turns to
// a mode that shrinks it to its frame, which holds it: a fixed frame leaves
// it as it was, and it prints after a save and reopen as before.
TEST_F(TextFrameApiTest, ATextTurnedToAShrinkingModeKeepsItsSizeAndPrintsSoAfterAReopen) {
    const struct {
        const char* name;
        NCWPrinter printer;
    } labels[] = {{"12 mm tape", NCWPrinter::NX_R210BT},
                  {"24 mm tape", NCWPrinter::NX_R250W},
                  {"103 mm label", NCWPrinter::HV_2100},
                  {"mobile", NCWPrinter::XU_300W}};
    const char* texts[] = {"Shelf 7 A", "\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8",
                           "Line one\nLine two"};
    TempFolder tmp;
    // The size the text is put on with is the face's for the tape; the
    // typed text's own fills the tape at a size of its script's face,
    // larger or smaller by the face.
    for (const char* face : {"DejaVu Sans", "C059"})
        for (const bool bold : {false, true})
            for (const auto& label : labels)
                for (const char* typed : texts)
                    for (const NCWTextControl::Case mode :
                         {NCWTextControl::FIXEDFRAME, NCWTextControl::LONGTEXTFIXED}) {
                        SCOPED_TRACE(std::string(face) + (bold ? " bold, " : ", ") + label.name + ", \"" +
                                     typed + "\", mode " + std::to_string(int(mode)));
                        NCWNgx doc(label.printer);
                        doc.setDefaultFontSB(face);
                        NCWObjectManager& manager = doc.sheet().objectManager();
                        auto text =
                            std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
                        ASSERT_TRUE(text);
                        text->setFontSize(24);
                        text->setBold(bold);
                        manager.add(text);
                        text->setHorizontalAlign(NCWTextHorizontalAlign::LEFT);
                        text->setUndetermined(false);
                        text->setText(typed);
                        text->setUndetermined(false);
                        const auto shown = doc.getPrintingImage(0);
                        text->setControl(mode);
                        const auto made = doc.getPrintingImage(0);
                        ASSERT_TRUE(shown && made);
                        // A wrapped mode places the lines otherwise; a fixed frame
                        // leaves a text it holds as it was.
                        if (mode == NCWTextControl::FIXEDFRAME) {
                            EXPECT_EQ(DotsDiffer(*shown, *made), 0) << "the mode change itself";
                        }
                        ExpectSamePrint(made, PrintAfterReopen(doc, tmp / "text.ngx"));
                    }
}

// A style given to a wrapped text of two scripts in a face that shows only
// one: the characters the face cannot show keep their face and take the
// style. Widened after a save and reopen, the text lays out as the label
// that was saved does when widened.
TEST_F(TextFrameApiTest, AStyledTextOfTwoScriptsIsEditedAfterAReopenAsBeforeTheSave) {
    const NCWPrinter printers[] = {NCWPrinter::XU_300W, NCWPrinter::NX_R250W, NCWPrinter::HV_2100};
    const char* texts[] = {"\u0928\u092E\u0938\u094D\u0924\u0947 5", "\u68DA 7 \u756A",
                           "Label \u0645\u0631\u062D\u0628\u0627 12"};
    const struct {
        const char* name;
        std::function<void(NCWText&)> style;
    } styles[] = {{"italic", [](NCWText& t) { t.setItalic(true); }},
                  {"bold italic", [](NCWText& t) { t.setBold(true), t.setItalic(true); }}};
    TempFolder tmp;
    for (const NCWPrinter& printer : printers)
        for (const char* typed : texts)
            for (const auto& style : styles)
                for (const int64_t size : {40, 64})
                    for (const double narrow : {0.3, 0.4})
                        for (const double widen : {1.3, 1.6}) {
                            SCOPED_TRACE(std::string(NCWPrinter(printer).modelName()) + ", \"" + typed +
                                         "\", " + style.name + ", " + std::to_string(size) + " pt, x " +
                                         std::to_string(narrow) + " then x " + std::to_string(widen));
                            NCWNgx doc(printer);
                            NCWObjectManager& manager = doc.sheet().objectManager();
                            auto text =
                                std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
                            ASSERT_TRUE(text);
                            text->setFontSize(24);
                            manager.add(text);
                            text->setUndetermined(false);
                            text->setText(typed);
                            text->setUndetermined(false);
                            text->setFontName("C059");
                            // Narrowed first, so that the text wraps and its
                            // lines cut its runs where the style then comes.
                            text->setControl(NCWTextControl::LONGTEXTFIXED);
                            text->setFontSize(size);
                            DRect r = text->objRect();
                            r.size.width *= narrow;
                            text->setObjRect(r);
                            style.style(*text);
                            ASSERT_EQ(doc.save(tmp / "styled.ngx"), NCWError::NoError);
                            NCWNgx reopened;
                            ASSERT_EQ(reopened.open(tmp / "styled.ngx"), NCWError::NoError);
                            auto again = std::dynamic_pointer_cast<NCWText>(
                                reopened.sheet().objectManager().objectList().front());
                            ASSERT_TRUE(again);
                            for (NCWText* t : {text.get(), again.get()}) {
                                DRect wider = t->objRect();
                                wider.size.width *= widen;
                                t->setObjRect(wider);
                            }
                            ExpectSamePrint(doc.getPrintingImage(0), reopened.getPrintingImage(0));
                        }
}

}  // namespace

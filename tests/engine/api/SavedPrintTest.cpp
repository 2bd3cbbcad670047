// A text made through the API prints, once the label is saved and opened
// again, what it printed before the save, dot for dot, and keeps its
// writing direction and each run's face: whatever order its settings were
// made in. A setting made before the text was placed on its label, or a
// face that cannot show some of the text's runs, must leave the runs as the
// saved label describes them.
#include "ApiTestSupport.h"
#include "NCWAngle.h"
#include "text/NxString.h"
#include "text/TextObj.h"

#include <functional>
#include <string>
#include <vector>

using document_test::TempFolder;

namespace {

struct Case {
    const char* name;
    NCWPrinter printer;
    const char* text;
    // Made on the new text; place() puts it on the label.
    std::function<void(NCWText&, const std::function<void()>& place)> make;
};

class SavedPrintTest : public api_test::ApiTest {};

TEST_F(SavedPrintTest, ATextPrintsAfterASaveAndReopenWhatItPrintedBefore) {
    const std::vector<Case> cases = {
        {"vertical before it is placed on a landscape label", NCWPrinter::HV_2100, "Label Wave",
         [](NCWText& t, const auto& place) {
             t.setVertical(true);
             place();
         }},
        {"vertical before it is placed on a tape", NCWPrinter::NX_R250W, "Label 12 \u65E5\u672C",
         [](NCWText& t, const auto& place) {
             t.setVertical(true);
             place();
         }},
        {"vertical before it is placed, then turned", NCWPrinter::HV_2100, "AVA office \u5343\u4EE3\u7530",
         [](NCWText& t, const auto& place) {
             t.setVertical(true);
             place();
             t.setAngle(NCWAngle::Angle_270);
         }},
        {"two spaced lines placed on a portrait tape, whose texts stand vertical", NCWPrinter::NX_R250W,
         "Label office tape\nshelf",
         [](NCWText& t, const auto& place) {
             t.setLineSpace(52);
             place();
         }},
        {"vertical once placed", NCWPrinter::HV_2100, "Label Wave",
         [](NCWText& t, const auto& place) {
             place();
             t.setVertical(true);
         }},
        {"bold italic, then a fixed-pitch face without Devanagari", NCWPrinter::HV_2100,
         "mm \u0928\u092E\u0938\u094D\u0924\u0947",
         [](NCWText& t, const auto& place) {
             t.setBold(true);
             t.setItalic(true);
             t.setFontName("DejaVu Sans Mono");
             place();
         }},
        {"a Japanese face without Arabic", NCWPrinter::HV_2100, "\u0645\u0631\u062D\u0628\u0627",
         [](NCWText& t, const auto& place) {
             t.setFontName("Noto Sans CJK JP");
             place();
         }},
        {"a Japanese face without Arabic once placed", NCWPrinter::NX_R250W, "\u0645\u0631\u062D\u0628\u0627",
         [](NCWText& t, const auto& place) {
             place();
             t.setFontName("Noto Sans CJK JP");
         }},
    };
    TempFolder tmp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NCWNgx doc(c.printer);
        doc.setDefaultFontSB("DejaVu Sans");
        if (std::string(c.name).find("portrait") != std::string::npos) {
            doc.sheet().paper().setAutoLength(false);
            doc.sheet().paper().setOrientation(NCWPaperOrientation::Portrait);
        }
        NCWObjectManager& manager = doc.sheet().objectManager();
        auto text = std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
        ASSERT_TRUE(text);
        text->setText(c.text);
        c.make(*text, [&] { manager.add(text); });
        const bool vertical = text->isVertical();
        // Every run is written the way its text is.
        auto* core = dynamic_cast<ngxcore::CTextObj*>(text->coreObject());
        ASSERT_TRUE(core);
        for (const ngxcore::CNxString* run : core->m_listString) EXPECT_EQ(run->m_bVertical != 0, vertical);
        // The face each run asks for, which the label keeps.
        auto faces = [](NCWText& t) {
            std::vector<std::u16string> names;
            if (auto* text = dynamic_cast<ngxcore::CTextObj*>(t.coreObject()))
                for (const ngxcore::CNxString* run : text->m_listString)
                    names.push_back(run->m_FontInfo.FaceName());
            return names;
        };
        const std::vector<std::u16string> madeFaces = faces(*text);
        const auto before = doc.getPrintingImage(0);
        ASSERT_TRUE(before);
        ASSERT_EQ(doc.save(tmp / "label.ngx"), NCWError::NoError);

        NCWNgx reopened;
        ASSERT_EQ(reopened.open(tmp / "label.ngx"), NCWError::NoError);
        const auto& list = reopened.sheet().objectManager().objectList();
        ASSERT_EQ(list.size(), 1u);
        auto opened = std::dynamic_pointer_cast<NCWText>(list.front());
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->isVertical(), vertical);
        EXPECT_TRUE(faces(*opened) == madeFaces) << "a run took another face";
        const auto after = reopened.getPrintingImage(0);
        ASSERT_TRUE(after);
        ASSERT_EQ(after->width, before->width);
        ASSERT_EQ(after->height, before->height);
        EXPECT_EQ(DotsDiffer(*before, *after), 0) << "dots differ";
    }
}

}  // namespace

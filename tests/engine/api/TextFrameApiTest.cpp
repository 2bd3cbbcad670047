// A frame set on a text through the object's rectangle, as the layout panel
// sets it, is the frame the label keeps: after save and reopen the text has
// the width and the font size it had when it was saved.
#include "ApiTestSupport.h"
#include "NCWTextControl.h"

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

}  // namespace

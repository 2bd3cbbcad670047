// The document element inside label.xml: body attributes, used field names,
// the database section and the sheets.
#include "DocumentTestSupport.h"
#include "package/NgxCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace ngxcore;
using document_test::EngineTest;

namespace {

class DocumentXmlTest : public EngineTest {
protected:
    // Reads a document element whose body holds the given content.
    bool Read(Ngx& doc, const std::string& bodyAttributes, const std::string& body, bool withBody = true) {
        // Each read gets a fresh context, so a test can load several texts into one document in
        // turn.
        ctx = std::make_unique<CNgxCtrl>(&doc, 8);
        const std::string text =
            std::string("<nx:document xmlns:nx=\"") + CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN] +
            "\" xmlns:style=\"" + CNgxCtrl::kURIs[CNgxCtrl::NS_STYLE] + "\">" +
            (withBody ? "<nx:body " + bodyAttributes + ">" + body + "</nx:body>" : "") + "</nx:document>";
        EXPECT_TRUE(ctx->LoadBuffer(text.c_str(), static_cast<uint32_t>(text.size())));
        // The last argument picks the direction: false reads, true writes. The result is returned
        // unchecked because a missing body is expected to fail.
        return doc.SerializeXML(*ctx, nullptr, false);
    }
    static std::string Write(Ngx& doc) {
        CNgxCtrl out(&doc, 0);
        EXPECT_TRUE(out.InitXMLPaser(0));
        // The root element is created first, so that the document has a node to write into.
        EXPECT_TRUE(out.CreateXML("document"));
        EXPECT_TRUE(doc.SerializeXML(out, nullptr, true));
        uint32_t length = 0;
        char* text = out.SaveBuffer(&length);
        std::string s = text ? std::string(text, length) : std::string();
        // The buffer belongs to the caller and is freed only after its bytes are copied; a null
        // one is harmless here.
        std::free(text);
        return s;
    }
    std::unique_ptr<CNgxCtrl> ctx;
};

// The third sheet has no name, yet it still counts as a page and lists as an empty string.
const char* kThreeSheets = "<style:sheet name=\"One\"/><style:sheet name=\"Two\"/><style:sheet/>";

}  // namespace

TEST_F(DocumentXmlTest, UsedFieldNamesKeepEmptyFieldsAndEscapedCommas) {
    auto doc = NewDocument();
    // The XML parser turns the escape into &#44;, which is still no comma when the list is split.
    // Only afterwards does it become one, so b and c stay in a single name.
    ASSERT_TRUE(Read(*doc, "", "<nx:UseDefFields>a,,b&amp;#44;c</nx:UseDefFields>"));
    EXPECT_EQ(doc->m_lstUseDefFields, (std::list<std::u16string>{u"a", u"", u"b,c"}));

    doc->m_lstUseDefFields = {};
    EXPECT_EQ(Write(*doc).find("UseDefFields"), std::string::npos);
    // A list holding nothing but empty names is left out of the output, just like an empty list.
    doc->m_lstUseDefFields = {u"", u""};
    EXPECT_EQ(Write(*doc).find("UseDefFields"), std::string::npos);
    // No database link: no database element either.
    EXPECT_EQ(Write(*doc).find("database:database"), std::string::npos);
}

TEST_F(DocumentXmlTest, CurrentSheetAndNamesOfTheSheets) {
    auto doc = NewDocument();
    ASSERT_TRUE(Read(*doc, "currentSheet=\"Two\"", kThreeSheets));
    EXPECT_EQ(doc->GetLayoutPageName(), (std::list<std::u16string>{u"One", u"Two", u""}));
    EXPECT_EQ(doc->GetCurrentLayoutPageIndex(), 1u);
    // A name that matches no sheet selects the first page instead of failing the read.
    ASSERT_TRUE(Read(*doc, "currentSheet=\"Nine\"", kThreeSheets));
    EXPECT_EQ(doc->GetCurrentLayoutPageIndex(), 0u);
    // After two reads of three sheets the counter stands at 3, not 6.
    EXPECT_EQ(doc->GetPageList()->NameCounter(), 3u);
    // No sheet at all: a default page comes back.
    ASSERT_TRUE(Read(*doc, "", ""));
    EXPECT_EQ(doc->GetLayoutPageName(), std::list<std::u16string>{u"Page 1"});
}

TEST_F(DocumentXmlTest, DirectionIsReadOnlyWhenSpelledExactly) {
    // SetUp started the engine with 1033. The restart with 1025 must come before the document is
    // created, because a new document takes its right-to-left mode from the running engine.
    UninitializeNgxCore();
    ASSERT_TRUE(InitializeNgxCore(1025, u"App", u"", u""));
    auto doc = NewDocument();
    ASSERT_TRUE(doc->GetRTLMode());
    ASSERT_TRUE(Read(*doc, "", kThreeSheets));
    EXPECT_TRUE(doc->GetRTLMode());
    // The lower-case value is ignored, not refused: the read succeeds and the mode stays.
    ASSERT_TRUE(Read(*doc, "direction=\"ltr\"", kThreeSheets));
    EXPECT_TRUE(doc->GetRTLMode());
    ASSERT_TRUE(Read(*doc, "direction=\"LTR\"", kThreeSheets));
    EXPECT_FALSE(doc->GetRTLMode());
    EXPECT_NE(Write(*doc).find("direction=\"LTR\""), std::string::npos);
}

TEST_F(DocumentXmlTest, ADocumentWithoutBodyIsRefused) {
    auto doc = NewDocument();
    // This planted name shows that even a refused read resets the document: the list is emptied
    // and one default page remains.
    doc->m_lstUseDefFields = {u"x"};
    EXPECT_FALSE(Read(*doc, "", "", false));
    EXPECT_TRUE(doc->m_lstUseDefFields.empty());
    EXPECT_EQ(doc->GetLayoutPageName(), std::list<std::u16string>{u"Page 1"});
}

TEST_F(DocumentXmlTest, APageBackgroundIsReadAndWrittenWithItsSettings) {
    auto doc = NewDocument();
    // The sheet asks for a pattern brush and a text pattern at once, and leaves out y and height.
    // Writing gives 0pt and 1000pt for the missing two, and user pattern id 4 becomes 0.
    ASSERT_TRUE(Read(*doc, "",
                     "<style:sheet name=\"One\"><style:backGround x=\"10pt\" width=\"50pt\" brushStyle=\"PATTERN\" "
                     "brushId=\"3\" userPattern=\"TEXT\" userPatternId=\"4\" color=\"#FF0000\"/></style:sheet>"
                     "<style:sheet name=\"Two\"/>"));
    const std::string out = Write(*doc);
    // A pattern brush wins over the text pattern; a page without a background writes the empty one.
    EXPECT_NE(out.find("<style:backGround x=\"10pt\" y=\"0pt\" width=\"50pt\" height=\"1000pt\" "
                       "brushStyle=\"PATTERN\" brushId=\"3\" userPattern=\"NONE\" userPatternId=\"0\" "
                       "color=\"#FF0000\""),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("brushStyle=\"NULL\" brushId=\"0\" userPattern=\"NONE\""), std::string::npos) << out;
    // The search starts at the first background, so the style namespace may be declared above it
    // but not repeated from there on.
    EXPECT_EQ(out.find("xmlns:style", out.find("<style:backGround")), std::string::npos);
}

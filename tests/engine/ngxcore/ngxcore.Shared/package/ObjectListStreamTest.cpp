// Reading label.xml with the pages' object lists left out of the tree and
// their elements read again one at a time: the tree and the elements must be
// what the whole tree holds, for every shape of file a label may take.
#include "package/NgxCtrl.h"
#include "package/ObjectListStream.h"

#include <gtest/gtest.h>

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace ngxcore;

namespace {

constexpr int kStreamOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

struct StreamDocDeleter {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
using StreamDoc = std::unique_ptr<xmlDoc, StreamDocDeleter>;

std::string StreamDump(xmlNodePtr node) {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlNodeDump(buffer, node->doc, node, 0, 0);
    std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                     size_t(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    return text;
}

// The namespace every element below node is bound to: the readers match on it,
// and a dump shows only prefixes.
void StreamNamespaces(xmlNodePtr node, std::string& out) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        out += node->ns && node->ns->href ? reinterpret_cast<const char*>(node->ns->href) : "-";
        out += ' ';
        StreamNamespaces(node->children, out);
    }
}

std::string StreamElement(xmlNodePtr node) {
    std::string text = StreamDump(node) + "\n";
    xmlNodePtr next = node->next;
    node->next = nullptr;
    StreamNamespaces(node, text);
    node->next = next;
    return text;
}

std::string StreamDumpDoc(xmlDocPtr doc) {
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &text, &size);
    std::string out(reinterpret_cast<const char*>(text), size_t(size));
    xmlFree(text);
    return out;
}

// The object lists of the whole tree as the document's readers find them.
std::vector<xmlNodePtr> ListsOfWholeTree(xmlDocPtr doc) {
    std::vector<xmlNodePtr> lists;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
    xmlXPathRegisterNs(ctx, BAD_CAST "nx", BAD_CAST CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN]);
    xmlXPathRegisterNs(ctx, BAD_CAST "style", BAD_CAST CNgxCtrl::kURIs[CNgxCtrl::NS_STYLE]);
    if (xmlXPathObjectPtr found =
            xmlXPathEvalExpression(BAD_CAST "/nx:document/nx:body[1]/style:sheet/nx:objects[1]", ctx)) {
        for (int i = 0; found->nodesetval && i < found->nodesetval->nodeNr; ++i)
            lists.push_back(found->nodesetval->nodeTab[i]);
        xmlXPathFreeObject(found);
    }
    xmlXPathFreeContext(ctx);
    return lists;
}

std::string Label(const std::string& body, const std::string& prologue = "") {
    std::string root = "<nx:document";
    const char* prefixes[] = {"nx", "style", "draw", "text"};
    const int slots[] = {CNgxCtrl::NS_MAIN, CNgxCtrl::NS_STYLE, CNgxCtrl::NS_DRAW, CNgxCtrl::NS_TEXT};
    for (int i = 0; i < 4; ++i)
        root += std::string(" xmlns:") + prefixes[i] + "=\"" + CNgxCtrl::kURIs[slots[i]] + "\"";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + prologue + root + " version=\"1.5\">" + body +
           "</nx:document>";
}

const std::string kFrame = "<draw:frame><nx:objectStyle x=\"1pt\" y=\"2pt\"></nx:objectStyle></draw:frame>";
const std::string kText = "<text:text><text:data>A &amp; B</text:data></text:text>";
std::string Sheet(const std::string& name, const std::string& content) {
    return "<style:sheet name=\"" + name + "\"><style:paper width=\"68pt\"></style:paper>" + content +
           "</style:sheet>";
}

class ObjectListStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/nuvex-object-stream-XXXXXX";
        folder = mkdtemp(tmpl);
        path = (folder / "label.xml").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    std::filesystem::path folder;
    std::string path;
};

TEST_F(ObjectListStreamTest, TreeAndListElementsAreWhatTheWholeTreeHolds) {
    const std::string longText(200000, 'x');
    struct Case {
        const char* what;
        std::string label;
        size_t lists;
    } cases[] = {
        {"one page",
         Label("<nx:body>" + Sheet("P1", "<nx:objects>" + kFrame + kText + "</nx:objects>") + "</nx:body>"),
         1},
        {"blanks, comments and texts between the objects",
         Label("\n <nx:body>\n " +
               Sheet("P1", "\n<nx:objects>\n <!-- a -->" + kFrame + "loose &lt;text&gt;<?pi data?>\n" +
                               kText + "\n</nx:objects>\n") +
               "</nx:body>\n"),
         1},
        {"pages of their own, a second list and a list in another namespace",
         Label("<nx:body>" +
               Sheet("P1", "<nx:objects>" + kFrame + "</nx:objects><nx:objects>" + kText + "</nx:objects>") +
               Sheet("P2", "<style:objects>" + kFrame + "</style:objects><nx:objects>" + kText + kFrame +
                               "</nx:objects>") +
               Sheet("P3", "<nx:objects/>") + "</nx:body>"),
         3},
        {"the list before the paper, and a second body",
         Label("<nx:body><style:sheet name=\"P1\"><nx:objects>" + kText +
               "</nx:objects><style:paper></style:paper></style:sheet></nx:body><nx:body>" +
               Sheet("P9", "<nx:objects>" + kFrame + "</nx:objects>") + "</nx:body>"),
         1},
        {"prefixes of the file's own and a default namespace",
         "<?xml version=\"1.0\"?><document xmlns=\"" + std::string(CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN]) +
             "\" xmlns:s=\"" + CNgxCtrl::kURIs[CNgxCtrl::NS_STYLE] +
             "\"><body><s:sheet><objects><d:frame xmlns:d=\"" + CNgxCtrl::kURIs[CNgxCtrl::NS_DRAW] +
             "\"><objectStyle x=\"3pt\"></objectStyle></d:frame><zz:x/>" +
             "</objects></s:sheet></body></document>",
         1},
        {"texts and character data longer than a read",
         Label("<nx:body>" +
               Sheet("P1", "<nx:objects>" + kFrame + "<text:text><text:data>" + longText +
                               "&#x263A;<![CDATA[<" + longText + ">]]></text:data></text:text>" + kFrame +
                               "</nx:objects>") +
               "</nx:body>"),
         1},
        {"a document type, whose entities may stand anywhere",
         Label("<nx:body>" +
                   Sheet("P1", "<nx:objects>" + kFrame + "<text:text>&e;</text:text></nx:objects>") +
                   "</nx:body>",
               "<!DOCTYPE nx:document [<!ENTITY e \"<text:data>in</text:data>\">]>"),
         0},
        {"a root that is not a label's",
         "<?xml version=\"1.0\"?><label><body><objects><a/></objects></body></label>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.label);
        StreamDoc whole(xmlReadFile(path.c_str(), nullptr, kStreamOptions));
        ASSERT_TRUE(whole);
        std::vector<xmlNodePtr> lists;
        StreamDoc without(ParseLabelWithoutObjects(path, kStreamOptions, lists));
        ASSERT_TRUE(without);
        ASSERT_EQ(lists.size(), c.lists);
        const std::vector<xmlNodePtr> wholeLists =
            c.lists ? ListsOfWholeTree(whole.get()) : std::vector<xmlNodePtr>{};
        ASSERT_EQ(wholeLists.size(), c.lists);

        ObjectListStream stream(path, kStreamOptions);
        for (size_t i = 0; i < lists.size(); ++i) {
            std::vector<std::string> expected, streamed;
            for (xmlNodePtr n = wholeLists[i]->children; n; n = n->next)
                if (n->type == XML_ELEMENT_NODE) expected.push_back(StreamElement(n));
            while (xmlNodePtr n = stream.Next(i)) streamed.push_back(StreamElement(n));
            EXPECT_EQ(streamed, expected) << "list " << i;
            EXPECT_EQ(lists[i]->children, nullptr);
        }
        EXPECT_FALSE(stream.Failed());

        // Without the lists' content the two trees are one.
        for (xmlNodePtr list : wholeLists) {
            while (xmlNodePtr n = list->children) {
                xmlUnlinkNode(n);
                xmlFreeNode(n);
            }
        }
        EXPECT_EQ(StreamDumpDoc(without.get()), StreamDumpDoc(whole.get()));
    }
}

TEST_F(ObjectListStreamTest, ListsAskedOutOfOrderAreReadAgain) {
    Write(Label("<nx:body>" + Sheet("P1", "<nx:objects>" + kFrame + "</nx:objects>") +
                Sheet("P2", "<nx:objects>" + kText + kText + "</nx:objects>") + "</nx:body>"));
    ObjectListStream stream(path, kStreamOptions);
    auto count = [&](size_t list) {
        int n = 0;
        while (stream.Next(list)) ++n;
        return n;
    };
    EXPECT_EQ(count(1), 2);
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(0), 1);
    EXPECT_EQ(count(1), 2);
    EXPECT_FALSE(stream.Failed());
}

TEST_F(ObjectListStreamTest, AFileThatNoLongerReadsAsBeforeIsAFailure) {
    std::string objects;
    for (int i = 0; i < 2000; ++i) objects += kText;
    const std::string label =
        Label("<nx:body>" + Sheet("P1", "<nx:objects>" + objects + "</nx:objects>") + "</nx:body>");
    Write(label);
    std::vector<xmlNodePtr> lists;
    StreamDoc without(ParseLabelWithoutObjects(path, kStreamOptions, lists));
    ASSERT_TRUE(without);
    ASSERT_EQ(lists.size(), 1u);
    // Cut short in the middle of the list.
    Write(label.substr(0, label.size() / 2));
    ObjectListStream stream(path, kStreamOptions);
    int read = 0;
    while (stream.Next(0)) ++read;
    EXPECT_LT(read, 2000);
    EXPECT_TRUE(stream.Failed());

    std::filesystem::remove(path);
    ObjectListStream gone(path, kStreamOptions);
    EXPECT_EQ(gone.Next(0), nullptr);
    EXPECT_TRUE(gone.Failed());
}

TEST_F(ObjectListStreamTest, ALabelThatDoesNotParseGivesNoTree) {
    const std::string label =
        Label("<nx:body>" + Sheet("P1", "<nx:objects>" + kFrame + kFrame + "</nx:objects>") + "</nx:body>");
    for (const std::string& bad :
         {label.substr(0, label.size() - 40), label + "<after/>",
          label.substr(0, label.find("<nx:objectStyle")) + "<nx:objectStyle x=\"1\" x=\"2\">" +
              label.substr(label.find("</nx:objectStyle>"))}) {
        Write(bad);
        std::vector<xmlNodePtr> lists{nullptr};
        EXPECT_EQ(StreamDoc(ParseLabelWithoutObjects(path, kStreamOptions, lists)), nullptr);
        EXPECT_TRUE(lists.empty());
        EXPECT_EQ(StreamDoc(xmlReadFile(path.c_str(), nullptr, kStreamOptions)), nullptr);
    }
}

}  // namespace

namespace {

// What follows the root: the package's parse ends the document at a NUL, so
// a label padded with any number of them opens, and the second reading must
// not answer otherwise because a chunk of the file happened to hold the pad.
struct Trailing {
    const char* name;
    std::string bytes;
    bool opens;
};

const Trailing kTrailing[] = {
    {"nothing", "", true},
    {"one NUL", std::string(1, '\0'), true},
    {"two NULs", std::string(2, '\0'), true},
    {"a hundred NULs", std::string(100, '\0'), true},
    {"NULs past a chunk", std::string(70000, '\0'), true},
    {"line feed, NUL", std::string("\n\0", 2), true},
    {"NUL, line feed", std::string("\0\n", 2), true},
    {"comment, NULs", std::string("<!-- c -->\0\0", 12), true},
    {"NUL, element", std::string("\0<a/>", 5), true},
    {"NULs, text", std::string("\0\0 x", 4), true},
    {"text", " x", false},
    {"element", "<a/>", false},
    {"text, NUL", std::string(" x\0", 3), false},
};

TEST_F(ObjectListStreamTest, BytesAfterTheRootAreJudgedAlikeByBothReadings) {
    std::string many;
    for (int i = 0; i < 3000; ++i) many += kText;
    // A page without objects after the last list puts the root's end in a
    // later chunk than the last object.
    const std::string filler = Sheet("P2", "<style:paper width=\"" + std::string(140000, '1') + "\"/>");
    const struct {
        const char* name;
        std::string body;
        int objects;
    } labels[] = {
        {"small", Sheet("P1", "<nx:objects>" + kFrame + kFrame + "</nx:objects>"), 2},
        {"large", Sheet("P1", "<nx:objects>" + many + "</nx:objects>"), 3000},
        {"root in a later chunk", Sheet("P1", "<nx:objects>" + many + "</nx:objects>") + filler, 3000}};
    for (const auto& label : labels) {
        for (const Trailing& t : kTrailing) {
            SCOPED_TRACE(std::string(label.name) + ", " + t.name);
            Write(Label("<nx:body>" + label.body + "</nx:body>") + t.bytes);
            StreamDoc whole(xmlReadFile(path.c_str(), nullptr, kStreamOptions));
            EXPECT_EQ(bool(whole), t.opens);
            std::vector<xmlNodePtr> lists;
            StreamDoc first(ParseLabelWithoutObjects(path, kStreamOptions, lists));
            ASSERT_EQ(bool(first), t.opens);
            if (!t.opens) continue;
            ASSERT_EQ(lists.size(), 1u);
            ObjectListStream stream(path, kStreamOptions);
            int read = 0;
            while (stream.Next(0)) ++read;
            EXPECT_EQ(read, label.objects);
            EXPECT_FALSE(stream.Failed());
        }
    }
}

}  // namespace

// Clip-art catalogue files and categories, read back with xmllint and
// Python's ElementTree.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>
#include <memory>
#include <string>

#include "PictureTestSupport.h"
#include "picture/CClipArtCategory.h"
#include "picture/CClipArtCtrl.h"

namespace ngxcore {
namespace {

using picture_test::Shell;

namespace fs = std::filesystem;

// Gives each test an empty folder of its own, removed afterwards. Write puts hand-made catalogues
// there, and Path names files in it as UTF-16, the form CClipArtCtrl takes.
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID and the test name keep tests apart that run at the same time, in one
        // process or several.
        dir = fs::temp_directory_path() / ("clipart-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::u16string Path(const char* name) const { return (dir / name).u16string(); }
    void Write(const char* name, const std::string& text) const { std::ofstream(dir / name) << text; }
    fs::path dir;
};

TEST_F(Catalogue, WrittenCatalogueReadsBackInTheToolsAndHere) {
    CClipArtCtrl out;
    // The arguments are path, title, type, order and thumbnail list. The title has characters that
    // XML must escape, and the last argument is dropped, as the empty list read back below shows.
    ASSERT_TRUE(out.CreateNewFile(Path("a.xml"), u"Toys & Games <1>", 0, 3, u"ignored"));
    ASSERT_TRUE(out.AddDataPath(u"QEK,ANIMALMONOCHROME,3,Cat"));
    ASSERT_TRUE(out.AddDataPath(u"/pictures/dog.png"));
    // Save uses the path given to CreateNewFile.
    ASSERT_TRUE(out.Save());
    const std::string file = (dir / "a.xml").string();
    // xmllint with --noout prints nothing for well-formed XML, so empty output means that it
    // parsed.
    EXPECT_EQ(Shell("xmllint --noout '" + file + "'"), "");
    // Prints the root's tag with its first three children, then the names in the file list. The
    // order of the elements is thus checked along with their content.
    const std::string py =
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "print(r.tag, [(c.tag, c.get('name'), c.text) for c in r][:3])\n"
        "print([p.get('name') for p in r.find(\"List[@name='FileList']\")])\n";
    std::ofstream(dir / "read.py") << py;
    EXPECT_EQ(Shell("/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + file + "'"),
              "ClipArtFile [('BaseData', 'Title', 'Toys & Games <1>'), ('BaseData', 'Type', '0'), "
              "('BaseData', 'Order', '3')]\n"
              "['QEK,ANIMALMONOCHROME,3,Cat', '/pictures/dog.png']\n");

    CClipArtCtrl in;
    ASSERT_TRUE(in.Load(Path("a.xml")));
    EXPECT_EQ(in.GetTitle(), u"Toys & Games <1>");
    EXPECT_EQ(in.GetType(), 0);
    EXPECT_EQ(in.GetOrder(), 3);
    EXPECT_EQ(in.GetThumbList(), u"");
    ASSERT_EQ(in.GetDataPathCount(), 2);
    std::u16string p;
    ASSERT_TRUE(in.GetDataPath(1, p));
    EXPECT_EQ(p, u"/pictures/dog.png");
    // Valid indexes run from 0 to the count minus one, so 2 is just past the end of two entries.
    EXPECT_FALSE(in.GetDataPath(2, p));
    EXPECT_FALSE(in.GetDataPath(-1, p));
}

TEST_F(Catalogue, ReaderTakesAnyRootCountsEveryListChildAndKeepsNegativeTypes) {
    Write("b.xml",
          "<?xml version=\"1.0\"?><Other><BaseData name=\"Type\">4294967295</BaseData>"
          "<BaseData name=\"ThumbnailList\">t1;t2</BaseData>"
          "<List name=\"FileList\"><FilePath name=\"x\"/><Note/><FilePath name=\"y\"/></List></Other>");
    CClipArtCtrl in;
    ASSERT_TRUE(in.Load(Path("b.xml")));
    // The stored 4294967295 is 2^32 - 1, which has the bit pattern of -1 in 32 bits.
    EXPECT_EQ(in.GetType(), -1);
    // There is no Order element, and a missing number reads as 0.
    EXPECT_EQ(in.GetOrder(), 0);
    EXPECT_EQ(in.GetThumbList(), u"t1;t2");
    // The count takes in the Note element, but the lookup by index below does not: index 1 is "y",
    // the second FilePath. Do not treat the count as the number of paths that can be fetched.
    EXPECT_EQ(in.GetDataPathCount(), 3);
    std::u16string p;
    ASSERT_TRUE(in.GetDataPath(1, p));
    EXPECT_EQ(p, u"y");

    CClipArtCtrl made;
    ASSERT_TRUE(made.CreateNewFile(u"", u"T", uint32_t(-1), -2, u""));
    made.AddDataPath(u"z");
    EXPECT_EQ(made.GetTitle(), u"") << "queries find nothing in a document made in memory";
    EXPECT_FALSE(made.GetDataPath(0, p));
    EXPECT_EQ(made.GetDataPathCount(), 1);
    // The document was created with an empty path, so Save has no target. SaveXML is given one and
    // works.
    EXPECT_FALSE(made.Save());
    ASSERT_TRUE(made.SaveXML(Path("c.xml")));
    // Once saved and loaded, the same data can be queried, and both negative numbers survive.
    CClipArtCtrl again;
    ASSERT_TRUE(again.Load(Path("c.xml")));
    EXPECT_EQ(again.GetType(), -1);
    EXPECT_EQ(again.GetOrder(), -2);
}

TEST_F(Catalogue, BrokenAndHostileFilesReadNothingFromOutside) {
    Write("secret.txt", "SECRET");
    // One entity points to a file beside the catalogue and one holds its text inline. The check is
    // only that the outside file's text does not reach the title.
    Write("ent.xml",
          "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY s SYSTEM \"secret.txt\"><!ENTITY i \"INNER\">]>"
          "<r><BaseData name=\"Title\">a&s;&i;</BaseData></r>");
    Write("bad.xml", "<r><BaseData name=\"Title\">unclosed");
    CClipArtCtrl in;
    ASSERT_TRUE(in.Load(Path("ent.xml")));
    EXPECT_EQ(in.GetTitle().find(u"SECRET"), std::u16string::npos);
    // Without a FileList the count is -1, which sets it apart from a list that is there but empty.
    EXPECT_EQ(in.GetDataPathCount(), -1);
    // The same object held a good catalogue before. A failed load must clear it, so the title and
    // path checked next are empty rather than left over.
    EXPECT_FALSE(in.Load(Path("bad.xml")));
    EXPECT_EQ(in.GetTitle(), u"");
    EXPECT_EQ(in.GetFilePath(), u"");
    EXPECT_FALSE(in.Load(Path("missing.xml")));
}

TEST(ClipArtQek, FieldsAndComparisons) {
    // Fields are counted from 1, and 0 also gives the first. A number past the end gives the last
    // field, so 7 yields "T" and 4 yields "7" in a text of three fields. An empty field in the
    // middle still counts.
    struct Field {
        const char16_t* text;
        int n;
        const char16_t* want;
    } fields[] = {{u"QEK,A,12,T", 0, u"QEK"}, {u"QEK,A,12,T", 1, u"QEK"}, {u"QEK,A,12,T", 2, u"A"},
                  {u"QEK,A,12,T", 4, u"T"},   {u"QEK,A,12,T", 7, u"T"},   {u"QEK,,7", 2, u""},
                  {u"QEK,,7", 4, u"7"}};
    for (const Field& f : fields) EXPECT_EQ(CClipArtCategory::QEKGetXOrderItem(f.text, f.n), f.want) << f.n;
    EXPECT_EQ(CClipArtCategory::QEKGetDataNO(u"QEK,A,12,T"), 12);

    // Two entries are equal when ID and number agree; the title may differ or be missing. Plain
    // paths are never equal here, even to themselves, so they need another comparison.
    struct Compare {
        std::u16string a, b;
        bool equal;
    } compares[] = {{u"QEK,A,12,T1", u"QEK,A,12,T2", true},
                    {u"QEK,A,12", u"QEK,A,13", true},
                    {u"QEK,A,12,T", u"QEK,B,12,T", false},
                    {u"/x.png", u"/x.png", false}};
    for (const Compare& c : compares) EXPECT_EQ(CClipArtCategory::CompareQEKPath(&c.a, &c.b), c.equal);

    // The prefix is matched with case and in full, so "qek" and "QE" fail. "QEK" alone, with no
    // fields behind it, is enough.
    for (const std::u16string t : {u"qek,A,1,T", u"QE", u""}) EXPECT_FALSE(CClipArtCategory::IsQEKData(&t));
    const std::u16string bare = u"QEK";
    EXPECT_TRUE(CClipArtCategory::IsQEKData(&bare));
    EXPECT_FALSE(CClipArtCategory::IsQEKData(nullptr));
}

TEST_F(Catalogue, CategoryReadsEditsAndSavesWithoutTheThumbnailList) {
    // One QEK entry and two plain paths, so that the two kinds can be told apart in what follows.
    Write(
        "cat.xml",
        "<ClipArtFile><BaseData name=\"Title\">Animals</BaseData><BaseData name=\"Type\">1</BaseData>"
        "<BaseData name=\"Order\">2</BaseData><BaseData name=\"ThumbnailList\">th</BaseData>"
        "<List name=\"FileList\"><FilePath name=\"QEK,ANIMALMONOCHROME,1,A\"/><FilePath name=\"/p/one.png\"/>"
        "<FilePath name=\"/p/two.png\"/></List></ClipArtFile>");
    CClipArtCategory builtIn;
    // InitCategory already gives the title, order, thumbnail list and count; the items are filled
    // in by PrepareCategory.
    builtIn.InitCategory(Path("cat.xml"));
    EXPECT_EQ(builtIn.m_title, u"Animals");
    EXPECT_EQ(builtIn.m_nOrder, 2);
    EXPECT_EQ(builtIn.m_nCount, 3);
    EXPECT_EQ(builtIn.m_thumbList, u"th");
    ASSERT_TRUE(builtIn.PrepareCategory(true));
    EXPECT_EQ(builtIn.m_items.size(), 1u) << "built-in categories hold their QEK entries only";
    // Passing false would admit all three entries, so a size still at 1 shows that the first
    // call's choice stands.
    EXPECT_TRUE(builtIn.PrepareCategory(false));
    EXPECT_EQ(builtIn.m_items.size(), 1u) << "a second preparation does nothing";

    CClipArtCategory user;
    user.InitCategory(Path("cat.xml"));
    user.PrepareCategory(false);
    ASSERT_EQ(user.m_items.size(), 3u);
    EXPECT_FALSE(user.RemoveImage(0)) << "QEK entries stay";
    // Index 3 is one past the last item. Neither refusal may mark the category as modified.
    EXPECT_FALSE(user.RemoveImage(3));
    EXPECT_FALSE(user.m_bModified);
    ASSERT_TRUE(user.RemoveImage(1));
    EXPECT_EQ(user.m_nCount, 2);
    // Later entries move up after a removal: "two.png" goes from index 2 to 1, and index 2 then
    // gives an empty path.
    EXPECT_EQ(user.GetPath(1), u"/p/two.png");
    EXPECT_EQ(user.GetPath(2), u"");
    EXPECT_TRUE(user.m_bModified);

    // The list is changed in place. "two.png" is already in the category and is taken out, so the
    // caller is left with the entries that were really added.
    std::list<std::u16string> add{u"/p/two.png", u"/p/new.png"};
    EXPECT_TRUE(user.AddImageToCategory(add));
    EXPECT_EQ(add, std::list<std::u16string>{u"/p/new.png"});
    EXPECT_EQ(user.m_nCount, 3);
    std::list<std::u16string> again{u"/p/new.png"};
    // With nothing new to add the result is false, the list ends up empty and the count stays.
    EXPECT_FALSE(user.AddImageToCategory(again));
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(user.m_nCount, 3);

    ASSERT_TRUE(user.SaveXML((dir / "saved.xml").string()));
    EXPECT_FALSE(user.SaveXML(""));
    CClipArtCtrl saved;
    ASSERT_TRUE(saved.Load(Path("saved.xml")));
    // The category was loaded with the thumbnail list "th", but the saved file has none.
    EXPECT_EQ(saved.GetThumbList(), u"");
    EXPECT_EQ(saved.GetDataPathCount(), 3);
    EXPECT_EQ(saved.GetTitle(), u"Animals");

    Write("nolist.xml", "<ClipArtFile><BaseData name=\"Title\">X</BaseData></ClipArtFile>");
    CClipArtCategory empty;
    empty.InitCategory(Path("nolist.xml"));
    // The -1 of a missing list shows until PrepareCategory replaces it with the real number of
    // items, 0.
    EXPECT_EQ(empty.m_nCount, -1);
    empty.PrepareCategory(false);
    EXPECT_EQ(empty.m_nCount, 0);
    EXPECT_EQ(empty.m_nSelectedNo, 0);
}

}  // namespace
}  // namespace ngxcore

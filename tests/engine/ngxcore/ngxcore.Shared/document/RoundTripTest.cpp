// The .ngx round trip of a whole document, checked with independent readers
// (xmllint, Python's zipfile), and what loading and saving do with bad input.
#include "DocumentTestSupport.h"
#include "base/TextEncoding.h"
#include "fonts/NxSystemFontsFC.h"
#include "fonts/objects/FontObj.h"
#include "objects/NxObj.h"
#include "objects/NxObjRegistry.h"
#include "package/NgxCtrl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace ngxcore;
using document_test::EngineTest;
using document_test::Shell;
using document_test::TempFolder;
using document_test::Unpack;
namespace fs = std::filesystem;

namespace {

// A rectangle kind standing in for the real one.
class DocRect : public CNxObj {
public:
    DocRect() = default;
    void GetClassName(std::u16string& name) override { name = u"DocRect"; }
};

// An image kind whose writer records a data file it never wrote.
class LostFileImage : public CNxObj {
public:
    // Runs on reading too, but only the storing pass records the path. A save of a page holding
    // this object therefore refers to a file absent from the temporary folder, the failure
    // AFailedSaveKeepsTheOldPackageAndLeavesNoTemporary depends on.
    void SerializeXML(CNgxCtrl& ctx, xmlNodePtr node, bool store) override {
        CNxObj::SerializeXML(ctx, node, store);
        if (store) ctx.AddObjectFile(ctx.GetCurrentTempFolder() + "Object0");
    }
};

// A text kind standing in for the real one: the text-bearing base alone.
class DocText : public CFontObj {
public:
    void GetClassName(std::u16string& name) override { name = u"DocText"; }
};

// These objects register while static data is initialised, before any test runs. Loading creates
// these classes for the named kinds, which is why the tests can cast a loaded page's last object
// to DocText.
const NxObjKindRegistration<DocRect> kRect("CRectObj");
const NxObjKindRegistration<DocText> kText("CTextObj");
const NxObjKindRegistration<LostFileImage> kImage("CBitmapObj");

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, the same value SavedLabel uses for failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Canonical XML evens out attribute order and similar spelling differences, so equal results mean
// equal content. The path goes to the shell in single quotes and must not contain one itself.
std::string Canonical(const std::string& file) {
    return Shell("xmllint --c14n '" + file + "'");
}

// Gives the fields recognisable values, so one dropped between writing and reading shows up when
// the label of the loaded copy is compared with the first. The number n moves the rectangle: n = 2
// gives left 200, right 600, always 400 wide and 200 high.
void FillObject(CNxObj& o, Ngx& doc, int n) {
    o.SetRoot(&doc);
    o.m_rect = CRect(100 * n, 50, 100 * n + 400, 250);
    o.m_nAngle = 90;
    o.m_nLock = 7;
    // The name takes one character from '0' + n, so n must stay within 0 to 9; n = 3 gives "Object
    // 3".
    o.m_strObjectName = u"Object " + std::u16string(1, char16_t(u'0' + n));
    o.m_nAnchor = 5;
    // Built from the inside out: each setter takes the value so far and returns it with its own
    // part added, starting from 0 with target type 2, then merge type 3, then data 41.
    o.m_nMergeTarget =
        CMergeTarget::SetMergeData(CMergeTarget::SetMergeType(CMergeTarget::SetTargetType(0, 2), 3), 41);
    // One link (the first object the parent) so that the repair after reading keeps it.
    o.m_nLinkState = n == 1 ? 2 : 1;
    o.m_nLinkID = 9;
    o.m_nFlip = 3;
    o.m_pen.m_nStyle = 2;
    o.m_pen.m_width = {12, 12};
    o.m_pen.m_rgbColor = 0x00123456;
    o.m_brush.m_nStyle = 3;
    o.m_brush.m_nHatch = 4;
    o.m_nFillMethod = 1;
    o.m_brush.m_rgbColor = 0x00654321;
    o.m_bkColor.m_rgbColor = 0x00ABCDEF;
    o.m_nROPMode = 4;
    o.m_nArrowBgn = 1;
    o.m_nArrowEnd = 2;
    o.m_strMergeField = u"Name";
    o.m_nRecordOffset = 3;
    o.m_nAttributeId = 17;
}

class RoundTripTest : public EngineTest {
protected:
    // Three pages (the second renamed), free and regular cuts, used fields,
    // a full database section and fixture objects.
    std::unique_ptr<Ngx> MakeDocument(const char16_t* textFace = nullptr) {
        // Text objects resolve their faces against the installed fonts.
        InstallSystemFontSource();
        auto doc = NewDocument();
        // The comma inside the second name is deliberate: it must not be taken for a separator in
        // the stored list. The saved label holds it as an escaped character reference, and loading
        // must give back two names, not three.
        doc->m_lstUseDefFields = {u"Name", u"Zip,Code"};
        doc->SetDatabaseFileName(u"/data/addresses.csv");
        doc->SetDatabaseTableName(u"addresses");
        doc->SetDatabaseTableType(1);
        doc->SetDatabaseRecordNo(4);
        doc->SetDatabaseHDR(false);
        // Three fields but two merge styles and two cell widths: the differing counts let the
        // reading test tell the lists apart.
        doc->SetDatabaseFields({{u"Name", false, true}, {u"Zip", false, false}, {u"Label", true, true}});
        EXPECT_TRUE(
            doc->SetDatabaseMergeFieldStyles({{u"Name", u"Name", false}, {u"Label", u"Label", true}}));
        EXPECT_TRUE(doc->SetDatabaseCellWidths({120, 80}));

        CCutline& cuts = doc->GetCurrentPage()->m_cutline;
        // The free cut sits at the smallest position GetMinMax allows, on the y axis for a
        // portrait sheet and on the x axis for a landscape one.
        int min, max;
        cuts.GetMinMax(min, max);
        EXPECT_TRUE(cuts.AddCutline(doc->GetLayoutSheet()->IsPortrait() ? CPoint(0, min) : CPoint(min, 0)));
        // The regular spacing is derived from the minimum interval, so it suits whatever medium
        // the document has. The field is assigned directly, so RecalcArray has to follow to bring
        // the computed cuts in line.
        cuts.m_nRegular = 3 * cuts.GetMinInterval();
        cuts.RecalcArray();
        for (int n = 1; n <= 2; ++n) {
            auto* o = new DocRect;
            FillObject(*o, *doc, n);
            doc->GetCurrentPage()->Add(o, nullptr);
        }
        // The text goes in after both rectangles. Tests fetch it as the last object of the first
        // page, so anything added to this page later would break them.
        auto* text = new DocText;
        FillObject(*text, *doc, 3);
        text->m_fontCur.SetPoint(105, 105);
        if (textFace) text->m_fontCur.SetFaceName(textFace);
        doc->GetCurrentPage()->Add(text, nullptr);
        // Adding a page also makes it the current one, so the rename and the next object apply to
        // page two.
        doc->LayoutPageAdd();
        EXPECT_TRUE(doc->RenameLayoutPage(u"Back side"));
        // A later page's objects are read from a list of their own.
        auto* back = new DocRect;
        FillObject(*back, *doc, 4);
        // FillObject made this object a child with link number 9, but the parent is on the first
        // page. Clearing both fields leaves it unlinked, so link repair has nothing to change
        // here.
        back->m_nLinkState = 0;
        back->m_nLinkID = 0;
        doc->GetCurrentPage()->Add(back, nullptr);
        doc->LayoutPageAdd();
        // Page indexes start at 0, so this selects "Back side". Leaving a middle page current lets
        // the reading test see that the index itself was stored, rather than a first or last page
        // default.
        doc->LayoutPageChange(1);
        return doc;
    }
    // The label.xml of the fixture document saved as package and unpacked
    // into the folder by Python's zipfile; empty when either fails.
    std::string SavedLabel(const std::string& package, const std::string& folder) {
        auto doc = MakeDocument();
        // The order matters: unpacking is tried only once the save has succeeded. "None\n" is the
        // output Unpack gives for an intact archive.
        if (!doc->saveNgx(package) || Unpack(package, folder) != "None\n") return {};
        return ReadFile(folder + "/label.xml");
    }
    // A package of the given label.xml and the prop.xml of an unpacked one,
    // zipped by Python's zipfile.
    std::string Repack(const char* name, const std::string& label, const std::string& unpacked) {
        // The name becomes both the folder and the package, so "foreign" gives tmp/foreign and
        // tmp/foreign.ngx. Names must differ between calls in one test.
        const std::string folder = tmp / name;
        fs::create_directories(folder);
        // The unnamed stream closes at the end of this statement, which puts the whole label on
        // disk before Python zips it.
        std::ofstream(folder + "/label.xml", std::ios::binary) << label;
        fs::copy_file(unpacked + "/prop.xml", folder + "/prop.xml");
        const std::string package = folder + ".ngx";
        // Changing into the folder first keeps the entry names bare, label.xml and prop.xml,
        // without a folder prefix.
        Shell("cd '" + folder + "' && /usr/bin/python3 -c \"import zipfile; z = zipfile.ZipFile('" + package +
              "', 'w'); z.write('label.xml'); z.write('prop.xml'); z.close()\"");
        return package;
    }
    TempFolder tmp;
};

}  // namespace

// Three packages are compared: the first from the built document, the second from a loaded copy of
// it, the third from the built document again. First against second tests reading; first against
// third tests that saving leaves the document's content unchanged.
TEST_F(RoundTripTest, SavedPackagesReadBackToTheSameLabel) {
    auto doc = MakeDocument();
    const std::string first = tmp / "first.ngx";
    ASSERT_TRUE(doc->saveNgx(first));
    // The package says revision 1 while the document in memory stays at 0. That is why the third
    // save also writes 1 and not 2.
    EXPECT_EQ(doc->m_summInfo.strRevision, u"0");

    auto again = NewDocument();
    // The UTF-16 form reaches the same load.
    ASSERT_TRUE(again->loadNgx(u8ToU16string(first.c_str()), INgx::SerializeKeepPrinter));
    // Raising the flag by hand makes the later check meaningful: the load has to clear it. This
    // second load into the same document must also replace its pages, since three are expected and
    // not six.
    again->SetModifiedFlag(true);
    ASSERT_TRUE(again->loadNgx(first, INgx::SerializePlain));
    EXPECT_FALSE(again->IsModified());
    EXPECT_EQ(again->GetLayoutPageName(), (std::list<std::u16string>{u"Page 1", u"Back side", u"Page 3"}));
    EXPECT_EQ(again->GetCurrentLayoutPageIndex(), 1u);
    EXPECT_EQ(again->m_lstUseDefFields, (std::list<std::u16string>{u"Name", u"Zip,Code"}));
    EXPECT_EQ(again->GetDatabaseFileName(), u"/data/addresses.csv");
    EXPECT_EQ(again->GetDatabaseRecordNo(), 4);
    EXPECT_FALSE(again->GetDatabaseHDR());
    EXPECT_EQ(again->GetDatabaseMergeFieldStyles().size(), 2u);
    EXPECT_EQ(again->GetDatabaseCellWidths(), (std::list<int32_t>{120, 80}));
    EXPECT_EQ(again->GetDatabaseFields().size(), 3u);
    CLayoutPage* firstPage = again->GetPageList()->Pages().front();
    EXPECT_EQ(firstPage->Objects().size(), 3u);
    EXPECT_EQ((*std::next(again->GetPageList()->Pages().begin()))->Objects().size(), 1u);
    auto* text = dynamic_cast<DocText*>(firstPage->Objects().back());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_fontCur.m_nPoint, 105);
    EXPECT_FALSE(again->IsChangeToInstalledFont()) << "the panel's default face is installed";
    EXPECT_EQ(firstPage->m_cutline.m_arrFree.size(), 1u);
    EXPECT_GT(firstPage->m_cutline.m_nRegular, 0);

    const std::string second = tmp / "second.ngx";
    const std::string third = tmp / "third.ngx";
    ASSERT_TRUE(again->saveNgx(second));
    ASSERT_TRUE(doc->saveNgx(third));
    for (const char* name : {"first", "second", "third"}) {
        const std::string folder = tmp / name;
        EXPECT_EQ(Unpack(folder + ".ngx", folder), "None\n") << name;
        // With --noout xmllint prints nothing but complaints, so empty output means the part is
        // well formed.
        for (const char* part : {"/label.xml", "/prop.xml"})
            EXPECT_EQ(Shell("xmllint --noout '" + folder + part + "'"), "") << name << part;
    }
    const std::string label = Canonical(tmp / "first/label.xml");
    // The comma is stored as &#44; and the ampersand is then escaped for XML, giving &amp;#44; in
    // the file.
    EXPECT_NE(label.find("Zip&amp;#44;Code"), std::string::npos);
    EXPECT_NE(label.find("database:dbMergeFieldStyles"), std::string::npos);
    EXPECT_NE(label.find("draw:rect"), std::string::npos);
    EXPECT_NE(label.find("<text:nxFontInfo>"), std::string::npos);
    // Point sizes are held in tenths: the 105 set in MakeDocument is written as 10.5pt.
    EXPECT_NE(label.find("size=\"10.5pt\""), std::string::npos);
    EXPECT_EQ(Canonical(tmp / "second/label.xml"), label);
    // Two saves of one document: the same label and the same revision.
    EXPECT_EQ(ReadFile(tmp / "third/label.xml"), ReadFile(tmp / "first/label.xml"));
    const std::string prop1 = ReadFile(tmp / "first/prop.xml"), prop3 = ReadFile(tmp / "third/prop.xml");
    // Returns the text from the opening tag up to, but without, the closing one, such as
    // "<meta:revision>1". A missing tag gives an empty string, which the first comparison below
    // rejects.
    auto revision = [](const std::string& p) {
        const size_t a = p.find("<meta:revision>");
        return a == std::string::npos ? std::string() : p.substr(a, p.find("</meta:revision>") - a);
    };
    EXPECT_EQ(revision(prop1), "<meta:revision>1");
    EXPECT_EQ(revision(prop3), revision(prop1));
}

TEST_F(RoundTripTest, AFileNamingAnUninstalledFaceReportsTheReplacement) {
    const std::string path = tmp / "nowhere.ngx";
    ASSERT_TRUE(MakeDocument(u"Nowhere Sans 9")->saveNgx(path));
    auto again = NewDocument();
    ASSERT_TRUE(again->loadNgx(path, INgx::SerializePlain));
    EXPECT_TRUE(again->IsChangeToInstalledFont());
    auto* text = dynamic_cast<DocText*>(again->GetPageList()->Pages().front()->Objects().back());
    ASSERT_NE(text, nullptr);
    // Only the face is replaced; the size of 105 tenths must survive the substitution.
    EXPECT_NE(text->m_fontCur.FaceName(), u"Nowhere Sans 9");
    EXPECT_EQ(text->m_fontCur.m_nPoint, 105);
}

TEST_F(RoundTripTest, BadPackagesLeaveTheDocumentAlone) {
    const std::string good = tmp / "good.ngx", unpacked = tmp / "unpacked";
    const std::string label = SavedLabel(good, unpacked);
    ASSERT_FALSE(label.empty());

    auto repack = [&](const char* name, const std::string& text) { return Repack(name, text, unpacked); };
    std::string foreign = label;
    const std::string mainUri = CNgxCtrl::kURIs[CNgxCtrl::NS_MAIN];
    foreign.replace(foreign.find(mainUri), mainUri.size(), "http://elsewhere.example/other");
    std::string rootLabel = label;
    // Both tags are renamed so the XML stays well formed and the refusal has to come from the
    // root's name. The lengths 12 and 14 cover exactly the replaced text, leaving the root's
    // attributes in place.
    rootLabel.replace(rootLabel.find("<nx:document"), 12, "<nx:label");
    rootLabel.replace(rootLabel.rfind("</nx:document>"), 14, "</nx:label>");
    const std::string zipped = ReadFile(good);
    const std::string truncated = tmp / "truncated.ngx";
    // A zip archive keeps its directory at the end, so the first half alone has lost it.
    std::ofstream(truncated, std::ios::binary) << zipped.substr(0, zipped.size() / 2);

    const std::string cases[] = {repack("label-root", rootLabel), repack("foreign", foreign),
                                 repack("malformed", label.substr(0, label.size() / 2)), truncated,
                                 tmp / "missing.ngx"};
    // One target serves all cases, so each refusal must leave the two pages and the raised
    // modified flag intact for the next one.
    auto target = NewDocument();
    target->LayoutPageAdd();
    ASSERT_TRUE(target->RenameLayoutPage(u"Kept"));
    target->SetModifiedFlag(true);
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(target->loadNgx(c, INgx::SerializePlain));
        EXPECT_EQ(target->GetLayoutPageName(), (std::list<std::u16string>{u"Page 1", u"Kept"}));
        EXPECT_TRUE(target->IsModified());
    }
}

// The package's parse ends a label at a NUL after its root, so padding of any
// length opens the label whole; other bytes after the root refuse it, the
// document left as it was.
TEST_F(RoundTripTest, BytesAfterTheRootOpenOrRefuseTheLabelWhateverTheirCount) {
    const std::string good = tmp / "good.ngx", unpacked = tmp / "unpacked";
    const std::string label = SavedLabel(good, unpacked);
    ASSERT_FALSE(label.empty());
    // The nul-element entry passes its length, 5, because the literal starts with a NUL and would
    // otherwise be read as empty.
    const struct {
        const char* name;
        std::string bytes;
        bool opens;
    } cases[] = {
        {"none", "", true},
        {"one-nul", std::string(1, '\0'), true},
        {"two-nuls", std::string(2, '\0'), true},
        {"many-nuls", std::string(70000, '\0'), true},
        {"nul-element", std::string("\0<a/>", 5), true},
        {"text", " x", false},
        {"element", "<a/>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each case, since a load that succeeds replaces the "Kept" page.
        auto target = NewDocument();
        ASSERT_TRUE(target->RenameLayoutPage(u"Kept"));
        ASSERT_EQ(target->loadNgx(Repack(c.name, label + c.bytes, unpacked), INgx::SerializePlain), c.opens);
        if (!c.opens) {
            EXPECT_EQ(target->GetLayoutPageName(), (std::list<std::u16string>{u"Kept"}));
            continue;
        }
        EXPECT_EQ(target->GetLayoutPageName(),
                  (std::list<std::u16string>{u"Page 1", u"Back side", u"Page 3"}));
        EXPECT_EQ(target->GetPageList()->Pages().front()->Objects().size(), 3u);
        EXPECT_EQ((*std::next(target->GetPageList()->Pages().begin()))->Objects().size(), 1u);
    }
}

TEST_F(RoundTripTest, AFailedSaveKeepsTheOldPackageAndLeavesNoTemporary) {
    auto doc = MakeDocument();
    const std::string package = tmp / "label.ngx";
    ASSERT_TRUE(doc->saveNgx(package));
    const std::string before = ReadFile(package);
    // An editing session that began an hour ago: a failed save must not
    // restart it, or the next save loses that hour from the editing time.
    const int64_t sessionStart = int64_t(std::time(nullptr)) - 3600;
    doc->m_summInfo.timeEditStart = sessionStart;

    // A folder that is a regular file: refused even for root.
    const std::string notAFolder = tmp / "plain";
    std::ofstream(notAFolder) << "x";
    EXPECT_FALSE(doc->saveNgx(notAFolder + "/label.ngx"));
    EXPECT_EQ(doc->m_summInfo.timeEditStart, sessionStart);

    // An object whose data file was never written.
    doc->LayoutPageChange(0);
    auto* image = new LostFileImage;
    FillObject(*image, *doc, 3);
    doc->GetCurrentPage()->Add(image, nullptr);
    EXPECT_FALSE(doc->saveNgx(package));
    EXPECT_EQ(ReadFile(package), before);
    EXPECT_EQ(doc->m_summInfo.timeEditStart, sessionStart);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.path)) left.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before comparing. A
    // temporary left beside the package would appear as a third name.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"label.ngx", "plain"}));
}

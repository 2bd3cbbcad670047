// The document wrapper over a real engine document of the shipped printers:
// a text made, saved, checked by outside tools and loaded by a second wrapper.
#include "BridgeTestSupport.h"
#include "INgxIOS.h"
#include "INxCanvasIOS.h"
#include "ITextObjIOS.h"
#include "NCWPrinter.h"

#include "../ngxcore/ngxcore.Shared/document/DocumentTestSupport.h"
#include "document/BkgrObj.h"

#include <fstream>

using bridge_test::BridgeTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

// Tests on real engine documents. Start() runs before a test makes any document, because one
// initialised while the engine is down keeps a null getNgx().
class DocumentWrapperTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        Start();
    }
    // Does not check that the engine document came to be; a test that depends on it asserts
    // getNgx() itself.
    static std::unique_ptr<INgxIOS> NewDocument(NCWPrinter printer = NCWPrinter::NX_S140W) {
        auto doc = std::make_unique<INgxIOS>();
        doc->initialize(printer.modelName(), printer.printerId());
        return doc;
    }
    // Makes an object of type 13, fits its block to the text and puts it on the page. The returned
    // wrapper goes on standing for the placed object, so callers can move, compare or remove it.
    // Null means the created object was not a text.
    static std::shared_ptr<ITextObjIOS> AddText(INgxIOS& doc, const std::string& text) {
        auto obj = std::dynamic_pointer_cast<ITextObjIOS>(doc.createObject(13));
        if (!obj) return nullptr;
        obj->setText(text);
        obj->setFontSize(120);
        // The flag is up only for the one resizeBlock call and down again before the object is
        // added. Text and font size come first because the block is fitted to them.
        obj->setResizebyInput(true);
        obj->resizeBlock(true, false, 0);
        obj->setResizebyInput(false);
        doc.add(*obj, false, false, nullptr);
        return obj;
    }
};

// Compares content, font, paragraph and position through the property records. The checks are
// EXPECTs, so one run reports each field that differs. A property not named here can change
// without failing a test that uses this.
void ExpectSameText(ITextObjIOS& a, ITextObjIOS& b) {
    EXPECT_EQ(a.getText(), b.getText());
    FontPropertyIOS fa, fb;
    a.getFontProperty(fa);
    b.getFontProperty(fb);
    EXPECT_EQ(fa.fontName, fb.fontName);
    EXPECT_EQ(fa.fontSize, fb.fontSize);
    EXPECT_EQ(fa.bBold, fb.bBold);
    EXPECT_EQ(fa.color, fb.color);
    TextPropertyIOS ta, tb;
    a.getProperty(ta);
    b.getProperty(tb);
    EXPECT_EQ(ta.hAlign, tb.hAlign);
    EXPECT_EQ(ta.control, tb.control);
    EXPECT_EQ(ta.bVertical, tb.bVertical);
    PosPropertyIOS pa, pb;
    a.getPosProperty(pa);
    b.getPosProperty(pb);
    EXPECT_EQ(pa.rcPos, pb.rcPos);
    EXPECT_EQ(pa.angle, pb.angle);
}

}  // namespace

// Each getter has to answer with an empty value of its own kind: false, null, zero, an empty list,
// or 31 false flags. getLaySheet() is the exception, since it still gives a usable sheet with a
// resolution of 720 by 720. The draw call only has to return.
TEST_F(DocumentWrapperTest, WithoutDocumentEverythingAnswersEmpty) {
    INgxIOS doc;  // never initialised
    EXPECT_FALSE(doc.loadNgx("/nonexistent.ngx"));
    EXPECT_FALSE(doc.saveNgx("/tmp/never.ngx"));
    EXPECT_TRUE(doc.getObjects().empty());
    EXPECT_EQ(doc.createObject(13), nullptr);
    EXPECT_EQ(doc.getMediaId(), 0);
    EXPECT_EQ(doc.getCalendarHoliday(1), std::vector<bool>(31, false));
    EXPECT_FALSE(doc.getPrintingImage(0).has_value());
    EXPECT_EQ(doc.getLaySheet()->getPrinterResolution(), (DSize{720, 720}));
    INxCanvasIOS canvas;
    doc.draw(canvas, DRect(0, 0, 10, 10), 0);
    // Made before start-up, a document stays empty too.
    NgxCoreManager::instance().unInitialize();
    // SetUp has already started the engine, so the shutdown above is what brings back the state
    // before start-up. Without it initialize would make a document and getNgx() would not be null.
    INgxIOS early;
    early.initialize("Tavimo NX-S140W", 0x6230);
    EXPECT_EQ(early.getNgx(), nullptr);
}

// The text ends in U+1F600, which is four bytes in UTF-8 and two units in UTF-16, so a fault in
// either conversion shows up in the comparison after loading.
TEST_F(DocumentWrapperTest, TextSurvivesSaveAndLoad) {
    auto doc = NewDocument();
    ASSERT_NE(doc->getNgx(), nullptr);
    auto text = AddText(*doc, "Hello \xF0\x9F\x98\x80");
    ASSERT_NE(text, nullptr);
    TempFolder tmp;
    const std::string path = tmp / "label.ngx";
    ASSERT_TRUE(doc->saveNgx(path));
    // testzip() gives None when each member's checksum matches. The same command unpacks the
    // package into x, which the XML checks and the altered package further down both use.
    EXPECT_EQ(Shell("/usr/bin/python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                    "print(z.testzip()); z.extractall(sys.argv[2])\" '" +
                    path + "' '" + tmp / "x" + "'"),
              "None\n");
    // With --noout a well-formed part prints nothing, so empty output is the pass.
    for (const char* part : {"x/label.xml", "x/prop.xml"}) EXPECT_EQ(Shell("xmllint --noout '" + tmp / part + "'"), "");

    // Each load type gets a fresh wrapper, so the single object found can only come from that
    // load.
    for (int64_t type : {0, 5}) {
        INgxIOS second;
        second.initialize("Tavimo NX-S140W", 0x6230);
        ASSERT_TRUE(second.loadNgx(path, type)) << type;
        const auto objects = second.getObjects();
        ASSERT_EQ(objects.size(), 1u);
        auto loaded = std::dynamic_pointer_cast<ITextObjIOS>(objects[0]);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->isTextObj());
        EXPECT_FALSE(loaded->isBcdObj());
        ExpectSameText(*text, *loaded);
    }

    // A package whose label root is not `document` is refused.
    std::ofstream(tmp / "x/label.xml") << "<?xml version=\"1.0\"?><other/>";
    // Zipping from inside x keeps label.xml at the root of the archive, and ../bad.ngx keeps the
    // archive out of its own input. The temporary stream above closes at the end of its statement,
    // so the new label is on disk by now.
    ASSERT_EQ(Shell("cd '" + tmp / "x" + "' && zip -q -r ../bad.ngx ."), "");
    INgxIOS third;
    third.initialize("Tavimo NX-S140W", 0x6230);
    // The other parts are those that loaded above, so the refusal comes from label.xml alone.
    EXPECT_FALSE(third.loadNgx(tmp / "bad.ngx"));
}

// New objects nobody placed refer to the document that made them; they go
// with it, and their wrappers then stand for nothing instead of reaching it.
TEST_F(DocumentWrapperTest, UnplacedObjectsGoWithTheirDocument) {
    auto doc = NewDocument();
    auto other = NewDocument();
    auto placed = AddText(*doc, "on the page");
    ASSERT_TRUE(placed);
    // Three routes lead to an object that is on no page: creating, cloning and importing. The
    // placed text is the contrast, and the object made by the other document must outlive this
    // one.
    auto made = doc->createObject(13);
    auto copied = placed->clone();
    const auto read = doc->importObjects(doc->exportObjects({placed}));
    auto elsewhere = other->createObject(13);
    ASSERT_TRUE(made && copied && elsewhere);
    ASSERT_EQ(read.size(), 1u);
    for (const INxObjIOS* w : {made.get(), copied.get(), read[0].get()}) ASSERT_TRUE(w->ownsUnplaced());

    doc.reset();
    // The placed text loses its object too, since the page goes with the document. The cast gives
    // the list a single element type, which the range-for needs to deduce it.
    for (const INxObjIOS* w :
         {static_cast<INxObjIOS*>(placed.get()), made.get(), copied.get(), read[0].get()})
        ASSERT_EQ(w->getObject(), nullptr);
    PosPropertyIOS pos;
    // 7 is a marker. An empty wrapper must overwrite it with 0 and not leave the caller's record
    // as it was.
    pos.angle = 7;
    made->getPosProperty(pos);
    EXPECT_EQ(pos.angle, 0);
    EXPECT_TRUE(elsewhere->ownsUnplaced()) << "another document's new object stays";

    // A second initialize replaces the engine document while the wrapper lives on, so this reaches
    // the clean-up by a path other than destruction.
    other->initialize(NCWPrinter(NCWPrinter::NX_S140W).modelName(),
                      NCWPrinter(NCWPrinter::NX_S140W).printerId());
    EXPECT_EQ(elsewhere->getObject(), nullptr) << "a replaced document takes its new objects too";
}

TEST_F(DocumentWrapperTest, ObjectListsAndCreation) {
    auto doc = NewDocument();
    // Unsupported type numbers give null rather than some default object.
    for (int64_t type : {7, 8, 9, 15, 17, -1}) EXPECT_EQ(doc->createObject(type), nullptr) << type;
    EXPECT_EQ(doc->getInitialObjectPosition(10), DRect());
    auto first = AddText(*doc, "one");
    auto second = AddText(*doc, "two");
    ASSERT_TRUE(first && second);
    // With two objects the valid indexes are 0 and 1, so -1 and 2 lie just outside either end.
    EXPECT_EQ(doc->getObject(-1), nullptr);
    EXPECT_EQ(doc->getObject(2), nullptr);
    auto back = doc->getObject(0);
    ASSERT_NE(back, nullptr);
    // Identity is judged by the engine object, because two wrappers may stand for the same one.
    EXPECT_EQ(back->getObject(), first->getObject());
    // Several wrappers of one object agree on what they stand for.
    EXPECT_EQ(INxObjIOS::objectWithCoreObject(first->getObject())->getObject(), back->getObject());
    doc->remove(*first);
    const auto left = doc->getObjects();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->getObject(), second->getObject());
}

TEST_F(DocumentWrapperTest, SettingsMapOutOfRangeValues) {
    auto doc = NewDocument();
    // 257 reads back as 1, which is 257 modulo 256.
    doc->setPrintColorSetID(257);
    EXPECT_EQ(doc->getPrintColorSetID(), 1);
    doc->setShowMode(2);
    // An unknown mode is ignored and not mapped to a default: the 2 set before it stays.
    doc->setShowMode(4);
    EXPECT_EQ(doc->getShowMode(), 2);
    doc->setHandleSize({7.9, 7.9});
    EXPECT_EQ(doc->getHandleSize(), (DSize{7, 7}));
    // 40 flags go in and 31 come back; the surplus is dropped.
    std::vector<bool> days(40, true);
    doc->setCalendarHoliday(3, days);
    EXPECT_EQ(doc->getCalendarHoliday(3), std::vector<bool>(31, true));
    // A short list replaces the whole month: days 4 to 31, true since the call above, must turn
    // false.
    doc->setCalendarHoliday(3, {true, false, true});
    std::vector<bool> want(31, false);
    want[0] = want[2] = true;
    EXPECT_EQ(doc->getCalendarHoliday(3), want);
    // Indexes 13 and 0 lie outside the calendar. Reading 13 gives 31 false flags although 40 true
    // ones were offered.
    doc->setCalendarHoliday(13, days);
    doc->setCalendarHoliday(0, days);
    EXPECT_EQ(doc->getCalendarHoliday(13), std::vector<bool>(31, false));
    const std::string before = doc->getCurrentPrinterName();
    doc->changePrinter(before, 0x6230);
    EXPECT_EQ(doc->getCurrentPrinterName(), before);
}

TEST_F(DocumentWrapperTest, DatabaseSettingsSurviveSaveAndLoad) {
    auto doc = NewDocument();
    EXPECT_EQ(doc->getDatabaseType(), 0);
    // After 2 and then 3 the type still reads 0.
    doc->setDatabaseType(2);
    doc->setDatabaseType(3);
    EXPECT_EQ(doc->getDatabaseType(), 0);
    // Naming a file must not fill the field list by itself; the list stays empty until it is set.
    doc->setDatabaseFieldList({});
    doc->setDatabaseFileName("/tmp/names.csv");
    EXPECT_TRUE(doc->getDatabaseFieldList().empty());
    // Only the first field has removeEmptyLine set, and the names and widths all differ, so a
    // swapped order or a mixed-up flag would show after loading.
    doc->setDatabaseFieldList({std::make_shared<DBFieldIOS>(DBFieldIOS{"Name", false, true}),
                               std::make_shared<DBFieldIOS>(DBFieldIOS{"Smile \xF0\x9F\x98\x80", false, false}),
                               std::make_shared<DBFieldIOS>(DBFieldIOS{"City", false, false})});
    doc->setDatabaseCellWidth({120, 80, 200});
    TempFolder tmp;
    ASSERT_TRUE(doc->saveNgx(tmp / "db.ngx"));
    auto again = NewDocument();
    ASSERT_TRUE(again->loadNgx(tmp / "db.ngx"));
    const auto fields = again->getDatabaseFieldList();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0]->fieldName, "Name");
    EXPECT_TRUE(fields[0]->removeEmptyLine);
    EXPECT_EQ(fields[1]->fieldName, "Smile \xF0\x9F\x98\x80");
    EXPECT_FALSE(fields[1]->removeEmptyLine);
    EXPECT_EQ(fields[2]->fieldName, "City");
    EXPECT_EQ(again->getDatabaseCellWidth(), (std::vector<int64_t>{120, 80, 200}));
}

TEST_F(DocumentWrapperTest, PrintingImageRegionsOutsideZeroAndOneAskForTheWholeSheet) {
    auto doc = NewDocument();
    ASSERT_NE(AddText(*doc, "region"), nullptr);
    const auto whole = doc->getPrintingImage(2);
    const auto printable = doc->getPrintingImage(0);
    ASSERT_TRUE(whole && printable);
    // Packs both sizes into one number, which differs when either size does as long as widths stay
    // below 100000. If the two regions matched, the loop below could not tell which one was used.
    ASSERT_NE(whole->height * 100000 + whole->width, printable->height * 100000 + printable->width)
        << "the regions must differ for this check to tell them apart";
    for (int64_t region : {-1, 3, 5}) {
        const auto image = doc->getPrintingImage(region);
        ASSERT_TRUE(image) << region;
        EXPECT_EQ(image->width, whole->width) << region;
        EXPECT_EQ(image->height, whole->height) << region;
        EXPECT_EQ(image->data, whole->data) << region;
    }
}

TEST_F(DocumentWrapperTest, LayoutAlignmentsOutsideOneToFiveAlignLeft) {
    const auto lefts = [](INgxIOS& doc) {
        std::vector<double> out;
        for (const auto& o : doc.getObjects()) {
            out.push_back(o->getPosition().origin.x);
        }
        return out;
    };
    // Builds a new document for each alignment, so each starts from the same two rectangles and no
    // result depends on an earlier call.
    const auto aligned = [&](int64_t alignment) {
        auto doc = NewDocument();
        auto a = AddText(*doc, "short");
        auto b = AddText(*doc, "a longer text");
        // Left edges are 50 and 400, right edges 350 and 900. Neither side is aligned to begin
        // with, and left and right alignment end in different places.
        a->MoveTo(DRect(50, 40, 300, 100));
        b->MoveTo(DRect(400, 200, 500, 100));
        doc->layoutAlign(alignment, {a, b}, false);
        return lefts(*doc);
    };
    // 0 is itself outside one to five. Equal left edges show that it aligned left, which makes it
    // the reference for the other values.
    const std::vector<double> left = aligned(0);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], left[1]);
    EXPECT_NE(aligned(2), left) << "right alignment must differ for the check to tell";
    // The cast makes the shift 64 bits wide; shifting a 32-bit 1 by 32 is undefined. The other
    // casts give the list one element type.
    for (int64_t alignment : {int64_t(6), int64_t(-1), int64_t(1) << 32}) EXPECT_EQ(aligned(alignment), left) << alignment;
}

// A default face chosen on a new document reaches its first texts, as it
// reaches those of the next document, whether or not making the document
// made an object with a font: a program linked without the background's
// pattern makes none, and the first label of its session was set in the
// face the engine started with, and so fitted to other sizes.
TEST_F(DocumentWrapperTest, TheDefaultFaceReachesTheFirstTextsOfEveryDocument) {
    const auto pattern = ngxcore::CBkgrObj::GetPatternFactory();
    // The factory is static and outlives this test, so the destructor puts it back even when an
    // ASSERT returns early.
    struct Restore {
        ngxcore::CBkgrObj::PatternFactory pattern;
        ~Restore() { ngxcore::CBkgrObj::SetPatternFactory(pattern); }
    } restore{pattern};
    for (const bool withPattern : {false, true}) {
        // Set before the document is made, since making it may already ask for the background's
        // pattern. The round without a pattern comes first, before this test has made any document
        // with one.
        ngxcore::CBkgrObj::SetPatternFactory(withPattern ? pattern : nullptr);
        for (int document = 0; document < 2; ++document) {
            auto doc = NewDocument(NCWPrinter::HV_2100);
            const std::string before = doc->getDefaultFontSB();
            // Picks a face other than the current one, so a setter that did nothing would fail the
            // checks.
            const std::string chosen = before == "DejaVu Serif" ? "DejaVu Sans" : "DejaVu Serif";
            doc->setDefaultFontSB(chosen);
            EXPECT_EQ(doc->getDefaultFontSB(), chosen) << withPattern << ' ' << document;
            auto text = AddText(*doc, "Label 12 office shelf");
            ASSERT_TRUE(text);
            FontPropertyIOS font;
            text->getFontProperty(font);
            EXPECT_EQ(font.fontName, chosen) << withPattern << ' ' << document;
            // Puts the old face back so that the next round does not begin with the chosen one.
            doc->setDefaultFontSB(before);
        }
    }
}

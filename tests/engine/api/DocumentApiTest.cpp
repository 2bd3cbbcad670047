// The label document: start-up, one document per model, open and save
// refusals, the round trip of texts, and the modified flag across queries.
#include "ApiTestSupport.h"
#include "Object/NCWGroup.h"
#include "Object/NCWRect.h"
#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "package/PackageZip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <list>
#include <sstream>

using api_test::ApiTest;
using document_test::TempFolder;

namespace {

// The start-up tests stand outside this fixture, since they call initializeNGX() themselves.
class DocumentApiTest : public ApiTest {};

TEST(DocumentStartTest, FirstStartDecidesJapanAndLaterOnesDoNothing) {
    // An earlier test in the same process may have left the core running, so it is taken down
    // before the start and again at the end.
    NgxCoreManager::instance().unInitialize();
    NCWNgx::initializeNGX(1041, "Nuvex Test");
    EXPECT_TRUE(NCWNgx::isJapan);
    EXPECT_TRUE(NgxCoreManager::instance().isNgxCoreInitialized());
    // Both overloads are tried after the first start, with values that do not mean Japan; isJapan
    // must keep what 1041 gave it.
    NCWNgx::initializeNGX(1033, "Nuvex Test");
    NCWNgx::initializeNGX("en-us", "Nuvex Test");
    EXPECT_TRUE(NCWNgx::isJapan);
    NgxCoreManager::instance().unInitialize();
}

// Each case starts the engine in a fresh run of this test program: the first
// start of a process is the one that counts.
TEST(DocumentStartTest, ByCodeJapanOnlyForALowerCaseJp) {
    // The fast style just forks, so the child would inherit the isJapan that this process already
    // holds. GoogleTest puts the flag back after the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* code;
        bool japan;
    } cases[] = {{"ja_JP", false}, {"jp", true}, {"ja-jp", true}, {"en_US", false}};
    for (const auto& c : cases) {
        // The child cannot set a variable in the parent, so it reports isJapan by its exit code, 3
        // for true and 4 for false. The second start asks for the opposite of the expected result:
        // for "jp" the first start gives true, 1033 changes nothing, and the child leaves with 3.
        EXPECT_EXIT(
            {
                NCWNgx::initializeNGX(c.code, "Nuvex Test");
                NCWNgx::initializeNGX(c.japan ? 1033 : 1041, "Nuvex Test");  // does nothing
                std::_Exit(NCWNgx::isJapan ? 3 : 4);
            },
            testing::ExitedWithCode(c.japan ? 3 : 4), "")
            << c.code;
    }
}

TEST_F(DocumentApiTest, EachModelGivesItsPrinterAndMediaOfItsSeries) {
    for (NCWPrinter printer : NCWPrinter::values()) {
        SCOPED_TRACE(printer.modelName());
        NCWNgx doc(printer);
        EXPECT_EQ(doc.currentPrinter(), printer);
        std::vector<NCWMedia> media = doc.getMediaList();
        EXPECT_FALSE(media.empty());
        for (NCWMedia m : media) EXPECT_EQ(m.printerType(), printer.printerType());
    }
    // Without an argument the document is made for the NX_S140W.
    EXPECT_EQ(NCWNgx().currentPrinter(), NCWPrinter(NCWPrinter::NX_S140W));
    // A model's own media list must equal the one that a document of that model gives.
    for (NCWPrinter printer : {NCWPrinter(NCWPrinter::HV_620W), NCWPrinter(NCWPrinter::XU_300W)})
        EXPECT_EQ(printer.mediaList(), NCWNgx(printer).getMediaList()) << printer.modelName();
}

TEST_F(DocumentApiTest, SaveAndOpenRefuseWrongNamesAndDirectories) {
    TempFolder dir;
    NCWNgx doc(NCWPrinter::HV_620W);
    ASSERT_TRUE(AddText(doc, "label"));

    // The extension is matched by case: x.NGX is refused, and no file may be left behind.
    EXPECT_EQ(doc.save(dir / "x.NGX"), NCWError::NGXSaveFailed);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.NGX"));

    // The directory has a valid label name, so the refusals must come from its being a directory.
    // The save may neither replace it nor put anything into it.
    std::filesystem::create_directory(dir / "x.ngx");
    EXPECT_EQ(doc.save(dir / "x.ngx"), NCWError::NGXSaveFailed);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x.ngx"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "x.ngx"));
    EXPECT_EQ(doc.open(dir / "x.ngx"), NCWError::NGXOpenFailed);

    ASSERT_EQ(doc.save(dir / "a.ngx"), NCWError::NoError);
    // Both copies hold a good package, so their names alone can make open() refuse them. The test
    // needs a file system that tells A.NGX from a.ngx.
    std::filesystem::copy_file(dir / "a.ngx", dir / "A.NGX");
    std::filesystem::copy_file(dir / "a.ngx", dir / "a.ngx.bak");
    NCWNgx other(NCWPrinter::HV_620W);
    for (const char* name : {"A.NGX", "a.ngx.bak", "missing.ngx"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(other.open(dir / name), NCWError::NGXOpenFailed);
        // A refused open must leave the document as empty as it was.
        EXPECT_TRUE(other.sheet().objectManager().objectList().empty());
    }
}

// The engine ends a path at its first NUL, so the name is judged as cut
// there: "notes.txt\0.ngx" is no label name, and its save must not write
// the package over notes.txt.
TEST_F(DocumentApiTest, APathIsJudgedUpToItsFirstNul) {
    TempFolder dir;
    NCWNgx doc(NCWPrinter::HV_620W);
    ASSERT_TRUE(AddText(doc, "label"));
    std::ofstream(dir / "notes.txt") << "keep me\n";
    // The length is given because construction from a plain C string would stop at the NUL at
    // once. The five characters are the NUL and ".ngx".
    const std::string hidden = std::string("\0.ngx", 5);

    EXPECT_EQ(doc.save(dir / "notes.txt" + hidden), NCWError::NGXSaveFailed);
    // The return value alone would not show a file that was overwritten before the failure, so the
    // content is read back.
    std::ifstream notes(dir / "notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(notes), {}), "keep me\n");

    ASSERT_EQ(doc.save(dir / "a.ngx"), NCWError::NoError);
    // The copy is a good package, so it must be refused for its name as cut, a.txt, and not for
    // its content.
    std::filesystem::copy_file(dir / "a.ngx", dir / "a.txt");
    NCWNgx other(NCWPrinter::HV_620W);
    EXPECT_EQ(other.open(dir / "a.txt" + hidden), NCWError::NGXOpenFailed);
    EXPECT_TRUE(other.sheet().objectManager().objectList().empty());
    EXPECT_FALSE(NCWNgx::isNgx(dir / "a.txt" + hidden));
}

// Rewrites every occurrence of from in the package's label.xml, through the
// package's own reader and writer.
bool RewriteLabelXml(const std::string& package, const TempFolder& dir, const std::string& from,
                     const std::string& to) {
    // The folder is emptied first, because a test may call this more than once with the same dir
    // and parts of the last package must not mix in.
    const std::string folder = dir / "rewrite";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    std::list<std::string> names;
    // The extraction fills names, which later gives the parts to pack again, in the same order.
    if (!ngxcore::ExtractPackageZip(package, names, folder + "/")) return false;
    std::stringstream text;
    text << std::ifstream(folder + "/label.xml").rdbuf();
    std::string xml = text.str();
    size_t replaced = 0;
    // The search goes on behind the inserted text, so a replacement that contains from is not
    // found again. With "nx:sheet" it moves on by 8 characters.
    for (size_t at = xml.find(from); at != std::string::npos; at = xml.find(from, at + to.size())) {
        xml.replace(at, from.size(), to);
        ++replaced;
    }
    // No match counts as a failure, so that a test cannot go on with an undamaged package.
    if (replaced == 0) return false;
    // The temporary stream closes at the end of the statement, so the new text is on disk before
    // the package is written from it.
    std::ofstream(folder + "/label.xml", std::ios::trunc) << xml;
    std::list<std::string> files;
    for (const std::string& n : names) files.push_back(folder + "/" + n);
    return ngxcore::WritePackageZip(package, files);
}

// A label is always written with its sheet, an empty label too. A body whose
// sheet is gone opened as an empty label, and the next save wrote that over
// the file: it must fail to open and leave the open document alone.
TEST_F(DocumentApiTest, ALabelWithoutItsSheetFailsToOpenAndKeepsTheDocument) {
    TempFolder dir;
    for (NCWPrinter printer : NCWPrinter::values()) {
        SCOPED_TRACE(printer.modelName());
        ASSERT_EQ(NCWNgx(printer).save(dir / "empty.ngx"), NCWError::NoError);
        // A default document is an NX_S140W, so for the other models the printer checked below
        // must have come from the file.
        NCWNgx reopened;
        EXPECT_EQ(reopened.open(dir / "empty.ngx"), NCWError::NoError);
        EXPECT_EQ(reopened.currentPrinter(), printer);
    }

    NCWNgx source(NCWPrinter::NX_S160W);
    ASSERT_TRUE(AddText(source, "lost"));
    // The first damage changes the element's local name, the second just its prefix; either way
    // the sheet must count as missing. Start and end tags are rewritten alike.
    const struct {
        const char* from;
        const char* to;
    } damages[] = {{"style:sheet", "style:sheep"}, {"style:sheet", "nx:sheet"}};
    for (const auto& d : damages) {
        SCOPED_TRACE(d.to);
        // Saved anew in each pass, because the pass before has damaged the file.
        ASSERT_EQ(source.save(dir / "damaged.ngx"), NCWError::NoError);
        ASSERT_TRUE(RewriteLabelXml(dir / "damaged.ngx", dir, d.from, d.to));

        NCWNgx open(NCWPrinter::HV_620W);
        ASSERT_TRUE(AddText(open, "kept"));
        EXPECT_EQ(open.open(dir / "damaged.ngx"), NCWError::NGXOpenFailed);
        // The source is an NX_S160W with the text "lost", so a document partly replaced by the
        // failed open would show here or in the object count.
        EXPECT_EQ(open.currentPrinter(), NCWPrinter(NCWPrinter::HV_620W));
        ASSERT_EQ(open.sheet().objectManager().objectList().size(), 1u);

        // Saving and reopening shows that the kept document is still whole, not just that its
        // object list looks right.
        ASSERT_EQ(open.save(dir / "again.ngx"), NCWError::NoError);
        NCWNgx again;
        ASSERT_EQ(again.open(dir / "again.ngx"), NCWError::NoError);
        const auto& list = again.sheet().objectManager().objectList();
        ASSERT_EQ(list.size(), 1u);
        auto text = std::dynamic_pointer_cast<NCWText>(list[0]);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), "kept");
    }
}

TEST_F(DocumentApiTest, ReopenedTextsKeepTheirRecordsAndQueriesLeaveTheFlagAlone) {
    TempFolder dir;
    NCWNgx doc(NCWPrinter::HV_620W);
    auto first = AddText(doc, "first");
    auto second = AddText(doc, "second");
    ASSERT_TRUE(first && second);
    // Moves the second text away from the first, so that the position compared after reopening is
    // not simply the one a new text gets.
    second->moveByDistance({400, 200});
    ASSERT_EQ(doc.save(dir / "two.ngx"), NCWError::NoError);

    // Made for another model than the saved one, so that the printer must change on opening.
    NCWNgx reopened(NCWPrinter::NX_S140W);
    ASSERT_EQ(reopened.open(dir / "two.ngx"), NCWError::NoError);
    EXPECT_EQ(reopened.currentPrinter(), NCWPrinter(NCWPrinter::HV_620W));
    const auto& list = reopened.sheet().objectManager().objectList();
    ASSERT_EQ(list.size(), 2u);
    // The list runs from front to back: the text added last comes first.
    auto front = std::dynamic_pointer_cast<NCWText>(list[0]);
    auto back = std::dynamic_pointer_cast<NCWText>(list[1]);
    ASSERT_TRUE(front && back);
    EXPECT_EQ(front->className(), "TVNGXWrapperMac.NCWText");
    EXPECT_EQ(front->text(), "second");
    EXPECT_EQ(back->text(), "first");
    EXPECT_EQ(front->posProperty().rcPos, second->posProperty().rcPos);
    EXPECT_EQ(front->fontProperty().fontName, second->fontProperty().fontName);
    EXPECT_EQ(front->fontProperty().fontSize, second->fontProperty().fontSize);

    // The flag has to be clear after opening, or the same check after the queries would prove
    // nothing.
    EXPECT_FALSE(Modified(reopened));
    // The results are thrown away on purpose; what counts is that asking does not set the flag.
    front->objRect();
    reopened.sheet().objectManager().getObjectsRect();
    reopened.sheet().paper().printRect();
    reopened.sheet().paper().media();
    reopened.sheet().paper().margin();
    reopened.getMediaList();
    EXPECT_FALSE(Modified(reopened));
    // A real change must still set the flag, which shows that the checks above could have failed.
    front->setPosition({0, 0});
    EXPECT_TRUE(Modified(reopened));
}

// XML cannot hold U+FFFE or U+FFFF (a paste or a merged record may carry
// them): written as they stood, they made a label.xml that no reader opens,
// after a save that reported success. They are left out of the file.
TEST_F(DocumentApiTest, NoncharactersXmlCannotHoldLeaveTheLabelOpenable) {
    TempFolder dir;
    NCWNgx doc(NCWPrinter::NX_S160W);
    // The literal is split because b and c are hexadecimal digits: joined to the escape before
    // them they would be read as part of it. The three sequences are U+FFFF, U+FFFE and U+FFFD in
    // UTF-8.
    auto text = AddText(doc,
                        "a\xEF\xBF\xBF"
                        "b\xEF\xBF\xBE"
                        "c\xEF\xBF\xBD");
    ASSERT_TRUE(text);
    ASSERT_EQ(doc.save(dir / "noncharacters.ngx"), NCWError::NoError);
    NCWNgx reopened;
    ASSERT_EQ(reopened.open(dir / "noncharacters.ngx"), NCWError::NoError);
    const auto& list = reopened.sheet().objectManager().objectList();
    ASSERT_EQ(list.size(), 1u);
    auto back = std::dynamic_pointer_cast<NCWText>(list[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), "abc\xEF\xBF\xBD");  // the replacement character is a character like any
}

// A numbered text advances wherever it stands: on the page, in a group, in a
// group inside a group. The count that the print dialog offers covers all of
// them (the object manager finds numbering in group members).
TEST_F(DocumentApiTest, NumberingAdvancesInsideGroupsToo) {
    // Depth 0 leaves the text on the page, 1 puts it in a group, 2 puts that group in another.
    for (int depth : {0, 1, 2}) {
        NCWNgx doc(NCWPrinter::HV_620W);
        auto& manager = doc.sheet().objectManager();
        auto text = AddText(doc, "A001");
        ASSERT_TRUE(text);
        // Numbering works on the selection, so all four characters are selected first. Three steps
        // turn A001 into A004; the letter stays.
        text->setSelection(0, 4);
        text->activateNumbering(true);
        std::shared_ptr<NCWObject> outer = text;
        // Each pass groups what there is so far with a new rectangle, and the result becomes the
        // inner member of the next pass.
        for (int level = 0; level < depth; ++level) {
            auto frame = std::dynamic_pointer_cast<NCWRect>(manager.newObject(NCWObjectType::RECT));
            manager.add(frame);
            auto group = std::dynamic_pointer_cast<NCWGroup>(manager.newObject(NCWObjectType::GROUP));
            group->group({outer, frame});
            outer = group;
        }
        manager.initObjects();
        if (depth < 2) {
            EXPECT_TRUE(manager.hasNumberingObject()) << depth;
        }
        doc.increaseNumber(3);
        // Read through the pointer taken before the grouping, so the step must have reached this
        // text and not a copy of it.
        EXPECT_EQ(text->iTextObj()->getText(), "A004") << "depth " << depth;
        doc.increaseNumber(-3);
        EXPECT_EQ(text->iTextObj()->getText(), "A001") << "depth " << depth;
    }
}

// A series steps each label on and back. A numbered text in a table's cell
// is laid out again by the table after its step, and the step back still
// puts back what the step on found: a space that grew into a digit comes
// back a space, the table its grid, the label its print.
TEST_F(DocumentApiTest, ANumberedCellTextStepsBackToWhatItWas) {
    // A selected space can take a digit. In " 9" one step gives 10. In "Bin 12 north" the
    // selection 4 to 7 is "12" and a space, which counts as 120: 1 step gives 121 and 82 steps
    // give 202. Stepping back by arithmetic alone would end at 120, not at the space.
    const struct {
        const char* text;
        int from, to, steps;
        const char* on;
    } texts[] = {
        {" 9", 0, 2, 1, "10"},
        {"Bin 12 north", 4, 7, 1, "Bin 121north"},
        {"Bin 12 north", 4, 7, 82, "Bin 202north"},
    };
    for (const auto& t : texts)
        for (bool autoSize : {true, false})
            for (int angle : {0, 90, 180, 270}) {
                // A new document for each combination, so that nothing kept from one series of
                // steps can reach the next.
                NCWNgx doc(NCWPrinter::NX_R250W);
                auto& manager = doc.sheet().objectManager();
                auto table = AddTable(doc, 2, 2);
                ASSERT_TRUE(table);
                table->setAutoSize(autoSize);
                auto inner = std::dynamic_pointer_cast<NCWText>(manager.newObject(NCWObjectType::TEXT));
                ASSERT_TRUE(inner);
                inner->setText(t.text);
                ASSERT_TRUE(table->cell(1, 1)->assignObject(*inner));
                // The text is fetched from the cell again, so that the selection and the numbering
                // go to the object the table holds, whether or not that is inner.
                auto held = std::dynamic_pointer_cast<NCWText>(table->cell(1, 1)->object());
                ASSERT_TRUE(held);
                // As the editor leaves a table after an edit.
                auto settle = [&] {
                    table->updateSize();
                    table->updateCellObjectSize(NCWUcpMode::Normal);
                };
                // Settled after filling, after turning and after numbering is switched on, so that
                // the image and the frame taken below show a layout at rest and a difference must
                // come from the steps.
                settle();
                table->setAngle(NCWAngle::fromEngine(angle));
                settle();
                held->setSelection(t.from, t.to);
                held->activateNumbering(true);
                settle();
                const std::string what = std::string(t.text) + " by " + std::to_string(t.steps) +
                                         (autoSize ? ", self-sizing" : "") + ", turned " +
                                         std::to_string(angle);
                const auto before = doc.getPrintingImage(0);
                const DRect frame = table->objRect();
                doc.increaseNumber(t.steps);
                EXPECT_EQ(held->text(), t.on) << what;
                // The same count with the sign turned has to restore the text, the table's
                // rectangle and the printed image, not just the number.
                doc.increaseNumber(-t.steps);
                EXPECT_EQ(held->text(), t.text) << what;
                EXPECT_EQ(table->objRect(), frame) << what;
                ExpectSamePrint(before, doc.getPrintingImage(0));
            }
}

TEST_F(DocumentApiTest, LayoutAlignMovesTheRightObjectToTheOthersLeftEdge) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto left = AddText(doc, "left");
    auto right = AddText(doc, "right");
    ASSERT_TRUE(left && right);
    // Moved along both axes, so that there is a distance to close; the test then looks at the
    // horizontal one.
    right->moveByDistance({500, 100});
    const DRect leftBefore = left->objRect();
    doc.layoutAlign(NCWLayoutAlign::ObjectLeft, {left, right});
    EXPECT_EQ(left->objRect(), leftBefore);
    EXPECT_EQ(right->objRect().origin.x, leftBefore.origin.x);
    // The stored position has to follow the live rectangle, not just the engine's object.
    EXPECT_EQ(right->posProperty().rcPos.origin.x, leftBefore.origin.x);
}

TEST_F(DocumentApiTest, PrintCentreAlignsOnThePrintRectangle) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "centre");
    ASSERT_TRUE(text);
    // A sideways shift, so that the text does not already stand on the centre by chance.
    text->moveByDistance({37, 0});
    doc.layoutAlign(NCWLayoutAlign::PrintHorizontalCenter, {text});
    const DRect print = doc.sheet().paper().printRect();
    const DRect at = text->objRect();
    // Compares the centres, origin plus half the width, and accepts a difference of up to 1.
    EXPECT_NEAR(at.origin.x + at.size.width / 2, print.origin.x + print.size.width / 2, 1.0);
    EXPECT_EQ(text->posProperty().rcPos, at);
}

TEST_F(DocumentApiTest, FittingToTheSamePageMovesNothingButMarksTheDocument) {
    NCWNgx doc(NCWPrinter::HV_620W);
    NCWNgx other(NCWPrinter::HV_620W);
    auto mine = AddText(doc, "mine");
    auto theirs = AddText(other, "theirs");
    ASSERT_TRUE(mine && theirs);
    const DRect mineBefore = mine->objRect(), theirsBefore = theirs->objRect();
    // Adding the texts may have set the flags, so both are cleared; what they show afterwards
    // comes from fitPageSize().
    doc.iNgx()->getNgx()->SetModifiedFlag(false);
    other.iNgx()->getNgx()->SetModifiedFlag(false);
    doc.fitPageSize(other);
    EXPECT_EQ(mine->objRect(), mineBefore);
    EXPECT_TRUE(Modified(doc));
    // The argument is just the model for the page: neither its objects nor its flag may change.
    EXPECT_EQ(theirs->objRect(), theirsBefore);
    EXPECT_FALSE(Modified(other));

    NCWNgx empty(NCWPrinter::HV_620W);
    empty.iNgx()->getNgx()->SetModifiedFlag(false);
    empty.fitPageSize(other);
    EXPECT_TRUE(Modified(empty)) << "even without objects";
}

TEST_F(DocumentApiTest, AnEngineShowModeOutsideOneToThreeReadsAsUnknown) {
    NCWNgx doc(NCWPrinter::HV_620W);
    doc.iNgx()->getNgx()->SetShowMode(ngxcore::enumShowMode(7));
    // Makes sure that the engine really holds 7 and has not corrected it, so that the unknown mode
    // must come from the reading in showMode().
    ASSERT_EQ(int(doc.iNgx()->getNgx()->GetShowMode()), 7);
    EXPECT_EQ(doc.showMode(), NCWShowMode(NCWShowMode::UnKnown));
    // After an unknown mode a valid one must still go through.
    doc.setShowMode(NCWShowMode::PrintColor);
    EXPECT_EQ(doc.showMode(), NCWShowMode(NCWShowMode::PrintColor));
}

TEST_F(DocumentApiTest, SettingsReachTheEngineAndRefreshObjects) {
    NCWNgx doc(NCWPrinter::HV_620W);
    auto text = AddText(doc, "mode");
    ASSERT_TRUE(text);
    doc.iNgx()->getNgx()->SetModifiedFlag(false);
    doc.setShowMode(NCWShowMode::Mono);
    // The engine's own number for Mono is 3, read here below the wrapper's enumeration.
    EXPECT_EQ(doc.iNgx()->getShowMode(), 3);
    EXPECT_EQ(doc.showMode(), NCWShowMode(NCWShowMode::Mono));
    EXPECT_TRUE(Modified(doc));
    // After the mode change the text's stored position must agree with the engine's.
    EXPECT_EQ(text->posProperty().rcPos, text->iNxObj()->getPosition());

    // All 31 days are set first, so that days 11 to 31 would stay true if the shorter list that
    // follows just overwrote its own ten.
    doc.setCalendarHoliday(2, std::vector<bool>(31, true));
    doc.setCalendarHoliday(2, {true, false, true, false, true, false, true, false, true, true});
    // Read through another document of another model: the holidays are shared and do not belong to
    // the document that set them.
    NCWNgx second(NCWPrinter::NX_S140W);
    std::vector<bool> february = second.getCalendarHoliday(2);
    // A month has 31 entries here whatever its length, February too.
    ASSERT_EQ(february.size(), 31u);
    EXPECT_EQ(std::vector<bool>(february.begin(), february.begin() + 10),
              (std::vector<bool>{true, false, true, false, true, false, true, false, true, true}));
    EXPECT_EQ(std::vector<bool>(february.begin() + 10, february.end()), std::vector<bool>(21, false));
    // A month outside the year gives 31 times false instead of failing.
    EXPECT_EQ(second.getCalendarHoliday(13), std::vector<bool>(31, false));
}

TEST_F(DocumentApiTest, PrintersByHandAndPrinterChanges) {
    // Every supported driver the table knows, in the engine's order.
    const std::vector<NCWPrinter> drivers = NCWNgx::installedDriverList();
    ASSERT_FALSE(drivers.empty());
    std::vector<std::string> known;
    // The outer loop sets the order, the engine's, and the inner one keeps the names that match a
    // known model.
    for (const std::string& name : NgxCoreManager::instance().getSupportedDrivers())
        for (NCWPrinter p : NCWPrinter::values())
            if (p.modelName() == name) known.push_back(name);
    ASSERT_EQ(drivers.size(), known.size());
    for (size_t i = 0; i < drivers.size(); ++i) EXPECT_EQ(drivers[i].modelName(), known[i]);

    NCWNgx doc(NCWPrinter::NX_S140W);
    const NCWPrinter other = NCWPrinter::HV_620W;
    // Removes an entry that an earlier run may have left, since the refusal below needs the name
    // to be unknown.
    NCWNgx::deleteManualPrinter("Shelf");
    testing::internal::CaptureStdout();
    // The model is valid but no printer has this name, so the whole change is refused and the
    // document keeps its NX_S140W.
    doc.changePrinter(other, "Shelf");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "PrinterName is not updated because of the invalid value\n");
    EXPECT_EQ(doc.currentPrinter(), NCWPrinter(NCWPrinter::NX_S140W));

    NCWNgx::addManualPrinter("Shelf", other, NCWPortType::LAN);
    const auto installed = NCWNgx::installedPrinterList();
    EXPECT_NE(std::find(installed.begin(), installed.end(), "Shelf"), installed.end());
    testing::internal::CaptureStdout();
    // The same call as before, now with the name registered: it must print nothing and change both
    // the model and the printer name.
    doc.changePrinter(other, "Shelf");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(doc.currentPrinter(), other);
    EXPECT_EQ(doc.currentManualPrinterName(), "Shelf");
    // Takes the entry out again, so that it does not outlive the test, and checks that the list
    // has lost it.
    NCWNgx::deleteManualPrinter("Shelf");
    const auto after = NCWNgx::installedPrinterList();
    EXPECT_EQ(std::find(after.begin(), after.end(), "Shelf"), after.end());

    // The temporary document of the media list is made for this same model.
    EXPECT_FALSE(NCWPrinter(NCWPrinter::NX_S140W).mediaList().empty());
}

TEST(LayoutEnumerationTest, RawValuesAndEngineAlignments) {
    // A raw value without a member gives an empty result, as 108 and 121 do, while 115 gives
    // PrintLeft.
    EXPECT_FALSE(NCWLayoutAlign::init(108));
    EXPECT_FALSE(NCWLayoutAlign::init(121));
    EXPECT_EQ(NCWLayoutAlign::init(115), NCWLayoutAlign(NCWLayoutAlign::PrintLeft));
    EXPECT_EQ(NCWLayoutAlign(NCWLayoutAlign::PrintBottom).coreAlign().align, 5);
    // alignSheet tells the two kinds apart: true for a Print alignment, which refers to the page,
    // and false for one among objects.
    EXPECT_TRUE(NCWLayoutAlign(NCWLayoutAlign::PrintTop).coreAlign().alignSheet);
    EXPECT_FALSE(NCWLayoutAlign(NCWLayoutAlign::ObjectBottom).coreAlign().alignSheet);
    EXPECT_FALSE(NCWLayoutZOrder::init(2351));
    EXPECT_EQ(NCWLayoutZOrder::init(2355), NCWLayoutZOrder(NCWLayoutZOrder::MoveToFront));
    EXPECT_EQ(NCWPortType::init("Bluetooth"), NCWPortType(NCWPortType::Bluetooth));
    // Port types are looked up by their exact text, and "usb" in lower case matches none.
    EXPECT_FALSE(NCWPortType::init("usb"));
}

// A show mode the engine holds outside the four reads as the unknown one.
TEST_F(DocumentApiTest, AnUnknownEngineShowModeReadsAsUnKnown) {
    // The mode is set on the engine directly, since setShowMode() takes a member of the
    // enumeration and could not pass on a 7.
    NCWNgx doc(NCWPrinter::HV_620W);
    doc.iNgx()->getNgx()->SetShowMode(static_cast<ngxcore::enumShowMode>(7));
    EXPECT_EQ(doc.showMode(), NCWShowMode(NCWShowMode::UnKnown));
    doc.setShowMode(NCWShowMode::PrintColor);
    EXPECT_EQ(doc.showMode(), NCWShowMode(NCWShowMode::PrintColor));
}

}  // namespace

// The print settings sheet: what it shows for a label, how its fields follow
// typing, the cut options per printer series, and the commit of every choice
// into the settings store.
#include "DialogTestSupport.h"
#include "Print/Dialogs/TVPrintSettingsViewController.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace dialog_test;

namespace {

// Each test shapes the shared label and picks the printer first, then opens a sheet, because the
// sheet takes its rows, boxes and starting values from what it finds then. The choices are checked
// either on the sheet's widgets or, after a commit, in the settings store.
class SheetTest : public DialogTest {
protected:
    // Drives the controller's start by hand: viewDidLoad() runs before setRepresentedObject()
    // hands over the label. The caller owns the sheet, while the label stays with the fixture and
    // must outlive it. Every call builds a new sheet, so a change of printer or label is tested by
    // opening again.
    std::unique_ptr<TVPrintSettingsViewController> open() {
        auto sheet = std::make_unique<TVPrintSettingsViewController>(doc.get());
        sheet->viewDidLoad();
        sheet->setRepresentedObject(doc.get());
        return sheet;
    }
    // The print settings as another program reads the store.
    std::map<QString, QString> stored() {
        // The reader is a separate process that sees only the file, so the settings are written
        // out before it starts.
        AppPreferences::synchronize();
        // The two parser settings keep the text exact: without optionxform=str the key names would
        // come back in lower case, and with interpolation a percent sign in a value would be
        // treated as syntax. Each matching key is printed as one key=value line.
        const auto out = runPython(
            "import configparser,sys\nc=configparser.ConfigParser(interpolation=None)\nc.optionxform=str\n"
            "c.read(sys.argv[1])\nfor s in c.sections():\n    for k,v in c[s].items():\n"
            "        if k.startswith('PrintSettings_'): print(k+'='+v)\n",
            {iniPath()});
        std::map<QString, QString> keys;
        // Only the first equals sign separates key from value, so a line a=b=c gives key a and
        // value b=c. If the script yields no output the map stays empty, and the caller's check of
        // the key count fails.
        for (const QString& line : out.value_or(QString()).split(u'\n', Qt::SkipEmptyParts))
            keys[line.section(u'=', 0, 0)] = line.section(u'=', 1);
        return keys;
    }
};

// On this series the chain setting is derived from the cut at end box and not from the chain box.
// The test sets the two boxes so that they disagree in both directions: each commit must follow
// cut at end.
TEST_F(SheetTest, TheCommitWritesAllEighteenKeysAndCutAtEndIsTheOppositeOfChainOnHV) {
    usePrinter(NCWPrinter::HV_620W);
    numbered();
    linkDatabase(5);
    auto sheet = open();
    // No row of the record mode chosen stores Selected.
    sheet->databaseSettings->setExclusive(false);
    // An exclusive button group does not let its checked button be unchecked, so this loop works
    // only once exclusivity is off.
    for (QAbstractButton* b : sheet->databaseSettings->buttons()) b->setChecked(false);
    // The click toggles the box, so the assertion after it also shows that cut at end is ticked
    // when the sheet opens for this printer.
    sheet->cutAtEndCheckButton->click();
    ASSERT_FALSE(sheet->cutAtEndCheckButton->isChecked());
    // With the chain box off, a stored chain of true can come only from the unticked cut at end
    // box.
    sheet->chainCheckButton->setChecked(false);
    sheet->setPrintSettings();
    const auto keys = stored();
    const QStringList expected = {"PrintSettings_Copies",
                                  "PrintSettings_Collate",
                                  "PrintSettings_AutoCut",
                                  "PrintSettings_HalfCut",
                                  "PrintSettings_Chain",
                                  "PrintSettings_MirrorPrint",
                                  "PrintSettings_SpacialTape",
                                  "PrintSettings_Quality",
                                  "PrintSettings_StartPrinting",
                                  "PrintSettings_HalfTone",
                                  "PrintSettings_TrimTapeAfterData",
                                  "PrintSettings_BiDirection",
                                  "PrintSettings_DatabaseMode",
                                  "PrintSettings_recordStart",
                                  "PrintSettings_recordEnd",
                                  "PrintSettings_NumberingCount",
                                  "PrintSettings_NumberingResetAfter",
                                  "PrintSettings_NumberingEachRecord"};
    // The equal count and the lookup of each name together prove the exact set: the lookup finds a
    // missing key, the count an extra one.
    EXPECT_EQ(keys.size(), size_t(expected.size()));
    for (const QString& k : expected) EXPECT_TRUE(keys.count(k)) << k.toStdString();
    EXPECT_TRUE(AppPreferences::PrintSettings::chain());
    EXPECT_EQ(AppPreferences::PrintSettings::databaseMode(),
              AppPreferences::PrintSettings::DatabaseMode::Selected);
    // The range is stored in full, 1 to 5 for five records, even though the range row was not
    // chosen.
    EXPECT_EQ(AppPreferences::PrintSettings::databaseRecordStart(), 1);
    EXPECT_EQ(AppPreferences::PrintSettings::databaseRecordEnd(), 5);

    sheet->cutAtEndCheckButton->click();  // on again: no chain, whatever the chain box says
    sheet->chainCheckButton->setChecked(true);
    sheet->setPrintSettings();
    EXPECT_FALSE(AppPreferences::PrintSettings::chain());
}

TEST_F(SheetTest, TypedNumbersAreClampedAndEmptyFieldsKeepTheirValue) {
    numbered();
    linkDatabase(5);
    auto sheet = open();
    const struct {
        QLineEdit* field;
        const char* typed;
        int64_t value;
    } cases[] = {
        {sheet->copiesField, "0", 1},
        {sheet->copiesField, "12345", 9999},
        {sheet->numberingCountTextField, "0", 1},
        {sheet->numberingCountTextField, "12345", 9999},
    };
    // The text is corrected as it is typed, before editing ends. The low case of each field comes
    // before its high one, so both fields finish at 9999, which the checks after the loop and the
    // cleared field rely on.
    for (const auto& c : cases) {
        type(c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.field->text(), QString::number(c.value)) << c.typed;
    }
    EXPECT_EQ(sheet->copies(), 9999);
    EXPECT_EQ(sheet->numberingCount(), 9999);
    // Cleared and left: the field shows the value it had.
    type(sheet->copiesField, QString());
    sheet->controlTextDidEndEditing(sheet->copiesField);
    EXPECT_EQ(sheet->copiesField->text(), QStringLiteral("9999"));
    // Text set past the formatter: one sign only, and a negative number is
    // clamped, not dropped.
    for (auto [text, value] : {std::pair{"+-4", 9999}, std::pair{"-3", 1}}) {
        // The order of the two texts matters. "+-4" is not a number, so the count keeps the 9999
        // left from before; "-3" is a number below the range, so it becomes 1. The other way
        // round, the first result would be 1 as well.
        sheet->copiesField->setText(QString::fromLatin1(text));
        sheet->controlTextDidEndEditing(sheet->copiesField);
        EXPECT_EQ(sheet->copies(), value) << text;
    }

    // The record range of a five-record database.
    EXPECT_EQ(sheet->recordStart(), 1);
    EXPECT_EQ(sheet->recordEnd(), 5);
    // Button 2 is the row for a range of records; choosing it opens the range fields for typing.
    sheet->databaseSettings->button(2)->click();
    EXPECT_TRUE(sheet->databaseStartTextField->isEnabled());
    // The start is limited to the number of records: 7 typed against five records becomes 5, which
    // leaves a range of one record, 5 to 5.
    type(sheet->databaseStartTextField, QStringLiteral("7"));
    EXPECT_EQ(sheet->recordStart(), 5);
    EXPECT_EQ(sheet->recordEnd(), 5);
    type(sheet->databaseStartTextField, QStringLiteral("4"));
    type(sheet->databaseEndTextField, QStringLiteral("2"));
    EXPECT_EQ(sheet->recordEnd(), 2);  // below the start until editing ends
    // Typing holds the end only between 1 and the record count. Its order against the start is
    // settled when editing ends: with start 4 and end 2, the end is raised to 4 and the field is
    // rewritten to match.
    sheet->controlTextDidEndEditing(sheet->databaseEndTextField);
    EXPECT_EQ(sheet->recordEnd(), 4);
    EXPECT_EQ(sheet->databaseEndTextField->text(), QStringLiteral("4"));
    // Zero becomes 1, the lowest record, and may again lie below the start of 4 because editing
    // has not ended.
    type(sheet->databaseEndTextField, QStringLiteral("0"));
    EXPECT_EQ(sheet->recordEnd(), 1);
    sheet->databaseSettings->button(0)->click();
    EXPECT_FALSE(sheet->databaseEndTextField->isEnabled());
}

// The same label grows from empty to numbered to numbered and linked, with a new sheet opened at
// each stage. The blocks end the earlier sheets before the label changes under them.
TEST_F(SheetTest, GroupsFollowTheLabel) {
    {
        auto sheet = open();  // nothing on the label
        // The sheet is never shown here, so isVisible() would be false for every child. isHidden()
        // tells whether the widget itself was hidden.
        EXPECT_TRUE(sheet->numberingStackView->isHidden());
        EXPECT_TRUE(sheet->databaseStackView->isHidden());
        EXPECT_TRUE(sheet->collateCheckButton->isHidden());
        // Without records the range is 0 to 0, unlike a linked database, whose range starts at 1.
        EXPECT_EQ(sheet->recordStart(), 0);
        EXPECT_EQ(sheet->recordEnd(), 0);
    }
    numbered();
    {
        auto sheet = open();
        EXPECT_FALSE(sheet->numberingStackView->isHidden());
        EXPECT_TRUE(sheet->numberingSettingView->isHidden());  // opens folded
        EXPECT_FALSE(sheet->collateCheckButton->isHidden());
        // Collating is offered for a numbered label but stays locked at one copy, where there is
        // nothing to order; the second copy unlocks it and brings up its picture.
        EXPECT_FALSE(sheet->collateCheckButton->isEnabled());
        EXPECT_TRUE(sheet->collateImageView->isHidden());
        sheet->copiesStepper->setValue(1);
        // The click lands a quarter of the way down, in the half that steps up, so the count goes
        // from 1 to 2 through the same path as a user's click.
        QTest::mouseClick(sheet->copiesStepper, Qt::LeftButton, {},
                          QPoint(sheet->copiesStepper->width() / 2, sheet->copiesStepper->height() / 4));
        EXPECT_EQ(sheet->copies(), 2);
        EXPECT_TRUE(sheet->collateCheckButton->isEnabled());
        EXPECT_FALSE(sheet->collateImageView->isHidden());
        sheet->numberingDisclosure->click();
        EXPECT_FALSE(sheet->numberingSettingView->isHidden());
    }
    linkContacts();
    auto sheet = open();
    EXPECT_FALSE(sheet->databaseStackView->isHidden());
    EXPECT_EQ(sheet->databaseLabel->text(), QStringLiteral("AddressBook"));
    // Contacts offer two rows and no range, where a database file offers three. Row 1 is the one
    // chosen at opening.
    EXPECT_EQ(sheet->databaseSettings->buttons().size(), 2);
    EXPECT_TRUE(sheet->databaseRangeView->isHidden());
    EXPECT_TRUE(sheet->databaseSettings->button(1)->isChecked());
    // Restart for each record locks the reset on, and gives it back after.
    sheet->numberingResetCheckButton->setChecked(false);
    // The reset box was cleared beforehand so that both changes can be seen: restart forces it on,
    // and the second click must return it to off. Had it started ticked, a lost earlier state
    // would go unnoticed.
    sheet->numberingRestartCheckButton->click();
    EXPECT_TRUE(sheet->numberingResetCheckButton->isChecked());
    EXPECT_FALSE(sheet->numberingResetCheckButton->isEnabled());
    sheet->numberingRestartCheckButton->click();
    EXPECT_FALSE(sheet->numberingResetCheckButton->isChecked());
    EXPECT_TRUE(sheet->numberingResetCheckButton->isEnabled());
}

// A label whose records are held still offers them after their file has
// gone, so that the print runs through the records the grid shows.
TEST_F(SheetTest, TheRecordsStayOfferedAfterTheirFileIsGone) {
    linkDatabase(5);
    // The file is removed after linking and before the sheet opens, so the range of 1 to 5 has to
    // come from the records the label holds. If the removal failed the test would prove nothing,
    // hence the assertion.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("db.csv"))));
    auto sheet = open();
    EXPECT_FALSE(sheet->databaseStackView->isHidden());
    EXPECT_EQ(sheet->databaseLabel->text(), QStringLiteral("Database"));
    EXPECT_EQ(sheet->databaseSettings->buttons().size(), 3);
    EXPECT_EQ(sheet->recordStart(), 1);
    EXPECT_EQ(sheet->recordEnd(), 5);
}

TEST_F(SheetTest, CutOptionsAndTheirPicturePerSeries) {
    struct Case {
        std::optional<NCWPrinter> printer;
        // The boxes are named by pointers to members because the table is built before any sheet
        // exists; each case applies them to its own sheet.
        std::vector<QCheckBox * TVPrintSettingsViewController::*> clicks;
        const char* picture;
    };
    using S = TVPrintSettingsViewController;
    // The clicks toggle from the state at opening, so an empty list checks the defaults. HV opens
    // with cut at end on: one click turns it off and gives the plain auto cut picture, and a
    // further click on auto cut gives the picture with nothing cut.
    const Case cases[] = {
        {std::nullopt, {}, "TVCutOptionsAutoCutImage"},
        {NCWPrinter::NX_R250W, {&S::chainCheckButton}, "TVCutOptionsAutoCutChainImage"},
        {NCWPrinter::HV_620W, {}, "TVCutOptionsAutoCutCutAtEndHVImage"},
        {NCWPrinter::HV_620W, {&S::cutAtEndCheckButton}, "TVCutOptionsAutoCutHVImage"},
        {NCWPrinter::HV_620W,
         {&S::cutAtEndCheckButton, &S::autoCutCheckButton},
         "TVCutOptionsNothingCutHVImage"},
        {NCWPrinter::XU_300W, {}, "TVCutOptionsCutAtEndImage"},
        {NCWPrinter::XU_300W, {&S::halfCutCheckButton, &S::cutAtEndCheckButton}, "TVCutOptionsAutoCutImage"},
    };
    for (const Case& c : cases) {
        AppPreferences::Printer::setPrinter(c.printer);
        auto sheet = open();
        for (auto box : c.clicks) ((*sheet).*box)->click();
        EXPECT_EQ(sheet->cutOptionImageName(), QString::fromLatin1(c.picture)) << c.picture;
        // The name can be right while the image itself fails to load, so the pixmap is checked as
        // well.
        EXPECT_FALSE(sheet->cutOptionIcon->pixmap().isNull()) << c.picture;
    }
    const struct {
        NCWPrinter printer;
        bool half, chain, end, special;
    } shown[] = {{NCWPrinter::NX_R250W, false, true, false, false},
                 {NCWPrinter::HV_620W, false, false, true, false},
                 {NCWPrinter::XU_300W, true, true, true, true}};
    for (const auto& s : shown) {
        AppPreferences::Printer::setPrinter(s.printer);
        auto sheet = open();
        EXPECT_EQ(!sheet->halfCutCheckButton->isHidden(), s.half);
        EXPECT_EQ(!sheet->chainCheckButton->isHidden(), s.chain);
        EXPECT_EQ(!sheet->cutAtEndCheckButton->isHidden(), s.end);
        EXPECT_EQ(!sheet->specialTapeCheckButton->isHidden(), s.special);
        EXPECT_FALSE(sheet->mirrorPrintCheckButton->isChecked());
    }

    // Special tape locks the four cut boxes in their states and back.
    AppPreferences::Printer::setPrinter(NCWPrinter::XU_300W);
    auto sheet = open();
    sheet->specialTapeCheckButton->click();
    EXPECT_EQ(sheet->cutOptionImageName(), QStringLiteral("TVCutOptionsNothingCutHVImage"));
    // The three boxes read as ticked while locked, yet the picture shows nothing cut: under
    // special tape the picture does not follow the ticks.
    for (QCheckBox* b : {sheet->autoCutCheckButton, sheet->halfCutCheckButton, sheet->cutAtEndCheckButton})
        EXPECT_TRUE(!b->isEnabled() && b->isChecked());
    EXPECT_FALSE(sheet->chainCheckButton->isEnabled());
    sheet->specialTapeCheckButton->click();
    EXPECT_TRUE(sheet->autoCutCheckButton->isEnabled());
    // After the second click the picture is again the one this series opens with, as in the table
    // above.
    EXPECT_EQ(sheet->cutOptionImageName(), QStringLiteral("TVCutOptionsCutAtEndImage"));
}

// The maker's name goes only with its exact letter case and a following space, and it goes each
// time it occurs: a doubled prefix is removed twice, while one joined to the model name stays.
TEST_F(SheetTest, ThePrinterNameLosesOnlyTheMakersNameAndASpace) {
    const struct {
        const char *engine, *shown;
    } cases[] = {{"Tavimo HV-620W", "HV-620W"},
                 {"tavimo HV-620W", "tavimo HV-620W"},
                 {"TavimoHV-620W", "TavimoHV-620W"},
                 {"Tavimo Tavimo XU-300W", "XU-300W"}};
    for (const auto& c : cases)
        EXPECT_EQ(TVPrintSettingsViewController::displayPrinterName(QString::fromLatin1(c.engine)),
                  QString::fromLatin1(c.shown));
    usePrinter(NCWPrinter::HV_620W);
    EXPECT_EQ(open()->printerNameField->text(), QStringLiteral("HV-620W"));
}

}  // namespace

namespace {

// The pictures a user sees: the sheet of each series over a numbered label
// linked to a database, and its advanced panel.
TEST_F(SheetTest, PicturesOfTheSheetAndTheAdvancedPanel) {
    // The numbering and the database are both needed for the pictures to show both groups.
    numbered();
    linkDatabase(5);
    const struct {
        NCWPrinter printer;
        const char* name;
    } series[] = {{NCWPrinter::NX_R250W, "PrintSettings_NX"},
                  {NCWPrinter::HV_620W, "PrintSettings_HV"},
                  {NCWPrinter::XU_300W, "PrintSettings_XU"}};
    for (const auto& s : series) {
        usePrinter(s.printer);
        auto sheet = open();
        // The stepper and the sheet's own count are set separately, so that both stand at 2.
        sheet->copiesStepper->setValue(2);
        sheet->setCopies(2);
        // The numbering group opens folded; this click unfolds it for the picture.
        sheet->numberingDisclosure->click();
        sheet->show();
        const QImage picture = sheet->grab().toImage();
        EXPECT_FALSE(picture.isNull());
        keepScreenshot(picture, QString::fromLatin1(s.name));
        if (s.printer == NCWPrinter::HV_620W) {
            sheet->showDetail();
            ASSERT_TRUE(sheet->detailViewController());
            keepScreenshot(sheet->detailViewController()->grab().toImage(), QStringLiteral("PrintDetail_HV"));
            sheet->detailViewController()->accept();
            // The preview of the stored choices: the selected record, one label.
            sheet->showPreview();
            PreviewViewController* preview = sheet->previewViewController();
            ASSERT_TRUE(preview);
            EXPECT_EQ(preview->numberOfRows(), 1);
            // The test never calls setPrintSettings() itself, so a stored count of 2 shows that
            // the choices were committed on the way to the preview. The two copies still make only
            // one row.
            EXPECT_EQ(AppPreferences::PrintSettings::copies(), 2);
            // The row exists before its image does. qWaitFor() keeps the event loop running until
            // the image arrives, or fails the test at its time limit; a picture taken earlier
            // could lack the label.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return preview->objectValue(QStringLiteral("imageColumn"), 0).isValid(); }));
            keepScreenshot(preview->grab().toImage(), QStringLiteral("PrintPreview_HV"));
            preview->pushOK();
        }
        sheet->cancel();
    }
}

}  // namespace

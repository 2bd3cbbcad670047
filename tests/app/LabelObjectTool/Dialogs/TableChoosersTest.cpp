// The table-size dialogs: the preset chooser reads the size from the two
// digits of a picture's name, rows first, and the sheet keeps what is typed
// within its steppers' range and reports the steppers' values.
#include "DialogsTestSupport.h"
#include "LabelObjectTool/InsertTableObjectManuallyViewController.h"
#include "LabelObjectTool/InsertTableObjectViewController.h"
#include "Print/Stepper/TVStepper.h"
#include "Resources/NuvexResources.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Records who reported and which size. The sender's address is kept for comparison alone, since
// the controller may be destroyed by the time a test looks at it.
struct TableChoosersRecorder : QObject, InsertTableObjectViewControllerDelegate {
    std::vector<std::pair<QWidget*, std::pair<int64_t, int64_t>>> calls;
    void insertTableObjectViewController(QWidget& controller, InsertTableSize size) override {
        calls.push_back({&controller, {size.row, size.column}});
    }
    std::vector<std::pair<int64_t, int64_t>> sizes() const {
        std::vector<std::pair<int64_t, int64_t>> out;
        for (const auto& c : calls) out.push_back(c.second);
        return out;
    }
};

using TableChooser = DialogsTest;

TEST_F(TableChooser, OnlyAPictureNameWithExactlyTwoDigitsIsASize) {
    struct Case {
        const char* name;
        bool image;
        std::optional<std::pair<int64_t, int64_t>> size;
    };
    // The digits may stand anywhere in the name and need not touch: "x-4_y:5" gives 4 rows and 5
    // columns. One digit, three or none give no size, and the last case shows that a good name
    // without a picture gives none either.
    const Case cases[] = {
        {"TVInsertTable45Image", true, std::pair<int64_t, int64_t>{4, 5}},
        {"x-4_y:5", true, std::pair<int64_t, int64_t>{4, 5}},
        {"preset9by1", true, std::pair<int64_t, int64_t>{9, 1}},
        {"TVInsertTable4Image", true, std::nullopt},
        {"TVInsertTable123Image", true, std::nullopt},
        {"NoDigits", true, std::nullopt},
        {"", true, std::nullopt},
        {"TVInsertTable45Image", false, std::nullopt},
    };
    for (const Case& c : cases) {
        TableChoosersRecorder recorder;
        auto* chooser = new InsertTableObjectViewController;
        chooser->setDelegate(&recorder);
        // The button is a child of the chooser and goes with it, so no round leaves one behind.
        auto* button = new ImageButton(chooser);
        QImage picture(12, 10, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        button->setImage(c.image ? picture : QImage(), QString::fromLatin1(c.name));
        QPointer<Popover> host = present(chooser);
        // insert() is called directly, because this button is not one of the chooser's presets.
        chooser->insert(button);
        drainEvents();
        if (c.size) {
            ASSERT_EQ(recorder.calls.size(), 1u) << c.name;
            EXPECT_EQ(recorder.calls[0].first, chooser);
            EXPECT_EQ(recorder.calls[0].second, *c.size) << c.name;
            EXPECT_FALSE(host) << c.name;
        } else {
            EXPECT_TRUE(recorder.calls.empty()) << c.name;
            EXPECT_TRUE(host && host->isVisible()) << c.name;
            // A refused picture leaves the popover open, so it is closed here before the next
            // round presents another.
            if (host) host->close();
        }
    }
    // A plain button is no preset either.
    auto* chooser = new InsertTableObjectViewController;
    QPointer<Popover> host = present(chooser);
    // The caption has two digits, yet the size comes from a picture's name, which a QPushButton
    // does not have.
    QPushButton plain(QStringLiteral("23"));
    chooser->insert(&plain);
    EXPECT_TRUE(host && host->isVisible());
    EXPECT_TRUE(labelUntouched());
}

TEST_F(TableChooser, EveryShippedPresetShowsItsPictureAndReportsItsSize) {
    TableChoosersRecorder recorder;
    // This chooser is not presented; it serves to read the caption of the manual button.
    InsertTableObjectViewController probe;
    EXPECT_EQ(probe.manualButton->text(), QStringLiteral("Set Matrix Number Manually"));
    const QStringList shipped = nuvexImageNames().filter(QStringLiteral("TVInsertTable"));
    ASSERT_EQ(shipped.size(), 16);
    std::vector<std::pair<int64_t, int64_t>> expected;
    int at = 0;
    for (const QString& name : shipped) {
        auto* chooser = new InsertTableObjectViewController;
        chooser->setDelegate(&recorder);
        QPointer<Popover> host = present(chooser);
        const QList<ImageButton*> presets = chooser->presetButtons();
        ASSERT_EQ(presets.size(), 16);
        // The presets have to come in the same order as the resource names, since both are walked
        // with one counter. A choice closes its popover, so each round builds a new chooser.
        ImageButton* button = presets[at++];
        EXPECT_EQ(button->imageName(), name);
        EXPECT_FALSE(button->image().isNull());
        EXPECT_FALSE(button->icon().isNull());
        // "TVInsertTable" is 13 characters long, so position 13 holds the rows and 14 the columns:
        // TVInsertTable45Image gives 4 and 5.
        expected.emplace_back(name.mid(13, 1).toInt(), name.mid(14, 1).toInt());
        QTest::mouseClick(button, Qt::LeftButton);
        drainEvents();
        EXPECT_FALSE(host) << name.toStdString();
    }
    // One recorder serves all the rounds, so this compares the whole sequence and would also
    // notice a preset that reported twice.
    EXPECT_EQ(recorder.sizes(), expected);
    EXPECT_TRUE(labelUntouched());
}

// The presets walked from the keyboard: the first has the focus, the arrows
// move across and down the grid and stop at its edges, Return chooses. Down
// once went to the next preset along the row and Return did nothing.
TEST_F(TableChooser, TheArrowsWalkThePresetsAndReturnChoosesOne) {
    TableChoosersRecorder recorder;
    auto* chooser = new InsertTableObjectViewController;
    chooser->setDelegate(&recorder);
    QPointer<Popover> host = present(chooser);
    drainEvents();
    const QList<ImageButton*> presets = chooser->presetButtons();
    ASSERT_EQ(presets.size(), 16);
    // Gives the position of the focused preset, or -1 when the focus is on something else, because
    // the cast then yields null and the list holds no null.
    auto focused = [&] { return presets.indexOf(qobject_cast<ImageButton*>(chooser->focusWidget())); };
    ASSERT_EQ(focused(), 0);
    struct Move {
        Qt::Key key;
        int expected;  // row by row, four a row
    };
    // Up and Down change the position by 4, Left and Right by 1. From 13 Down would lead to 17,
    // past the last preset 15, so the focus stays at 13, just as Right stays at 15.
    const Move moves[] = {{Qt::Key_Up, 0},     {Qt::Key_Left, 0},  {Qt::Key_Down, 4},  {Qt::Key_Right, 5},
                          {Qt::Key_Down, 9},   {Qt::Key_Down, 13}, {Qt::Key_Down, 13}, {Qt::Key_Right, 14},
                          {Qt::Key_Right, 15}, {Qt::Key_Right, 15}, {Qt::Key_Up, 11},  {Qt::Key_Left, 10}};
    for (const Move& m : moves) {
        // Stops before -1 could be used as an index, should a key have moved the focus off the
        // presets.
        ASSERT_GE(focused(), 0);
        QTest::keyClick(presets[focused()], m.key);
        EXPECT_EQ(focused(), m.expected) << "after key " << m.key;
    }
    EXPECT_TRUE(recorder.calls.empty());
    QTest::keyClick(presets[focused()], Qt::Key_Return);
    drainEvents();
    // The walk ends at position 10. With four in a row that is row 10 / 4 = 2 and column 10 % 4 =
    // 2 counted from 0, so the size is 3 by 3.
    EXPECT_EQ(recorder.sizes(), (std::vector<std::pair<int64_t, int64_t>>{{3, 3}}));
    EXPECT_FALSE(host);
}

// Opens the sheet over a window of its own, with a recorder as delegate. The window is the sheet's
// parent and owns it, while the QPointer merely watches, so tests read a null sheet as closed.
class ManualTableSheet : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        window.resize(500, 400);
        window.show();
        sheet = new InsertTableObjectManuallyViewController(&window);
        // Without this attribute a closed sheet would just be hidden, and the tests' checks for a
        // null pointer would fail.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setDelegate(&recorder);
        sheet->open();
        drainEvents();
        ASSERT_TRUE(sheet->isVisible());
    }
    // Selecting the old text makes the first key replace it. The keys arrive one at a time, so the
    // box passes through each intermediate value: "150" is seen as 1, 15 and 150.
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void clear(QLineEdit* box) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
    }

    QWidget window;
    TableChoosersRecorder recorder;
    QPointer<InsertTableObjectManuallyViewController> sheet;
};

TEST_F(ManualTableSheet, StartsAtTwoByTwoAndATypedNumberPastTheLimitShowsTheLimitAtOnce) {
    EXPECT_EQ(sheet->descriptionLabel->text(), QStringLiteral("Insert Table"));
    EXPECT_EQ(sheet->rowTextBox->text(), QStringLiteral("2"));
    EXPECT_EQ(sheet->columnTextBox->text(), QStringLiteral("2"));
    // 1 and 15 are within the range and stay as typed; the last key makes 150, which becomes 100
    // at once. At the other end 0 becomes 1.
    type(sheet->rowTextBox, QStringLiteral("150"));
    EXPECT_EQ(sheet->rowTextBox->text(), QStringLiteral("100"));
    type(sheet->columnTextBox, QStringLiteral("0"));
    EXPECT_EQ(sheet->columnTextBox->text(), QStringLiteral("1"));
    type(sheet->columnTextBox, QStringLiteral("7"));
    // What no whole number of at least 0 reads as never reaches the box.
    QTest::keyClicks(sheet->columnTextBox, QStringLiteral("x-"));
    EXPECT_EQ(sheet->columnTextBox->text(), QStringLiteral("7"));
    // The address is taken before the click, because the sheet is destroyed by it and the QPointer
    // is null afterwards.
    QWidget* reporter = sheet.data();
    sheet->insertButton->click();
    drainEvents();
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].first, reporter);
    EXPECT_EQ(recorder.calls[0].second, (std::pair<int64_t, int64_t>{100, 7}));
    EXPECT_FALSE(sheet);
}

TEST_F(ManualTableSheet, AClearedBoxKeepsItsStepperAndAStepperRewritesBothBoxes) {
    type(sheet->rowTextBox, QStringLiteral("6"));
    clear(sheet->rowTextBox);
    EXPECT_EQ(sheet->rowTextBox->text(), QString());
    // An empty box is no number, so the stepper keeps the 6 typed before. Moving the focus to the
    // other box ends the edit and writes that 6 back.
    EXPECT_EQ(sheet->rowStepper->value(), 6);
    sheet->columnTextBox->setFocus();
    EXPECT_EQ(sheet->rowTextBox->text(), QStringLiteral("6")) << "ending the edit shows the stepper again";
    clear(sheet->columnTextBox);
    // The click lands two pixels below the stepper's top edge, on its upper half, and takes the
    // value from 6 to 7. Both boxes are then rewritten, so the cleared column box shows its
    // stepper's 2 again.
    QTest::mouseClick(sheet->rowStepper, Qt::LeftButton, {}, QPoint(sheet->rowStepper->width() / 2, 2));
    EXPECT_EQ(sheet->rowTextBox->text(), QStringLiteral("7"));
    EXPECT_EQ(sheet->columnTextBox->text(), QStringLiteral("2"));
    // The column box is emptied once more and the report still says 2, so the size is taken from
    // the steppers and not from the text.
    clear(sheet->columnTextBox);
    sheet->insertButton->click();
    drainEvents();
    EXPECT_EQ(recorder.sizes(), (std::vector<std::pair<int64_t, int64_t>>{{7, 2}}));
    EXPECT_FALSE(sheet);
}

TEST_F(ManualTableSheet, CancelReportsNothingAndWithoutADelegateInsertOnlyCloses) {
    // A value is typed first, so there is something that cancelling has to discard.
    type(sheet->rowTextBox, QStringLiteral("9"));
    sheet->cancelButton->click();
    drainEvents();
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(recorder.calls.empty());

    // This sheet gets no delegate, and its own QPointer shows that the insert button still closes
    // and destroys it.
    auto* alone = new InsertTableObjectManuallyViewController(&window);
    alone->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<InsertTableObjectManuallyViewController> watch(alone);
    alone->open();
    drainEvents();
    alone->insertButton->click();
    drainEvents();
    EXPECT_FALSE(watch);
    EXPECT_TRUE(labelUntouched());
}

// The window goes while a box is typed in (the application quitting): the
// edit ends while the sheet is still whole, and nothing is reported.
TEST_F(ManualTableSheet, ASheetThatGoesWhileABoxIsTypedInEndsTheEditWhole) {
    type(sheet->rowTextBox, QStringLiteral("5"));
    // The focus is what this test depends on: without it no edit would be in progress when the
    // sheet is deleted.
    ASSERT_TRUE(sheet->rowTextBox->hasFocus());
    // Deleting a sheet with a focused box takes the focus away during destruction, which can end
    // the edit then. The sheet's handling of that has to run while its boxes and steppers still
    // exist.
    delete sheet.data();
    drainEvents();
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace

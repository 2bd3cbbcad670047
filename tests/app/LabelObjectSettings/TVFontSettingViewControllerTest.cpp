// The font panel over real label objects: what it shows, what it enables and
// what each control writes, with the undo steps an edit leaves.
#include "SidebarTestSupport.h"
#include "../Document/DocumentTestSupport.h"

#include "LabelColor/ColorSelectView.h"
#include "LabelObjectSettings/TVFontSettingViewController.h"
#include "LabelObjectSettings/TVTextControlSettingViewController.h"

#include <QScreen>
#include "LabelObjectTool/TVCheckBox.h"

#include "CoreFontEffect.h"
#include "NCWDateFormat.h"
#include "Object/NCWArrangeEnums.h"
#include "Object/NCWArrangeText.h"
#include "Object/NCWCalendar.h"
#include "Object/NCWCalendarEnums.h"
#include "Object/NCWDatetime.h"
#include "Object/NCWTableCell.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "Print/Images/NGXDocument+PrintImage.h"
#include "Resources/NuvexResources.h"

namespace {

using Panel = TVFontSettingViewController;

// Each case gets its own panel, made once the document exists and shown before the case starts.
// Edits are made through the panel's controls or its handlers, and their effect is read from the
// objects themselves.
class FontPanel : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        panel = std::make_unique<Panel>();
        panel->loadViewIfNeeded();
        panel->setRepresentedObject(QVariant::fromValue(document));
        panel->resize(280, 760);
        panel->show();
        drainEvents();
    }
    void TearDown() override {
        // The panel goes before the base fixture is torn down, so it never outlives the document
        // it was given.
        panel.reset();
        DocumentTest::TearDown();
    }
    void select(const NGXDocument::ObjectList& objects) {
        document->setSelectedObjects(objects);
        drainEvents();
    }
    std::vector<std::shared_ptr<NCWText>> texts() {
        std::vector<std::shared_ptr<NCWText>> out;
        // The texts are read from the sheet and not from pointers kept by the case, because Undo
        // may put other objects in their place. Objects that are not texts are passed over.
        for (const auto& o : document->ngx().sheet().objectManager().allObjectList())
            if (auto t = std::dynamic_pointer_cast<NCWText>(o)) out.push_back(t);
        return out;
    }
    // Brings every attribute the cases compare to a known value. Without it a text could start
    // with the font left over from an earlier one, and a choice could then find nothing to change.
    static void plain(NCWText& t) {
        t.setBold(false);
        t.setItalic(false);
        t.setUnderLineType(NCWLineType::None);
        t.setFontEffect(0);
        t.setFontSize(12);
        t.setCharSpace(0);
        t.setHorizontalAlign(NCWTextHorizontalAlign::LEFT);
        t.setVertical(false);
    }
    std::shared_ptr<NCWDatetime> date() {
        return document->createDateTimeObject(NCWDateFormat(NCWDateFormat::Y4M2D2_Slash).formatId(), true);
    }
    void type(QLineEdit* field, const QString& text) {
        // setText does not send editingFinished, the signal on which a typed value is taken, so it
        // follows by hand.
        field->setText(text);
        emit field->editingFinished();
        drainEvents();
    }
    std::unique_ptr<Panel> panel;
};

}  // namespace

TEST(FontPanelLimits, FittingModesAndBoxesMapBothWays) {
    // The state holds the three boxes, width, height and wrapping, and a fourth flag that is on
    // just for the two fixed modes. The boxes alone are enough to find the mode again, so the
    // fourth is not passed back.
    struct Row {
        NCWTextControl mode;
        Panel::TextControlState state;
        const char* image;
    };
    const Row rows[] = {
        {NCWTextControl::FIXEDFRAME, {false, false, false, true}, "TVTextControlFixedFrameSizeThumb"},
        {NCWTextControl::LONGTEXT, {false, true, true, false}, "TVTextControlLongTextThumb"},
        {NCWTextControl::AUTOLEN, {true, false, false, false}, "TVTextControlAutoLengthThumb"},
        {NCWTextControl::FREE, {true, true, false, false}, "TVTextControlFreeSizeThumb"},
        {NCWTextControl::LONGTEXTFIXED, {false, false, true, true}, "TVTextControlFixedFrameSizeWrapThumb"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Panel::textControlState(r.mode), r.state) << r.image;
        EXPECT_TRUE(Panel::textControl(r.state.adjustWidth, r.state.adjustHeight, r.state.wrap) == r.mode) << r.image;
        EXPECT_EQ(Panel::textControlImageName(r.mode), QString::fromLatin1(r.image));
        EXPECT_FALSE(nuvexImage(QString::fromLatin1(r.image)).isNull()) << r.image;
    }
    // Some box combinations have no row of their own. An adjusted width wins over wrapping, so all
    // three on gives FREE and width with wrapping gives AUTOLEN. Height without width means
    // wrapped text even when the wrapping box is off.
    EXPECT_TRUE(Panel::textControl(true, true, true) == NCWTextControl::FREE);
    EXPECT_TRUE(Panel::textControl(true, false, true) == NCWTextControl::AUTOLEN);
    EXPECT_TRUE(Panel::textControl(false, true, false) == NCWTextControl::LONGTEXT);
    // No shared mode is passed as an empty optional and has its own picture.
    EXPECT_EQ(Panel::textControlImageName(std::nullopt), QStringLiteral("TVTextControlMixedThumb"));
    EXPECT_EQ(minimumFontSize, 5);
    EXPECT_EQ(maximumFontSize, 144);
}

TEST_F(FontPanel, LoadsItsListsAndTexts) {
    EXPECT_EQ(panel->underlinePopup->count(), 3);
    EXPECT_EQ(panel->strikeoutPopup->count(), 3);
    ASSERT_GT(panel->fontSizeCombo->count(), 0);
    EXPECT_EQ(panel->fontSizeCombo->itemText(0), QStringLiteral("6"));
    EXPECT_EQ(panel->fontSizeCombo->itemText(panel->fontSizeCombo->count() - 1), QStringLiteral("144"));
    EXPECT_EQ(panel->wrightingSegment->button(0)->text(), QStringLiteral("Horizontal"));
    EXPECT_EQ(panel->wrightingSegment->button(1)->text(), QStringLiteral("Vertical"));
    EXPECT_EQ(panel->frameOutMenu->text(), QStringLiteral("Frameout"));
    // The shown title and the item's data are two separate strings, Frameout and Frame Out. Both
    // are checked, so changing one for display does not silently change the other.
    EXPECT_EQ(panel->frameOutMenu->data().toString(), QStringLiteral("Frame Out"));
    EXPECT_EQ(panel->invertTextColorMenu->text(), QStringLiteral("Invert Text Colors"));
    EXPECT_EQ(panel->invertTextColorMenu->data().toString(), QStringLiteral("Invert Text Color"));
    EXPECT_EQ(panel->colorSelectView->colorNumber(), ColorSelectView::ColorNumber::TripleColor);
    EXPECT_GT(panel->fontNamePopup->count(), 0) << "the engine's text fonts";

    // A property list without the size list leaves the size box empty.
    QTemporaryDir tmp;
    const QString plist = writeFile(tmp.filePath(QStringLiteral("Sidebar.plist")), R"(<?xml version="1.0"?>
<plist version="1.0"><dict><key>TextTab</key><dict><key>Underline</key><array><string>A</string></array></dict></dict></plist>)");
    const QString shipped = Panel::sidebarPropertyListPath();
    // The path belongs to the class and not to one panel, so it affects each panel loaded from
    // here on. It is put back right after the load and before any check, so that later cases find
    // the shipped list.
    Panel::setSidebarPropertyListPath(plist);
    Panel other;
    other.loadViewIfNeeded();
    Panel::setSidebarPropertyListPath(shipped);
    EXPECT_EQ(other.fontSizeCombo->count(), 0);
    // The single entry proves that the other list was really read, and that the empty size box is
    // not just a failed load.
    EXPECT_EQ(other.underlinePopup->count(), 1);
}

// The panel's heading is a read-only field: Tab passes it by.
TEST_F(FontPanel, ReadOnlyFieldsStayOutOfTheTabOrder) {
    const QStringList fields = readOnlyFields(*panel);
    // Without a read-only field in the panel the next check would pass with nothing to look at.
    ASSERT_FALSE(fields.isEmpty()) << "the panel's heading";
    EXPECT_FALSE(fields.join(u'|').contains(QStringLiteral("(Tab)"))) << fields.join(u'|').toStdString();
}

TEST_F(FontPanel, ShowsWhatTheTextsShare) {
    auto a = text("one");
    plain(*a);
    a->setBold(true);
    a->setUnderLineType(NCWLineType::Line);
    // Effect 2 is the shadow, so the decorate button is on, takes the shadow's picture, and its
    // row is the one checked in the menu.
    a->setFontEffect(2);
    select({a});
    keepScreenshot(panel->grab().toImage(), QStringLiteral("FontPanel_OneText"));
    QButtonGroup* style = panel->fontStyleSegment;
    // The buttons are bold, italic, underline and decorate, in this order.
    EXPECT_TRUE(style->button(0)->isChecked());
    EXPECT_FALSE(style->button(1)->isChecked());
    EXPECT_TRUE(style->button(2)->isChecked());
    EXPECT_TRUE(style->button(3)->isChecked());
    // Icons have no comparison of their own, so both are drawn at one size and compared as images.
    EXPECT_EQ(style->button(3)->icon().pixmap(20).toImage(), panel->shadowMenu->icon().pixmap(20).toImage());
    for (QAction* item : panel->decorateMenu->actions()) EXPECT_EQ(item->isChecked(), item == panel->shadowMenu);
    EXPECT_EQ(panel->underlinePopup->currentIndex(), 1);
    EXPECT_EQ(panel->fontNamePopup->currentText(), QString::fromStdString(a->fontName()));

    // Mixed sizes and effects; a second text of the same font.
    auto b = text("two");
    plain(*b);
    b->setFontEffect(4);
    struct Size {
        int64_t first, second;
        QString shown;
        double min, max;
    };
    // The stepper runs from 5 to 144 and widens on the side where a text lies outside: size 4
    // lowers the minimum to 1, and size 200 raises the maximum to 999. The mixed pair 10 and 12
    // keeps the normal range and shows an empty field.
    for (const Size& s : {Size{4, 4, "4", 1, 144}, Size{200, 200, "200", 5, 999}, Size{10, 12, "", 5, 144}}) {
        a->setFontSize(s.first);
        b->setFontSize(s.second);
        // The sizes were written directly to the objects. Clearing the selection first makes the
        // second call a real change, so the panel reads them again.
        select({});
        select({a, b});
        EXPECT_EQ(panel->fontSizeCombo->currentText(), s.shown) << s.first;
        EXPECT_EQ(panel->fontSizeStepper->minimum(), s.min) << s.first;
        EXPECT_EQ(panel->fontSizeStepper->maximum(), s.max) << s.first;
    }
    EXPECT_TRUE(style->button(3)->isChecked()) << "shadow and outline both decorate";
    // The two effects differ, so the button is on but shows the neutral picture, and no menu row
    // is checked.
    EXPECT_EQ(style->button(3)->icon().pixmap(20).toImage(), panel->noEffectMenu->icon().pixmap(20).toImage());
    for (QAction* item : panel->decorateMenu->actions()) EXPECT_FALSE(item->isChecked());
    // One text has a line and the other none, so no row can stand for both.
    EXPECT_EQ(panel->underlinePopup->currentIndex(), -1);
    keepScreenshot(panel->grab().toImage(), QStringLiteral("FontPanel_MixedTexts"));
}

TEST_F(FontPanel, EnablesWhatTheKindsAllowAndPicksTheColourRoles) {
    auto t = text("t");
    auto d = date();
    auto c = document->createCalendarObject(NCWCalendarFormat::Other2);
    auto arranged = document->createArrangeTextObject("abc", NCWArrangeCategory::Line);
    // isEnabled also counts the parents, so a control inside a disabled group reads as off too.
    auto on = [](QWidget* w) { return w->isEnabled(); };

    // A calendar beside the text takes away size, lines, spacing and fitting, and the colour area
    // disappears altogether.
    select({t, c});
    EXPECT_FALSE(on(panel->fontSizeCombo));
    EXPECT_FALSE(on(panel->underlinePopup));
    EXPECT_FALSE(on(panel->characterSpacingText));
    EXPECT_FALSE(on(panel->textControlSettingPopupButton));
    EXPECT_FALSE(on(panel->adjustWidthCheck));
    EXPECT_TRUE(panel->characterSpacingText->text().isEmpty());
    // isHidden tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_TRUE(panel->colorSelectView->isHidden());
    EXPECT_TRUE(panel->horizontalLineUnderObjectColor->isHidden());

    select({t, d});
    EXPECT_TRUE(on(panel->alignmentHorizontalSegment->button(0)));
    // Button 3 is the equal alignment. A date does not take it, either beside a text or alone,
    // while the other alignments remain.
    EXPECT_FALSE(on(panel->alignmentHorizontalSegment->button(3)));
    EXPECT_FALSE(on(panel->fontStyleSegment->button(2)));
    EXPECT_FALSE(on(panel->strikeoutPopup));
    EXPECT_FALSE(on(panel->adjustHeightCheck));

    select({d});
    keepScreenshot(panel->grab().toImage(), QStringLiteral("FontPanel_Date"));
    EXPECT_FALSE(on(panel->alignmentHorizontalSegment->button(3)));
    EXPECT_TRUE(on(panel->wrightingSegment->button(1)));
    EXPECT_TRUE(on(panel->fontSizeCombo));

    // Arranged text keeps its font and size but has no vertical alignment and no wrapping.
    select({arranged});
    EXPECT_TRUE(on(panel->fontNamePopup));
    EXPECT_TRUE(on(panel->fontSizeCombo));
    EXPECT_FALSE(on(panel->alignmentVerticalSegment->button(0)));
    EXPECT_FALSE(on(panel->textWrappingCheck));

    // Colour roles follow the effects.
    auto t2 = text("u");
    // Three colour buttons appear when both texts have an effect that uses them, and one text
    // without an effect brings the choice down to a single colour. The outline button needs both
    // texts to have effect 7, the reversal: 7 with 2 leaves it off.
    struct Roles {
        int64_t first, second;
        ColorSelectView::ColorNumber number;
        bool outline;
    };
    for (const Roles& r : {Roles{7, 7, ColorSelectView::ColorNumber::TripleColor, true},
                           Roles{7, 2, ColorSelectView::ColorNumber::TripleColor, false},
                           Roles{0, 7, ColorSelectView::ColorNumber::SingleColor, false}}) {
        t->setFontEffect(r.first);
        t2->setFontEffect(r.second);
        select({});
        select({t, t2});
        EXPECT_EQ(panel->colorSelectView->colorNumber(), r.number) << r.first << r.second;
        // The outline button is checked just for the three-colour form, as the single colour has
        // no place for it.
        if (r.number == ColorSelectView::ColorNumber::TripleColor) {
            EXPECT_EQ(panel->colorSelectView->enableOutlineButton(), r.outline) << r.first << r.second;
        }
    }

    // An empty auto-length text cannot change its fitting.
    auto empty = text("");
    empty->setControl(NCWTextControl::AUTOLEN);
    select({empty});
    EXPECT_FALSE(on(panel->adjustWidthCheck));
    EXPECT_FALSE(on(panel->textControlSettingPopupButton));
}

TEST_F(FontPanel, EachControlWritesItsTargetsInOneUndoStep) {
    auto a = text("a"), b = text("b"), c = text("c");
    // New texts take the last font used, so each starts from a known one.
    for (const auto& t : {a, b, c}) {
        plain(*t);
        // One bold text among three gives a mixed start, which the undo count at the end comes
        // back to.
        t->setBold(t == b);
    }
    document->registerUndoPoint();
    select({a, b, c});
    // Each edit has an action, a condition every text must meet afterwards, and the number of undo
    // steps it may leave.
    struct Edit {
        const char* name;
        std::function<void()> act;
        std::function<bool(NCWText&)> done;
        int steps;
    };
    // The edits run in this order, each on what the last one left. Typed sizes are clamped, 200 to
    // 144 and 3 to 5, while 12.5 is refused and leaves the 5. The vertical writing must not lose
    // the equal alignment set just before it.
    const Edit edits[] = {
        {"bold on all", [&] { panel->fontStyleSegment->button(0)->click(); }, [](NCWText& t) { return t.isBold(); }, 1},
        {"outline", [&] { panel->fontEffectChanged(panel->outlineMenu); },
         [](NCWText& t) { return t.fontEffect() == CoreFontEffect(CoreFontEffect::OUTLINE).rawValue(); }, 1},
        {"outline again", [&] { panel->fontEffectChanged(panel->outlineMenu); },
         [](NCWText& t) { return t.fontEffect() == CoreFontEffect(CoreFontEffect::OUTLINE).rawValue(); }, 0},
        {"double underline",
         [&] {
             panel->underlinePopup->setCurrentIndex(2);
             emit panel->underlinePopup->activated(2);
         },
         [](NCWText& t) { return t.underLineType() == NCWLineType::DoubleLine; }, 1},
        {"equal alignment", [&] { panel->alignmentHorizontalSegment->button(3)->click(); },
         [](NCWText& t) { return t.horizontalAlign() == NCWTextHorizontalAlign::EQUAL; }, 1},
        {"vertical writing", [&] { panel->wrightingSegment->button(1)->click(); },
         [](NCWText& t) { return t.isVertical() && t.horizontalAlign() == NCWTextHorizontalAlign::EQUAL; }, 1},
        {"size 200 typed", [&] { type(panel->fontSizeCombo->lineEdit(), QStringLiteral("200")); },
         [](NCWText& t) { return t.fontSize() == 144; }, 1},
        {"size 3 typed", [&] { type(panel->fontSizeCombo->lineEdit(), QStringLiteral("3")); },
         [](NCWText& t) { return t.fontSize() == 5; }, 1},
        {"size 12.5 typed", [&] { type(panel->fontSizeCombo->lineEdit(), QStringLiteral("12.5")); },
         [](NCWText& t) { return t.fontSize() == 5; }, 0},
        {"character spacing -20", [&] { type(panel->characterSpacingText, QStringLiteral("-20")); },
         [](NCWText& t) { return t.charSpace() == -20; }, 1},
        {"unchanged spacing", [&] { type(panel->characterSpacingText, panel->characterSpacingText->text()); },
         [](NCWText& t) { return t.charSpace() == -20; }, 0},
    };
    for (const Edit& e : edits) {
        const int before = steps();
        e.act();
        drainEvents();
        // Steps are counted for each edit separately, so an edit that records twice cannot be
        // balanced by one that records nothing.
        EXPECT_EQ(steps() - before, e.steps) << e.name;
        for (const auto& t : texts()) EXPECT_TRUE(e.done(*t)) << e.name;
    }
    EXPECT_EQ(panel->fontSizeCombo->currentText(), QStringLiteral("5")) << "a rejected size shows the current one";

    // Back past the spacing, the sizes, the writing, the alignment, the line, the effect: one bold.
    for (int i = 0; i < 7; ++i) document->undoManager().undo();
    // The edits above leave eight steps. Seven undone lead back to the state after the first, with
    // all three bold, and the eighth brings back the single bold text.
    int bold = 0;
    for (const auto& t : texts()) bold += t->isBold();
    EXPECT_EQ(bold, 3);
    document->undoManager().undo();
    bold = 0;
    for (const auto& t : texts()) bold += t->isBold();
    EXPECT_EQ(bold, 1);
}

// The object's font name is its last run's: the family the list shows for a
// text of two fonts still reaches the other run, whether the whole text or
// the edited selection is chosen.
TEST_F(FontPanel, TheShownFamilyReachesEveryRunOfAMixedText) {
    // With a single font both runs would have the same family and the case would show nothing.
    ASSERT_GE(panel->fontNamePopup->count(), 2);
    const std::string first = panel->fontNamePopup->itemText(0).toStdString();
    const std::string second = panel->fontNamePopup->itemText(1).toStdString();
    // The engine is asked for the font at one character, because the object itself answers with
    // one name for the whole text.
    auto runFont = [](NCWText& t, int64_t at) {
        FontPropertyIOS p;
        t.iTextObj()->getFontStatus(at, p);
        return p.fontName;
    };
    // The first name goes to the whole text. After setCurrentFlag the setters act on the
    // selection, so the second name reaches characters 0 and 1 only. The text ends either with
    // everything selected in editing, or with editing closed.
    auto mixed = [&](bool editing) {
        auto t = text("abcd");
        t->setFontName(second);
        t->setCurrentFlag();
        t->setSelection(0, 2);
        t->setFontName(first);
        t->setSelection(editing ? 0 : 4, 4);
        if (editing) t->setSelection(0, 4);
        else t->resetCurrentFlag();
        EXPECT_EQ(runFont(*t, 0), first);
        EXPECT_EQ(t->fontName(), second);
        return t;
    };
    for (bool editing : {false, true}) {
        auto t = mixed(editing);
        select({t});
        const int index = panel->fontNamePopup->findText(QString::fromStdString(second));
        ASSERT_GE(index, 0);
        // Steps are counted from after the selection, so building the two runs is not taken for
        // the panel's edit.
        const int before = steps();
        panel->fontNamePopup->setCurrentIndex(index);
        emit panel->fontNamePopup->activated(index);
        drainEvents();
        EXPECT_EQ(steps() - before, 1) << editing;
        for (int64_t at : {0, 1, 2, 3}) EXPECT_EQ(runFont(*t, at), second) << editing << at;
        // Chosen again, nothing differs and no step is left.
        emit panel->fontNamePopup->activated(index);
        drainEvents();
        EXPECT_EQ(steps() - before, 1) << editing;
        // Closes the editing that the second round leaves open. In the first round it is closed
        // already.
        t->resetCurrentFlag();
    }
}

// The object tells one run's size, colour, line type and effect: the value
// the panel shows for a text of two runs, chosen, reaches the other run too,
// as one undo step.
TEST_F(FontPanel, TheShownValueChosenReachesEveryRunOfAMixedText) {
    // rest sets the whole text, firstRun then changes its first two characters, choose works the
    // panel, and of reads the compared value from one character's record.
    struct Case {
        const char* name;
        std::function<void(NCWText&)> rest, firstRun;
        std::function<void()> choose;
        std::function<int64_t(const FontPropertyIOS&)> of;
    };
    // Chooses the row that is already on show. The size box can be typed in and may show a value
    // with no current row, so the row is then found by its text. A failed assertion leaves just
    // this lambda, and the case goes on to its own checks.
    auto pick = [](QComboBox* popUp) {
        const int index =
            popUp->currentIndex() >= 0 ? popUp->currentIndex() : popUp->findText(popUp->currentText());
        ASSERT_GE(index, 0) << "the shown value is an item";
        popUp->setCurrentIndex(index);
        emit popUp->activated(index);
    };
    const Case cases[] = {
        {"size from the list", [](NCWText& t) { t.setFontSize(20); }, [](NCWText& t) { t.setFontSize(10); },
         [&] { pick(panel->fontSizeCombo); }, [](const FontPropertyIOS& p) { return p.fontSize; }},
        {"text colour", [](NCWText& t) { t.setColor(NCWColor::named(NCWColor::BLACK)); },
         [](NCWText& t) { t.setColor(NCWColor::named(NCWColor::RED)); },
         [&] { panel->textColorChanged(Qt::black); }, [](const FontPropertyIOS& p) { return p.color; }},
        {"underline", [](NCWText& t) { t.setUnderLineType(NCWLineType::None); },
         [](NCWText& t) { t.setUnderLineType(NCWLineType::DoubleLine); },
         [&] { pick(panel->underlinePopup); }, [](const FontPropertyIOS& p) { return p.nUnderline; }},
        {"strikeout", [](NCWText& t) { t.setStrikeoutType(NCWLineType::None); },
         [](NCWText& t) { t.setStrikeoutType(NCWLineType::Line); }, [&] { pick(panel->strikeoutPopup); },
         [](const FontPropertyIOS& p) { return p.nStrikeout; }},
        {"no effect", [](NCWText& t) { t.setFontEffect(0); }, [](NCWText& t) { t.setFontEffect(2); },
         [&] { panel->fontEffectChanged(panel->noEffectMenu); },
         [](const FontPropertyIOS& p) { return p.effect; }},
    };
    auto runOf = [](NCWText& t, int64_t at) {
        FontPropertyIOS p;
        t.iTextObj()->getFontStatus(at, p);
        return p;
    };
    // All five texts stay in the document, so each has its own contents, by which it is found
    // again after Undo. The assertion keeps the two lists equally long.
    const char* contents[] = {"abcd", "efgh", "ijkl", "mnop", "qrst"};
    static_assert(std::size(contents) == std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto t = text(contents[i]);
        c.rest(*t);
        // From here the setters act on the selected characters. The selection is then moved to the
        // end and the flag cleared, so the panel meets a text that is not being edited.
        t->setCurrentFlag();
        t->setSelection(0, 2);
        c.firstRun(*t);
        t->setSelection(4, 4);
        t->resetCurrentFlag();
        // Character 3 is in the last run, whose value the panel shows, and character 0 is in the
        // first run, which the choice must reach.
        const int64_t shown = c.of(runOf(*t, 3)), other = c.of(runOf(*t, 0));
        // With equal runs there would be nothing to write, and the step count below would say
        // nothing about the second run.
        ASSERT_NE(shown, other) << c.name;
        // Records the text with its two runs, so that the single undo below stops there and not
        // before they were made.
        document->registerUndoPoint();
        select({t});
        const int before = steps();
        c.choose();
        drainEvents();
        EXPECT_EQ(steps() - before, 1) << c.name;
        for (int64_t at : {0, 1, 2, 3}) EXPECT_EQ(c.of(runOf(*t, at)), shown) << c.name << " at " << at;
        document->undoManager().undo();
        drainEvents();
        int found = 0;
        for (const auto& undone : texts()) {
            // Undo is checked on the text the document now holds, found by its contents, since the
            // pointer t may no longer be part of the sheet.
            if (undone->text() != contents[i]) continue;
            ++found;
            EXPECT_EQ(c.of(runOf(*undone, 0)), other) << "undo of " << c.name;
        }
        EXPECT_EQ(found, 1) << c.name;
        select({});
    }
}

// Bold and italic are each a run's own: switching one, or choosing another
// font, keeps the other as every word of the text has it.
TEST_F(FontPanel, BoldItalicAndANewFontKeepEachRunsOwnStyle) {
    ASSERT_GE(panel->fontNamePopup->count(), 2);
    struct Case {
        const char* name;
        std::function<void(NCWText&)> firstRun;
        std::function<void()> act;
        bool bold, italic;  // of the first run after the act; the rest is plain but for the act
        bool restBold, restItalic;
    };
    auto chooseOtherFont = [this](NCWText& t) {
        // Takes the second font when the first is the text's own, otherwise the first, so the
        // choice is a real change.
        const int index = panel->fontNamePopup->itemText(0).toStdString() == t.fontName() ? 1 : 0;
        panel->fontNamePopup->setCurrentIndex(index);
        emit panel->fontNamePopup->activated(index);
    };
    // Declared before the cases because one of their lambdas refers to it. It is filled anew in
    // each round and read only when that lambda runs.
    std::shared_ptr<NCWText> t;
    // Taking the first row as an example: the first two characters are italic and the rest plain.
    // After bold is switched on the first two are bold and italic, and the rest is bold and still
    // upright.
    const Case cases[] = {
        {"bold over an italic word", [](NCWText& x) { x.setItalic(true); },
         [&] { panel->fontStyleSegment->button(int(Panel::FontStyle::bold))->click(); }, true, true, true,
         false},
        {"italic over a bold word", [](NCWText& x) { x.setBold(true); },
         [&] { panel->fontStyleSegment->button(int(Panel::FontStyle::italic))->click(); }, true, true, false,
         true},
        {"another font under a bold word", [](NCWText& x) { x.setBold(true); }, [&] { chooseOtherFont(*t); },
         true, false, false, false},
    };
    auto runOf = [](NCWText& x, int64_t at) {
        FontPropertyIOS p;
        x.iTextObj()->getFontStatus(at, p);
        return p;
    };
    for (const Case& c : cases) {
        t = text("abcd");
        // Needed before the first run is set, since a new text takes over the last font used and
        // may start bold or italic after an earlier round.
        plain(*t);
        t->setCurrentFlag();
        t->setSelection(0, 2);
        c.firstRun(*t);
        t->setSelection(4, 4);
        t->resetCurrentFlag();
        select({t});
        c.act();
        drainEvents();
        // Characters 0 and 1 are the prepared run and 2 and 3 the rest, so both ends of each run
        // are checked.
        for (int64_t at : {0, 1}) {
            EXPECT_EQ(runOf(*t, at).bBold, c.bold) << c.name << " at " << at;
            EXPECT_EQ(runOf(*t, at).bItalic, c.italic) << c.name << " at " << at;
        }
        for (int64_t at : {2, 3}) {
            EXPECT_EQ(runOf(*t, at).bBold, c.restBold) << c.name << " at " << at;
            EXPECT_EQ(runOf(*t, at).bItalic, c.restItalic) << c.name << " at " << at;
        }
        select({});
    }
}

// The size stepper stepped by its keys leaves one undo step a key press, as
// a press of its arrows does.
TEST_F(FontPanel, AKeyOnTheSizeStepperIsOneUndoStep) {
    auto a = text("a");
    a->setFontSize(10);
    // The size of 10 is set directly, so it is registered here for the undo at the end to come
    // back to.
    document->registerUndoPoint();
    select({a});
    const int before = steps();
    panel->fontSizeStepper->setFocus();
    QTest::keyClick(panel->fontSizeStepper, Qt::Key_Up);
    drainEvents();
    EXPECT_EQ(texts()[0]->fontSize(), 11);
    EXPECT_EQ(steps(), before + 1);
    document->undoManager().undo();
    EXPECT_EQ(texts()[0]->fontSize(), 10);
}

TEST_F(FontPanel, AHeldSizeStepperWritesLiveAndLeavesOneStep) {
    auto a = text("a");
    a->setFontSize(10);
    document->registerUndoPoint();
    select({a});
    // The held steps below count up from this value, so the case stops if the stepper did not take
    // the text's size.
    ASSERT_EQ(panel->fontSizeStepper->value(), 10);
    const int before = steps();
    for (int size = 11; size <= 14; ++size) {
        // Setting a value does not stand for a press, so the action signal follows. The text and
        // the size box must follow at once, without events being drained.
        panel->fontSizeStepper->setValue(size);
        emit panel->fontSizeStepper->action(size);
        EXPECT_EQ(texts()[0]->fontSize(), size);
        EXPECT_EQ(panel->fontSizeCombo->currentText(), QString::number(size));
    }
    EXPECT_EQ(steps(), before) << "nothing recorded while held";
    // Stands for the end of the press, with the value at its start and at its end. These two
    // decide whether a step is recorded: 10 and 14 leave one, and 14 and 14 leave none.
    panel->stepper(panel->fontSizeStepper, 10, 14);
    drainEvents();
    EXPECT_EQ(steps(), before + 1);
    // A press without a change records nothing.
    panel->stepper(panel->fontSizeStepper, 14, 14);
    EXPECT_EQ(steps(), before + 1);
    document->undoManager().undo();
    // One undo goes from 14 straight back to 10, so the sizes in between were never recorded.
    EXPECT_EQ(texts()[0]->fontSize(), 10);

    // Line spacing stops where the engine's does: the field never shows a
    // value the text does not take, and a press against the end leaves no step.
    type(panel->lineSpacingText, QStringLiteral("100"));
    ASSERT_EQ(texts()[0]->lineSpace(), 100);
    const int atEnd = steps();
    // Whatever value the stepper takes here, the field has to show the line spacing the text
    // really has.
    panel->lineSpacingStepper->setValue(panel->lineSpacingStepper->value() + 1);
    emit panel->lineSpacingStepper->action(panel->lineSpacingStepper->value());
    EXPECT_EQ(panel->lineSpacingText->text(), QString::number(texts()[0]->lineSpace()));
    panel->stepper(panel->lineSpacingStepper, 100, panel->lineSpacingStepper->value());
    drainEvents();
    EXPECT_EQ(steps(), atEnd);
}

TEST_F(FontPanel, FittingBoxesApplyTheirModeAndKeepMixedFlags) {
    auto a = text("a"), b = text("b");
    // AUTOLEN adjusts the width only and FREE adjusts width and height, so the width box is
    // checked, the height box is mixed, and wrapping is off and locked while the width adjusts.
    a->setControl(NCWTextControl::AUTOLEN);
    b->setControl(NCWTextControl::FREE);
    select({a, b});
    EXPECT_EQ(panel->adjustWidthCheck->checkState(), Qt::Checked);
    EXPECT_EQ(panel->adjustHeightCheck->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(panel->textWrappingCheck->checkState(), Qt::Unchecked);
    EXPECT_FALSE(panel->textWrappingCheck->isEnabled());
    const int before = steps();
    // Clearing the width leaves each text its own height flag. The first has none and becomes
    // FIXEDFRAME, the second keeps its height and becomes LONGTEXT, both in one step.
    panel->adjustWidthCheck->click();
    drainEvents();
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(a->control() == NCWTextControl::FIXEDFRAME);
    EXPECT_TRUE(b->control() == NCWTextControl::LONGTEXT);
}

TEST_F(FontPanel, TheFittingPanelStaysOnTheScreenBesideItsEdge) {
    select({text("a")});
    QScreen* screen = panel->screen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    // The panel against the screen's right edge, as the sidebar stands.
    panel->move(available.right() - panel->frameGeometry().width() + 1, available.top());
    drainEvents();
    panel->textControlSettingPopupButton->click();
    TVTextControlSettingViewController* fitting = panel->textControlSettingViewController;
    // The controller is there once the button has been clicked, so it is fetched after the click
    // and checked before use.
    ASSERT_NE(fitting, nullptr);
    drainEvents();
    const QRect shown(fitting->pos(), fitting->size());
    EXPECT_TRUE(available.contains(shown)) << "shown at " << shown.x() << "," << shown.y() << " size "
                                           << shown.width() << "x" << shown.height();
    fitting->close();
}

TEST_F(FontPanel, TheFittingPanelShowsAndSetsTheSharedMode) {
    auto a = text("a"), b = text("b");
    a->setControl(NCWTextControl::FREE);
    b->setControl(NCWTextControl::LONGTEXT);
    select({a, b});
    panel->textControlSettingPopupButton->click();
    TVTextControlSettingViewController* fitting = panel->textControlSettingViewController;
    ASSERT_NE(fitting, nullptr);
    drainEvents();
    // With two modes in the selection no row is the right one, so all five show the mixed state
    // and not just the two that occur.
    for (QRadioButton* r : {fitting->freeRadioButton, fitting->longTextRadioButton, fitting->autoLengthRadioButton,
                            fitting->fixedFrameRadioButton, fitting->longTextFixedRadioButton})
        EXPECT_EQ(TVTextControlSettingViewController::radioState(r), Qt::PartiallyChecked);
    keepScreenshot(fitting->grab().toImage(), QStringLiteral("TextFittingPanel"));

    int before = steps();
    fitting->fixedFrameRadioButton->click();
    drainEvents();
    EXPECT_EQ(steps(), before + 1);
    for (const auto& t : texts()) EXPECT_TRUE(t->control() == NCWTextControl::FIXEDFRAME);
    EXPECT_EQ(TVTextControlSettingViewController::radioState(fitting->fixedFrameRadioButton), Qt::Checked);
    EXPECT_EQ(TVTextControlSettingViewController::radioState(fitting->freeRadioButton), Qt::Unchecked);
    // Counted again, as the first click has added its step. A second click on the same row must
    // add none.
    before = steps();
    fitting->fixedFrameRadioButton->click();
    drainEvents();
    EXPECT_EQ(steps(), before) << "the mode they have already";

    // The description applies its row's mode.
    QTest::mouseClick(fitting->autoLengthTextFiled, Qt::LeftButton);
    drainEvents();
    for (const auto& t : texts()) EXPECT_TRUE(t->control() == NCWTextControl::AUTOLEN);
    fitting->close();
}

// Uses the base fixture, because the fitting panel is made here on its own and not opened from the
// font panel.
TEST_F(DocumentTest, TheFittingPanelInAFixedSizeTableKeepsOnlyTheFixedFrameModesAndSetsTheCells) {
    auto table = tableWithTexts({"a", "b"});
    table->setAutoSize(false);
    document->setSelectedObjects({table});
    TVTextControlSettingViewController fitting;
    // The target mode is set before the view is loaded and the document given, so the first
    // refresh already works on the cells and not on the table.
    fitting.setTargetObjectMode(TargetObjectMode::CellObject);
    fitting.loadViewIfNeeded();
    fitting.setRepresentedObject(QVariant::fromValue(document));
    fitting.show();
    drainEvents();
    // The checks mix radio buttons, pictures and descriptions, as all the parts of a row have to
    // be switched together.
    for (QWidget* w : std::initializer_list<QWidget*>{fitting.freeRadioButton, fitting.longTextButton,
                                                       fitting.autoLengthTextFiled})
        EXPECT_FALSE(w->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{fitting.fixedFrameRadioButton, fitting.longTextFixedTextFiled})
        EXPECT_TRUE(w->isEnabled());

    // A chosen mode reaches the cells' texts, whose objects the panel must
    // hold while it writes them.
    document->registerUndoPoint();
    const int before = steps();
    fitting.longTextFixedRadioButton->click();
    drainEvents();
    EXPECT_EQ(steps(), before + 1);
    // The two texts are in row 1, columns 1 and 2. Both must have the mode, though the selection
    // holds nothing but the table.
    for (int column : {1, 2}) {
        auto t = std::dynamic_pointer_cast<NCWText>(table->cell(1, column)->object());
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->control() == NCWTextControl::LONGTEXTFIXED) << column;
    }
}

TEST_F(FontPanel, TheNumberingSwitchShowsMixedAndSwitchesOnlyTextsWithANumberingArea) {
    auto a = text("1"), b = text("2"), plainText = text("abc");
    // The numbered part is the selected digits.
    for (const auto& t : {a, b}) t->setSelection(0, t->charCount());
    // An empty selection leaves this text without a numbered part, which makes it the one the
    // switch has to pass over.
    plainText->setSelection(0, 0);
    ASSERT_TRUE(a->isNumberingEnable() && b->isNumberingEnable());
    ASSERT_FALSE(plainText->isNumberingEnable());
    // One on and one off gives the mixed state on the button.
    a->activateNumbering(true);
    b->activateNumbering(false);
    select({a, b});
    ASSERT_NE(panel->numberingViewController, nullptr);
    EXPECT_EQ(panel->numberingViewController->enableButton->checkState(), Qt::PartiallyChecked);
    select({a, b, plainText});
    const int before = steps();
    // The handler is called directly with the new state. b is the text that changes: a is on
    // already, and the third cannot be numbered and must not be switched on along with them.
    panel->numberingPropertyViewController(*panel->numberingViewController, true);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_TRUE(a->isNumberingActive() && b->isNumberingActive());
    EXPECT_FALSE(plainText->isNumberingActive());
    panel->numberingPropertyViewController(*panel->numberingViewController, true);
    EXPECT_EQ(steps(), before + 1) << "nothing left to switch";
}

TEST_F(FontPanel, TheSavedLabelCarriesThePanelsEdits) {
    auto a = text("a"), b = text("b"), c = text("c");
    for (const auto& t : {a, b, c}) plain(*t);
    // A single bold text makes the selection mixed, and the click then has to make all three bold
    // rather than switch the style off.
    b->setBold(true);
    select({a, b, c});
    panel->fontStyleSegment->button(0)->click();
    panel->fontEffectChanged(panel->outlineMenu);
    panel->underlinePopup->setCurrentIndex(2);
    emit panel->underlinePopup->activated(2);
    // The typed 200 is clamped, so the saved records are expected to hold 144pt.
    type(panel->fontSizeCombo->lineEdit(), QStringLiteral("200"));
    type(panel->characterSpacingText, QStringLiteral("-20"));
    const QString path = dir.filePath(QStringLiteral("edited.ngx"));
    ASSERT_TRUE(document->saveNGX(path));
    const QString xml = doc_test::extractLabelXml({path}).value(0);
    auto count = [&xml](const char* expr) { return doc_test::xpath(xml, QString::fromLatin1(expr)).toInt(); };
    // Every font record of the three texts carries the edits.
    EXPECT_GE(count("count(//*[local-name()='logFont'])"), 3);
    // Records with another value are counted and must be none. That says something only together
    // with the minimum counts, since a label without any record would give zero too.
    EXPECT_EQ(count("count(//*[local-name()='logFont'][@weight!='700'])"), 0);
    EXPECT_GE(count("count(//*[local-name()='fontExt'])"), 3);
    EXPECT_EQ(count("count(//*[local-name()='fontExt'][@effect!='OUTLINE'])"), 0);
    EXPECT_EQ(count("count(//*[local-name()='fontExt'][@underline!='2'])"), 0);
    EXPECT_EQ(count("count(//*[local-name()='fontExt'][@size!='144pt'])"), 0);
    // The spacing is counted exactly, once for each text.
    EXPECT_EQ(count("count(//*[@charSpace='-20'])"), 3);
}

TEST_F(FontPanel, TextColoursComeFromTheMediumsMenuOrThePalette) {
    document->changePrinter(NCWPrinter::HV_620W);
    // The medium is set after the printer and before the show mode is updated, so the panel meets
    // the finished combination when the text is selected.
    document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm);
    document->updateLabelShowMode();
    auto t = text("red");
    select({t});
    ColorSelectView* colours = panel->colorSelectView;
    ASSERT_EQ(colours->currentSelectMode(), ColorSelectView::SelectMode::Menu);
    ASSERT_EQ(colours->tripleColorMainPopUp->count(), 3);
    int before = steps();
    // Row 1 of the menu is red. The signal is sent alone, as the handler is given the row with it.
    emit colours->tripleColorMainPopUp->activated(1);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(t->color().kind(), NCWColor::RED);

    document->changePrinter(NCWPrinter::XU_300W);
    document->updateLabelShowMode();
    // The text is already selected, so the selection is emptied first to make the panel refresh
    // for the new printer.
    select({});
    select({t});
    ASSERT_EQ(colours->currentSelectMode(), ColorSelectView::SelectMode::Full);
    before = steps();
    // The palette has to be opened before it is asked for. Item 25 is the blue that the saved
    // label must hold as #0000FF.
    colours->tripleColorMainButton->popUpColorPalette();
    colours->tripleColorMainButton->colorPalette()->didSelectItem(25);
    colours->tripleColorMainButton->colorPalette()->close();
    EXPECT_EQ(steps(), before + 1);
    const QString path = dir.filePath(QStringLiteral("blue.ngx"));
    ASSERT_TRUE(document->saveNGX(path));
    const QString xml = doc_test::extractLabelXml({path}).value(0);
    EXPECT_GE(doc_test::xpath(xml, QStringLiteral("count(//*[local-name()='fontExt'])")).toInt(), 1);
    // No record may hold another text colour. The check before it makes sure there is a record at
    // all.
    EXPECT_EQ(doc_test::xpath(xml, QStringLiteral("count(//*[local-name()='fontExt'][@textColor!='#0000FF'])")),
              QStringLiteral("0"));
}

// One refresh after the medium changes shows the text's own colour in the
// presentation of the new medium, not the first menu row or an earlier swatch.
TEST_F(FontPanel, TheFirstShowingOnANewMediumHasTheTextsColour) {
    ColorSelectView* colours = panel->colorSelectView;
    // Starts with swatches and a blue text, so that an old colour is there to be shown by mistake
    // later on.
    document->changePrinter(NCWPrinter::XU_300W);
    document->updateLabelShowMode();
    auto blue = text("blue");
    blue->setColor(NCWColor::init(NCWColor::convertRGBIntToHex(0, 0, 255)));
    select({blue});
    ASSERT_EQ(colours->currentSelectMode(), ColorSelectView::SelectMode::Full);

    document->changePrinter(NCWPrinter::HV_620W);
    document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm);
    document->updateLabelShowMode();
    // Each text is made after the change of medium and selected once, so there is just one refresh
    // in which both the presentation and the colour have to come out right.
    auto red = text("red");
    red->setColor(NCWColor::named(NCWColor::RED));
    select({red});
    ASSERT_EQ(colours->currentSelectMode(), ColorSelectView::SelectMode::Menu);
    ASSERT_EQ(colours->tripleColorMainPopUp->count(), 3);
    EXPECT_EQ(colours->tripleColorMainPopUp->currentIndex(), 1) << "the red row";

    document->changePrinter(NCWPrinter::XU_300W);
    document->updateLabelShowMode();
    auto green = text("green");
    green->setColor(NCWColor::init(NCWColor::convertRGBIntToHex(0, 255, 0)));
    select({green});
    ASSERT_EQ(colours->currentSelectMode(), ColorSelectView::SelectMode::Full);
    // The swatches last held blue. Green shows that they were written again and not merely brought
    // back.
    EXPECT_EQ(colours->mainButtonColor(), QColor(0, 255, 0));
}

TEST_F(FontPanel, PrintImagesShowThePanelsBoldAndRed) {
    // Red needs the two-colour medium, so it is set before anything is drawn.
    document->changePrinter(NCWPrinter::HV_620W);
    document->ngx().sheet().paper().setMedia(NCWMedia::HV_62mm);
    document->updateLabelShowMode();
    auto t = text("HHHH");
    plain(*t);
    // Large letters give enough dark pixels for the bold and red counts to stand clear of small
    // differences at the edges.
    t->setFontSize(48);
    select({t});
    const MakePrintImageParameter param(CorePrintingImageRegion::printableArea, false);
    struct Ink {
        int dark = 0, red = 0;
    };
    // Draws the print image anew at each call, so the three results follow the panel's edits. A
    // missing image is reported and counts as no ink, because a fatal assertion cannot be used in
    // a lambda that returns a value.
    auto ink = [&] {
        Ink out;
        const std::optional<QImage> image = generatePrintImage(*document, param);
        EXPECT_TRUE(image.has_value());
        if (!image) return out;
        // One known pixel format makes the colour test independent of the format the image is
        // delivered in.
        const QImage rgb = image->convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                const QColor c = rgb.pixelColor(x, y);
                out.dark += c.lightness() < 128;
                // Wide limits let slightly mixed edge pixels still count as red, while black, grey
                // and white stay out.
                out.red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return out;
    };
    const Ink plainInk = ink();
    panel->fontStyleSegment->button(0)->click();
    drainEvents();
    ASSERT_TRUE(t->isBold());
    const Ink boldInk = ink();
    // The first image is of the plain text, so more dark pixels can come only from the heavier
    // strokes.
    EXPECT_GT(boldInk.dark, plainInk.dark);
    EXPECT_EQ(boldInk.red, 0);
    emit panel->colorSelectView->tripleColorMainPopUp->activated(1);
    drainEvents();
    // Compared with the bold image, as the text is still bold. Half is enough, since pixels at the
    // edges may miss the limits for red: with 1000 dark pixels before, more than 500 must now be
    // red.
    EXPECT_GT(ink().red, boldInk.dark / 2) << "the text prints red";
}

TEST(FontEffectCases, RawValuesAreTheEnginesInOrderAndUnknownOnesAreNone) {
    // The raw values are written out here, so moving a case in the enumeration fails the test
    // instead of changing the effect a number stands for.
    const std::pair<CoreFontEffect::Case, int64_t> cases[] = {
        {CoreFontEffect::NOEFFECT, 0}, {CoreFontEffect::SHADOWLIGHT, 1}, {CoreFontEffect::SHADOW, 2},
        {CoreFontEffect::HORIZONTAL, 3}, {CoreFontEffect::OUTLINE, 4}, {CoreFontEffect::SURROUND, 5},
        {CoreFontEffect::FRAMEOUT, 6}, {CoreFontEffect::REVERSAL, 7},
    };
    for (const auto& [c, raw] : cases) {
        EXPECT_EQ(CoreFontEffect(c).rawValue(), raw);
        // Checked in both directions, as the panel reads raw numbers from the objects and also
        // writes them back.
        EXPECT_EQ(CoreFontEffect::init(raw), CoreFontEffect(c));
    }
    // Eight values match the eight rows above, so a new effect cannot be added without a row here.
    // The first number past the end, 8, and a negative one give nothing.
    EXPECT_EQ(CoreFontEffect::values().size(), 8u);
    EXPECT_FALSE(CoreFontEffect::init(8).has_value());
    EXPECT_FALSE(CoreFontEffect::init(-1).has_value());
}

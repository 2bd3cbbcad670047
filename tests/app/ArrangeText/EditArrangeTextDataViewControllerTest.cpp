// The arranged-text editor: a new object's text goes to the delegate once;
// what is typed or pasted stays, each user-perceived character whole, but
// line breaks; given objects it shows their shared text and writes the new
// one to all in one undo step.
#include "../AppTestSupport.h"
#include "ArrangeText/EditArrangeTextDataViewController.h"
#include "Document/DocumentController.h"

#include "Object/NCWArrangeText.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <unicode/brkiter.h>

namespace {

// Drives the sheet through its real widgets: a test opens an editor over a shown window, types,
// pastes or clicks, and then looks at the field, the delegate, the objects or the undo position.
// The editor deletes itself on closing, so the tests hold it in a QPointer, which reads null once
// the sheet is really gone. Closing only schedules that deletion, so the events must be drained
// between the click and such a check. Three rounds are made because events handled in one round
// can queue further ones.
void drainEvents() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The user-perceived characters of a text by ICU's own rules.
int graphemes(const QString& text) {
    // ICU calls do nothing when handed a status that already holds a failure, so it has to start
    // at zero.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // QString already holds UTF-16, so the cast converts nothing. The iterator keeps a reference
    // to this string, which therefore has to outlive the loop below.
    const icu::UnicodeString u(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    it->setText(u);
    int count = 0;
    // The start of the text is not counted, only the boundaries after it: "ab" and a two-unit
    // emoji have boundaries at 1, 2 and 4, which makes 3 characters. An empty text gives 0.
    it->first();
    while (it->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

struct Recorder : QObject, EditArrangeTextDataViewControllerDelegate {
    std::vector<std::pair<QString, NCWArrangeCategory>> calls;
    // Starts at a value other than the one the test sets on the editor, so finding TableCell later
    // proves that it was read from the editor.
    InsertTargetMode mode = InsertTargetMode::Label;
    void editArrangeTextDataViewController(EditArrangeTextDataViewController& editor, const QString& text,
                                           NCWArrangeCategory category) override {
        calls.emplace_back(text, category);
        // Read during the call, because the editor is deleted soon after OK and can't be asked
        // later.
        mode = editor.insertTargetMode;
    }
};

class ArrangeTextEditor : public testing::Test {
protected:
    void SetUp() override {
        document = DocumentController::shared().newDocument();
        ASSERT_TRUE(document);
        window.resize(500, 400);
        window.show();
    }
    void TearDown() override {
        // A test may end right after clicking Cancel; the sheet's deletion then runs here, before
        // the document it was given is removed.
        drainEvents();
        DocumentController::shared().removeDocument(*document);
    }
    // A sheet over the window, as the window and the panel show it.
    EditArrangeTextDataViewController* open(
        const std::function<void(EditArrangeTextDataViewController&)>& prepare) {
        auto* editor = new EditArrangeTextDataViewController(document, &window);
        // The editor belongs to itself from here on: a plain pointer kept by a test would dangle
        // after closing.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        // Delegate, shape or objects are set before the sheet is shown, as the app's callers would
        // have them ready when it opens.
        prepare(*editor);
        editor->open();
        drainEvents();
        return editor;
    }
    std::shared_ptr<NCWArrangeText> arranged(const char* text) {
        std::shared_ptr<NCWArrangeText> o;
        // The callback can only return a bool, so the new object leaves through the captured
        // pointer. Tests read steps() after calling this, which keeps the making of objects out of
        // their count.
        document->edit([&](NGXDocument& d) {
            o = d.createArrangeTextObject(text, NCWArrangeCategory::Line);
            return true;
        });
        return o;
    }
    // Tests compare this position before and after an action: equal means nothing was recorded,
    // one more means a single undo step.
    int steps() { return document->undoManager().stack.index(); }

    NGXDocument* document = nullptr;
    QWidget window;
};

TEST_F(ArrangeTextEditor, ANewObjectsTextGoesToTheDelegateOnceAndTheSheetCloses) {
    Recorder recorder;
    QPointer<EditArrangeTextDataViewController> editor = open([&](EditArrangeTextDataViewController& e) {
        e.setDelegate(&recorder);
        e.insertTargetMode = InsertTargetMode::TableCell;
        e.setInitialInfo(NCWArrangeCategory::Circle);
    });
    EXPECT_EQ(editor->titleField->text(), QStringLiteral("Enter text"));
    EXPECT_EQ(editor->doneButton->text(), QStringLiteral("OK"));
    EXPECT_FALSE(editor->doneButton->isEnabled());
    QTest::keyClicks(editor->inputField, QStringLiteral("abc"));
    EXPECT_TRUE(editor->doneButton->isEnabled());
    QTest::mouseClick(editor->doneButton, Qt::LeftButton);
    drainEvents();
    // A fatal check, since the next lines index the first call; exactly one also rules out a
    // second report for the same click.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].first, QStringLiteral("abc"));
    EXPECT_EQ(recorder.calls[0].second, NCWArrangeCategory::Circle);
    EXPECT_EQ(recorder.mode, InsertTargetMode::TableCell);
    EXPECT_FALSE(editor);
    EXPECT_EQ(steps(), 0) << "a new object is the delegate's to make";
}

TEST_F(ArrangeTextEditor, EveryCharacterTypedOrPastedStaysWholeAndOnlyLineBreaksGo) {
    struct Case {
        const char* name;
        QString input, kept;
        // Counted by graphemes(), not in UTF-16 units, so a character cut in half would show up
        // here even if the lengths looked plausible.
        int characters;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // a grinning face, two UTF-16 units
    // Three emoji of two UTF-16 units each with a joiner between them: 8 units and 5 code points,
    // yet one character. A filter working unit by unit or code point by code point would break it.
    const QString family =
        QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const Case cases[] = {
        {"emoji", QStringLiteral("ab") + emoji, QStringLiteral("ab") + emoji, 3},
        {"joined emoji", family, family, 1},
        {"precomposed", QString::fromUtf8("\xC3\xA9"), QString::fromUtf8("\xC3\xA9"), 1},
        {"combining accent", QString::fromUtf8("e\xCC\x81"), QString::fromUtf8("e\xCC\x81"), 1},
        {"Thai", QString::fromUtf8("\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88"),
         QString::fromUtf8("\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88"), 1},
        {"Devanagari", QString::fromUtf8("\xE0\xA4\xA8\xE0\xA4\xBF"),
         QString::fromUtf8("\xE0\xA4\xA8\xE0\xA4\xBF"), 1},
        {"line breaks", QStringLiteral("a\r\nb\nc\rd"), QStringLiteral("abcd"), 4},
        {"only a break", QStringLiteral("\r\n"), QString(), 0},
    };
    for (const Case& c : cases) {
        // A fresh editor for each case, so no text or caret position carries over from the one
        // before.
        QPointer<EditArrangeTextDataViewController> editor =
            open([](EditArrangeTextDataViewController& e) { e.setInitialInfo(NCWArrangeCategory::Line); });
        QApplication::clipboard()->setText(c.input);
        editor->inputField->setFocus();
        editor->inputField->paste();
        EXPECT_EQ(editor->inputField->text(), c.kept) << c.name;
        EXPECT_EQ(graphemes(editor->inputField->text()), c.characters) << c.name;
        // OK follows what was kept, not what was pasted: a lone line break leaves the field empty
        // and OK off.
        EXPECT_EQ(editor->doneButton->isEnabled(), !c.kept.isEmpty()) << c.name;
        // The static filter must agree with the field when given the raw input: "a\r\nb\nc\rd"
        // becomes "abcd" both ways, with both halves of "\r\n" removed.
        EXPECT_EQ(EditArrangeTextDataViewController::changeValidString(c.input), c.kept) << c.name;
        editor->cancelButton->click();
        drainEvents();
        EXPECT_FALSE(editor);
    }
    // Typed after two letters, the emoji stays and the caret stays after it.
    QPointer<EditArrangeTextDataViewController> editor =
        open([](EditArrangeTextDataViewController& e) { e.setInitialInfo(NCWArrangeCategory::Line); });
    QTest::keyClicks(editor->inputField, QStringLiteral("ab"));
    // The trailing line break makes the filter change the text during the paste. The caret must
    // still go from 2 to 4, behind both units of the emoji, or the "c" typed next would land in
    // the wrong place.
    QApplication::clipboard()->setText(emoji + QStringLiteral("\n"));
    editor->inputField->paste();
    QTest::keyClicks(editor->inputField, QStringLiteral("c"));
    EXPECT_EQ(editor->inputField->text(), QStringLiteral("ab") + emoji + QStringLiteral("c"));
    editor->cancelButton->click();
}

TEST_F(ArrangeTextEditor, EditingShowsTheSharedTextAndOkWritesAllInOneUndoStep) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\x99");
    auto a = arranged("old"), b = arranged("old");
    // Taken after the two objects are made, so that the comparisons cover the editor's work alone.
    const int before = steps();
    // OK on the text as shown writes nothing and leaves no undo step.
    QPointer<EditArrangeTextDataViewController> unchanged = open([&](EditArrangeTextDataViewController& e) {
        e.setEditObjectInfo({a, b});
    });
    unchanged->doneButton->click();
    drainEvents();
    EXPECT_FALSE(unchanged);
    EXPECT_EQ(steps(), before) << "OK on the text as shown";
    QPointer<EditArrangeTextDataViewController> editor = open([&](EditArrangeTextDataViewController& e) {
        e.setEditObjectInfo({a, b});
    });
    EXPECT_EQ(editor->inputField->text(), QStringLiteral("old"));
    EXPECT_TRUE(editor->doneButton->isEnabled());
    // With the old text selected, the first key replaces it. The space that ends "new " must
    // survive as well, which shows that typed text isn't trimmed.
    editor->inputField->selectAll();
    QTest::keyClicks(editor->inputField, QStringLiteral("new "));
    QApplication::clipboard()->setText(emoji);
    editor->inputField->paste();
    editor->doneButton->click();
    drainEvents();
    EXPECT_FALSE(editor);
    // The object's text is compared as UTF-8, which is what toStdString produces.
    const std::string expected = (QStringLiteral("new ") + emoji).toStdString();
    EXPECT_EQ(a->text(), expected);
    EXPECT_EQ(b->text(), expected);
    // Two objects changed but the position moved by one, so a single undo takes both back.
    EXPECT_EQ(steps(), before + 1);
    document->undoManager().undo();
    drainEvents();
    // The objects are looked up in the document again instead of using a and b, so the check holds
    // whether undo changes objects in place or puts others in their stead.
    for (const auto& o : document->allObjects(false)) {
        if (auto t = std::dynamic_pointer_cast<NCWArrangeText>(o)) {
            EXPECT_EQ(t->text(), "old");
        }
    }
}

TEST_F(ArrangeTextEditor, DifferentTextsStartEmptyWithOkOffAndCancelChangesNothing) {
    auto a = arranged("one"), b = arranged("two");
    const int before = steps();
    QPointer<EditArrangeTextDataViewController> editor = open([&](EditArrangeTextDataViewController& e) {
        e.setEditObjectInfo({a, b});
    });
    EXPECT_EQ(editor->inputField->text(), QString());
    EXPECT_FALSE(editor->doneButton->isEnabled());
    // Typing turns OK on, so there is a change ready to be written when Cancel drops it.
    QTest::keyClicks(editor->inputField, QStringLiteral("three"));
    EXPECT_TRUE(editor->doneButton->isEnabled());
    editor->cancelButton->click();
    drainEvents();
    EXPECT_FALSE(editor);
    EXPECT_EQ(a->text(), "one");
    EXPECT_EQ(b->text(), "two");
    EXPECT_EQ(steps(), before);
}

TEST_F(ArrangeTextEditor, WithoutAShapeADelegateOrADocumentOkOnlyCloses) {
    Recorder recorder;
    // No objects to edit and no shape: a new object without its shape.
    QPointer<EditArrangeTextDataViewController> editor = open([&](EditArrangeTextDataViewController& e) {
        e.setDelegate(&recorder);
        e.setEditObjectInfo({});
    });
    QTest::keyClicks(editor->inputField, QStringLiteral("x"));
    editor->doneButton->click();
    drainEvents();
    EXPECT_FALSE(editor);
    EXPECT_TRUE(recorder.calls.empty());

    auto a = arranged("kept");
    const int before = steps();
    // Built by hand because open() passes the fixture's document; deletion on close then has to be
    // set here too.
    auto* orphan = new EditArrangeTextDataViewController(nullptr, &window);
    orphan->setAttribute(Qt::WA_DeleteOnClose);
    orphan->setEditObjectInfo({a});
    // The QPointer of the first half is reused to watch this second editor go.
    editor = orphan;
    orphan->open();
    drainEvents();
    // Makes the text differ from the one shown. Without it OK would have nothing to write, and the
    // missing document would not be put to the test.
    QTest::keyClicks(orphan->inputField, QStringLiteral("!"));
    orphan->doneButton->click();
    drainEvents();
    EXPECT_FALSE(editor);
    EXPECT_EQ(a->text(), "kept");
    EXPECT_EQ(steps(), before);
}

}  // namespace

// The canvas as input-method client, driven by posted input-method events:
// composition replaced in place and committed once, clause underlines, and
// the answers outside editing.
#include "EditingSupport.h"

#include "Object/NCWText.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTextCharFormat>

namespace {

class InputMethodTest : public EditingTest {
protected:
    std::shared_ptr<NCWText> edited(const std::string& content) {
        auto text = add([&](NGXDocument& d) {
            auto t = d.createTextObject();
            t->setText(content);
            return t;
        });
        document.setSelectedObjects({text});
        view().startTextEdit(text, text->charCount());
        return text;
    }
    static QTextCharFormat underline(std::optional<QColor> background = std::nullopt) {
        QTextCharFormat f;
        f.setFontUnderline(true);
        f.setUnderlineColor(QColor(170, 170, 170));
        if (background) f.setBackground(*background);
        return f;
    }
    // The input method's cursor stands at the end of the composition unless `cursor` is given.
    void preedit(const QString& text, QList<QInputMethodEvent::Attribute> attributes = {},
                 std::optional<int> cursor = std::nullopt) {
        if (attributes.isEmpty())
            attributes.append({QInputMethodEvent::TextFormat, 0, int(text.size()), underline()});
        if (cursor) attributes.append({QInputMethodEvent::Cursor, *cursor, 1, QVariant()});
        QInputMethodEvent e(text, attributes);
        QApplication::sendEvent(&view(), &e);
    }
    void commit(const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(&view(), &e);
    }
};

TEST_F(InputMethodTest, CompositionIsReplacedInPlaceAndCommittedOnce) {
    auto text = edited("ab");
    preedit(QStringLiteral("k"));
    preedit(QStringLiteral("ka"));
    preedit(QStringLiteral("kan"));
    EXPECT_EQ(text->text(), "abkan");
    EXPECT_TRUE(view().hasMarkedText());
    canvas_test::keepScreenshot(view().grab().toImage(), QStringLiteral("marked-text"));
    commit(QStringLiteral("kan"));
    EXPECT_EQ(text->text(), "abkan");
    EXPECT_FALSE(view().hasMarkedText());
    EXPECT_TRUE(text->undeterminedAttribute().empty());
    EXPECT_EQ(text->caret(), 5);
}

// The input method may put its cursor inside the composition (a clause being
// converted, or the user moving in it): the caret goes there, and the next
// composition and the commit still replace the whole of it.
TEST_F(InputMethodTest, ACursorInsideTheCompositionLeavesItWholeToReplace) {
    struct Case {
        int firstCursor;
        const char* marked;  // the text after the second composition
    };
    for (const Case c : {Case{1, "akanjb"}, Case{0, "akanjb"}, Case{3, "akanjb"}}) {
        auto text = edited("ab");
        view().startTextEdit(text, 1);
        preedit(QStringLiteral("kan"), {}, c.firstCursor);
        EXPECT_EQ(text->text(), "akanb");
        EXPECT_EQ(text->caret(), 1 + c.firstCursor) << c.firstCursor;
        preedit(QStringLiteral("kanj"), {}, 2);
        EXPECT_EQ(text->text(), c.marked) << c.firstCursor;
        commit(QStringLiteral("K"));
        EXPECT_EQ(text->text(), "aKb") << c.firstCursor;
        EXPECT_FALSE(view().hasMarkedText());
        view().stopTextEdit();
    }
    // A space then takes all of it away.
    auto text = edited("ab");
    view().startTextEdit(text, 1);
    preedit(QStringLiteral("kan"), {}, 1);
    preedit(QStringLiteral(" "), {{QInputMethodEvent::TextFormat, 0, 1, QTextCharFormat()}});
    EXPECT_EQ(text->text(), "ab");
}

TEST_F(InputMethodTest, ACompositionTakesTheStyleAtTheCaretAndUndoesWithItsEditing) {
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("Hello");
        t->setFontSize(16);
        t->setBold(true);
        return t;
    });
    document.setSelectedObjects({text});
    const int steps = undoSteps();
    view().startTextEdit(text, text->charCount());
    // A composition refined three times, then committed in another form.
    preedit(QStringLiteral("n"));
    preedit(QStringLiteral("ni"));
    preedit(QStringLiteral("\u306B\u307B"));
    commit(QStringLiteral("\u65E5\u672C"));
    EXPECT_EQ(text->text(), "Hello\u65E5\u672C");
    // The new text's frame fits its size to the tape; every character has
    // the size of the first and is bold.
    FontPropertyIOS first;
    text->iTextObj()->getFontStatus(0, first);
    for (int64_t at = 0; at < text->charCount(); ++at) {
        FontPropertyIOS p;
        text->iTextObj()->getFontStatus(at, p);
        EXPECT_EQ(p.fontSize, first.fontSize) << "character " << at;
        EXPECT_TRUE(p.bBold) << "character " << at;
    }
    view().stopTextEdit();
    EXPECT_EQ(undoSteps(), steps + 1) << "the editing with its composition is one step";
    document.undoManager().undo();
    QApplication::processEvents();
    int texts = 0;
    for (const auto& o : document.allObjects(false))
        if (auto t = std::dynamic_pointer_cast<NCWText>(o)) {
            ++texts;
            EXPECT_EQ(t->text(), "Hello");
        }
    EXPECT_EQ(texts, 1);
}

TEST_F(InputMethodTest, TheClientAnswersForTheMarkedTextItsCharactersAndItsDirection) {
    EXPECT_FALSE(view().markedRange());
    EXPECT_EQ(view().characterIndex(view().mapToGlobal(QPoint(10, 10))), 0);
    EXPECT_TRUE(view().attributedString().isEmpty());
    EXPECT_FALSE(view().attributedSubstring(0, 1));
    EXPECT_FALSE(view().drawsVerticallyForCharacter(0));

    auto text = edited("ab\U0001F600c");
    preedit(QStringLiteral("xy"));
    // "ab", a pair of UTF-16 units, "c", then the marked "xy".
    EXPECT_EQ(view().markedRange(), (std::pair<int64_t, int64_t>{5, 2}));
    EXPECT_EQ(view().attributedString(), QStringLiteral("ab\U0001F600cxy"));
    EXPECT_EQ(view().attributedSubstring(1, 4), QStringLiteral("b\U0001F600c"));
    commit(QStringLiteral("xy"));
    EXPECT_EQ(view().markedRange(), (std::pair<int64_t, int64_t>{7, 0})) << "the selection once nothing is marked";
    // The first character's left edge gives index 0, a point far right of
    // the text its end.
    const DRect r = deviceRect(*text);
    const QPoint left(int(r.origin.x) + 1, int(r.origin.y + r.size.height / 2));
    EXPECT_EQ(view().characterIndex(view().mapToGlobal(left)), 0);
    const QPoint right(int(r.origin.x + r.size.width) - 1, left.y());
    EXPECT_EQ(view().characterIndex(view().mapToGlobal(right)), 7);
    // Where a click puts the caret, the input method is told the same place.
    const QPoint middle(int(r.origin.x + r.size.width / 2), left.y());
    QTest::mouseClick(&view(), Qt::LeftButton, {}, middle);
    ASSERT_TRUE(view().isEditingText());
    EXPECT_GT(text->caret(), 0);
    EXPECT_EQ(view().characterIndex(view().mapToGlobal(middle)), text->convertIndexFromApp(text->caret()));
    EXPECT_FALSE(view().drawsVerticallyForCharacter(0));
    text->edit([](NCWText& t) { t.setVertical(true); });
    EXPECT_TRUE(view().drawsVerticallyForCharacter(0));
}

TEST_F(InputMethodTest, ASpacePreeditRemovesTheMarkedText) {
    auto text = edited("ab");
    preedit(QStringLiteral("xyz"));
    ASSERT_EQ(text->text(), "abxyz");
    preedit(QStringLiteral(" "), {{QInputMethodEvent::TextFormat, 0, 1, QTextCharFormat()}});
    EXPECT_EQ(text->text(), "ab");
    EXPECT_FALSE(view().hasMarkedText());
}

// An input method answers its reset with an empty preedit, often only after
// the editing has ended: that event belongs to no composition, and the text
// still selected keeps what it holds.
TEST_F(InputMethodTest, AnEmptyPreeditAfterTheEditingEndedLeavesTheSelectedTextAlone) {
    for (const bool byEscape : {true, false}) {
        auto text = edited("hello");
        preedit(QStringLiteral("ka"));
        if (byEscape)
            QTest::keyClick(&view(), Qt::Key_Escape);
        else
            view().setEditMode(NGXView::SelectObjects{});
        ASSERT_FALSE(view().isEditingText());
        const std::string kept = text->text();
        QInputMethodEvent reset;
        QApplication::sendEvent(&view(), &reset);
        EXPECT_EQ(text->text(), kept) << byEscape;
        EXPECT_FALSE(view().isEditingText()) << byEscape;
        document.setSelectedObjects({});
    }
}

// The input method takes the canvas's keys only while the canvas says it
// takes input, which it asks when the focus comes and when it is told: a
// selected text, on which a composition may begin, takes input too, and the
// canvas tells the input method when that changes under the focus.
TEST_F(InputMethodTest, TheInputMethodIsOnForASelectedTextAndToldWhenThatChanges) {
    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("old");
        return t;
    });
    auto rect = add([](NGXDocument& d) { return d.createRectObject(); });
    controller.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&controller));
    view().setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(view().hasFocus());
    QSignalSpy told(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged);
    struct Step {
        const char* what;
        std::function<void()> act;
        bool enabled;
    };
    const Step steps[] = {
        {"a text selected", [&] { document.setSelectedObjects({text}); }, true},
        {"a text and a shape",
         [&] {
             document.setSelectedObjects({text, rect});
         },
         false},
        {"the text again", [&] { document.setSelectedObjects({text}); }, true},
        {"its editing begun", [&] { QTest::keyClick(&view(), Qt::Key_Return); }, true},
        {"its editing ended", [&] { QTest::keyClick(&view(), Qt::Key_Escape); }, true},
        {"nothing selected", [&] { document.setSelectedObjects({}); }, false},
    };
    for (const Step& step : steps) {
        told.clear();
        step.act();
        EXPECT_EQ(view().inputMethodQuery(Qt::ImEnabled).toBool(), step.enabled) << step.what;
        EXPECT_GE(told.count(), 1) << step.what;
    }
}

TEST_F(InputMethodTest, ClausesAreUnderlinedTheConvertingOneBlack) {
    auto text = edited("");
    const QString marked = QStringLiteral("abcde");
    preedit(marked, {{QInputMethodEvent::TextFormat, 0, 2, underline(QColor(Qt::blue))},
                     {QInputMethodEvent::TextFormat, 2, 3, underline()}});
    const auto& runs = text->undeterminedAttribute();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].range.location, 0);
    EXPECT_EQ(runs[0].range.length, 2);
    EXPECT_EQ(runs[1].range.location, 2);
    EXPECT_EQ(runs[1].range.length, 3);
    EXPECT_EQ(runs[0].width, 2);
    EXPECT_EQ(runs[1].width, 2);
    EXPECT_EQ(runs[0].color.components, (std::vector<double>{0, 0, 0, 1}));
    EXPECT_NEAR(runs[1].color.components[0], 2.0 / 3, 1e-9);
    // Without an underlined format there is no run, though the characters are in.
    preedit(QStringLiteral("fg"), {{QInputMethodEvent::TextFormat, 0, 2, QTextCharFormat()}});
    EXPECT_EQ(text->text(), "fg");
    EXPECT_FALSE(view().hasMarkedText());
}

TEST_F(InputMethodTest, TypingOnASelectedTextReplacesItAndOutsideEditingTheAnswersAreEmpty) {
    for (auto q : {Qt::ImEnabled, Qt::ImCursorPosition, Qt::ImAnchorPosition}) EXPECT_EQ(view().inputMethodQuery(q).toLongLong(), 0) << q;
    EXPECT_TRUE(view().inputMethodQuery(Qt::ImCursorRectangle).toRectF().isNull());
    EXPECT_TRUE(view().inputMethodQuery(Qt::ImSurroundingText).toString().isEmpty());
    EXPECT_FALSE(view().selectedRange());

    auto text = add([](NGXDocument& d) {
        auto t = d.createTextObject();
        t->setText("old");
        return t;
    });
    document.setSelectedObjects({text});
    QTest::keyClicks(&view(), QStringLiteral("xy"));
    ASSERT_TRUE(view().isEditingText());
    EXPECT_EQ(text->text(), "xy");
    EXPECT_EQ(view().inputMethodQuery(Qt::ImCursorPosition).toLongLong(), 2);
    EXPECT_TRUE(view().inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_FALSE(view().inputMethodQuery(Qt::ImCursorRectangle).toRectF().isEmpty());
}

}  // namespace

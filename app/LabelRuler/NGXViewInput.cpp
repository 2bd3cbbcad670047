// The canvas as the input method's client: committed text, the composed
// (marked) text with its clause underlines, and the answers the input method
// asks for. The input method counts UTF-16 units, the text its own
// characters; every boundary converts.
#include "NGXView.h"

#include "Document/NGXDocument.h"

#include "NCWColor.h"
#include "NCWNgx.h"
#include "NCWObjectManager.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>

namespace {

DColor focusedTextUnderlineColor() { return DColor::genericRGB(0, 0, 0); }
DColor unfocusedTextUnderlineColor() { return DColor::genericRGB(2.0 / 3, 2.0 / 3, 2.0 / 3); }
constexpr int64_t focusedTextUnderlineWidth = 2;
constexpr int64_t unfocusedTextUnderlineWidth = 2;

// An underlined format is a clause; the converting one is marked by a
// background or a black underline.
std::vector<NCWText::UndeterminedMark> underlineRuns(const QList<QInputMethodEvent::Attribute>& attributes, NCWText& x) {
    std::vector<NCWText::UndeterminedMark> runs;
    // Attribute positions count from the start of the marked text, so the selection must already
    // begin there when this is called. b is that start in UTF-16 units.
    const int64_t b = x.convertIndexFromApp(x.selectionStart());
    for (const auto& a : attributes) {
        // Cursor and other attributes carry no clause, and empty or negative ranges could not be
        // underlined.
        if (a.type != QInputMethodEvent::TextFormat || a.length <= 0 || a.start < 0) continue;
        const QTextCharFormat format = a.value.value<QTextFormat>().toCharFormat();
        if (!format.fontUnderline() && format.underlineStyle() == QTextCharFormat::NoUnderline) continue;
        const QColor colour = format.underlineColor();
        // A colour that was not set also reads as zero in all three parts, so black counts only
        // when the colour is valid and was really given.
        const bool current = format.background().style() != Qt::NoBrush ||
                             (colour.isValid() && colour.red() == 0 && colour.green() == 0 && colour.blue() == 0 &&
                              format.hasProperty(QTextFormat::TextUnderlineColor));
        // Both ends are converted and the length is taken from the difference: an emoji can be two
        // units for the input method and one character for the text, so a.length cannot be used
        // directly.
        const int64_t start = x.convertIndexFromCore(b + a.start);
        const int64_t end = x.convertIndexFromCore(b + a.start + a.length);
        NCWText::UndeterminedMark mark;
        mark.range = {start, end - start};
        mark.color = current ? focusedTextUnderlineColor() : unfocusedTextUnderlineColor();
        mark.width = current ? focusedTextUnderlineWidth : unfocusedTextUnderlineWidth;
        runs.push_back(mark);
    }
    return runs;
}

}  // namespace

// Null whenever no text is being edited in place; the methods below take that as having nothing to
// answer or change.
std::shared_ptr<NCWText> NGXView::editedText() const {
    const auto* e = std::get_if<EditText>(&editMode_);
    return e ? e->textObject : nullptr;
}

// The shared pointer in the result keeps the text alive through the caller's edit, even if the
// editing mode changes meanwhile.
std::optional<std::pair<std::shared_ptr<NCWText>, std::string>> NGXView::editTargetData(const QString& string) const {
    std::shared_ptr<NCWText> x = editedText();
    if (!x) return std::nullopt;
    return std::pair{std::move(x), string.toStdString()};
}

// A cursor inside the composition leaves the selection ending short of the marked text. With
// marked text at 4 to 7 and the cursor at 5, the selection is 4 to 5, and new text would leave two
// old characters behind; stretched to 4 to 7, it replaces them all.
void NGXView::reachOverMarkedText(NCWText& text) {
    if (!composing_ || !markedTextEnd_) return;
    const int64_t start = text.selectionStart();
    // A remembered end that lies before the selection or past the text no longer fits and is
    // ignored.
    if (*markedTextEnd_ > start && *markedTextEnd_ <= text.charCount()) text.setSelection(start, *markedTextEnd_);
}

void NGXView::insertText(const QString& string) {
    startTextEditIfTextObjectSelected(true, true);
    const auto target = editTargetData(string);
    if (!target) return;
    const std::shared_ptr<NCWText>& x = target->first;
    const std::string& plain = target->second;
    // Has to come before the edit, so that the committed text takes the place of the whole
    // composition and not only of the part before the cursor.
    reachOverMarkedText(*x);
    x->edit([&](NCWText& t) { t.addText(plain); });
    x->setUndeterminedAttribute({});
    // The marks, the flag and the remembered end describe one composition and are cleared
    // together; an end left behind could stretch a later selection.
    composing_ = false;
    markedTextEnd_.reset();
    if (document_) {
        document_->updateTableCellSizeIfNeeded();
        document_->notifyObjectsParameterModification();
    }
    update();
}

// Replaces the previous composition with string. Afterwards the selection runs from the start of
// the marked text to the cursor, and markedTextEnd_ keeps its real end for the next call.
void NGXView::setMarkedText(const QString& string, std::optional<int64_t> cursorInMarked,
                            std::optional<std::pair<int64_t, int64_t>> replacement,
                            const QList<QInputMethodEvent::Attribute>& attributes) {
    startTextEditIfTextObjectSelected(true, false);
    const auto target = editTargetData(string);
    if (!target) {
        // No text can take the composition, so the input method is told to drop it as well and
        // does not go on composing unseen.
        if (QInputMethod* im = QGuiApplication::inputMethod()) im->reset();
        return;
    }
    const std::shared_ptr<NCWText>& x = target->first;
    if (replacement)
        x->setSelection(x->convertIndexFromCore(replacement->first),
                        x->convertIndexFromCore(replacement->first + replacement->second));
    const std::string& plain = target->second;
    // A range named by the input method takes precedence; only without one is the previous
    // composition replaced.
    if (!replacement) reachOverMarkedText(*x);
    // An empty string or a single space removes the marked text and ends the composition, leaving
    // a plain caret.
    if (string == QStringLiteral(" ") || string.isEmpty()) {
        x->edit([](NCWText& t) { t.deleteString(0); });
        x->setCaret(x->selectionEnd());
        x->setUndeterminedAttribute({});
        composing_ = false;
        markedTextEnd_.reset();
    } else {
        // Read before the edit, because adding the text moves the selection behind it and the
        // start would be lost.
        const int64_t m = x->selectionStart();
        x->edit([&](NCWText& t) { t.addText(plain); });
        // Taken while the selection still ends behind the new text; the cursor placed next may
        // move it back.
        markedTextEnd_ = x->selectionEnd();
        const int64_t u = string.size();
        // The cursor is counted back from the end in UTF-16 units: 5 units ending at 12 with the
        // cursor at 2 give 12 - 3 = 9, two units after the start at 7. A cursor at the very end
        // needs no move.
        if (cursorInMarked && *cursorInMarked < u)
            x->setCaret(x->convertIndexFromCore(x->convertIndexFromApp(x->selectionEnd()) - (u - *cursorInMarked)));
        // Comes after the caret is placed, and before underlineRuns, which measures the clauses
        // from this start.
        x->setSelectionStart(m);
        composing_ = true;
    }
    x->setUndeterminedAttribute(underlineRuns(attributes, *x));
    if (document_) {
        document_->updateTableCellSizeIfNeeded();
        document_->notifyObjectsParameterModification();
    }
    update();
}

// Ends the composition but keeps its characters in the text as they stand; only the marks and the
// composition's state go.
void NGXView::unmarkText() {
    const std::shared_ptr<NCWText> x = editedText();
    if (!x) return;
    x->setUndeterminedAttribute({});
    composing_ = false;
    markedTextEnd_.reset();
    update();
}

bool NGXView::hasMarkedText() const {
    const std::shared_ptr<NCWText> x = editedText();
    return x && x->hasEnteringText();
}

// Answers with a start and a length in UTF-16 units, both ends converted separately.
std::optional<std::pair<int64_t, int64_t>> NGXView::selectedRange() const {
    const std::shared_ptr<NCWText> x = editedText();
    if (!x) return std::nullopt;
    const int64_t s = x->convertIndexFromApp(x->selectionStart());
    return std::pair<int64_t, int64_t>{s, x->convertIndexFromApp(x->selectionEnd()) - s};
}

QRectF NGXView::firstRect() const {
    const std::shared_ptr<NCWText> x = editedText();
    if (!x || !document_ || !window()) return {};
    auto& self = const_cast<NGXView&>(*this);
    const DRect r = document_->ngx().sheet().objectManager().getSelectedObjRect(*x, *self.canvas.iNxCanvas());
    return convertFromNGX(r, this);
}

std::optional<std::pair<int64_t, int64_t>> NGXView::markedRange() const {
    return selectedRange();
}

// The point goes from screen to widget to canvas and then to the label's units, and the character
// found is returned as a UTF-16 index. Without an edited text the answer is 0.
int64_t NGXView::characterIndex(QPoint screen) const {
    const std::shared_ptr<NCWText> x = editedText();
    if (!x || !window()) return 0;
    auto& self = const_cast<NGXView&>(*this);
    const DPoint p = convertToNGX(QPointF(mapFromGlobal(screen)), this);
    // The text finds its character by the label's own units, as for a click.
    return x->convertIndexFromApp(x->getCaretPos(*self.canvas.iNxCanvas(), self.canvas.dPToLPPoint(p)));
}

// Direction belongs to the text as a whole, so the index makes no difference.
bool NGXView::drawsVerticallyForCharacter(int64_t) const {
    const std::shared_ptr<NCWText> x = editedText();
    return x && x->isVertical();
}

QString NGXView::attributedString() const {
    const std::shared_ptr<NCWText> x = editedText();
    return x ? QString::fromStdString(x->storedText()) : QString();
}

std::optional<QString> NGXView::attributedSubstring(int64_t location, int64_t length) const {
    const std::shared_ptr<NCWText> x = editedText();
    if (!x) return std::nullopt;
    const int64_t s = x->convertIndexFromCore(location);
    const int64_t e = x->convertIndexFromCore(location + length);
    return QString::fromStdString(x->subString(s, e - s));
}

void NGXView::updateInputMethod() {
    // The platform asks whether the canvas takes input only when the focus
    // comes to it, unless it is told: editing begun on a canvas that had the
    // focus already would otherwise get no composition at all.
    if (hasFocus())
        if (QInputMethod* im = QGuiApplication::inputMethod())
            im->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImCursorPosition | Qt::ImAnchorPosition |
                       Qt::ImSurroundingText | Qt::ImCurrentSelection);
}

// One event can carry a commit and a new preedit together; the commit is inserted first, so that
// the new composition starts behind it.
void NGXView::inputMethodEvent(QInputMethodEvent* event) {
    std::optional<std::pair<int64_t, int64_t>> replacement;
    // The event gives the replacement relative to the selection, and it is made absolute here:
    // with the selection starting at 10, a start of -3 and a length of 3 become units 7 to 10.
    if (event->replacementLength() != 0)
        if (auto s = selectedRange())
            replacement = std::pair<int64_t, int64_t>{s->first + event->replacementStart(), event->replacementLength()};
    if (!event->commitString().isEmpty()) {
        // insertText writes over the current selection, so selecting the range first is what
        // replaces it.
        if (replacement) {
            if (const std::shared_ptr<NCWText> x = editedText())
                x->setSelection(x->convertIndexFromCore(replacement->first),
                                x->convertIndexFromCore(replacement->first + replacement->second));
        }
        insertText(event->commitString());
        // The range is used up by the commit; handed on to setMarkedText, it would replace text a
        // second time.
        replacement.reset();
    }
    std::optional<int64_t> cursor;
    for (const auto& a : event->attributes())
        if (a.type == QInputMethodEvent::Cursor) cursor = a.start;
    // An empty preedit ends a composition; outside one it must not touch the
    // selection.
    if (!event->preeditString().isEmpty() || (composing_ && event->commitString().isEmpty()))
        setMarkedText(event->preeditString(), cursor, replacement, event->attributes());
    event->accept();
}

QVariant NGXView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const std::shared_ptr<NCWText> x = editedText();
    switch (query) {
        // A composition may also begin on a selected text, and starts its
        // editing: the input method must be on for it as well.
        case Qt::ImEnabled:
            return x != nullptr || textEditCandidate() != nullptr;
        case Qt::ImCursorRectangle: return firstRect();
        // The whole text is given, so the cursor and anchor positions below count from its
        // beginning, in UTF-16 units like the string itself.
        case Qt::ImSurroundingText: return x ? QString::fromStdString(x->storedText()) : QString();
        case Qt::ImCursorPosition:
            return x ? qlonglong(x->convertIndexFromApp(x->selectionEnd())) : qlonglong(0);
        case Qt::ImAnchorPosition:
            return x ? qlonglong(x->convertIndexFromApp(x->selectionStart())) : qlonglong(0);
        case Qt::ImCurrentSelection: {
            if (!x) return QString();
            return QString::fromStdString(x->selectedText());
        }
        default: return QWidget::inputMethodQuery(query);
    }
}

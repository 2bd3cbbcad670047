// In-place text editing: start and stop, the end-of-editing step that commits
// one undo step or removes a text left empty, and the caret blink.
#include "NGXView.h"

#include "Document/NGXDocument.h"

#include "Object/NCWTable.h"
#include "Object/NCWTableCell.h"
#include "Object/NCWText.h"
#include "Object/NCWTextPropertyHolder.h"

#include <QGuiApplication>
#include <QInputMethod>

namespace {

void discardMarkedText() {
    if (QInputMethod* im = QGuiApplication::inputMethod()) im->reset();
}

}  // namespace

void NGXView::startTextEdit(const std::shared_ptr<NCWText>& text, int64_t caret, bool discard) {
    if (!text) return;
    if (discard) discardMarkedText();
    text->setCurrentFlag();
    text->setCaret(caret);
    text->showCaret(*canvas.iNxCanvas());
    setEditMode(EditText{text, caret, std::make_shared<NCWTextPropertyHolder>(*text), std::nullopt});
    if (document_) document_->setEnableUndo(false);
    if (window()) setFocus(Qt::OtherFocusReason);
}

void NGXView::stopTextEdit() {
    bool inCell = false;
    if (document_ && !document_->selectedObjects().empty())
        inCell = std::dynamic_pointer_cast<NCWTable>(document_->selectedObjects().front()) != nullptr;
    setEditMode(inCell ? EditMode(SelectTableCells{}) : EditMode(SelectObjects{}));
    update();
}

void NGXView::textEditEndProcess(const std::shared_ptr<NCWText>& text, const NCWTextPropertyHolder& holder) {
    text->setUndetermined(false);
    text->resetSelect(*canvas.iNxCanvas());
    text->resetCurrentFlag();
    // Compared before a removal: a removed text's engine object is gone.
    const bool changed = NCWTextPropertyHolder(*text).hasChanged(holder);
    bool removed = false;
    if (document_ && text->text().empty() && text->attributeId() == 0 && text->mergeField().empty()) {
        bool cellText = false;
        const auto& selected = document_->selectedObjects();
        if (!selected.empty())
            if (auto table = std::dynamic_pointer_cast<NCWTable>(selected.front()); table && !table->selectedCells.empty())
                cellText = std::dynamic_pointer_cast<NCWText>(table->selectedCells.front()->object()) != nullptr;
        if (!cellText) {
            document_->deleteObject(text);
            removed = true;
        }
    }
    if (document_) {
        if (changed) {
            document_->registerUndoPoint();
        } else if (removed) {
            // The text is gone without an undo step of its own, so the current
            // snapshot must lose it too: otherwise undoing a later edit would
            // bring the empty text back.
            if (const std::optional<QString>& current = document_->currentStateNgxFile())
                document_->saveNGX(*current);
        }
        document_->setEnableUndo(true);
    }
    discardMarkedText();
}

void NGXView::startBlinkCaret() {
    stopBlinkCaret();
    caretVisible = true;
    update();
    drawCaretTimer_->start();
}

void NGXView::stopBlinkCaret() { drawCaretTimer_->stop(); }

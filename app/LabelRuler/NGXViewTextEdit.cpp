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
    markedTextEnd_.reset();
    text->setCurrentFlag();
    text->setCaret(caret);
    text->showCaret(*canvas.iNxCanvas());
    // Started again on the text already edited (a caret moved by the keys or
    // the mouse), the editing goes on: it keeps the state it began with, so
    // that its end still commits what was typed before.
    std::shared_ptr<NCWTextPropertyHolder> holder;
    if (const auto* e = std::get_if<EditText>(&editMode_); e && e->textObject && *e->textObject == *text)
        holder = e->textPropertyHolder;
    if (!holder) holder = std::make_shared<NCWTextPropertyHolder>(*text);
    setEditMode(EditText{text, caret, std::move(holder), std::nullopt});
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
    // The composition ends with the editing: left standing, the empty preedit
    // an input method sends on its reset would be taken for the end of a
    // composition in whatever text is selected next, and empty it.
    composing_ = false;
    markedTextEnd_.reset();
    text->setUndetermined(false);
    text->resetSelect(*canvas.iNxCanvas());
    text->resetCurrentFlag();
    // Compared before a removal: a removed text's engine object is gone.
    const bool changed = NCWTextPropertyHolder(*text).hasChanged(holder);
    bool removed = false;
    if (document_ && text->charCount() == 0 && text->attributeId() == 0 && text->mergeField().empty()) {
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

void NGXView::ngxDocumentWillEditWithinTextEditing(NGXDocument& document) {
    auto* e = std::get_if<EditText>(&editMode_);
    if (!e || !e->textObject || !e->textPropertyHolder || &document != document_) return;
    if (NCWTextPropertyHolder(*e->textObject).hasChanged(*e->textPropertyHolder)) {
        document.registerUndoPoint();
        e->textPropertyHolder = std::make_shared<NCWTextPropertyHolder>(*e->textObject);
    }
}

void NGXView::ngxDocumentDidEditWithinTextEditing(NGXDocument& document) {
    auto* e = std::get_if<EditText>(&editMode_);
    if (!e || !e->textObject || &document != document_) return;
    // The edit just made is its own step already: ending the editing adds none.
    // The editing itself goes on with the same characters selected: ending
    // it here would clear the selection the edit was about.
    e->textPropertyHolder = std::make_shared<NCWTextPropertyHolder>(*e->textObject);
    update();
}

void NGXView::ngxDocumentDidRegisterUndoPoint(NGXDocument& document) {
    auto* e = std::get_if<EditText>(&editMode_);
    if (!e || !e->textObject || &document != document_) return;
    // A command or a panel changed the edited text as a step of its own,
    // whose snapshot holds the typing so far: the end of the editing adds a
    // step only for what changes after it, not one that undoes nothing.
    e->textPropertyHolder = std::make_shared<NCWTextPropertyHolder>(*e->textObject);
}

void NGXView::startBlinkCaret() {
    stopBlinkCaret();
    caretVisible = true;
    update();
    drawCaretTimer_->start();
}

void NGXView::stopBlinkCaret() { drawCaretTimer_->stop(); }

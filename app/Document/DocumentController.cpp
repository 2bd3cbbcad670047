/*
 * Owns the open documents and hands out plain pointers, which hold only until the document leaves
 * the list. New and opened documents both pass through added(), which ties their saves to the
 * recent files and announces them. Closing and removing take them out again, and documentRemoved
 * is emitted while the object still exists.
 */
#include "Document/DocumentController.h"

#include <QApplication>
#include <QFileInfo>

#include <algorithm>

DocumentController& DocumentController::shared() {
    static DocumentController controller;
    return controller;
}

std::vector<NGXDocument*> DocumentController::documents() const {
    std::vector<NGXDocument*> out;
    for (const auto& d : documents_) out.push_back(d.get());
    return out;
}

NGXDocument* DocumentController::newDocument() {
    documents_.push_back(std::make_unique<NGXDocument>());
    return added();
}

NGXDocument* DocumentController::added() {
    NGXDocument* document = documents_.back().get();
    // Whichever way a label is saved (Save, Save As, the close question), its
    // file is a recent one.
    connect(document, &NGXDocument::savedAs, this, &DocumentController::noteNewRecentDocumentURL);
    emit documentAdded(document);
    return document;
}

NGXDocument* DocumentController::openDocument(const QString& path) {
    // The canonical path resolves links, so a file reached under two names finds the same
    // document. It is empty for a missing file, which skips the search.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (!wanted.isEmpty())
        for (const auto& d : documents_)
            if (!d->fileURL().isEmpty() && QFileInfo(d->fileURL()).canonicalFilePath() == wanted) return d.get();
    auto document = std::make_unique<NGXDocument>();
    // Read before it joins the list: a file that fails is dropped here with no signal and no
    // recent entry.
    if (!document->read(path)) return nullptr;
    document->openedFile(path);
    noteNewRecentDocumentURL(path);
    documents_.push_back(std::move(document));
    return added();
}

void DocumentController::saveDocumentAs(NGXDocument& document, const QString& path, std::function<void(bool)> done) {
    document.save(path, false, std::move(done));
}

void DocumentController::closeDocument(NGXDocument& document, std::function<void(bool)> done) {
    // The answer may come later, when the document is already gone; `done` still hears it.
    QPointer<NGXDocument> target(&document);
    document.canClose([this, target, done](bool may) {
        if (may && target) {
            for (auto it = documents_.begin(); it != documents_.end(); ++it)
                if (it->get() == target.data()) {
                    emit documentRemoved(target.data());
                    // Let go once the close question has returned.
                    std::unique_ptr<NGXDocument> leaving = std::move(*it);
                    documents_.erase(it);
                    leaving.release()->deleteLater();
                    break;
                }
        }
        if (done) done(may);
    });
}

// Unlike in closeDocument(), the document has left documents() before the signal goes out, and it
// is destroyed on return.
void DocumentController::removeDocument(NGXDocument& document) {
    const auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == &document; });
    if (it == documents_.end()) return;
    std::unique_ptr<NGXDocument> leaving = std::move(*it);
    documents_.erase(it);
    emit documentRemoved(leaving.get());
}

NGXDocument* DocumentController::currentDocument() const {
    const QWidget* active = QApplication::activeWindow();
    if (!active) return nullptr;
    // The document's widget may be the active window itself or sit inside it.
    for (const auto& d : documents_)
        if (const QWidget* w = d->windowForSheet(); w && (w == active || w->window() == active)) return d.get();
    return nullptr;
}

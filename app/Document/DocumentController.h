#pragma once
// The open documents of the application: new, open (an open file comes to
// the front rather than twice), save as, close, and the document of the
// active window.
#include "Document/NGXDocument.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class DocumentController : public QObject {
    Q_OBJECT
public:
    static DocumentController& shared();

    std::vector<NGXDocument*> documents() const;
    NGXDocument* newDocument();
    // The document of that file, opened with the alerts of an open on, or the
    // one already showing it; none when the file is no label that opens.
    NGXDocument* openDocument(const QString& path);
    // Saves to a new file, which becomes a recent one.
    void saveDocumentAs(NGXDocument& document, const QString& path, std::function<void(bool)> done = {});
    // Asks the document whether it may close and lets it go when it may;
    // `done` hears whether it closed.
    void closeDocument(NGXDocument& document, std::function<void(bool)> done = {});
    // Lets a document go without asking, when the window that showed it is
    // gone; nothing when it is not one of these.
    void removeDocument(NGXDocument& document);
    // The document whose window is the active one, or none.
    NGXDocument* currentDocument() const;

    // The recently opened and saved files, newest first, kept in the settings.
    static constexpr int kMaxRecentDocuments = 10;
    QStringList recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const QString& path);
    void clearRecentDocuments();

signals:
    void documentAdded(NGXDocument* document);
    void documentRemoved(NGXDocument* document);

private:
    NGXDocument* added();
    std::vector<std::unique_ptr<NGXDocument>> documents_;
};

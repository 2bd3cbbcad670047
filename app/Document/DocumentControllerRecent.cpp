#include "AppPreferencesStore.h"
#include "Document/DocumentController.h"

#include <QFileInfo>

namespace {
const QString RecentDocuments = QStringLiteral("General_RecentDocuments");
}  // namespace

QStringList DocumentController::recentDocumentURLs() const {
    return appprefs::object(RecentDocuments).toStringList();
}

void DocumentController::noteNewRecentDocumentURL(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.isEmpty()) return;
    QStringList list = recentDocumentURLs();
    list.removeAll(absolute);
    list.prepend(absolute);
    while (list.size() > kMaxRecentDocuments) list.removeLast();
    appprefs::setObject(RecentDocuments, list);
}

void DocumentController::clearRecentDocuments() { appprefs::remove(RecentDocuments); }

/*
 * Keeps the recent files as one list of absolute paths in the preferences store, read afresh on
 * each call, so no copy is held in memory.
 */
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
    // Another editor may have opened labels since this one last looked.
    appprefs::update(RecentDocuments, [&absolute](const std::optional<QVariant>& stored) {
        QStringList list = stored ? stored->toStringList() : QStringList{};
        // Removing before prepending moves a known file to the front without a duplicate: noting b
        // in a, b, c gives b, a, c.
        list.removeAll(absolute);
        list.prepend(absolute);
        while (list.size() > kMaxRecentDocuments) list.removeLast();
        return std::optional<QVariant>(list);
    });
}

void DocumentController::clearRecentDocuments() { appprefs::remove(RecentDocuments); }

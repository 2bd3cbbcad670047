#include "FileDialogFolder.h"

#include "AppPreferences.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace FileDialogFolder {

QString start() {
    // Kept in the settings, so that a restart does not send the user back to
    // the documents folder to find the files of yesterday's work again.
    if (const std::optional<QString> last = AppPreferences::General::lastDialogFolder();
        last && !last->isEmpty() && QFileInfo(*last).isDir())
        return *last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void remember(const QString& chosen) {
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    AppPreferences::General::setLastDialogFolder(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    // Written at once: an editor ended by its session or a crash keeps it too.
    AppPreferences::synchronize();
}

void follow(QFileDialog& dialog) {
    dialog.setDirectory(start());
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog, [](const QStringList& files) {
        if (!files.isEmpty()) remember(files.front());
    });
}

}  // namespace FileDialogFolder

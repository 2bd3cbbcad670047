#include "FileDialogFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

}  // namespace

namespace FileDialogFolder {

QString start() {
    if (const QString& last = lastFolder(); !last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void remember(const QString& chosen) {
    if (chosen.isEmpty()) return;
    const QFileInfo info(chosen);
    lastFolder() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

void follow(QFileDialog& dialog) {
    dialog.setDirectory(start());
    QObject::connect(&dialog, &QFileDialog::filesSelected, &dialog, [](const QStringList& files) {
        if (!files.isEmpty()) remember(files.front());
    });
}

}  // namespace FileDialogFolder

// Saving and closing, with the rescue of a linked database that lives only in
// the temporary directory.
#include "Document/NGXDocument.h"

#include "AlertTitle.h"
#include "AppDelegate.h"
#include "CommonOperateWrapper.h"
#include "Database/CSVDatabase.h"
#include "Document/DocumentAlerts.h"
#include "Document/SnapshotHistory.h"
#include "FileDialogFolder.h"

#include "NCWDatabaseManager.h"
#include "NCWSheet.h"
#include "Object/NCWObject.h"
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextDocument>

NGXDocument::DatabaseSavePanel NGXDocument::databaseSavePanel;
NGXDocument::UntitledCloseQuestion NGXDocument::untitledCloseQuestion;
NGXDocument::FailedCloseSaveQuestion NGXDocument::failedCloseSaveQuestion;
NGXDocument::ExternalChangeQuestion NGXDocument::externalChangeQuestion;
NGXDocument::RevertQuestion NGXDocument::revertQuestion;

namespace {

void showSavePanel(QWidget* parent, const QString& proposed, std::function<void(std::optional<QString>)> done) {
    if (NGXDocument::databaseSavePanel) {
        NGXDocument::databaseSavePanel(parent, proposed, std::move(done));
        return;
    }
    auto* panel = new QFileDialog(parent);
    FileDialogFolder::follow(*panel);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setWindowModality(Qt::WindowModal);
    panel->setLabelText(QFileDialog::LookIn, QCoreApplication::translate("NGXDocument", "Database file (*.csv) will be saved."));
    panel->setNameFilter(QStringLiteral("*.csv"));
    panel->setDefaultSuffix(QStringLiteral("csv"));
    panel->selectFile(proposed);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The platform asks before replacing a file; the copy refuses to replace
    // one anyway.
    panel->setOption(QFileDialog::DontConfirmOverwrite, true);
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, done](int result) {
        const QStringList chosen = panel->selectedFiles();
        if (result != QDialog::Accepted || chosen.isEmpty()) done(std::nullopt);
        else done(chosen.front());
    });
    panel->open();
}

// The same dialog as Save As: a name typed without the suffix is given it,
// not written as a file the editor would not offer to open.
std::optional<QString> askSaveAsPath(QWidget* parent) {
    QFileDialog panel(parent, QCoreApplication::translate("NGXDocument", "Save As"));
    FileDialogFolder::follow(panel);
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilter(QStringLiteral("Nuvex labels (*.ngx)"));
    panel.setDefaultSuffix(QStringLiteral("ngx"));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
    return panel.selectedFiles().front();
}

// The questions name labels and paths, which may hold anything a file name
// can: one that looks like markup is shown as the characters it has. The
// informative line has no format of its own, so its text is escaped.
QString plainInformative(const QString& text) {
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

std::optional<QString> askUntitled(QWidget* parent) {
    if (NGXDocument::untitledCloseQuestion) return NGXDocument::untitledCloseQuestion(parent);
    QMessageBox box(parent);
    // Named, as its window is: with several labels open, Quit asks about
    // each in turn.
    const QString name = alertTitle(parent);
    box.setWindowTitle(name);
    box.setTextFormat(Qt::PlainText);
    box.setText(QCoreApplication::translate("NGXDocument", "Do you want to save the changes made to the label “%1”?")
                    .arg(name));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    // The answer that closes without saving says so. Each answer has its
    // own Alt key (the platform's texts give Save and Cancel none); Return
    // and Escape keep meaning Save and Cancel.
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("NGXDocument", "&Save"));
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("NGXDocument", "Do&n't Save"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("NGXDocument", "&Cancel"));
    box.setEscapeButton(QMessageBox::Cancel);
    WindowPlacement::fitTitle(box);
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel) return std::nullopt;
    if (answer == QMessageBox::Discard) return QString();
    return askSaveAsPath(parent);
}

std::optional<QString> askAfterFailedCloseSave(QWidget* parent, const QString& path) {
    if (NGXDocument::failedCloseSaveQuestion) return NGXDocument::failedCloseSaveQuestion(parent, path);
    QMessageBox box(parent);
    const QString name = alertTitle(parent);
    box.setWindowTitle(name);
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(QCoreApplication::translate("NGXDocument", "The label “%1” could not be saved.").arg(name));
    box.setInformativeText(
        plainInformative(path + QStringLiteral("\n\n") +
                         QCoreApplication::translate("NGXDocument",
                                                     "Save it under another name, or close it "
                                                     "without saving your changes?")));
    QPushButton* saveAs =
        box.addButton(QCoreApplication::translate("NGXDocument", "&Save As…"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QCoreApplication::translate("NGXDocument", "Do&n't Save"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("NGXDocument", "&Cancel"), QMessageBox::RejectRole);
    // Nothing is lost by the default.
    box.setDefaultButton(saveAs);
    box.setEscapeButton(cancel);
    WindowPlacement::fitTitle(box);
    box.exec();
    if (box.clickedButton() == discard) return QString();
    if (box.clickedButton() != saveAs) return std::nullopt;
    return askSaveAsPath(parent);
}

NGXDocument::ExternalChangeAnswer askExternalChange(QWidget* parent, const QString& path) {
    if (NGXDocument::externalChangeQuestion) return NGXDocument::externalChangeQuestion(parent, path);
    QMessageBox box(parent);
    box.setWindowTitle(alertTitle(parent));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(QCoreApplication::translate("NGXDocument",
                                            "The file of the label “%1” has been changed by another program.")
                    .arg(QFileInfo(path).completeBaseName()));
    box.setInformativeText(QCoreApplication::translate(
        "NGXDocument", "Save your changes over it anyway, or revert to the label as the file holds it now?"));
    QPushButton* anyway =
        box.addButton(QCoreApplication::translate("NGXDocument", "Save Anyway"), QMessageBox::AcceptRole);
    QPushButton* revert =
        box.addButton(QCoreApplication::translate("NGXDocument", "Revert"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Nothing is lost by the default: neither version is written over.
    box.setDefaultButton(cancel);
    WindowPlacement::fitTitle(box);
    box.exec();
    if (box.clickedButton() == anyway) return NGXDocument::ExternalChangeAnswer::SaveAnyway;
    if (box.clickedButton() == revert) return NGXDocument::ExternalChangeAnswer::Revert;
    return NGXDocument::ExternalChangeAnswer::Cancel;
}

bool askRevert(QWidget* parent, LabelVersions::Kind kind) {
    if (NGXDocument::revertQuestion) return NGXDocument::revertQuestion(parent, kind);
    QMessageBox box(parent);
    box.setWindowTitle(alertTitle(parent));
    box.setIcon(QMessageBox::Warning);
    box.setText(
        kind == LabelVersions::Kind::Opened
            ? QCoreApplication::translate("NGXDocument", "Revert to the label as it was last opened?")
            : QCoreApplication::translate("NGXDocument", "Revert to the label as it was last saved?"));
    box.setInformativeText(QCoreApplication::translate("NGXDocument",
                                                       "The label's file is replaced by that version. The "
                                                       "changes since then are lost and cannot be undone."));
    QPushButton* revert =
        box.addButton(QCoreApplication::translate("NGXDocument", "Revert"), QMessageBox::DestructiveRole);
    box.setDefaultButton(box.addButton(QMessageBox::Cancel));
    WindowPlacement::fitTitle(box);
    box.exec();
    return box.clickedButton() == revert;
}

// The records held from a temporary database whose copy is gone (a cleaner
// of the temporary folder took it while the label was open), written as a
// CSV file at `path` in the order the grid shows them, with the field names
// first when the label reads them from the first row. An existing file is
// never replaced, and a write that fails leaves no part of the file behind.
bool writeHeldRecords(const CSVDatabase& database, const QString& path) {
    const CSVDatabase::Snapshot records = database.snapshot();
    const qsizetype first = records.displayLineNo() ? 1 : 0;  // not the record-number column
    auto line = [first](const QStringList& cells) {
        QStringList out;
        for (qsizetype i = first; i < cells.size(); ++i) out << CommonOperateWrapper::csvCell(cells[i]);
        return out.join(u',') + u'\n';
    };
    QString csv;
    if (database.headerRowContainsFieldNames) csv += line(records.fieldName());
    for (int row = 0; row < records.numberOfRows(); ++row) {
        const std::optional<QStringList> cells = records.rowArray(row);
        if (!cells) return false;
        csv += line(*cells);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    if (file.write(csv.toUtf8()) < 0 || !file.flush()) {
        file.close();
        QFile::remove(path);
        return false;
    }
    return true;
}

}  // namespace

bool NGXDocument::isTemporaryDatabase() {
    const QString path = QString::fromStdString(ngx_->sheet().databaseManager().filePath());
    return isTemporaryDatabasePath(path);
}

bool NGXDocument::isTemporaryDatabasePath(const QString& path) {
    if (path.isEmpty()) return false;
    // The shared temporary folder (/tmp) is also where users keep files of
    // their own; only the copies the editor makes there, in the private
    // folders named after it, are temporary.
    QString temp = QDir::tempPath();
    if (!temp.endsWith(QLatin1Char('/'))) temp += QLatin1Char('/');
    const QString ours = temp + AppDelegate::appID() + QLatin1Char('.');
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return absolute.startsWith(ours) && absolute.indexOf(QLatin1Char('/'), ours.size()) > 0;
}

void NGXDocument::saveDocument(std::function<void(bool)> done) {
    if (fileURL_.isEmpty()) {
        if (done) done(false);
        return;
    }
    save(fileURL_, false, std::move(done));
}

void NGXDocument::save(const QString& path, bool autosave, std::function<void(bool)> done) {
    if (autosave || !isTemporaryDatabase()) return saveOver(path, autosave, done);
    // A label whose database is only a temporary copy is written once the
    // copy has a home, so that the file names it; refused, nothing is written
    // (no label is left pointing into the temporary folder).
    QPointer<NGXDocument> self(this);
    saveTempDatabaseFile([self, path, done](bool rescued) {
        if (self && rescued) return self->saveOver(path, false, done);
        if (done) done(false);
    });
}

void NGXDocument::saveOver(const QString& path, bool autosave, const std::function<void(bool)>& done) {
    if (fileURL_.isEmpty() || path != fileURL_) return writeFile(path, autosave, done);
    // An autosave of a change that came to nothing (a link made and unmade,
    // a dialog that only looked) leaves the file as it is. Save itself
    // writes: the user asked for it.
    const QByteArray content = contentHash();
    const bool changed = content.isEmpty() || content != cleanContent_;
    const bool theirs = fileChangedOnDisk();
    if (!changed && autosave) {
        takeCleanState();
        if (done) done(true);
        return;
    }
    if (theirs) {
        autosaveTimer_.stop();
        switch (askExternalChange(window_, path)) {
            case ExternalChangeAnswer::Cancel:
                if (done) done(false);
                return;
            case ExternalChangeAnswer::Revert: {
                const bool reloaded = reloadFromFile();
                if (done) done(reloaded);
                return;
            }
            case ExternalChangeAnswer::SaveAnyway:
                break;
        }
    }
    writeFile(path, autosave, done);
}

void NGXDocument::writeFile(const QString& path, bool autosave, const std::function<void(bool)>& done) {
    const bool ok = write(path);
    if (ok) {
        // A file saved to for the first time has no versions of its own yet;
        // what another label of that name left behind is not its.
        if (path != fileURL_) LabelVersions::forget(path);
        fileURL_ = path;
        diskStamp_ = FileStamp::of(path);
        cleanContent_ = LabelVersions::contentHash(path);
        takeCleanState();
        if (!autosave) {
            LabelVersions::noteSaved(path);
            emit savedAs(path);
        }
    } else if (!closing_) {
        DocumentAlerts::show(window_, QCoreApplication::translate("NGXDocument", "The label could not be saved.") +
                                          QStringLiteral("\n") + path);
    }
    writeFailed_ = !ok;
    if (done) done(ok);
}

void NGXDocument::canClose(std::function<void(bool)> answer) {
    auto closeQuestion = [this, answer] {
        autosaveTimer_.stop();
        if (!isDocumentEdited()) return answer(true);
        if (!fileURL_.isEmpty()) return closeSavingInPlace(answer);
        const std::optional<QString> target = askUntitled(window_);
        if (!target) return answer(false);
        if (target->isEmpty()) return answer(true);
        save(*target, false, answer);
    };
    if (isTemporaryDatabase() && !fileURL_.isEmpty()) {
        saveTempDatabaseFile([closeQuestion, answer](bool rescued) {
            if (rescued) closeQuestion();
            else answer(false);
        });
        return;
    }
    closeQuestion();
}

void NGXDocument::closeSavingInPlace(const std::function<void(bool)>& answer) {
    // A label whose file can no longer be written (its folder gone read-only,
    // its drive pulled) would otherwise hold its window, and Quit, for good:
    // the user chooses another file or to let the changes go. A save the user
    // cancelled (another program's write) keeps the window as it is.
    const QString path = fileURL_;
    writeFailed_ = false;
    bool saved = false;
    {
        const QScopedValueRollback<bool> quiet(closing_, true);
        save(path, true, [&saved](bool ok) { saved = ok; });
    }
    if (saved) return answer(true);
    if (!writeFailed_) return answer(false);
    const std::optional<QString> target = askAfterFailedCloseSave(window_, path);
    if (!target) return answer(false);
    if (target->isEmpty()) return answer(true);
    save(*target, false, answer);
}

void NGXDocument::saveTempDatabaseFile(std::function<void(bool)> completion) {
    if (!isTemporaryDatabase()) return;
    const QString temp = QString::fromStdString(ngx_->sheet().databaseManager().filePath());
    DocumentAlerts::show(nullptr, QCoreApplication::translate(
                                      "NGXDocument",
                                      "Temporary Database exists in workspace. Save Label files (*.ngx) and Database file (*.csv)."));
    // The answer is the panel's, and a panel needs a window to stand on.
    // Every window gives its document itself before it can save or close,
    // so only a caller holding a document without one waits here for good.
    if (!window_) return;
    QPointer<NGXDocument> self(this);
    showSavePanel(window_, QFileInfo(temp).fileName(), [self, temp, completion](std::optional<QString> chosen) {
        if (!self || !chosen) {
            if (completion) completion(false);
            return;
        }
        // QFile::copy never replaces an existing file: choosing one fails.
        // A copy that is gone leaves the records the label still holds.
        const bool taken = QFileInfo::exists(*chosen);
        const bool written = QFileInfo::exists(temp)
                                 ? QFile::copy(temp, *chosen)
                                 : self->database && writeHeldRecords(*self->database, *chosen);
        if (!written) {
            qWarning("Could not copy the database %s to %s", qPrintable(temp), qPrintable(*chosen));
            // Without a word the refused save or close looks like a click
            // that did nothing, and the panel gave no warning of the name.
            const QString why =
                taken ? QCoreApplication::translate("NGXDocument",
                                                    "The database file could not be saved: a file of that name "
                                                    "already exists. Choose another name.")
                      : QCoreApplication::translate("NGXDocument", "The database file could not be saved.");
            DocumentAlerts::show(self->window_, why + QStringLiteral("\n") + *chosen);
            if (completion) completion(false);
            return;
        }
        self->linkSavedDatabase(*chosen);
        if (completion) completion(true);
    });
}

void NGXDocument::linkSavedDatabase(const QString& path) {
    NCWDatabaseManager& db = ngx_->sheet().databaseManager();
    const QList<DatabaseJoinField> joins = joinFields();
    db.connect(path.toStdString(), 0);
    setDatabaseField(joins);
    for (const auto& o : allObjects(false))
        if (const std::string field = o->mergeField(); !field.empty()) db.link(*o, field);
}

// ---- the file on disk and the versions of the label

void NGXDocument::openedFile(const QString& path) {
    fileURL_ = path;
    diskStamp_ = FileStamp::of(path);
    LabelVersions::noteOpened(path);
}

bool NGXDocument::fileChangedOnDisk() {
    if (fileURL_.isEmpty() || !diskStamp_) return false;
    const std::optional<FileStamp> now = FileStamp::of(fileURL_);
    // A file that is gone holds nothing a save would write over.
    if (!now) return false;
    if (!now->sameContent(*diskStamp_)) return true;
    diskStamp_ = now;  // touched only
    return false;
}

bool NGXDocument::reloadIfChangedOnDisk() {
    if (isDocumentEdited() || !fileChangedOnDisk()) return false;
    // Every activation of the window asks, and closing the alert of a file
    // that does not open activates it again: that file is reported once.
    // A save still asks before it goes over the file.
    const std::optional<FileStamp> now = FileStamp::of(fileURL_);
    if (now && unreadStamp_ && now->sameContent(*unreadStamp_)) return false;
    if (reloadFromFile()) {
        unreadStamp_.reset();
        return true;
    }
    unreadStamp_ = now;
    return false;
}

std::optional<QString> NGXDocument::revertCopy(LabelVersions::Kind kind) const {
    if (fileURL_.isEmpty()) return std::nullopt;
    return LabelVersions::copy(fileURL_, kind);
}

bool NGXDocument::revertTo(LabelVersions::Kind kind) {
    const std::optional<QString> copy = revertCopy(kind);
    if (!copy || !askRevert(window_, kind)) return false;
    if (!LabelVersions::replaceWith(fileURL_, *copy)) {
        DocumentAlerts::show(window_,
                             QCoreApplication::translate("NGXDocument", "The label could not be reverted.") +
                                 QStringLiteral("\n") + fileURL_);
        return false;
    }
    return reloadFromFile();
}

bool NGXDocument::reloadFromFile() {
    autosaveTimer_.stop();
    if (!openNgxFile(fileURL_, true)) {
        DocumentAlerts::show(window_,
                             QCoreApplication::translate("NGXDocument", "The label could not be opened.") +
                                 QStringLiteral("\n") + fileURL_);
        return false;
    }
    // A file that links no database leaves none of the label read before.
    if (!ngx_->sheet().databaseManager().hasDatabase()) database.reset();
    diskStamp_ = FileStamp::of(fileURL_);
    cleanContent_ = contentHash();  // as the label shows it, brought into line
    takeCleanState();
    notifyObjectsParameterModification();
    markNeedsDisplay();
    emit reloaded();
    return true;
}

void NGXDocument::takeCleanState() {
    changedPastHistory_ = false;
    undoManager_.stack.setClean();
    noteEdited();
}

QByteArray NGXDocument::contentHash() {
    if (!historyFolder_.isEmpty() && !QFileInfo(historyFolder_).isDir())
        historyFolder_ = SnapshotHistory::makeFolder();
    if (historyFolder_.isEmpty()) return QByteArray();
    const QString scratch = QDir(historyFolder_).filePath(QStringLiteral("content.ngx"));
    const QByteArray hash = saveNGX(scratch) ? LabelVersions::contentHash(scratch) : QByteArray();
    QFile::remove(scratch);
    return hash;
}

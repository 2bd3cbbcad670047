// Saving and closing, with the rescue of a linked database that lives only in
// the temporary directory.
#include "Document/NGXDocument.h"

#include "AlertTitle.h"
#include "AppDelegate.h"
#include "Document/DocumentAlerts.h"
#include "FileDialogFolder.h"

#include "Object/NCWObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

NGXDocument::DatabaseSavePanel NGXDocument::databaseSavePanel;
NGXDocument::UntitledCloseQuestion NGXDocument::untitledCloseQuestion;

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

std::optional<QString> askUntitled(QWidget* parent) {
    if (NGXDocument::untitledCloseQuestion) return NGXDocument::untitledCloseQuestion(parent);
    QMessageBox box(parent);
    // Named, as its window is: with several labels open, Quit asks about
    // each in turn.
    const QString name = alertTitle(parent);
    box.setWindowTitle(name);
    box.setText(QCoreApplication::translate("NGXDocument", "Do you want to save the changes made to the label “%1”?")
                    .arg(name));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    // The answer that closes without saving says so.
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("NGXDocument", "Don't Save"));
    const int answer = box.exec();
    if (answer == QMessageBox::Cancel) return std::nullopt;
    if (answer == QMessageBox::Discard) return QString();
    const QString path =
        QFileDialog::getSaveFileName(parent, QString(), FileDialogFolder::start(), QStringLiteral("*.ngx"));
    if (path.isEmpty()) return std::nullopt;
    FileDialogFolder::remember(path);
    return path;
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
    if (autosave || !isTemporaryDatabase()) return writeFile(path, autosave, done);
    // A label whose database is only a temporary copy is written once the
    // copy has a home, so that the file names it; refused, nothing is written
    // (no label is left pointing into the temporary folder).
    QPointer<NGXDocument> self(this);
    saveTempDatabaseFile([self, path, done](bool rescued) {
        if (self && rescued) return self->writeFile(path, false, done);
        if (done) done(false);
    });
}

void NGXDocument::writeFile(const QString& path, bool autosave, const std::function<void(bool)>& done) {
    const bool ok = write(path);
    if (ok) {
        fileURL_ = path;
        changedPastHistory_ = false;
        undoManager_.stack.setClean();
        noteEdited();
        if (!autosave) emit savedAs(path);
    } else {
        DocumentAlerts::show(window_, QCoreApplication::translate("NGXDocument", "The label could not be saved.") +
                                          QStringLiteral("\n") + path);
    }
    if (done) done(ok);
}

void NGXDocument::canClose(std::function<void(bool)> answer) {
    auto closeQuestion = [this, answer] {
        autosaveTimer_.stop();
        if (!isDocumentEdited()) return answer(true);
        if (!fileURL_.isEmpty()) return save(fileURL_, true, answer);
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

void NGXDocument::saveTempDatabaseFile(std::function<void(bool)> completion) {
    if (!isTemporaryDatabase()) return;
    const QString temp = QString::fromStdString(ngx_->sheet().databaseManager().filePath());
    DocumentAlerts::show(nullptr, QCoreApplication::translate(
                                      "NGXDocument",
                                      "Temporary Database exists in workspace. Save Label files (*.ngx) and Database file (*.csv)."));
    if (!window_) {
        // With no window for the panel nothing can be chosen: say so, so a
        // save or close waiting on the answer goes on.
        if (completion) completion(false);
        return;
    }
    QPointer<NGXDocument> self(this);
    showSavePanel(window_, QFileInfo(temp).fileName(), [self, temp, completion](std::optional<QString> chosen) {
        if (!self || !chosen) {
            if (completion) completion(false);
            return;
        }
        // QFile::copy never replaces an existing file: choosing one fails.
        if (!QFile::copy(temp, *chosen)) {
            qWarning("Could not copy the database %s to %s", qPrintable(temp), qPrintable(*chosen));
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

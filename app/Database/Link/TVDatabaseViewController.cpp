/*
 * Lays out the sheet and runs its connect flow. A path gets into the line edit by typing or
 * through browse(), and Connect then either tells the delegate at once or opens the preview, whose
 * OK comes back in databasePreviewViewControllerDidOK(). Both routes save the check boxes, tell
 * the delegate and then accept the sheet, in that order. The boxes are filled from the preferences
 * when the sheet appears, and cancelling writes nothing back. The replaceable file chooser is
 * static, so one setting serves every sheet.
 */
#include "Database/Link/TVDatabaseViewController.h"
#include "FileDialogFolder.h"

#include "AppPreferences.h"
#include "CommonFileWrapper.h"
#include "Database/DatabasePathExtention.h"
#include "Database/Link/DatabaseLinkStrings.h"
#include "Document/DocumentAlerts.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Made on the first call, so it can be set at any point of the start. It begins as an empty
// function, which browse() takes to mean the file dialog.
TVDatabaseViewController::OpenPanel& openPanel() {
    static TVDatabaseViewController::OpenPanel panel;
    return panel;
}

}  // namespace

void TVDatabaseViewController::setOpenPanel(OpenPanel panel) {
    openPanel() = std::move(panel);
}

TVDatabaseViewController::TVDatabaseViewController(QWidget* parent) : LinkSheet(parent) {
    setWindowModality(Qt::WindowModal);
    selectBaseField = new QLabel(this);
    readOnlyField = new QLabel(this);
    connectDatabaseFile = new QLineEdit(this);
    connectDatabaseFile->setMinimumWidth(360);
    browseButton = new QPushButton(this);
    headerRowContainsFieldNames = headerRowButton = new QCheckBox(this);
    replaceDelimiterAndFileEncoding = replaceDeButton = new QCheckBox(this);
    warnField = new QLabel(this);
    warnField->setWordWrap(true);
    cancelButton = new QPushButton(this);
    connectButton = new QPushButton(this);
    connectButton->setDefault(true);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(connectDatabaseFile, 1);
    pathRow->addWidget(browseButton);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(connectButton);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QHBoxLayout;
    heading->addWidget(selectBaseField);
    heading->addStretch();
    heading->addWidget(readOnlyField);
    layout->addLayout(heading);
    layout->addLayout(pathRow);
    layout->addWidget(headerRowButton);
    layout->addWidget(replaceDeButton);
    layout->addWidget(warnField);
    layout->addLayout(buttons);

    setLanguage();
    // textEdited comes only from the user's own edits, not from setText(), so code that fills in
    // the path must call updateConnectButton() itself, as browse() does.
    connect(connectDatabaseFile, &QLineEdit::textEdited, this, [this] { updateConnectButton(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(connectButton, &QPushButton::clicked, this, [this] { connectDatabase(); });
}

void TVDatabaseViewController::setLanguage() {
    setWindowTitle(databaseLinkString("Select Database File"));
    selectBaseField->setText(databaseLinkString("Select Database File"));
    readOnlyField->setText(databaseLinkString("Read-Only"));
    connectDatabaseFile->setPlaceholderText(
        databaseLinkString("Drop down file (csv and txt) here or Browse"));
    browseButton->setText(databaseLinkString("Browse\u2026"));
    headerRowButton->setText(databaseLinkString("Header Row Contains Fields Names"));
    replaceDeButton->setText(databaseLinkString("Replace Delimiter and File Encoding"));
    warnField->setText(databaseLinkString("If the text appears incorrectly and change the file encoding."));
    connectButton->setText(databaseLinkString("Connect"));
    cancelButton->setText(databaseLinkString("Cancel"));
}

// Any text enables Connect, even one space. Whether a file stands under it is asked only in
// connectDatabase().
void TVDatabaseViewController::updateConnectButton() {
    connectButton->setEnabled(!connectDatabaseFile->text().isEmpty());
}

void TVDatabaseViewController::saveSettings() {
    AppPreferences::Database::setDatabaseHeaderRowContainsFieldNames(
        headerRowContainsFieldNames->checkState() == Qt::Checked);
    AppPreferences::Database::setDatabaseHeaderReplaceDelimiterAndFileEncoding(
        replaceDelimiterAndFileEncoding->checkState() == Qt::Checked);
}

void TVDatabaseViewController::restoreSettings() {
    headerRowContainsFieldNames->setChecked(AppPreferences::Database::databaseHeaderRowContainsFieldNames());
    replaceDelimiterAndFileEncoding->setChecked(
        AppPreferences::Database::databaseHeaderReplaceDelimiterAndFileEncoding());
    // The constructor leaves Connect enabled; this turns it off for a path that is still empty
    // when the sheet appears.
    updateConnectButton();
}

void TVDatabaseViewController::browse() {
    // The answer can come after the sheet is deleted; the guarded pointer then reads null and the
    // answer is dropped.
    QPointer<TVDatabaseViewController> self(this);
    auto done = [self](std::optional<QString> path) {
        if (!self || !path) return;
        self->connectDatabaseFile->setText(*path);
        self->updateConnectButton();
    };
    if (const OpenPanel& panel = openPanel()) {
        panel(this, done);
        return;
    }
    // Free-standing, not a sheet: the pane stays usable while it is open.
    auto* dialog = new QFileDialog(nullptr);
    FileDialogFolder::follow(*dialog);
    // Without a parent nothing else deletes the dialog, so it deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::ShowDirsOnly, false);
    QStringList patterns;
    for (DatabasePathExtention ext : {DatabasePathExtention::CSV, DatabasePathExtention::TXT})
        patterns << QStringLiteral("*.") + rawValue(ext);
    // Joined by a space, the two patterns form one filter that lists both kinds together; separate
    // filters would make the user switch between them.
    dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    // With the sheet as context the connection ends when the sheet goes, though the dialog may
    // outlive it.
    connect(dialog, &QFileDialog::fileSelected, this, [done](const QString& file) {
        done(file.isEmpty() ? std::nullopt : std::optional<QString>(file));
    });
    dialog->show();
}

void TVDatabaseViewController::cancel() {
    reject();
}

// The delegate is held as a QObject, so the cast crosses over to the interface. A delegate that is
// gone or does not implement it gives null, and nobody is told.
void TVDatabaseViewController::tellDelegate(const QString& path, bool header) {
    if (auto* target = dynamic_cast<TVDatabaseViewControllerDelegate*>(delegate.data()))
        target->databaseViewControllerDidConnect(*this, path, header);
}

void TVDatabaseViewController::connectDatabase() {
    const QString path = connectDatabaseFile->text();
    if (!CommonFileWrapper::isFileExists(path) || CommonFileWrapper::isDirectoryExists(path)) {
        // The path leads, the fixed words follow: a file name is never a format.
        DocumentAlerts::show(this, path + databaseLinkString(" File was not found"));
        return;
    }
    // On this route nothing is saved or accepted yet: the sheet stays open under the preview, and
    // leaving the preview without OK leaves the preferences as they were.
    if (replaceDelimiterAndFileEncoding->checkState() == Qt::Checked) {
        // An earlier preview that closed has deleted itself and cleared this pointer, so only one
        // still alive is replaced.
        if (vcPreview) vcPreview->deleteLater();
        vcPreview = new TVDatabasePreviewViewController(this);
        vcPreview->setAttribute(Qt::WA_DeleteOnClose);
        vcPreview->delegate = this;
        vcPreview->previewDatabaseFilePath = path;
        vcPreview->stateMarkFieldNameTheFirst = headerRowContainsFieldNames->checkState();
        vcPreview->open();
        return;
    }
    saveSettings();
    tellDelegate(path, headerRowContainsFieldNames->checkState() == Qt::Checked);
    accept();
}

// The preview's header choice wins over the box here. It is set first because saveSettings() reads
// the box: with the box ticked and `header` false, the box is cleared, false is stored and false
// is told. The path passed on is the preview's, not the field's text.
void TVDatabaseViewController::databasePreviewViewControllerDidOK(TVDatabasePreviewViewController&,
                                                                  const QString& path, bool header) {
    headerRowContainsFieldNames->setChecked(header);
    saveSettings();
    tellDelegate(path, header);
    accept();
}

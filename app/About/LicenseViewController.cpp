/*
 * Shows a plain-text licence file in a read-only view with an OK button. The constructor builds
 * the widgets and loads the text once, from the given path or the default one, while the title and
 * button caption are translated at each show.
 */
#include "About/LicenseViewController.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QString L(const char* key) { return QCoreApplication::translate("Localizable", key); }
// A licence file far larger than any real one is not shown.
constexpr qint64 kMaxLicenseBytes = 16 * 1024 * 1024;
}  // namespace

QString LicenseViewController::defaultPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/NuvexEditor.resources/NXELicense.txt");
}

LicenseViewController::LicenseViewController(const QString& path, QWidget* parent)
    : QDialog(parent), font(QFontDatabase::systemFont(QFontDatabase::GeneralFont)) {
    setObjectName(QStringLiteral("LicenseWindow"));
    resize(560, 480);
    auto* layout = new QVBoxLayout(this);
    licenseTextView = new QTextEdit(this);
    licenseTextView->setReadOnly(true);
    layout->addWidget(licenseTextView);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    layout->addWidget(okButton, 0, Qt::AlignRight);
    connect(okButton, &QPushButton::clicked, this, &QDialog::close);
    setLicenseText(path.isEmpty() ? defaultPath() : path);
}

void LicenseViewController::setLicenseText(const QString& path) {
    QFile file(path);
    // A file that cannot be opened or is larger than 16 MiB (16,777,216 bytes) leaves the view
    // empty; the size is tested before anything is read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLicenseBytes) return;
    // Set as plain text, so markup in the file appears as characters instead of being interpreted.
    licenseTextView->setPlainText(QString::fromUtf8(file.readAll()));
    licenseTextView->document()->setDocumentMargin(8.0);
    // One font over the whole text, whatever the file asks for.
    licenseTextView->document()->setDefaultFont(font);
    licenseTextView->setFont(font);
}

void LicenseViewController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    setWindowTitle(L("License"));
    okButton->setText(L("OK"));
}

#include "Alert+EncryptedPDF.h"

#include "Document/DocumentAlerts.h"
#include "LabelRuler/PDFImage.h"

#include <QCoreApplication>

bool alertIfEncryptedPDF(const QUrl& url) {
    if (!url.isLocalFile()) return false;
    if (!PDFImage::isEncrypted(url.toLocalFile())) return false;
    // No parent: the alert belongs to the application, not to one window.
    DocumentAlerts::queue(nullptr, QCoreApplication::translate("Localizable", "Failed to open."));
    return true;
}

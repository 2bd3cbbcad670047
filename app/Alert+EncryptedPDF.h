#pragma once
// Every way of placing a picture from a file asks first: an encrypted PDF is
// refused, with the alert shown once control is back in the event loop.
#include <QUrl>

// True when the file is an encrypted PDF; the alert "Failed to open." is then
// queued (application-modal) and the caller places nothing. The content
// decides, not the name.
bool alertIfEncryptedPDF(const QUrl& url);

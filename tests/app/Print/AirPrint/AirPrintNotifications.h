/*
 * One observer per notification name appends that name to a shared list, which a test can compare
 * whole with the expected sequence at the end.
 */
#pragma once
// Records the print dialog and printer menu notifications in the order posted.
#include "NotificationCenter.h"

#include <QStringList>

#include <vector>

namespace airprint_test {

class PostedNames {
public:
    PostedNames() {
        for (const char* name : {"openPrintDialogNotification", "closePrintDialogNotification",
                                 "disablePrinterMenuNotification", "enablePrinterMenuNotification"}) {
            const QString n = QString::fromLatin1(name);
            // The callback holds this, so the recorder must stay at the address where it was
            // built.
            observers_.emplace_back(n, nullptr, [this, n](const Notification&) { names << n; });
        }
    }
    QStringList names;

private:
    // Declared after names, so destroyed first: no callback held here outlives the list it appends
    // to.
    std::vector<ScopedObserver> observers_;
};

// Each dialog name precedes its menu name; a repeated or swapped post makes the lists unequal.
inline const QStringList kOpenThenClose{
    QStringLiteral("openPrintDialogNotification"), QStringLiteral("disablePrinterMenuNotification"),
    QStringLiteral("closePrintDialogNotification"), QStringLiteral("enablePrinterMenuNotification")};

}  // namespace airprint_test

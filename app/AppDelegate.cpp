/*
 * Computes one identifier on the first call and returns it from then on, so the organisation
 * domain and application name must be set before that call to count.
 */
#include "AppDelegate.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

QString AppDelegate::appID() {
    static const QString id = [] {
        const QString domain = QCoreApplication::organizationDomain();
        QString name = QCoreApplication::applicationName();
        name.remove(u' ');
        if (domain.isEmpty() || name.isEmpty()) return QStringLiteral("org.nuvex.NuvexEditor");
        QStringList parts = domain.split(u'.', Qt::SkipEmptyParts);
        std::reverse(parts.begin(), parts.end());
        parts << name;
        return parts.join(u'.');
    }();
    return id;
}

/*
 * Derives a printer's names from its device, with fallbacks for a printer that has none; the
 * identity string doubles as the JSON the list title is built from.
 */
#include "Printer/Printer.h"

#include "SDKInterface/ZDElement.h"

#include <QJsonDocument>
#include <QJsonObject>

QString SDKPrinter::modelName() const {
    return QString::fromStdString(ZDElementModelName::convertToString(device_ ? device_->modelName()
                                                                              : ZDElementModelNameNumber_Undefined));
}

QString SDKPrinter::identifyName() const {
    return device_ ? QString::fromStdString(device_->identifyName()) : QString();
}

QString SDKPrinter::connectionName() const {
    QString name = modelName();
    QJsonParseError error{};
    QJsonDocument json = QJsonDocument::fromJson(identifyName().toUtf8(), &error);
    // An empty identity is not valid JSON, so the model name is then the title.
    if (error.error != QJsonParseError::NoError || !json.isObject()) return name;
    QJsonObject object = json.object();
    QString connection = object.value(QStringLiteral("Connection Name")).toString();
    QString interface = object.value(QStringLiteral("ModelInterface")).toString();
    // The model name stands in for a missing connection name: model "A1" with interface "USB"
    // gives "A1(USB)", and with connection "Desk" it gives "Desk(USB)".
    if (!connection.isEmpty()) name = connection;
    if (!interface.isEmpty()) name += QStringLiteral("(") + interface + QStringLiteral(")");
    return name;
}

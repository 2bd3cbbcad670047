// The usage record of a print: the stored printer, the printed label and its
// objects, and the print settings in force.
#include "Log/TVLogController.h"
#include "Log/UsageLogKeys.h"

#include "AppPreferences.h"
#include "CommonOperateWrapper.h"
#include "Document/NGXDocument.h"
#include "LabelColor/LabelAppearance.h"

#include "NCWNgx.h"
#include "NCWPaper.h"
#include "NCWSheet.h"
#include "SDKInterface/QSIDevice.h"
#include "SDKInterface/QSIDeviceSearcher.h"
#include "SDKInterface/ZDElement.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString defaultValue = QStringLiteral("null");
constexpr int defaultValueForCopies = 1;
constexpr int errorValueForCopies = -1;
const QString autoLength = QStringLiteral("Auto");
const QString fixedLength = QStringLiteral("Fixed");
const QString landscape = QStringLiteral("Landscape");
const QString portrait = QStringLiteral("Portrait");

TVLogManager::ModelCodeLookup& modelCodeLookup() {
    static TVLogManager::ModelCodeLookup lookup;
    return lookup;
}

std::optional<QString> systemPrinterModelCode(const std::optional<QString>& name) {
    const auto& lookup = modelCodeLookup();
    return lookup ? lookup(name) : std::nullopt;
}

std::optional<QString> driverName() { return AppPreferences::Printer::DriverName(); }

// An SDK printer is stored as its identity, a JSON object.
bool isSDKPrinterName(const QString& name) { return name.startsWith(QLatin1Char('{')); }

std::shared_ptr<QSIDevice> storedDevice(const std::optional<QString>& name) {
    if (!name) return nullptr;
    return QSIDeviceSearcher::deserialize(name->toStdString());
}

QString serialNumber(const std::optional<QString>& name) {
    if (!name) return defaultValue;
    const QJsonDocument json = QJsonDocument::fromJson(name->toUtf8());
    const QJsonValue serial = json.object().value(QLatin1String("Serial Number"));
    return json.isObject() && serial.isString() ? serial.toString() : defaultValue;
}

void put(QVariantMap& record, const char* key, const QVariant& value) { record.insert(QLatin1String(key), value); }
}  // namespace

void TVLogManager::setSystemPrinterModelCode(ModelCodeLookup lookup) { modelCodeLookup() = std::move(lookup); }

QVariantMap TVLogManager::deviceInfo() {
    const std::optional<QString> name = driverName();
    QVariantMap record;
    put(record, kZDDeviceSerialNumberkey, serialNumber(name));
    if (const auto device = storedDevice(name)) {
        put(record, kZDDeviceConnectionTypekey,
            QString::fromStdString(ZDElementModelInterface::convertToString(device->interface())));
        put(record, kZDDeviceNameKey, QString::fromStdString(ZDElementModelName::convertToString(device->modelName())));
    } else {
        const std::optional<QString> code = systemPrinterModelCode(name);
        put(record, kZDDeviceConnectionTypekey, code ? QStringLiteral("AirPrint") : defaultValue);
        put(record, kZDDeviceNameKey, code.value_or(defaultValue));
    }
    return record;
}

QVariantMap TVLogManager::labelInfo(NGXDocument* document) {
    QVariantMap record = deviceInfo();
    if (!document) return record;
    NCWPaper& paper = document->ngx().sheet().paper();
    const NCWMedia media = paper.media();
    const bool isLandscape = paper.orientation() == NCWPaperOrientation::Landscape;
    QString type;
    if (media.printerType() == NCWPrinterType::NX) type = QStringLiteral("Label");
    else if (media.printerType() == NCWPrinterType::HV) type = QStringLiteral("Roll");
    const DPoint margin = paper.margin();

    put(record, kZDLabelEditSourceKey, document->isNew() ? QStringLiteral("New") : QStringLiteral("Other"));
    put(record, kZDLabelMediaIdKey, static_cast<qlonglong>(media.mediaID()));
    put(record, kZDLabelMediaNameKey, QString::fromStdString(media.mediaName(false)));
    put(record, kZDLabelMediaTypeKey, type);
    if (const auto color = LabelAppearance::mediaColorName(*document)) put(record, kZDLabelMediaColorKey, *color);
    put(record, kZDLabelLengthKey, CommonOperateWrapper::mmValue(paper.paperLength()));
    put(record, kZDLabelLengthTypeKey, paper.autoLength() ? autoLength : fixedLength);
    put(record, kZDLabelMarginKey, CommonOperateWrapper::mmValue(isLandscape ? margin.x : margin.y));
    put(record, kZDLabelOrientationKey, isLandscape ? landscape : portrait);
    return record;
}

QVariantMap TVLogManager::objectInfo(NGXDocument* document) {
    QVariantMap record = labelInfo(document);
    if (!document) return record;
    for (const auto& [key, count] : document->allObjectsCount()) record.insert(QString::fromStdString(key), count);
    return record;
}

QVariantMap TVLogManager::printingInfos(NGXDocument* document) {
    QVariantMap record = objectInfo(document);
    const std::optional<QString> name = driverName();
    if (!name) {
        put(record, kZDPrintingCopiesKey, errorValueForCopies);
    } else if (isSDKPrinterName(*name)) {
        put(record, kZDPrintingCopiesKey, static_cast<qlonglong>(AppPreferences::PrintSettings::copies()));
        put(record, kZDPrintingCollateKey, AppPreferences::PrintSettings::collate());
        put(record, kZDPrintingAutoCutKey, AppPreferences::PrintSettings::autoCut());
        put(record, kZDPrintingChainKey, AppPreferences::PrintSettings::chain());
    } else {
        put(record, kZDPrintingCopiesKey, defaultValueForCopies);
    }
    return record;
}

void TVLogManager::sendOveloLog(NGXDocument* document) { sendOveloLog(printingInfos(document)); }

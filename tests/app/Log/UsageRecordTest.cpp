// The usage record of a print: device entries from the stored printer's
// identity, label entries and object counts from the document, and the print
// settings in force.
#include "Log/TVLogController.h"
#include "Log/UsageLogKeys.h"

#include "../AppTestSupport.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "NCWNgx.h"
#include "NCWPaper.h"
#include "NCWSheet.h"
#include "Object/NCWBarcode.h"
#include "Object/NCWGroup.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const auto* const engine = testing::AddGlobalTestEnvironment(new AppEngineEnvironment);

class UsageRecord : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        document = DocumentController::shared().newDocument();
        ASSERT_TRUE(document);
    }
    void TearDown() override {
        DocumentController::shared().removeDocument(*document);
        TVLogManager::setSystemPrinterModelCode({});
        PrefsTest::TearDown();
    }
    NCWPaper& paper() { return document->ngx().sheet().paper(); }
    NGXDocument* document = nullptr;
};

QString usbIdentity(const char* model, const char* serial) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"ModelInterface", "USB"},
                                                       {"Vendor ID", 1234},
                                                       {"Product ID", 42},
                                                       {"Device 1284 ID", QStringLiteral("MFG:Nuvex;MDL:%1;").arg(model)},
                                                       {"Serial Number", serial}})
                                 .toJson(QJsonDocument::Compact));
}

TEST_F(UsageRecord, DeviceAndPrintingEntriesFollowTheStoredPrinter) {
    const QString bluetooth = QStringLiteral(
        R"({"ModelInterface":"Bluetooth","Model Name":"NX-R230BT","Connection Name":"lab","Connection Address":"00:11:22:33:44:55"})");
    struct Case {
        std::optional<QString> driver;
        QString serial, connection, name;
        int copies;
        bool options;
    } cases[] = {
        {std::nullopt, "null", "null", "null", -1, false},
        {usbIdentity("HV-2100", "S123"), "S123", "USB", "HV-2100", 3, true},
        {usbIdentity("HV-600", "S9"), "S9", "USB", "_Undefined", 3, true},
        {bluetooth, "null", "Bluetooth", "NX-R230BT", 3, true},
        {QStringLiteral("{not json"), "null", "null", "null", 3, true},
        {QStringLiteral("Office queue"), "null", "null", "null", 1, false},
    };
    AppPreferences::PrintSettings::setCopies(3);
    AppPreferences::PrintSettings::setCollate(true);
    AppPreferences::PrintSettings::setAutoCut(false);
    AppPreferences::PrintSettings::setChain(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver.value_or("(none)").toStdString());
        AppPreferences::Printer::setDriverName(c.driver);
        const QVariantMap r = TVLogManager::printingInfos(nullptr);
        EXPECT_EQ(r.value(kZDDeviceSerialNumberkey).toString(), c.serial);
        EXPECT_EQ(r.value(kZDDeviceConnectionTypekey).toString(), c.connection);
        EXPECT_EQ(r.value(kZDDeviceNameKey).toString(), c.name);
        EXPECT_EQ(r.value(kZDPrintingCopiesKey).toInt(), c.copies);
        EXPECT_EQ(r.contains(kZDPrintingCollateKey), c.options);
        if (c.options) {
            EXPECT_TRUE(r.value(kZDPrintingCollateKey).toBool());
            EXPECT_FALSE(r.value(kZDPrintingAutoCutKey).toBool());
            EXPECT_TRUE(r.value(kZDPrintingChainKey).toBool());
        }
        // Without a document there is nothing of the label.
        EXPECT_FALSE(r.contains(kZDLabelMediaIdKey));
        EXPECT_EQ(r.size(), 4 + (c.options ? 3 : 0));
    }
}

TEST_F(UsageRecord, SystemPrinterWithAModelCodeIsAirPrint) {
    AppPreferences::Printer::setDriverName(QStringLiteral("Office queue"));
    TVLogManager::setSystemPrinterModelCode([](const std::optional<QString>& name) -> std::optional<QString> {
        if (name == QStringLiteral("Office queue")) return QStringLiteral("HV-2120NWB");
        return std::nullopt;
    });
    const QVariantMap r = TVLogManager::printingInfos(nullptr);
    EXPECT_EQ(r.value(kZDDeviceConnectionTypekey).toString(), "AirPrint");
    EXPECT_EQ(r.value(kZDDeviceNameKey).toString(), "HV-2120NWB");
    EXPECT_EQ(r.value(kZDPrintingCopiesKey).toInt(), 1);
    EXPECT_FALSE(r.contains(kZDPrintingAutoCutKey));
}

TEST_F(UsageRecord, ObjectsAreCountedAtTheTopLevelOnly) {
    EXPECT_FALSE(TVLogManager::printingInfos(document).contains(kZDObjectTextCountKey));
    document->createTextObject();
    document->createTextObject();
    document->createRectObject();
    document->createPolyObject();
    const auto a = document->createBarcodeObject(), b = document->createBarcodeObject(),
               c = document->createBarcodeObject();
    const NGXDocument::ObjectList barcodes{a, b, c};
    for (const auto& barcode : barcodes) NGXDocument::addObject(barcode, document->ngx());
    document->createGroupObject(barcodes);

    const QVariantMap r = TVLogManager::printingInfos(document);
    EXPECT_EQ(r.value(kZDObjectTextCountKey).toInt(), 2);
    EXPECT_EQ(r.value(kZDObjectShapeCountKey).toInt(), 2);
    EXPECT_EQ(r.value(kZDObjectGroupCountKey).toInt(), 1);
    EXPECT_FALSE(r.contains(kZDObjectBarcodeCountKey));
}

TEST_F(UsageRecord, LabelEntriesComeFromThePaper) {
    AppPreferences::Printer::setDriverName(std::nullopt);
    QVariantMap r = TVLogManager::printingInfos(document);
    EXPECT_EQ(r.value(kZDLabelEditSourceKey).toString(), "New");
    EXPECT_EQ(r.value(kZDLabelMediaIdKey).toLongLong(), paper().media().mediaID());
    EXPECT_EQ(r.value(kZDLabelMediaNameKey).toString().toStdString(), paper().media().mediaName(false));
    const char* type = paper().media().printerType() == NCWPrinterType::NX ? "Label"
                       : paper().media().printerType() == NCWPrinterType::HV ? "Roll"
                                                                             : "";
    EXPECT_EQ(r.value(kZDLabelMediaTypeKey).toString(), type);
    EXPECT_EQ(r.value(kZDLabelLengthTypeKey).toString(), paper().autoLength() ? "Auto" : "Fixed");
    const double length = r.value(kZDLabelLengthKey).toDouble();
    EXPECT_EQ(length, std::round(length));

    for (const auto orientation : {NCWPaperOrientation::Landscape, NCWPaperOrientation::Portrait}) {
        paper().setOrientation(orientation);
        paper().setMargin({NCWPaper::convertMMToPixel(2), NCWPaper::convertMMToPixel(1)});
        const DPoint margin = paper().margin();
        ASSERT_NE(std::round(NCWPaper::convertPixelToMM(margin.x)), std::round(NCWPaper::convertPixelToMM(margin.y)));
        const bool landscape = orientation == NCWPaperOrientation::Landscape;
        r = TVLogManager::printingInfos(document);
        EXPECT_EQ(r.value(kZDLabelOrientationKey).toString(), landscape ? "Landscape" : "Portrait");
        const double expected = std::round(NCWPaper::convertPixelToMM(landscape ? margin.x : margin.y));
        EXPECT_EQ(r.value(kZDLabelMarginKey).toDouble(), expected);
    }
}

TEST_F(UsageRecord, SendingWritesOneLineWithTheRecordsKeys) {
    QTemporaryDir logs;
    ZdLogger logger({{kZDRotateLinesKey, 50}, {kZDRemainHoursKey, 72}}, logs.path());
    logger.setPermission(true);
    AppPreferences::Printer::setDriverName(usbIdentity("HV-2100", "S123"));
    document->createTextObject();
    logger.writeLog(TVLogManager::printingInfos(document));
    const QStringList files = QDir(logs.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile f(QDir(logs.path()).filePath(files.front()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    const QJsonObject o = QJsonDocument::fromJson(lines.front()).object();
    EXPECT_EQ(o.value(kZDDeviceSerialNumberkey).toString(), "S123");
    EXPECT_EQ(o.value(kZDObjectTextCountKey).toInt(), 1);
    EXPECT_TRUE(o.contains(kZDLabelOrientationKey));
}

}  // namespace

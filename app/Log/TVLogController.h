#pragma once
// The one usage logger of the process, with its settings and the tracking
// permission; TVLogManager is how the rest of the editor reaches it.
#include "Log/ZdLogger.h"

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

inline constexpr const char* kZDRotateLinesKey = "rotateLines";
inline constexpr const char* kZDRemainHoursKey = "remainHours";
inline constexpr const char* kZDBaseURLKey = "tvanalytics.baseUrl";
// Settings that name the analytics service's base addresses ("…/TvAnalytics/1.0/");
// both empty by default, so nothing is uploaded until one is configured.
inline constexpr const char* kZDBaseURLDeploySetting = "TvAnalytics_DeployBaseURL";
inline constexpr const char* kZDBaseURLDevelopmentSetting = "TvAnalytics_DevelopmentBaseURL";

class TVLogController {
public:
    static TVLogController* sharedController();

    bool isTrackingAllowed = false;
    double trackingInterval();
    void setTrackingInterval(double v) { trackingInterval_ = v; }
    std::optional<QVariantMap> OveloSettingDictionary;

    QVariantMap OveloSetting() const;
    void setupOveloLogger();
    void sendOveloEventForKey(const QString& key, const QVariant& value);
    void sendOveloEventWithDictionary(const QVariantMap& record);
    void updateOveloDictForKey(const QString& key, const QVariant& value);
    void forceUploadOvelo();

    ZdLogger& zdLogger() { return *zdLogger_; }

    // Where the logger keeps its files; tests point it at a folder of their
    // own before the first sharedController().
    static void setLogFolder(const QString& folder);

    TVLogController();

private:
    double trackingInterval_ = 0;
    std::unique_ptr<ZdLogger> zdLogger_;
};

class NGXDocument;

class TVLogManager {
public:
    static void setupOveloLogger();
    // Gathers the record of `document` (none: device and printing entries
    // only) and hands it to the logger. Call it on the GUI thread: the
    // document is read here, never from a print's completion thread.
    static void sendOveloLog(NGXDocument* document);
    // `record` was gathered on the GUI thread before the call.
    static void sendOveloLog(const QVariantMap& record);

    // The record of a print, computed anew on every call from the document
    // and the settings store.
    static QVariantMap printingInfos(NGXDocument* document);
    static QVariantMap objectInfo(NGXDocument* document);
    static QVariantMap labelInfo(NGXDocument* document);
    static QVariantMap deviceInfo();

    // The model code of a printer of the system print panel (none: the
    // panel's current printer). The printer area installs it at launch;
    // without it no system printer has a model code.
    using ModelCodeLookup = std::function<std::optional<QString>(const std::optional<QString>&)>;
    static void setSystemPrinterModelCode(ModelCodeLookup lookup);
};

#include "Log/TVLogController.h"

#include "AppPreferences.h"
#include "AppPreferencesStore.h"
#include "TVTestControllerClient.h"

namespace {
QString& logFolder() {
    static QString folder;
    return folder;
}
}  // namespace

void TVLogController::setLogFolder(const QString& folder) { logFolder() = folder; }

TVLogController* TVLogController::sharedController() {
    // Made on the GUI thread at launch, before any print can ask for it.
    static TVLogController* shared = new TVLogController;
    return shared;
}

TVLogController::TVLogController() : zdLogger_(std::make_unique<ZdLogger>(OveloSetting(), logFolder())) {}

double TVLogController::trackingInterval() {
    if (trackingInterval_ == 0) trackingInterval_ = 120;
    return trackingInterval_;
}

QVariantMap TVLogController::OveloSetting() const {
    QVariantMap s = OveloSettingDictionary.value_or(QVariantMap{});
    if (!s.contains(QLatin1String(kZDRotateLinesKey))) s.insert(QLatin1String(kZDRotateLinesKey), 50);
    if (!s.contains(QLatin1String(kZDRemainHoursKey))) s.insert(QLatin1String(kZDRemainHoursKey), 72);
    if (!s.contains(QLatin1String(kZDBaseURLKey))) {
        const char* key = TVTestControllerClient::isTesting() ? kZDBaseURLDevelopmentSetting : kZDBaseURLDeploySetting;
        s.insert(QLatin1String(kZDBaseURLKey), appprefs::stringForKey(QLatin1String(key)).value_or(QString()));
    }
    return s;
}

void TVLogController::setupOveloLogger() { zdLogger_->setPermission(isTrackingAllowed); }

void TVLogController::sendOveloEventForKey(const QString& key, const QVariant& value) {
    if (key.isEmpty() || !value.isValid()) return;
    zdLogger_->writeLog({{key, value}});
}

void TVLogController::sendOveloEventWithDictionary(const QVariantMap& record) { zdLogger_->writeLog(record); }

void TVLogController::updateOveloDictForKey(const QString& key, const QVariant& value) {
    if (!OveloSettingDictionary || key.isEmpty()) return;
    // No value takes the override back, so the default applies again.
    if (!value.isValid()) OveloSettingDictionary->remove(key);
    else OveloSettingDictionary->insert(key, value);
}

void TVLogController::forceUploadOvelo() { zdLogger_->forceUpload(); }

void TVLogManager::setupOveloLogger() {
    TVLogController* c = TVLogController::sharedController();
    c->isTrackingAllowed = AppPreferences::UserTracking::isAllowed();
    c->setupOveloLogger();
}

void TVLogManager::sendOveloLog(const QVariantMap& record) {
    TVLogController* c = TVLogController::sharedController();
    if (!c) return;
    c->sendOveloEventWithDictionary(record);
    c->forceUploadOvelo();
}

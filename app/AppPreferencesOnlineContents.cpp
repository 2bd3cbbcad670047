/*
 * Reads and writes the settings of the online content service, with every stored value optional. A
 * getter looks its key up at each call and puts a built-in default in place of a missing value;
 * the numeric ones do so for an unusable number too. A setter stores what it is given without
 * checking it, and none removes the key, which brings the default back.
 */
#include "AppPreferences.h"
#include "AppPreferencesStore.h"

namespace {

const QString ServiceBase = QStringLiteral("OnlineContents_ServiceBase");
const QString TimeOut = QStringLiteral("OnlineContents_TimeOut");
const QString TimeInterval = QStringLiteral("OnlineContents_TimeInterval");
const QString MaxListBytes = QStringLiteral("OnlineContents_MaxListBytes");
const QString MaxContentBytes = QStringLiteral("OnlineContents_MaxContentBytes");
const QString MaxThumbnailBytes = QStringLiteral("OnlineContents_MaxThumbnailBytes");
const QString CaFile = QStringLiteral("OnlineContents_CAFile");

// A stored number of seconds that is not a positive finite number reads as the default.
double seconds(const QString& key, double fallback) {
    bool ok = false;
    const double value = appprefs::object(key).toDouble(&ok);
    // `ok` rejects text that is no number, NaN fails the comparison with 0, and infinity fails the
    // upper bound, as does 1e7 itself. A stored 0 or -5 thus gives the fallback, while 0.5 is
    // kept.
    return ok && value > 0 && value < 1e7 ? value : fallback;
}

// Zero and negative numbers give the fallback, so storing 0 does not switch a limit off.
int64_t bytes(const QString& key, int64_t fallback) {
    const std::optional<int64_t> value = appprefs::wholeNumber(key);
    return value && *value > 0 ? *value : fallback;
}

void setOrRemove(const QString& key, const std::optional<QVariant>& value) {
    if (value) appprefs::setObject(key, *value);
    else appprefs::remove(key);
}

}  // namespace

QString AppPreferences::OnlineContents::serviceBase() {
    return appprefs::stringForKey(ServiceBase)
        .value_or(QStringLiteral("https://contents.nuvex.example/kw-contents/dlc/v10/vrnsvc/"));
}
void AppPreferences::OnlineContents::setServiceBase(const std::optional<QString>& base) {
    setOrRemove(ServiceBase, base ? std::optional<QVariant>(*base) : std::nullopt);
}

double AppPreferences::OnlineContents::timeOut() {
    return seconds(TimeOut, 60.0);
}
void AppPreferences::OnlineContents::setTimeOut(const std::optional<double>& value) {
    setOrRemove(TimeOut, value ? std::optional<QVariant>(*value) : std::nullopt);
}

double AppPreferences::OnlineContents::timeInterval() {
    return seconds(TimeInterval, 60.0);
}
void AppPreferences::OnlineContents::setTimeInterval(const std::optional<double>& value) {
    setOrRemove(TimeInterval, value ? std::optional<QVariant>(*value) : std::nullopt);
}

int64_t AppPreferences::OnlineContents::maxListBytes() {
    // 4 << 20 is 4 × 1,048,576 = 4,194,304 bytes. The int64_t operand keeps the shift in 64 bits
    // for larger defaults as well.
    return bytes(MaxListBytes, int64_t{4} << 20);
}
int64_t AppPreferences::OnlineContents::maxContentBytes() {
    return bytes(MaxContentBytes, int64_t{64} << 20);
}
int64_t AppPreferences::OnlineContents::maxThumbnailBytes() {
    return bytes(MaxThumbnailBytes, int64_t{8} << 20);
}
// All three limits are written together: none for one of them resets it to its default rather than
// leaving the stored value alone.
void AppPreferences::OnlineContents::setMaxBytes(const std::optional<int64_t>& list,
                                                 const std::optional<int64_t>& content,
                                                 const std::optional<int64_t>& thumbnail) {
    auto v = [](const std::optional<int64_t>& n) {
        // The explicit qlonglong matters where int64_t is `long`, a type for which QVariant has no
        // constructor of its own.
        return n ? std::optional<QVariant>(QVariant::fromValue<qlonglong>(*n)) : std::nullopt;
    };
    setOrRemove(MaxListBytes, v(list));
    setOrRemove(MaxContentBytes, v(content));
    setOrRemove(MaxThumbnailBytes, v(thumbnail));
}

QString AppPreferences::OnlineContents::caFile() {
    return appprefs::stringForKey(CaFile).value_or(QString());
}
void AppPreferences::OnlineContents::setCaFile(const std::optional<QString>& path) {
    setOrRemove(CaFile, path ? std::optional<QVariant>(*path) : std::nullopt);
}

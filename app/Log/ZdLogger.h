#pragma once
// The usage logger: records are JSON lines in files under one folder, a new
// file every "rotateLines" lines; files older than "remainHours" go. Nothing is
// written while the permission is false, and nothing leaves the machine until
// "tvanalytics.baseUrl" names an address. Callable from any thread.
#include <QString>
#include <QVariantMap>

#include <mutex>

class ZdLogger {
public:
    // `folder` empty: "<data home>/<app id>/usage".
    explicit ZdLogger(const QVariantMap& configuration, QString folder = {});

    void setPermission(bool allowed);
    void writeLog(const QVariantMap& record);
    // POSTs the lines not yet sent to "<base>log" as one JSON array; lines
    // that were sent are kept until they age out, marked by a ".sent" file.
    void forceUpload();

    QString folder() const { return folder_; }
    int rotateLines() const { return rotateLines_; }
    int remainHours() const { return remainHours_; }
    QString baseUrl() const { return baseUrl_; }

    static QString defaultFolder();

private:
    void removeOldFiles();
    QString currentFile();

    std::mutex mutex_;
    QString folder_;
    int rotateLines_ = 50;
    int remainHours_ = 72;
    QString baseUrl_;
    bool permission_ = false;
    QString current_;
    int linesInCurrent_ = 0;
    int sequence_ = 0;
};

#pragma once
// The usage logger: records are JSON lines in files under one folder, a new
// file every "rotateLines" lines; files older than "remainHours" go. Nothing is
// written while the permission is false, and nothing leaves the machine until
// "tvanalytics.baseUrl" names an address. Callable from any thread.
#include <QString>
#include <QVariantMap>

#include <mutex>
#include <thread>

class ZdLogger {
public:
    // `folder` empty: "<data home>/<app id>/usage".
    explicit ZdLogger(const QVariantMap& configuration, QString folder = {});
    // Waits for an upload under way.
    ~ZdLogger();
    ZdLogger(const ZdLogger&) = delete;
    ZdLogger& operator=(const ZdLogger&) = delete;

    void setPermission(bool allowed);
    void writeLog(const QVariantMap& record);
    // POSTs the lines not yet sent to the base address as one JSON array, on
    // a thread of its own: the call returns at once. Lines that were sent are
    // kept until they age out, marked by a ".sent" file; while an upload is
    // under way, what was written since waits for the next call.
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
    bool uploading_ = false;
    std::thread uploader_;
};

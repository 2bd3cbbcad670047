#pragma once
// File-system helpers: folder listings, existence tests, extensions, a
// time-stamped name, and copying and deleting. No state; everything is
// class-level and no operation reports an error beyond its result.
#include <QString>
#include <QStringList>

class CommonFileWrapper {
public:
    static constexpr const char* ngxExtName = ".ngx";

    // Every entry name, hidden ones too, in the file system's order; empty
    // when the folder cannot be read.
    static QStringList itemNames(const QString& directoryPath);
    static QStringList directoryNames(const QString& directoryPath);
    static QStringList fileNames(const QString& directoryPath);
    // Both follow symbolic links.
    static bool isDirectoryExists(const QString& path);
    static bool isFileExists(const QString& path);
    // The last component without every ".ext" of its extension.
    static QString fileNameNotExt(const QString& file);
    // The path without its last extension (that of the last component).
    static QString filePathNotExt(const QString& file);
    // The local time as yyyyMMddHHmmss, then `ext` as given.
    static QString tempFileName(const QString& ext);
    static bool isExtNgx(const QString& file) { return file.endsWith(QLatin1String(ngxExtName)); }
    // Copies baseFile to srcFile. The copy is made beside the target and
    // renamed over it, so a failed copy leaves an existing target as it was.
    static bool copy(const QString& baseFile, const QString& srcFile);
    static void remove(const QString& file);
};

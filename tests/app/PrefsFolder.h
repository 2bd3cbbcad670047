#pragma once
// A temporary folder that can hold the settings store of a test. The store
// keeps what is set in memory and writes it when it is synced or switched,
// even at exit; a store still pointing into a folder that is gone would make
// the folder again. So the folder hands the store back before it goes.
#include "AppPreferences.h"

#include <QString>
#include <QTemporaryDir>

class PrefsFolder : public QTemporaryDir {
public:
    // Writes out what is pending while the folder is still there, and points
    // the store at the program's own again when it still lies in here.
    ~PrefsFolder() {
        if (!holdsStore_) return;
        const QString store = AppPreferences::storeFile();
        if (store.startsWith(path() + QLatin1Char('/'))) AppPreferences::setStoreFile(programStore());
    }

    // Makes `name` (it may lie in a subfolder) the store.
    void holdStore(const QString& name = QStringLiteral("prefs.ini")) {
        holdsStore_ = true;
        AppPreferences::setStoreFile(filePath(name));
    }

    // A store for the whole run of a program, in a folder that outlives its
    // tests: the store goes back to it after each test's own.
    static void useProgramStore(const QString& file) {
        programStore() = file;
        AppPreferences::setStoreFile(file);
    }

private:
    // Without a store of the program's, one whose folder can never be made:
    // whatever is written after the test's folder has gone is dropped.
    static QString& programStore() {
        static QString file = QStringLiteral("/dev/null/prefs.ini");
        return file;
    }

    bool holdsStore_ = false;
};

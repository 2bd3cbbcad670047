// Where the file dialogs start: the user's documents folder, then the folder
// last chosen in (after a restart too), never the program's working directory.
#include "AppTestSupport.h"
#include "FileDialogFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST_F(PrefsTest, FileDialogsStartInDocumentsThenInTheLastFolderChosenAfterARestartToo) {
    QTemporaryDir home;
    const QString documents = home.filePath(QStringLiteral("Papers"));
    ASSERT_TRUE(QDir().mkpath(documents));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config"))));
    QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    dirs.close();
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());

    FileDialogFolder::remember(home.filePath(QStringLiteral("gone/label.ngx")));  // a folder no longer there
    EXPECT_EQ(FileDialogFolder::start(), documents);
    EXPECT_NE(FileDialogFolder::start(), QDir::currentPath());
    const QString labels = home.filePath(QStringLiteral("labels"));
    ASSERT_TRUE(QDir().mkpath(labels));
    FileDialogFolder::remember(labels + QStringLiteral("/fruit.csv"));
    EXPECT_EQ(FileDialogFolder::start(), labels);
    // A restart reads the settings file anew: the folder is still there.
    AppPreferences::setStoreFile(dir.filePath(QStringLiteral("another.ini")));
    EXPECT_EQ(FileDialogFolder::start(), documents) << "another user's settings";
    AppPreferences::setStoreFile(iniPath());
    EXPECT_EQ(FileDialogFolder::start(), labels);
    FileDialogFolder::remember(documents);
    EXPECT_EQ(FileDialogFolder::start(), documents);

    if (config.isEmpty()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", config);
}

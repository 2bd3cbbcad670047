#include "Database/Link/TVDatabaseViewController.h"
#include "LinkTestSupport.h"

#include <QDir>
#include <QTest>

namespace {

class TVDatabaseViewControllerRecorder : public QObject, public TVDatabaseViewControllerDelegate {
public:
    void databaseViewControllerDidConnect(TVDatabaseViewController& pane, const QString& path,
                                          bool header) override {
        calls << QStringLiteral("%1|%2|%3").arg(path).arg(header).arg(pane.isVisible());
    }
    QStringList calls;
};

class ConnectPaneTest : public link_test::LinkTest {
protected:
    void SetUp() override {
        link_test::LinkTest::SetUp();
        AppPreferences::restoreDefaults();
        pane.delegate = &recorder;
        pane.show();
    }
    void type(const QString& text) {
        pane.connectDatabaseFile->clear();
        QTest::keyClicks(pane.connectDatabaseFile, text);
    }
    QString csv() { return writeFile(path(QStringLiteral("list.csv")), "Name,City\nAnn,Oslo\nBo,Rome\n"); }

    TVDatabaseViewControllerRecorder recorder;
    TVDatabaseViewController pane;
};

TEST_F(ConnectPaneTest, FreshDefaultsAndConnectButtonFollowTheField) {
    EXPECT_EQ(pane.headerRowContainsFieldNames->checkState(), Qt::Checked);
    EXPECT_EQ(pane.replaceDelimiterAndFileEncoding->checkState(), Qt::Unchecked);
    EXPECT_FALSE(pane.connectButton->isEnabled());
    QTest::keyClick(pane.connectDatabaseFile, Qt::Key_Space);
    EXPECT_TRUE(pane.connectButton->isEnabled());
    QTest::keyClick(pane.connectDatabaseFile, Qt::Key_Backspace);
    EXPECT_FALSE(pane.connectButton->isEnabled());
    EXPECT_EQ(pane.browseButton->text(), QStringLiteral("Browse\u2026"));
}

TEST_F(ConnectPaneTest, MissingFileOrFolderAlertsAndKeepsThePaneOpen) {
    for (const QString& p : {path(QStringLiteral("nothing.csv ")), tmp.path()}) {
        alerts.texts.clear();
        type(p);
        pane.connectButton->click();
        EXPECT_EQ(alerts.texts, QStringList{p + QStringLiteral(" File was not found")});
        EXPECT_TRUE(pane.isVisible());
        EXPECT_EQ(pane.connectDatabaseFile->text(), p);
    }
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(ConnectPaneTest, ReplaceOffStoresBothBoxesAndCallsTheDelegateOnce) {
    const QString file = csv();
    type(file);
    pane.headerRowContainsFieldNames->click();
    pane.connectButton->click();
    EXPECT_EQ(recorder.calls, QStringList{file + QStringLiteral("|0|1")});  // before the sheet closes
    EXPECT_FALSE(pane.isVisible());
    const QJsonObject stored =
        link_test::storedSettings(path(QStringLiteral("prefs.ini")), QStringLiteral("Database_"));
    EXPECT_EQ(stored.value(QStringLiteral("Database_HeaderRowContainsFieldNames")).toString(),
              QStringLiteral("false"));
    EXPECT_EQ(stored.value(QStringLiteral("Database_ReplaceDelimiterAndFileEncoding")).toString(),
              QStringLiteral("false"));
}

TEST_F(ConnectPaneTest, ReplaceOnOpensThePreviewAndItsAnswerIsHandedOn) {
    const QString file = csv();
    type(file);
    pane.replaceDelimiterAndFileEncoding->click();
    pane.connectButton->click();
    ASSERT_TRUE(pane.vcPreview);
    EXPECT_TRUE(pane.vcPreview->isVisible());
    EXPECT_EQ(pane.vcPreview->previewDatabaseFilePath, std::optional<QString>(file));
    EXPECT_EQ(pane.vcPreview->stateMarkFieldNameTheFirst, std::optional<Qt::CheckState>(Qt::Checked));
    EXPECT_TRUE(recorder.calls.isEmpty());
    // Nothing is stored until a choice is confirmed.
    EXPECT_FALSE(AppPreferences::Database::databaseHeaderReplaceDelimiterAndFileEncoding());

    pane.vcPreview->cancelButton->click();
    EXPECT_TRUE(pane.isVisible());
    EXPECT_FALSE(AppPreferences::Database::databaseHeaderReplaceDelimiterAndFileEncoding());

    pane.connectButton->click();
    pane.vcPreview->MarkFieldNameTheFirst->click();  // header off
    pane.vcPreview->doneButton->click();
    EXPECT_EQ(recorder.calls, QStringList{file + QStringLiteral("|0|1")});
    EXPECT_EQ(pane.headerRowContainsFieldNames->checkState(), Qt::Unchecked);
    EXPECT_FALSE(AppPreferences::Database::databaseHeaderRowContainsFieldNames());
    EXPECT_TRUE(AppPreferences::Database::databaseHeaderReplaceDelimiterAndFileEncoding());
    EXPECT_FALSE(pane.isVisible());
}

TEST_F(ConnectPaneTest, SettingsAreReadAgainEachTimeThePaneAppears) {
    pane.hide();
    AppPreferences::Database::setDatabaseHeaderReplaceDelimiterAndFileEncoding(true);
    AppPreferences::Database::setDatabaseHeaderRowContainsFieldNames(false);
    pane.show();
    EXPECT_EQ(pane.replaceDelimiterAndFileEncoding->checkState(), Qt::Checked);
    EXPECT_EQ(pane.headerRowContainsFieldNames->checkState(), Qt::Unchecked);
    // A stored replace choice survives the defaults being restored.
    AppPreferences::restoreDefaults();
    EXPECT_TRUE(AppPreferences::Database::databaseHeaderReplaceDelimiterAndFileEncoding());
}

TEST_F(ConnectPaneTest, BrowsePutsTheChosenPathInAndCancelKeepsTheText) {
    type(QStringLiteral("typed"));
    std::optional<QString> answer;
    TVDatabaseViewController::setOpenPanel([&](QWidget*, auto done) { done(answer); });
    pane.browseButton->click();
    EXPECT_EQ(pane.connectDatabaseFile->text(), QStringLiteral("typed"));
    pane.connectDatabaseFile->clear();
    answer = csv();
    pane.browseButton->click();
    EXPECT_EQ(pane.connectDatabaseFile->text(), *answer);
    EXPECT_TRUE(pane.connectButton->isEnabled());
    TVDatabaseViewController::setOpenPanel({});
}

TEST_F(ConnectPaneTest, Screenshot) {
    pane.connectDatabaseFile->setText(csv());
    pane.resize(pane.sizeHint());
    keepScreenshot(pane.grab().toImage(), QStringLiteral("database-connect-pane"));
}

}  // namespace

#pragma once
// The connect-database sheet: the path of a CSV or text file, typed, browsed
// or dropped, and the header-row and replace choices. It never reads the
// file: it hands the path to its delegate, or first opens the import preview
// when the delimiter and encoding are to be replaced.
#include "Database/Link/TVDatabasePreviewViewController.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>

class TVDatabaseViewController;

class TVDatabaseViewControllerDelegate {
public:
    virtual ~TVDatabaseViewControllerDelegate() = default;
    virtual void databaseViewControllerDidConnect(TVDatabaseViewController& pane, const QString& path,
                                                  bool headerRowContainsFieldNames) = 0;
};

class TVDatabaseViewController : public LinkSheet, public TVDatabasePreviewViewControllerDelegate {
    Q_OBJECT
public:
    explicit TVDatabaseViewController(QWidget* parent = nullptr);

    QLineEdit* connectDatabaseFile = nullptr;
    // The check boxes serve as both the cell (state) and the button (title).
    QCheckBox* headerRowContainsFieldNames = nullptr;
    QCheckBox* replaceDelimiterAndFileEncoding = nullptr;
    QCheckBox* headerRowButton = nullptr;
    QCheckBox* replaceDeButton = nullptr;
    QPushButton* connectButton = nullptr;
    QLabel* selectBaseField = nullptr;
    QLabel* readOnlyField = nullptr;
    QPushButton* browseButton = nullptr;
    QLabel* warnField = nullptr;
    QPushButton* cancelButton = nullptr;
    QPointer<TVDatabasePreviewViewController> vcPreview;
    // A QObject that implements TVDatabaseViewControllerDelegate.
    QPointer<QObject> delegate;
    QPointer<QObject> representedObject;

    // The file chooser: the parent and the answer (none when cancelled).
    // Tests put their own in; an empty one restores the file dialog.
    using OpenPanel = std::function<void(QWidget*, std::function<void(std::optional<QString>)>)>;
    static void setOpenPanel(OpenPanel panel);

    void browse();
    void cancel();
    // The Connect button: the alert for a missing file, the preview when the
    // replace option is on, else the delegate.
    void connectDatabase();

    void databasePreviewViewControllerDidOK(TVDatabasePreviewViewController& preview, const QString& path,
                                            bool headerRowContainsFieldNames) override;

private:
    void viewDidAppear() override { restoreSettings(); }
    void updateConnectButton();
    void saveSettings();
    void restoreSettings();
    void setLanguage();
    void tellDelegate(const QString& path, bool header);
};

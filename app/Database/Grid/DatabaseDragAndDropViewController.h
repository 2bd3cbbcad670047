#pragma once
// The pane a label window shows while its document has no database: a hint
// and a drop target that hands the first dropped file's path to the window.
#include "Database/DatabaseControllerDelegate.h"
#include "Database/Grid/DatabaseView.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <optional>

class DatabaseDragAndDropViewController : public QWidget, public DatabaseViewDelegate {
    Q_OBJECT
public:
    explicit DatabaseDragAndDropViewController(QWidget* parent = nullptr);

    DatabaseView* databaseVoidView = nullptr;
    QLabel* databaseField = nullptr;
    // A QObject that implements DatabaseControllerDelegate; held weakly.
    QPointer<QObject> delegate;
    const std::optional<QString>& filePath() const { return filePath_; }

    void databaseViewDidDetect(DatabaseView& view, const QMimeData& data) override;

private:
    void setLanguage();
    std::optional<QString> filePath_;
};

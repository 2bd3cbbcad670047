#pragma once
// The print preview: one table row per label the job would print, a running
// number and a reduced picture. A row's picture is made the first time the
// table asks for it, on one worker, one at a time; OK drops the pictures still
// queued, waits for the one being made, and closes.
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

class NGXDocument;
class QLabel;
class QProgressBar;
class QTableView;

class PreviewViewController : public QDialog {
    Q_OBJECT
public:
    using MakeImageClosure = std::function<QString(const QString&)>;

    // `document` gives the paper resolution the pictures are drawn to.
    explicit PreviewViewController(NGXDocument* document, QWidget* parent = nullptr);
    ~PreviewViewController() override;

    void setup(std::vector<MakeImageClosure> makeImageClosures, bool showCollateSetting,
               bool showPortraitImage, double printImageHeight);
    void viewDidLoad();
    void pushOK();

    // What the table shows in a column ("numberColumn", "imageColumn") of a
    // row; asking for the image of a row not yet asked for queues it.
    QVariant objectValue(const QString& column, int row);
    int numberOfRows() const { return int(previewImageList_.size()); }

    static constexpr double displayMagnification = 0.3;
    static constexpr double defaultRowHeight = 16.0;

    QTableView* previewTableView;
    QLabel* previewDescription;
    QProgressBar* progressIcon;
    // The width of the image column (it only ever widens).
    int previewTableColumnWidth() const;
    // Pictures queued or being made.
    int operationCount() const { return operationCount_.load(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct NoImage {};
    struct Creating {};
    // The reduced picture is read from its file whenever the table asks:
    // none stays in memory, and a file gone meanwhile shows no picture.
    struct Complete {
        QString path;
    };
    using ImageProcess = std::variant<NoImage, Creating, Complete>;

    void createPrintImage(int row);
    void operationCountChanged(int count);
    void startProgressAnimation();
    void stopProgressAnimation();
    void imageFinished(int row, const QString& path, int width);

    QPointer<NGXDocument> document_;
    class TableModel;
    TableModel* model_;
    bool showCollateSetting_ = false;
    bool showPortraitImage_ = false;
    double printImageHeight_ = 300.0;
    std::vector<MakeImageClosure> makeImageClosures_;
    std::vector<ImageProcess> previewImageList_;
    QThreadPool createImageQueue_;
    std::atomic<int> operationCount_{0};
    // The worker's view of whether this controller is still there.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

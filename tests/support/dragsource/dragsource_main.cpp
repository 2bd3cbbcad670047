// nuvex_dragsource FILE [TITLE]
//
// A window of its own that starts a drag of FILE (its file URL, and its
// path as text) when the mouse is pressed on it, as a file manager does.
// It prints "dropped copy" or "dropped none" once the drag ends, so a
// caller knows whether the target took it.
#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class DragSourceWindow final : public QWidget {
public:
    explicit DragSourceWindow(QString path) : path_(std::move(path)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 200, 0));
        painter.drawText(rect(), Qt::AlignCenter, QFileInfo(path_).fileName());
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path_)});
        data->setText(path_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction action = drag->exec(Qt::CopyAction, Qt::CopyAction);
        std::printf("dropped %s\n", action == Qt::CopyAction ? "copy" : "none");
        std::fflush(stdout);
    }

private:
    QString path_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: nuvex_dragsource FILE [TITLE]\n");
        return 2;
    }
    DragSourceWindow window(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    window.setWindowTitle(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Drag Source"));
    window.resize(160, 120);
    window.show();
    return app.exec();
}

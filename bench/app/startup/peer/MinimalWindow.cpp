// The peer of the editor's start: the least a Qt Widgets program shows, a
// main window with a toolbar and a scroll area painting an image, carrying
// the same expose probe. Built twice: as Qt leaves it, and with the editor's
// style, which reads the tool bar's extension icon (and with it Qt's image
// plugins) only when the button is drawn: the leaner of the two programs.
#include "ExposeProbe.h"
#ifdef PEER_DEFERS_STANDARD_ICONS
#include "StandardIconStyle.h"
#endif

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>

namespace {

class ImageView : public QWidget {
public:
    ImageView() : image_(1200, 900, QImage::Format_ARGB32_Premultiplied) {
        image_.fill(Qt::white);
        QPainter p(&image_);
        p.fillRect(100, 100, 600, 300, QColor(40, 40, 40));
        setFixedSize(image_.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

private:
    QImage image_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ExposeProbe::installIfAsked(app);
#ifdef PEER_DEFERS_STANDARD_ICONS
    StandardIconStyle::install(app);
#endif
    QMainWindow window;
    QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
    for (const char* name : {"New", "Open", "Save", "Print", "Text", "Bar Code"})
        tools->addAction(QString::fromLatin1(name));
    auto* scroll = new QScrollArea;
    scroll->setWidget(new ImageView);
    window.setCentralWidget(scroll);
    window.resize(1000, 700);
    window.show();
    return app.exec();
}

// Stands in for a spreadsheet program in the editor's journeys: it puts
// copied cells on the X clipboard under the formats a spreadsheet gives
// them (its own description, its table format and the cells as tab-separated
// text), says "ready" and keeps owning the clipboard until its standard
// input closes.
//   clipboardowner FILE   the tab-separated cells, UTF-8
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipboardowner FILE\n");
        return 2;
    }
    QFile cells(QString::fromLocal8Bit(argv[1]));
    if (!cells.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "clipboardowner: cannot read %s\n", argv[1]);
        return 2;
    }
    const QByteArray text = cells.readAll();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-openoffice-embed-source-xml;windows_formatname=\"Star Embed Source "
                                 "(XML)\""),
                  QByteArrayLiteral("<office:document/>"));
    data->setData(QStringLiteral("application/x-gnumeric"), QByteArrayLiteral("<gnm:ClipboardRange/>"));
    data->setText(QString::fromUtf8(text));
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (::read(0, &c, 1) <= 0) app.quit();
    });
    return app.exec();
}

#include "LabelRuler/PDFImage.h"

#include "PDFPage/PDFPageFormat.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>

PDFImage::Reader PDFImage::reader;

namespace {
// The rows of a page taken from the reader and painted at a time.
constexpr qint64 kBandBytes = 1 << 20;

// While the reader runs the editor keeps drawing, resizing and running its
// timers, but nothing the user does reaches a window: a second drop, a
// command or a close would act on the label whose page is still being read.
// The input is dropped, not held back, so no click of the wait is answered
// once it is over; the busy pointer says why.
class InputHold : public QObject {
public:
    InputHold() {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
            QThread::currentThread() != QCoreApplication::instance()->thread())
            return;
        QCoreApplication::instance()->installEventFilter(this);
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        holding_ = true;
    }
    ~InputHold() override {
        if (holding_) QGuiApplication::restoreOverrideCursor();
    }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken, so the key goes no further as a shortcut either.
            event->accept();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

private:
    bool holding_ = false;
};

// One run of the reader over one file. Its output is taken only when it is
// complete and the program then exited with 0; anything short, long, garbled
// or late is a file that could not be read. The program is stopped when it
// overruns its time or the run is given up.
class ReaderRun {
public:
    explicit ReaderRun(const QStringList& arguments) : deadline_(PDFImage::reader.timeoutMs) {
        QString program = PDFImage::reader.program;
        if (program.isEmpty())
            program = QCoreApplication::applicationDirPath() + QStringLiteral("/nuvex-pdf-page");
        // poppler's complaints about a damaged file go where they went when
        // it ran in the editor.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, arguments, QIODevice::ReadOnly);
        if (!process_.waitForStarted(remaining()))
            qWarning("Could not start %s: %s", qPrintable(program), qPrintable(process_.errorString()));
    }
    ~ReaderRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    ReaderRun(const ReaderRun&) = delete;
    ReaderRun& operator=(const ReaderRun&) = delete;

    // The first line, newline and all, if one comes within `limit` bytes.
    std::optional<QByteArray> line(qint64 limit) {
        while (!process_.canReadLine()) {
            if (process_.bytesAvailable() >= limit || !await()) return std::nullopt;
        }
        const QByteArray text = process_.readLine(limit + 1);
        if (text.size() > limit) return std::nullopt;
        return text;
    }

    // Exactly `size` bytes into `into`.
    bool read(char* into, qint64 size) {
        while (size > 0) {
            if (process_.bytesAvailable() == 0) {
                if (!await()) return false;
                continue;
            }
            const qint64 n = process_.read(into, size);
            if (n <= 0) return false;
            into += n;
            size -= n;
        }
        return true;
    }

    // The program exited by itself with 0 and wrote nothing more.
    bool finishedCleanly() {
        while (process_.state() != QProcess::NotRunning)
            if (!await()) return false;
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0 &&
               process_.bytesAvailable() == 0;
    }

private:
    int remaining() const { return int(deadline_.remainingTime()); }

    // Until the program writes or ends, with the editor's events going on
    // meanwhile; false once it has ended or its time is up.
    bool await() {
        if (process_.state() == QProcess::NotRunning || deadline_.hasExpired()) return false;
        QEventLoop loop;
        QTimer late;
        late.setSingleShot(true);
        QObject::connect(&late, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
        QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process_, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        late.start(std::max(remaining(), 1));
        loop.exec();
        return true;
    }

    QDeadlineTimer deadline_;
    InputHold hold_;
    QProcess process_;
};

QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}
}  // namespace

bool PDFImage::isPDF(const QString& path) {
    // Where poppler itself looks for the header: anywhere in the first
    // kilobyte. Anything else is no PDF to it and only makes it complain
    // on standard error.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(1024).contains("%PDF-");
}

bool PDFImage::isEncrypted(const QString& path) {
    if (!isPDF(path)) return false;
    // A file the reader cannot open, or a reader that fails, is broken
    // rather than locked: placing it fails later with its own alert.
    ReaderRun run({QStringLiteral("probe"), absolute(path)});
    const std::optional<QByteArray> word = run.line(16);
    return word && *word == "locked\n" && run.finishedCleanly();
}

QImage PDFImage::firstPage(const QString& path, double dpi) {
    if (!isPDF(path)) return {};
    ReaderRun run({QStringLiteral("render"), absolute(path), QString::number(dpi, 'g', 17)});
    const std::optional<QByteArray> header = run.line(64);
    if (!header) return {};
    const QList<QByteArray> fields = header->chopped(1).split(' ');
    if (fields.size() != 3 || fields[0] != PDFPageFormat::kHeaderTag) return {};
    bool wide = false;
    bool high = false;
    const int width = fields[1].toInt(&wide);
    const int height = fields[2].toInt(&high);
    // nuvex-pdf-page refuses a page beyond the limits itself; held to them
    // here as well, each side and the area, a reader that misbehaves cannot
    // make the editor allocate what it names.
    if (!wide || !high || !PDFPageFormat::pictureFits(width, height)) return {};
    // The page comes transparent where nothing is drawn; a label shows paper.
    // It is laid on the paper a band of rows at a time as the reader writes
    // them, so a large page is never held twice and the painting keeps pace
    // with the reader.
    QImage page32(width, height, QImage::Format_RGB32);
    if (page32.isNull()) return {};
    page32.fill(Qt::white);
    const qint64 rowBytes = qint64(width) * 4;
    const int bandRows = int(std::clamp<qint64>(kBandBytes / rowBytes, 1, height));
    QImage band(width, bandRows, QImage::Format_ARGB32);
    if (band.isNull() || band.bytesPerLine() != rowBytes) return {};
    {
        QPainter p(&page32);
        for (int y = 0; y < height; y += bandRows) {
            const int rows = std::min(bandRows, height - y);
            if (!run.read(reinterpret_cast<char*>(band.bits()), rows * rowBytes)) return {};
            p.drawImage(QPoint(0, y), band, QRect(0, 0, width, rows));
        }
    }
    if (!run.finishedCleanly()) return {};
    return page32;
}

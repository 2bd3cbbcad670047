#include "LabelRuler/PDFImage.h"

#include "PDFPage/PDFPageFormat.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <algorithm>
#include <optional>

PDFImage::Reader PDFImage::reader;

namespace {
// nuvex-pdf-page refuses a page beyond the limit itself; holding it to the
// limit here keeps a reader that misbehaves from making the editor allocate
// what it names.
using PDFPageFormat::kMaxPixels;
// The rows of a page taken from the reader and painted at a time.
constexpr qint64 kBandBytes = 1 << 20;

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
            if (process_.bytesAvailable() >= limit) return std::nullopt;
            if (!process_.waitForReadyRead(remaining()) && !process_.canReadLine()) return std::nullopt;
        }
        const QByteArray text = process_.readLine(limit + 1);
        if (text.size() > limit) return std::nullopt;
        return text;
    }

    // Exactly `size` bytes into `into`.
    bool read(char* into, qint64 size) {
        while (size > 0) {
            if (process_.bytesAvailable() == 0 && !process_.waitForReadyRead(remaining()) &&
                process_.bytesAvailable() == 0)
                return false;
            const qint64 n = process_.read(into, size);
            if (n <= 0) return false;
            into += n;
            size -= n;
        }
        return true;
    }

    // The program exited by itself with 0 and wrote nothing more.
    bool finishedCleanly() {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(remaining())) return false;
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0 &&
               process_.bytesAvailable() == 0;
    }

private:
    int remaining() const { return int(deadline_.remainingTime()); }

    QDeadlineTimer deadline_;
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
    // The reader measures the page before it renders it, and the picture it
    // renders may be a row and a column larger than that measure.
    if (!wide || !high || width < 1 || height < 1 || double(width - 1) * double(height - 1) > kMaxPixels)
        return {};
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

#pragma once
// Outside readers of what the PDF writer makes: the system Python with numpy,
// Pillow (libtiff's fax decoder) and poppler's command-line tools.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <random>

namespace labelpdf_test {

// What the script printed, without the line end; absent when it failed.
inline std::optional<std::string> python(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return std::nullopt;
    }
    return p.readAllStandardOutput().trimmed().toStdString();
}

// A white label of `w` by `h` dots in the engine's format.
inline QImage whiteLabel(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Random blobs of black `size` dots square, as a rough letter: the same seed
// gives the same letter.
inline void drawLetter(QImage& image, int x, int y, int size, unsigned seed) {
    std::mt19937 random(seed);
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
            if (random() % 3 == 0) image.setPixel(x + dx, y + dy, qRgb(0, 0, 0));
}

}  // namespace labelpdf_test

#pragma once
// The emulated printer as a test fixture, with a settings store of its own
// and a label image to print.
#include "../PrefsFolder.h"
#include "EmulatedPrinter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace printer_test {

class EmulatorTest : public testing::Test, protected EmulatedPrinter {
protected:
    PrefsFolder dir;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        dir.holdStore();
        start();
    }
    void TearDown() override { stop(); }

    QString identity() {
        const std::optional<QString> name = findIdentity();
        EXPECT_TRUE(name) << "the search by address did not end";
        return name.value_or(QString());
    }

    QString label(const QString& name) {
        QImage image(696, 1109, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        QPainter(&image).fillRect(40, 40, 300, 200, Qt::black);
        QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
};

}  // namespace printer_test

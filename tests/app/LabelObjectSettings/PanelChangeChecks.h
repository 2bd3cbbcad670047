#pragma once
// What a panel's change of an object must show outside the panel: the saved
// label.xml (read with Python's zipfile and xmllint), the print image, equal
// to a second label whose object got the same values through the engine API
// alone, and Undo, which brings back the label.xml of before.
#include "../Document/DocumentTestSupport.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"

#include "NCWNgx.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace panel_checks {

inline void settle() {
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The document saved under `name`; the path of its label.xml, read out of
// the package by Python's zipfile.
inline QString labelXml(NGXDocument& document, const QTemporaryDir& dir, const QString& name) {
    const QString package = dir.filePath(name + QStringLiteral(".ngx"));
    const QString xml = package + QStringLiteral(".label.xml");
    EXPECT_TRUE(document.saveNGX(package));
    runPython(QStringLiteral("import sys,zipfile\n"
                             "open(sys.argv[2],'wb').write(zipfile.ZipFile(sys.argv[1]).read('label.xml'))"),
              {package, xml});
    return xml;
}

inline std::optional<QString> c14n(const QString& xml) {
    return doc_test::run(QStringLiteral("xmllint"), {QStringLiteral("--c14n"), xml});
}

inline bool samePrintImage(NCWNgx& a, NCWNgx& b) {
    const std::optional<NCWRasterImage> x = a.getPrintingImage(0), y = b.getPrintingImage(0);
    if (!x || !y) return false;
    return x->width == y->width && x->height == y->height && x->stride == y->stride && x->data == y->data;
}

// `reference` builds, in a fresh label, the object as it was before the
// panel's change and gives it the change through the engine API.
inline void expectChangeShows(NGXDocument& document, const QTemporaryDir& dir, const QString& beforeXml,
                              const QString& xpath, const QString& expected,
                              const std::function<void(NGXDocument&)>& reference) {
    const QString after = labelXml(document, dir, QStringLiteral("after"));
    EXPECT_EQ(doc_test::xpath(after, xpath), expected) << xpath.toStdString();

    NGXDocument* other = DocumentController::shared().newDocument();
    ASSERT_TRUE(other);
    reference(*other);
    EXPECT_TRUE(samePrintImage(document.ngx(), other->ngx())) << "print image of " << xpath.toStdString();
    DocumentController::shared().removeDocument(*other);

    document.undoManager().undo();
    settle();
    const QString undone = labelXml(document, dir, QStringLiteral("undone"));
    EXPECT_EQ(c14n(undone), c14n(beforeXml)) << "undo of " << xpath.toStdString();
}

}  // namespace panel_checks

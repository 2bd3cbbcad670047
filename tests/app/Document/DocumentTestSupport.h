#pragma once
// The document tests run on a started engine with a settings store of their
// own; alerts are recorded instead of shown.
#include "../AppTestSupport.h"
#include "../PrefsFolder.h"
#include "Document/DocumentAlerts.h"
#include "Document/NGXDocument.h"

#include "Object/NCWObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace doc_test {

// Records alert texts in the order they are shown.
class Alerts {
public:
    Alerts() {
        DocumentAlerts::setPresenter([this](QWidget*, const QString& text) { texts << text; });
    }
    ~Alerts() { DocumentAlerts::setPresenter({}); }
    // Runs the tasks queued on the GUI thread.
    QStringList delivered() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return texts;
    }
    QStringList texts;
};

// An edit that moves the label's first object across by dx.
inline void moveFirstObject(NGXDocument& doc, double dx) {
    doc.edit([dx](NGXDocument& d) {
        const auto objects = d.allObjects(false);
        DRect r = objects.front()->objRect();
        r.origin.x += dx;
        objects.front()->setObjRect(r);
        return true;
    });
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppPreferences::Printer::setPrinter(std::nullopt);
        AppPreferences::Label::setMedia(std::nullopt);
        ASSERT_TRUE(tmp.isValid());
    }
    QString path(const QString& name) const { return tmp.filePath(name); }
    PrefsFolder tmp;
};

// Runs a program; its standard output, or none when it failed.
inline std::optional<QString> run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The label.xml of each package, read with Python's zipfile into a file
// beside it (one interpreter for all); the paths of those files.
inline QStringList extractLabelXml(const QStringList& packages) {
    run(QStringLiteral("python3"),
        QStringList{QStringLiteral("-c"),
                    QStringLiteral("import sys,zipfile\nfor f in sys.argv[1:]: "
                                   "open(f + '.label.xml','wb').write(zipfile.ZipFile(f).read('label.xml'))")} +
            packages);
    QStringList out;
    for (const QString& p : packages) out << p + QStringLiteral(".label.xml");
    return out;
}

// Every package passes `python3 -m zipfile -t` (one interpreter for all).
inline bool zipfileTest(const QStringList& packages) {
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("import sys,zipfile\nfor f in sys.argv[1:]: zipfile.main(['-t', f])")};
    return run(QStringLiteral("python3"), args + packages).has_value();
}

inline QString xpath(const QString& xml, const QString& expr) {
    return run(QStringLiteral("xmllint"), {QStringLiteral("--xpath"), expr, xml}).value_or(QStringLiteral("<fail>")).trimmed();
}

// Saves a named grab when scripts/screenshots asks for pictures.
inline void screenshot(QWidget& widget, const QString& name) { keepScreenshot(widget.grab().toImage(), name); }

}  // namespace doc_test

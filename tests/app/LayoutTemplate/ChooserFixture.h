/*
 * Copies the shipped template tree into a temporary folder and points the gallery's shared hooks
 * at that copy and at recorders held in the fixture. The hooks are static functions of
 * LayoutViewController whose results are assigned to, so SetUp saves each value before replacing
 * it and TearDown puts it back. In between, a test fills the recent list and reads what was
 * opened, shown or alerted straight from the members.
 */
#pragma once
// A template tree made from the shipped templates, a chooser or gallery over
// it, and recorders for what the gallery hands the application.
#include "../AppTestSupport.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LayoutTemplate/CommonLayoutWrapper.h"
#include "LayoutTemplate/LayoutCollectionViewItem.h"
#include "LayoutTemplate/TVLayoutWindowController.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <set>

inline QString shippedTemplates() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/NuvexEditor.resources/Template/en");
}

// A set drops order and merges equal titles, so a test that cares about duplicates must also
// compare the vector's size.
inline std::set<QString> titles(const std::vector<LayoutViewKindData>& kinds) {
    std::set<QString> out;
    for (const auto& k : kinds) out.insert(k.title);
    return out;
}
inline std::set<QString> titles(const std::vector<LayoutViewMediaData>& media) {
    std::set<QString> out;
    for (const auto& m : media) out.insert(m.title);
    return out;
}

class ChooserTest : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        ASSERT_TRUE(res.isValid());
        // The Label and Roll folders of the shipped templates, plus a file the
        // gallery must not list and one the engine refuses.
        const QString root = res.filePath(QStringLiteral("Template/en"));
        QDirIterator it(shippedTemplates(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            // The cut leaves the leading slash in place: ".../en/Label/Office/Cable Tag.ngx"
            // yields "/Label/Office/Cable Tag.ngx", which is appended to root.
            const QString to = root + from.mid(shippedTemplates().size());
            // QFile::copy does not create missing folders.
            QDir().mkpath(QFileInfo(to).path());
            QFile::copy(from, to);
        }
        office = root + QStringLiteral("/Label/Office");
        // A real template's content under an upper-case suffix, so only its name sets it apart;
        // Broken.ngx is the reverse, a usual name over bad content.
        QFile::copy(office + QStringLiteral("/Cable Tag.ngx"), office + QStringLiteral("/a.NGX"));
        writeFile(office + QStringLiteral("/Broken.ngx"), "not a label");
        savedFolder = LayoutViewController::resourceFolder();
        LayoutViewController::resourceFolder() = res.path();
        savedRecent = LayoutViewController::recentDocumentURLs();
        // Reads the member at call time, so a test may change the list after SetUp.
        LayoutViewController::recentDocumentURLs() = [this] { return recent; };
        savedActions = LayoutViewController::documentActions();
        // Must be a reference: assigning to a copy would leave the gallery's own actions in place.
        auto& actions = LayoutViewController::documentActions();
        actions.newDocument = [this] { ++newDocuments; };
        // Reports success without opening anything.
        actions.openDocument = [this](const QString& path) {
            opened << path;
            return true;
        };
        actions.showDocument = [this](NGXDocument* d) { shown.push_back(d); };
        savedAlert = LayoutViewController::alertPresenter();
        LayoutViewController::alertPresenter() = [this](QWidget*, const QString& text) { alerts << text; };
        AppPreferences::Printer::setPrinter(std::nullopt);
    }
    void TearDown() override {
        for (NGXDocument* d : DocumentController::shared().documents()) DocumentController::shared().removeDocument(*d);
        // The replaced lambdas capture this fixture, which is destroyed after each test, so none
        // may stay installed.
        LayoutViewController::resourceFolder() = savedFolder;
        LayoutViewController::recentDocumentURLs() = savedRecent;
        LayoutViewController::documentActions() = savedActions;
        LayoutViewController::alertPresenter() = savedAlert;
        PrefsTest::TearDown();
    }
    // The tile of a first-level title.
    static int64_t indexOf(const LayoutViewController& g, const QString& title) {
        // The first match wins; -1 means no tile has the title.
        for (size_t i = 0; i < g.layoutKindArray().size(); ++i)
            if (g.layoutKindArray()[i].title == title) return static_cast<int64_t>(i);
        return -1;
    }

    QTemporaryDir res;
    QString office;
    QStringList recent;
    int newDocuments = 0;
    QStringList opened;
    std::vector<NGXDocument*> shown;
    QStringList alerts;

private:
    QString savedFolder;
    std::function<QStringList()> savedRecent;
    LayoutViewController::DocumentActions savedActions;
    std::function<void(QWidget*, const QString&)> savedAlert;
};

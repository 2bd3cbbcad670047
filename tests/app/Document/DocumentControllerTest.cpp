// The open documents of the application.
#include "DocumentTestSupport.h"

#include "Document/DocumentController.h"

#include <QApplication>

using namespace doc_test;

// The tests share the one controller that shared() returns, so documents and recent entries left
// by one test would show up in the next; each test therefore empties what it filled.
class DocumentControllerTest : public DocumentTest {};

TEST_F(DocumentControllerTest, OpensAFileOnceAndLetsADocumentGoWhenItMayClose) {
    DocumentController& controller = DocumentController::shared();
    NGXDocument* fresh = controller.newDocument();
    const QString label = path(QStringLiteral("one.ngx"));
    bool saved = false;
    controller.saveDocumentAs(*fresh, label, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    // The label was opened by no path of its own: saving the new document under this path is
    // enough for the lookup to find it.
    EXPECT_EQ(controller.openDocument(label), fresh);  // already open: the same document
    EXPECT_EQ(controller.openDocument(path(QStringLiteral("absent.ngx"))), nullptr);
    EXPECT_EQ(controller.documents().size(), 1u);

    QWidget window;
    fresh->setWindowForSheet(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    // Whether a shown window becomes active depends on the platform the tests run on, so the
    // current document is checked only when it did.
    if (QApplication::activeWindow() == &window) {
        EXPECT_EQ(controller.currentDocument(), fresh);
    }

    bool closed = false;
    controller.closeDocument(*fresh, [&](bool ok) { closed = ok; });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(controller.documents().empty());
    // Deferred deletions wait for an event loop, which this test does not run; delivering them
    // here makes them happen while the window on the stack still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every save the user asks for makes its file the newest recent one, however
// it comes about; an autosave does not.
TEST_F(DocumentControllerTest, EverySaveOfTheUsersNotesARecentFile) {
    DocumentController& controller = DocumentController::shared();
    controller.clearRecentDocuments();
    NGXDocument* document = controller.newDocument();
    const QString first = path(QStringLiteral("first.ngx")), second = path(QStringLiteral("second.ngx"));
    controller.saveDocumentAs(*document, first);
    EXPECT_EQ(controller.recentDocumentURLs(), QStringList{first});
    // Saved on the document itself, not through the controller, and still noted ahead of the first
    // file.
    document->save(second, false);
    EXPECT_EQ(controller.recentDocumentURLs(), QStringList({second, first}));
    document->save(path(QStringLiteral("auto.ngx")), true);
    EXPECT_EQ(controller.recentDocumentURLs(), QStringList({second, first}));
    // A document left here would break the count of exactly one open document in the test above.
    controller.removeDocument(*document);
    controller.clearRecentDocuments();
}

// A label another editor opened since this one last read the list stays in
// it when this one notes its own.
TEST_F(DocumentControllerTest, ARecentFileOfAnotherEditorStaysRecent) {
    DocumentController& controller = DocumentController::shared();
    controller.clearRecentDocuments();
    const QString first = path(QStringLiteral("first.ngx")), second = path(QStringLiteral("second.ngx"));
    controller.noteNewRecentDocumentURL(first);
    // The other editor's change is made to the store file, so the first entry must be written
    // there beforehand.
    AppPreferences::synchronize();
    ASSERT_TRUE(anotherEditorAddsTo(AppPreferences::storeFile(), QStringLiteral("General_RecentDocuments"),
                                    QStringLiteral("first.ngx"), QStringLiteral("theirs.ngx")));
    // Noting from the list in memory alone would give second, first and lose the third entry.
    controller.noteNewRecentDocumentURL(second);
    EXPECT_EQ(controller.recentDocumentURLs(),
              QStringList({second, first, path(QStringLiteral("theirs.ngx"))}));
    controller.clearRecentDocuments();
}

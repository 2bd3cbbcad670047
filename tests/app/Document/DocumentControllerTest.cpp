// The open documents of the application.
#include "DocumentTestSupport.h"

#include "Document/DocumentController.h"

#include <QApplication>

using namespace doc_test;

class DocumentControllerTest : public DocumentTest {};

TEST_F(DocumentControllerTest, OpensAFileOnceAndLetsADocumentGoWhenItMayClose) {
    DocumentController& controller = DocumentController::shared();
    NGXDocument* fresh = controller.newDocument();
    const QString label = path(QStringLiteral("one.ngx"));
    bool saved = false;
    controller.saveDocumentAs(*fresh, label, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    EXPECT_EQ(controller.openDocument(label), fresh);  // already open: the same document
    EXPECT_EQ(controller.openDocument(path(QStringLiteral("absent.ngx"))), nullptr);
    EXPECT_EQ(controller.documents().size(), 1u);

    QWidget window;
    fresh->setWindowForSheet(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    if (QApplication::activeWindow() == &window) {
        EXPECT_EQ(controller.currentDocument(), fresh);
    }

    bool closed = false;
    controller.closeDocument(*fresh, [&](bool ok) { closed = ok; });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(controller.documents().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

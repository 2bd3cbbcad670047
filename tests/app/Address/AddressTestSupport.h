#pragma once
// The address-book tests: the contacts folder holds RFC 6350's example card
// (with a UID added) and two more; a document of the shared controller is the
// current one, in an active window.
#include "../AppTestSupport.h"
#include "../Document/DocumentTestSupport.h"
#include "AddressBook.h"
#include "Document/DocumentController.h"
#include "NCWContactManager.h"
#include "NCWSheet.h"
#include "Object/NCWText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace address_test {

inline QString fixture(const char* name) {
    return QStringLiteral(NUVEX_FIXTURES_DIR "/contacts/") + QLatin1String(name);
}

class AddressTest : public doc_test::DocumentTest {
protected:
    void SetUp() override {
        doc_test::DocumentTest::SetUp();
        tmp.holdStore();
        const QString contacts = path(QStringLiteral("contacts"));
        QDir().mkpath(contacts);
        for (const char* f : {"a-rfc6350-example.vcf", "b-two-more.vcf"})
            QFile::copy(fixture(f), QDir(contacts).filePath(QLatin1String(f)));
        AddressBook::shared().setFolder(contacts);
        doc = DocumentController::shared().newDocument();
        window.resize(400, 300);
        doc->setWindowForSheet(&window);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    void TearDown() override { DocumentController::shared().removeDocument(*doc); }
    std::shared_ptr<NCWText> text(NCWContactType type) {
        auto t = doc->createTextObject();
        doc->ngx().sheet().contactManager().link(*t, AddressBook::shared().contacts().front(), type);
        return t;
    }
    int steps() { return doc->undoManager().stack.count(); }
    // What Python's vobject reads for the example card, keyed by property.
    static QJsonObject vobjectExample() {
        const std::optional<QString> out = runPython(QStringLiteral(R"(
import json, sys, vobject
c = vobject.readOne(open(sys.argv[1]).read())
a = c.adr.value
print(json.dumps({"fn": c.fn.value, "org": c.org.value[0], "tel": c.tel.value, "email": c.email.value,
                  "url": c.url.value, "code": a.code, "street": a.street}))
)"),
                                                     {fixture("a-rfc6350-example.vcf")});
        return out ? QJsonDocument::fromJson(out->toUtf8()).object() : QJsonObject{};
    }

    NGXDocument* doc = nullptr;
    QWidget window;
};

}  // namespace address_test

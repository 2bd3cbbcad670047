// Objects as clipboard text: exported XML checked by xmllint, imported back,
// and imported text from outside never reaching files or the network.
#include "BridgeTestSupport.h"
#include "INgxIOS.h"
#include "ITextObjIOS.h"

#include "../ngxcore/ngxcore.Shared/document/DocumentTestSupport.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>

using bridge_test::BridgeTest;
using document_test::Shell;
using document_test::TempFolder;

namespace {

class ImportExportTest : public BridgeTest {
protected:
    // doc is built with the fixture, before the engine runs. It gets its engine document only from
    // initialize, which therefore has to follow Start().
    void SetUp() override {
        BridgeTest::SetUp();
        Start();
        doc.initialize("Tavimo NX-S140W", 0x6230);
    }
    std::shared_ptr<ITextObjIOS> AddText(const std::string& s) {
        auto t = std::dynamic_pointer_cast<ITextObjIOS>(doc.createObject(13));
        t->setText(s);
        doc.add(*t, false, false, nullptr);
        return t;
    }
    INgxIOS doc;
};

// A listening socket on an ephemeral port of the loopback address that only
// records whether anyone connected.
struct Listener {
    int fd = -1;
    // Stays 0 when bind or listen fails, which is how the test learns that the listener is
    // unusable.
    int port = 0;
    Listener() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The zeroed address asks for port 0, so the system picks a free one and getsockname tells
        // which.
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 4) != 0) return;
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // Non-blocking, so that accept returns -1 at once when nobody has connected and the test
        // does not hang.
        fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    ~Listener() { close(fd); }
    // A connection made earlier waits in the listen queue, so asking once after the import is
    // enough.
    bool SawConnection() {
        const int c = accept(fd, nullptr, nullptr);
        if (c >= 0) close(c);
        return c >= 0;
    }
};

}  // namespace

TEST_F(ImportExportTest, TwoTextsRoundTrip) {
    // An empty selection, empty text and malformed XML each give an empty result.
    EXPECT_EQ(doc.exportObjects({}), "");
    EXPECT_TRUE(doc.importObjects("").empty());
    EXPECT_TRUE(doc.importObjects("<not xml").empty());
    auto a = AddText("first");
    auto b = AddText("zweite \xC3\xBC");
    const std::string xml = doc.exportObjects({a, b});
    TempFolder tmp;
    std::ofstream(tmp / "clip.xml") << xml;
    EXPECT_EQ(Shell("xmllint --noout '" + tmp / "clip.xml" + "'"), "");
    const auto back = doc.importObjects(xml);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->getText(), "first");
    EXPECT_EQ(back[1]->getText(), "zweite \xC3\xBC");
    PosPropertyIOS pa, pb;
    a->getPosProperty(pa);
    back[0]->getPosProperty(pb);
    EXPECT_EQ(pa.rcPos, pb.rcPos);
    // Imported objects are not on the page until added.
    EXPECT_EQ(doc.getObjects().size(), 2u);
    // Adding the two imported objects brings the page from 2 to 4; the originals stay.
    for (const auto& o : back) doc.add(*o, false, false, nullptr);
    EXPECT_EQ(doc.getObjects().size(), 4u);
}

// Takes a real export and gives it two outside references, a DTD over HTTP and an entity that
// names a local file. Neither may be fetched.
TEST_F(ImportExportTest, OutsideTextLoadsNoEntityAndNoDtd) {
    TempFolder tmp;
    std::ofstream(tmp / "secret.txt") << "SECRET-CONTENT";
    Listener listener;
    ASSERT_GT(listener.port, 0);
    std::string xml = doc.exportObjects({AddText("hi")});
    const std::string decl = "?>";
    const std::string doctype = "<!DOCTYPE nx:document SYSTEM \"http://127.0.0.1:" + std::to_string(listener.port) +
                                "/d.dtd\" [<!ENTITY x SYSTEM \"file://" + tmp / "secret.txt" + "\">]>";
    // A DOCTYPE has to stand between the XML declaration and the root element, so it goes right
    // after the first ?>.
    xml.insert(xml.find(decl) + decl.size(), doctype);
    const size_t data = xml.find(">hi<");
    ASSERT_NE(data, std::string::npos);
    // Replaces the four characters >hi<, which leaves the entity reference as the object's whole
    // text.
    xml.replace(data, 4, ">&x;<");
    const auto objects = doc.importObjects(xml);
    // The import still has to yield its object; a refusal would make the checks below pass without
    // testing anything.
    ASSERT_EQ(objects.size(), 1u);
    for (const auto& o : objects) EXPECT_EQ(o->getText().find("SECRET"), std::string::npos);
    EXPECT_FALSE(listener.SawConnection());
    for (const auto& o : objects) doc.add(*o, false, false, nullptr);
}

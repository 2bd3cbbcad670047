/*
 * Checks the client's behaviour over https with certificates created for the run. A shell script
 * makes a test authority and two server certificates, the service is started with one of them, and
 * the authority is made known to the client through the CA file preference. One case varies
 * certificate and trust, and the other checks that an https reply cannot lead the client to plain
 * http. Both compare the reports with the requests the services actually received.
 */
#include "ContentServiceFixture.h"

namespace {

// A test authority and two server certificates made by the openssl tool: one
// for 127.0.0.1, one for another name.
bool makeCertificates(const QString& folder) {
    // With "set -e" a failing openssl step ends the script with an error, which matters because
    // its messages are discarded. The names are set as subjectAltName, an IP entry for "good" and
    // a DNS entry for "other", since the client connects to 127.0.0.1.
    const QString script = QStringLiteral(R"(set -e
cd "$1"
key="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
openssl req -x509 $key -keyout ca.key -out ca.pem -days 2 -subj "/CN=Nuvex Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" 2>/dev/null
for name in good other; do
  openssl req $key -keyout $name.key -out $name.csr -subj "/CN=$name" 2>/dev/null
done
printf "subjectAltName=IP:127.0.0.1\n" > good.ext
printf "subjectAltName=DNS:other.nuvex.example\n" > other.ext
for name in good other; do
  openssl x509 -req -in $name.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile $name.ext \
    -out $name.pem 2>/dev/null
done
)");
    QProcess p;
    // After -c and the script, the next argument becomes $0 and the one after it $1. The extra
    // "sh" is therefore needed for the folder to arrive as $1.
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), folder});
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

TEST_F(CloudTest, TlsChecksPeerAndName) {
    const QString certs = dir.filePath(QStringLiteral("certs"));
    QDir().mkpath(certs);
    ASSERT_TRUE(makeCertificates(certs));
    struct Case {
        const char* cert;
        bool trustTestCa;
        bool success;
    };
    for (const Case& k : {Case{"good", true, true}, Case{"other", true, false}, Case{"good", false, false}}) {
        SCOPED_TRACE(std::string(k.cert) + (k.trustTestCa ? " with the test CA" : " without it"));
        delegate.reports.clear();
        const QString cert = QDir(certs).filePath(k.cert);
        startService(QStringLiteral("[]"),
                     {QStringLiteral("--tls-cert"), cert + ".pem", QStringLiteral("--tls-key"), cert + ".key"},
                     QStringLiteral("https"));
        AppPreferences::OnlineContents::setCaFile(k.trustTestCa ? std::optional(QDir(certs).filePath("ca.pem"))
                                                                : std::nullopt);
        auto c = client();
        // Each combination gets its own target file, so that the file of the first, successful
        // case cannot be mistaken for a later one's.
        const QString target = dir.filePath(QStringLiteral("tls_%1_%2").arg(k.cert).arg(k.trustTestCa));
        ASSERT_EQ(c->requestContent(QStringLiteral("secure"), target), 0);
        ASSERT_TRUE(waitReports(1));
        const Reported& r = delegate.reports[0];
        EXPECT_EQ(r.result.succsess, k.success) << r.result.error.toStdString();
        if (std::string(k.cert) == "other") {
            // The error must mention the name, which shows that the refusal came from the name
            // check and not from the issuer.
            EXPECT_TRUE(r.result.error.contains("name")) << r.result.error.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(target), k.success);
        // A refused peer never gets as far as a request.
        EXPECT_EQ(service->targets().size(), k.success ? 1 : 0);
        // Lets the client finish its work before the next round replaces the service and changes
        // the CA file.
        waitUntil([&] { return c->pendingWork() == 0; });
    }
}

// Plain http to loopback serves tests and a service the user points at this
// machine; a reply of the https service must not step down to it, as a
// redirect or as a listed thumbnail, or a remote reply could send requests to
// whatever listens on this machine.
TEST_F(CloudTest, AnHttpsServiceCannotSendTheClientToPlainHttp) {
    const QString certs = dir.filePath(QStringLiteral("certs"));
    QDir().mkpath(certs);
    ASSERT_TRUE(makeCertificates(certs));
    QTemporaryDir plainFolder;
    // A second service on plain http, with a folder of its own. Its address would be allowed as a
    // base, so only the step down from https can be the reason for refusing it.
    ContentService plain(plainFolder.path(), QStringLiteral("[]"));
    ASSERT_GT(plain.port(), 0);
    const QString down = plain.base();
    // The %1 placeholders take the plain service's base, while {origin} refers to the https
    // service itself. One cue tries the step down by redirect, the other by a listed thumbnail.
    startService(QStringLiteral(R"([{"match": "content?id=down", "redirect": "%1content?id=good"},
        {"match": "contentList?", "json": {"errorCode": "0", "list": [
            {"contentId": "c1", "thumbnailUrl": "%1thumbnail?id=plain"},
            {"contentId": "c2", "thumbnailUrl": "{origin}/kw-contents/dlc/v10/vrnsvc/thumbnail?id=secure"}]}}])")
                     .arg(down),
                 {QStringLiteral("--tls-cert"), QDir(certs).filePath("good.pem"), QStringLiteral("--tls-key"),
                  QDir(certs).filePath("good.key")},
                 QStringLiteral("https"));
    AppPreferences::OnlineContents::setCaFile(QDir(certs).filePath("ca.pem"));
    auto c = client();
    ASSERT_EQ(c->requestContent(QStringLiteral("down"), dir.filePath("down")), 0);
    ASSERT_EQ(c->requestContentList("x", "", "JPN", "", "roll", ""), 0);
    ASSERT_TRUE(waitReports(2));
    // The two reports may come in either order, so they are told apart by kind. The redirected
    // content fails outright, whereas the list succeeds and only the entry with the plain URL
    // lacks its thumbnail.
    for (const Reported& r : delegate.reports) {
        if (r.kind == "content") {
            EXPECT_FALSE(r.result.succsess);
            EXPECT_FALSE(QFileInfo::exists(dir.filePath("down")));
        } else {
            ASSERT_TRUE(r.contents);
            ASSERT_EQ(r.contents->size(), 2u);
            EXPECT_FALSE((*r.contents)[0].thumbnailPath);
            EXPECT_EQ((*r.contents)[1].thumbnailPath, QDir(thumbDir()).filePath("secure"));
        }
    }
    // The decisive check: not one request reached the plain service. A failed report alone would
    // not show that.
    EXPECT_TRUE(plain.targets().isEmpty()) << plain.targets().join(' ').toStdString();
    EXPECT_EQ(service->targets().filter("thumbnail?id=secure").size(), 1);
}

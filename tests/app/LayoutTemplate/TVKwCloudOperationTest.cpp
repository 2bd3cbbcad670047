/*
 * Runs single cloud operations directly, without the client above them, against the scripted local
 * service. A collector set as delegate keeps the data, error and status of the result, and the run
 * helper returns them once start has come back. The cases cover how bodies are assembled and
 * redirects followed, and which addresses are refused.
 */
#include "ContentServiceFixture.h"

namespace {

struct Outcome {
    std::optional<QByteArray> data;
    std::optional<QString> error;
    long status = 0;
    // Counts the deliveries, so that a result handed over twice is noticed and not just
    // overwritten.
    int calls = 0;
};

class Collector : public TVKwCloudOperationDelegate {
public:
    Outcome outcome;
    void requestResult(const TVKwCloudOperation& op, const std::optional<QByteArray>& data, const QString&,
                       const std::optional<QString>& error) override {
        outcome.data = data;
        outcome.error = error;
        outcome.status = op.statusCode();
        ++outcome.calls;
    }
};

// Relies on start doing all the work before it returns: the operation must already be finished and
// the outcome complete on the next line.
Outcome run(const std::shared_ptr<TVKwCloudOperation>& op) {
    auto collector = std::make_shared<Collector>();
    op->setDelegate(collector);
    op->start();
    EXPECT_TRUE(op->isFinished());
    EXPECT_FALSE(op->isExecuting());
    return collector->outcome;
}

}  // namespace

TEST_F(CloudTest, OperationHandsOverTheBodyAfterTheLastResponse) {
    // Covers a body in several chunks, one with no chunks, an empty one, an error page and a
    // redirect.
    startService(QStringLiteral(R"([
        {"match": "/pieces", "chunked": ["ab", "cd", "ef", "gh"]},
        {"match": "/nothing", "chunked": []},
        {"match": "/empty", "body": ""},
        {"match": "/gone", "status": 404, "body": "<html>gone</html>"},
        {"match": "/hop", "redirect": "/final"},
        {"match": "/final", "body": "arrived"}])"));
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(service->port());
    struct Case {
        const char* path;
        const char* body;
        long status;
    };
    // A 404 still hands over its body and status; judging the status is left to the caller. For
    // "/hop" only the final reply counts, so none of the redirect's own body may appear.
    for (const Case& k : {Case{"/pieces", "abcdefgh", 200}, Case{"/nothing", "", 200}, Case{"/empty", "", 200},
                          Case{"/gone", "<html>gone</html>", 404}, Case{"/hop", "arrived", 200}}) {
        const Outcome o = run(TVKwCloudOperation::initWithURL(origin + k.path, 1.0));
        EXPECT_EQ(o.calls, 1) << k.path;
        ASSERT_TRUE(o.data) << k.path << ": " << o.error.value_or("").toStdString();
        EXPECT_EQ(*o.data, QByteArray(k.body)) << k.path;
        EXPECT_EQ(o.status, k.status) << k.path;
    }
    const Outcome post = run(TVKwCloudOperation::initForPostWithUrl(origin + "/post", QByteArray(), 1.0));
    EXPECT_EQ(post.calls, 1);
    const auto requests = service->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back()["method"].toString(), "POST");
    // An empty POST must still state its length as 0. Operations run one after another, so the
    // POST is the last request recorded.
    EXPECT_EQ(requests.back()["headers"].toObject()["Content-Length"].toString(), "0");
    for (size_t i = 0; i + 1 < requests.size(); ++i) EXPECT_EQ(requests[i]["method"].toString(), "GET");
}

// The address rule applies both to the first URL and to each redirect target shown here. A refusal
// gives one result with an error and no data.
TEST_F(CloudTest, OperationRefusesWhatItMustNotFetch) {
    startService(QStringLiteral(R"([{"match": "/far", "redirect": "http://192.0.2.1/x"},
                                   {"match": "/ftp", "redirect": "ftp://127.0.0.1/x"}])"));
    const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(service->port());
    for (const QString& url : {origin + "/far", origin + "/ftp", QStringLiteral("http://192.0.2.1/x"),
                               QStringLiteral("file:///etc/hostname")}) {
        const Outcome o = run(TVKwCloudOperation::initWithURL(url, 1.0));
        EXPECT_EQ(o.calls, 1) << url.toStdString();
        EXPECT_FALSE(o.data) << url.toStdString();
        EXPECT_TRUE(o.error) << url.toStdString();
    }
    // The service saw only the first hop of the two redirects. The ftp target names this same
    // machine, so its scheme alone is enough to refuse it.
    EXPECT_EQ(service->targets(), (QStringList{"/far", "/ftp"}));
}

// A reply body of the online template service from outside, handed to the
// client as a finished transfer of the kind the first byte chooses (category
// list, content list, content, thumbnail, list thumbnail, print log). The
// client is cancelled first, so that no thumbnail a list names is fetched:
// the reply is decoded and its entries read, and nothing leaves the process.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <thread>

#include <QByteArray>
#include <QString>

#include "AppPreferences.h"
#include "FuzzScratch.h"
#include "LayoutTemplate/TVKwCloudConnection.h"
#include "LayoutTemplate/TVKwCloudOperation.h"

namespace {

std::shared_ptr<TVKwCloudConnection> Client() {
    static const std::shared_ptr<TVKwCloudConnection> client = [] {
        // Preferences and the thumbnail cache stay in the scratch folder.
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(fuzz::ScratchFolder()));
        AppPreferences::setStoreFile(QString::fromStdString(fuzz::ScratchFolder() + "/preferences.ini"));
        auto made = TVKwCloudConnection::init();
        made->cancel();
        return made;
    }();
    return client;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const auto client = Client();
    const int kind = 1 + data[0] % 6;
    const char* paths[] = {"", "categoryList?contentType=&langId=JPN&paperType=roll",
                           "contentList?categoryId=1&contentType=&langId=JPN&paperId=&paperType=label&keyword=",
                           "content?id=c1", "thumbnail?id=t1", "thumbnail?id=t2", "printlog"};
    const QString url = QStringLiteral("http://127.0.0.1:9/kw/") + QString::fromLatin1(paths[kind]);
    const auto operation = TVKwCloudOperation::initWithURL(url, 60);
    operation->setTag(kind);
    const std::optional<QByteArray> body =
        (data[0] & 0x80) ? std::nullopt
                         : std::optional<QByteArray>(QByteArray(reinterpret_cast<const char*>(data + 1),
                                                                qsizetype(size - 1)));
    client->requestResult(*operation, body, url,
                          body ? std::nullopt : std::optional<QString>(QStringLiteral("refused")));
    // The list outcome is put together on the client's own thread.
    for (int i = 0; i < 20000 && client->pendingWork() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    return 0;
}

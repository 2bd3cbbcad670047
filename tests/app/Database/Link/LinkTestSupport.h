#pragma once
// What the connect, preview and link-up tests share: a settings store and a
// folder of their own, recorded alerts, and the stored settings as Python's
// configparser reads them.
#include "../../AppTestSupport.h"
#include "../../Document/DocumentTestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace link_test {

inline QJsonObject storedSettings(const QString& ini, const QString& prefix) {
    AppPreferences::synchronize();
    const std::optional<QString> out = runPython(QStringLiteral(R"(
import configparser, json, sys
c = configparser.RawConfigParser()
c.optionxform = str
c.read(sys.argv[1], encoding="utf-8")
print(json.dumps({k: v for s in c.sections() for k, v in c.items(s) if k.startswith(sys.argv[2])}))
)"),
                                                 {ini, prefix});
    return out ? QJsonDocument::fromJson(out->toUtf8()).object() : QJsonObject{};
}

// Records of a CSV file as Python's csv module reads them (JSON list of lists).
inline QString pythonRecords(const QString& path) {
    return runPython(
               QStringLiteral(
                   "import csv,json,sys\n"
                   "print(json.dumps(list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))))"),
               {path})
        .value_or(QString())
        .trimmed();
}

class LinkTest : public doc_test::DocumentTest {
protected:
    void SetUp() override {
        doc_test::DocumentTest::SetUp();
        tmp.holdStore();
    }
    doc_test::Alerts alerts;
};

}  // namespace link_test

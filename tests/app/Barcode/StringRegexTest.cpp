/*
 * Checks the regex helpers against Python's re module on text with characters outside the BMP,
 * then against fixed answers for bad patterns and odd templates. The cases go to one Python
 * process as JSON, and its answers come back in the same order, to be compared index by index with
 * pregMatch and pregReplace. Such characters take two UTF-16 units in a QString but count as one
 * character in Python, so a helper that split a surrogate pair would disagree.
 */
#include "Barcode/String+Regex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Python's re as the reference: for each case, every match's text and its
// groups, and the text with each match replaced.
QJsonArray pythonResults(const QJsonArray& cases) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import json, re, sys
out = []
for text, pattern, icu_template, py_template in json.load(sys.stdin):
    found = [x for m in re.finditer(pattern, text) for x in (m.group(0),) + m.groups()]
    out.append([found, re.sub(pattern, py_template, text)])
print(json.dumps(out))
)")});
    p.write(QJsonDocument(cases).toJson());
    // json.load reads to the end of its input, so without this Python would wait until the
    // timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

}  // namespace

// In the last case "." must match each emoji whole: two emoji become "--", not "----".
TEST(StringRegex, AgreesWithPythonOnAstralText) {
    const QString emoji = QStringLiteral("\U0001F600"), clef = QStringLiteral("\U0001D11E");
    const QString text = emoji + "a" + emoji + "b1" + clef + "22c" + emoji + "ab" + clef;
    // text, pattern, template in ICU's syntax, the same in Python's.
    const QStringList cases[] = {
        {text, "(.)b", "<$1>", "<\\1>"},
        {text, "[^0-9]", "", ""},
        {text, "\\d+", "#", "#"},
        {text, emoji + "(.)", "$1", "\\1"},
        {text, "a(b)", "$0$0", "\\g<0>\\g<0>"},
        {text, clef + "$", "END", "END"},
        {text, "^.", "", ""},
        {text, "x", "y", "y"},
        {emoji + emoji, ".", "-", "-"},
    };
    QJsonArray input;
    for (const QStringList& c : cases) input.append(QJsonArray::fromStringList(c));
    const QJsonArray expected = pythonResults(input);
    // A failed Python run returns an empty array, so this stops before expected[i] is read.
    ASSERT_EQ(expected.size(), input.size());
    for (qsizetype i = 0; i < input.size(); ++i) {
        const QStringList& c = cases[i];
        SCOPED_TRACE(c[1].toStdString());
        std::optional<QStringList> found = pregMatch(c[0], c[1]);
        ASSERT_TRUE(found);
        QStringList want;
        for (const QJsonValue& v : expected[i].toArray()[0].toArray()) want << v.toString();
        EXPECT_EQ(*found, want);
        EXPECT_EQ(pregReplace(c[0], c[1], c[2]), expected[i].toArray()[1].toString());
    }
}

// An invalid pattern gives nullopt from pregMatch, while a valid one without a match gives an
// empty list. pregReplace returns the text unchanged for an invalid pattern or a missing group.
// countParentheses counts opening and closing ones alike, hence 4.
TEST(StringRegex, BadPatternsAndParentheses) {
    EXPECT_EQ(pregMatch("abab", "a(b"), std::nullopt);
    EXPECT_EQ(pregMatch("abab", "a(b)"), (QStringList{"ab", "b", "ab", "b"}));
    EXPECT_EQ(pregMatch("abab", "z"), QStringList{});
    EXPECT_EQ(pregReplace("a1b2", "[^0-9]", ""), "12");
    EXPECT_EQ(pregReplace("a1b2", "[", ""), "a1b2");
    EXPECT_EQ(pregReplace("a1b2", "\\d", "$7"), "a1b2");  // no such group
    EXPECT_EQ(pregReplace("a.b", "\\.", "\\$"), "a$b");
    EXPECT_EQ(countParentheses("(a)(b)"), 4);
    EXPECT_EQ(countParentheses(""), 0);
}

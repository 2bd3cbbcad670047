#include "AppTestSupport.h"
#include "CommonOperateWrapper.h"
#include "NGXView.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>

#include <langinfo.h>
#include <sys/stat.h>

#include <map>
#include <set>

using COW = CommonOperateWrapper;

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0) return 07777;
    return st.st_mode & 0777;
}

}  // namespace

TEST(SystemHelpers, PastedTableTextBecomesCsvThatPythonReadsBack) {
    // Rows end at LF, at CR LF and at a lone CR, as spreadsheet programs copy them.
    const QString text = QStringLiteral("a,b\tc\"d\ne\tf\rg\th\r\ni\tj");
    std::optional<QString> first = COW::writeTableTextToTemp(text);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->endsWith(QStringLiteral("/DropedDatabase/TempDatabaseFile.csv")))
        << first->toStdString();
    std::optional<QString> rows = runPython(QStringLiteral(R"(
import csv, json, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    print(json.dumps(list(csv.reader(f))))
)"),
                                            {*first});
    ASSERT_TRUE(rows);
    EXPECT_EQ(QJsonDocument::fromJson(rows->toUtf8()).array(),
              QJsonDocument::fromJson(R"([["a,b", "c\"d"], ["e", "f"], ["g", "h"], ["i", "j"]])").array());

    std::optional<QString> second = COW::writeTableTextToTemp(QStringLiteral("x\ty"));
    ASSERT_TRUE(second);
    EXPECT_EQ(QFileInfo(*second).fileName(), "TempDatabaseFile_(2).csv");
    QFile f(*second);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "x,y");
    QFile::remove(*first);
    QFile::remove(*second);
}

TEST(SystemHelpers, TemporaryPathsAreFreshNamesInPrivateFolders) {
    const QString root = COW::appTemporaryFolder();
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(root.endsWith(u'/'));
    EXPECT_EQ(modeOf(root), 0700u);
    EXPECT_EQ(COW::appTemporaryFolder(QStringLiteral("Undo")), root + "Undo/");

    std::set<QString> names;
    for (int i = 0; i < 1000; ++i)
        names.insert(COW::createTempPath(QStringLiteral("burst"), std::nullopt, QStringLiteral("_x"),
                                         QStringLiteral("ngx")));
    EXPECT_EQ(names.size(), 1000u);
    EXPECT_FALSE(names.count(QString()));
    EXPECT_EQ(modeOf(root + "burst"), 0700u);
    // The stem is the time, then the suffix; later ones in the same second number up.
    static const QRegularExpression stem(QStringLiteral("/burst/\\d{8}_\\d{6}_x(_\\(\\d+\\))?\\.ngx$"));
    for (const QString& n : names) EXPECT_TRUE(stem.match(n).hasMatch()) << n.toStdString();
    // Within each second the numbers run 2, 3, ... after the bare name.
    std::map<QString, std::set<int>> numbersOfStem;
    static const QRegularExpression number(QStringLiteral("^(.*_x)(?:_\\((\\d+)\\))?\\.ngx$"));
    for (const QString& n : names) {
        const auto m = number.match(n);
        ASSERT_TRUE(m.hasMatch()) << n.toStdString();
        numbersOfStem[m.captured(1)].insert(m.captured(2).isEmpty() ? 1 : m.captured(2).toInt());
    }
    for (const auto& [stem, numbers] : numbersOfStem) {
        EXPECT_EQ(*numbers.begin(), 1) << stem.toStdString();
        EXPECT_EQ(*numbers.rbegin(), int(numbers.size())) << stem.toStdString();
    }
    QDir(root + "burst").removeRecursively();
    // A folder removed after its first use is made (and checked) again.
    const QString again = COW::createTempPath(QStringLiteral("burst/deep"), QStringLiteral("again"),
                                              QString(), QStringLiteral("ngx"));
    EXPECT_EQ(again, root + "burst/deep/again.ngx");
    EXPECT_TRUE(QFileInfo(again).isFile());
    EXPECT_EQ(modeOf(root + "burst"), 0700u);
    EXPECT_EQ(modeOf(root + "burst/deep"), 0700u);
    QDir(root + "burst").removeRecursively();
    EXPECT_FALSE(COW::createTempPath(QStringLiteral("burst/deep"), QStringLiteral("again"), QString(),
                                     QStringLiteral("ngx"))
                     .isEmpty());
    QDir(root + "burst").removeRecursively();

    const QString unique = COW::generateUniqueTemporaryFolder(root);
    EXPECT_TRUE(QRegularExpression("^" + QRegularExpression::escape(root) + "[0-9A-Za-z]{32}/$")
                    .match(unique)
                    .hasMatch());
    EXPECT_FALSE(QFileInfo::exists(unique));
}

TEST(SystemHelpers, EncodingsStartWithUnicodeAndDetectedOnesLeadForAFile) {
    const QStringList offered = COW::availableEncodings();
    ASSERT_GT(offered.size(), 10);
    EXPECT_EQ(offered.front(), "UTF-8");
    EXPECT_LT(offered.indexOf("UTF-16LE"), offered.indexOf("ISO-8859-1"));
    EXPECT_LT(offered.indexOf("ISO-8859-1"), offered.indexOf("Shift_JIS"));

    QTemporaryDir dir;
    // Each fixture is made by iconv from UTF-8 text in its own language.
    struct Fixture {
        const char* encoding;
        QString text;
        const char* detected;
    };
    const Fixture fixtures[] = {
        {"UTF-8", QStringLiteral("Étiquette, prix: 12 €\nCafé crème, déjà vu, naïve façade\n").repeated(8),
         "UTF-8"},
        {"UTF-16LE", u'\uFEFF' + QStringLiteral("Name,City\nMüller,Köln\n").repeated(8), "UTF-16LE"},
        {"SHIFT_JIS",
         QStringLiteral("名前,住所\n山田太郎,東京都千代田区丸の内一丁目\nラベルプリンター,テープ\n")
             .repeated(6),
         "Shift_JIS"},
        {"CP1252", QStringLiteral("“Déjà vu” – price 5 €, naïve café; œuvre\n").repeated(8), "windows-1252"},
        // A few kanji score as high for UTF-16 as for Shift_JIS; paired up as
        // UTF-16 their line breaks vanish into other characters.
        {"SHIFT_JIS", QStringLiteral("漢字\n東京\n"), "Shift_JIS"},
        {"SHIFT_JIS", QStringLiteral("漢字東京都\n"), "Shift_JIS"},
        // Ranked first, windows-1252 would read byte 0x90 as a C1 control.
        {"SHIFT_JIS", QStringLiteral("山田太郎\n東京都千代田区\n"), "Shift_JIS"},
        {"SHIFT_JIS", QStringLiteral("ひらがな,カタカナ\nてーぷ\n"), "Shift_JIS"},
        // Too few characters for the double-byte detectors to weigh: a Latin
        // page reads them as letters glued to quote marks ("ŽR“c‘¾˜Y"), and
        // Korean as Arabic or Chinese.
        {"SHIFT_JIS", QStringLiteral("名前,住所\n"), "Shift_JIS"},
        {"SHIFT_JIS", QStringLiteral("山田太郎\n"), "Shift_JIS"},
        {"EUC-KR", QStringLiteral("한국어\n"), "EUC-KR"},
        {"EUC-KR", QStringLiteral("서울특별시\n"), "EUC-KR"},
        {"EUC-KR", QStringLiteral("이름,주소\n"), "EUC-KR"},
        // Kanji alone: the Japanese tables see only kana, so the Chinese
        // table or an 8-bit page took these; Chinese hanzi stay Chinese.
        {"EUC-JP", QStringLiteral("氏名,住所\n"), "EUC-JP"},
        {"EUC-JP", QStringLiteral("東京都,大阪府\n"), "EUC-JP"},
        {"EUC-JP", QStringLiteral("品名,価格,数量\n"), "EUC-JP"},
        {"EUC-JP", QStringLiteral("氏名,住所,電話\n山田,東京\n"), "EUC-JP"},
        {"SHIFT_JIS", QStringLiteral("会社名,部署\n"), "Shift_JIS"},
        // Read as Korean with a hanja among the Hangul, or as Shift_JIS
        // half-width katakana; Korean that holds hanja of its own stays Korean.
        {"EUC-JP", QStringLiteral("会社名,部署\n"), "EUC-JP"},
        {"EUC-JP", QStringLiteral("横浜市,神戸市,福岡市\n"), "EUC-JP"},
        {"EUC-JP", QStringLiteral("備考\n"), "EUC-JP"},
        {"EUC-KR", QStringLiteral("서울特別市\n"), "EUC-KR"},
        {"GB18030", QStringLiteral("北京市,上海市\n"), "GB18030"},
        {"GB18030", QStringLiteral("产品名称,价格\n"), "GB18030"},
        // Read in EUC-JP these are everyday kanji too ("利大,方象"), but the
        // Chinese table knows them.
        {"GB18030", QStringLiteral("网络,数据\n"), "GB18030"},
        // Shift_JIS reads these only with user-defined characters.
        {"GB18030", QStringLiteral("王芳\n"), "GB18030"},
        {"GB18030", QStringLiteral("西安\n"), "GB18030"},
        // ... or as half-width katakana around a kanji ("ﾏ羣ﾛ"), which real
        // Shift_JIS text of both kinds keeps.
        {"GB18030", QStringLiteral("香港\n"), "GB18030"},
        {"SHIFT_JIS", QStringLiteral("山田ﾀﾛｳ\n"), "Shift_JIS"},
        // Valid UTF-8 too, as Cyrillic beside Armenian ("ҽԺ"); Latin beside
        // Cyrillic is real text.
        {"GB18030", QStringLiteral("医院\n"), "GB18030"},
        {"GB18030", QStringLiteral("系统,学习\n"), "GB18030"},
        {"UTF-8", QStringLiteral("é,ж\n"), "UTF-8"},
        // Each Chinese set decodes the other's; the reading that keeps to its
        // first level is the one.
        {"GB18030", QStringLiteral("姓名,地址\n"), "GB18030"},
        {"BIG5", QStringLiteral("臺北市,高雄市\n"), "Big5"},
        {"BIG5", QStringLiteral("臺灣\n"), "Big5"},
        {"BIG5", QStringLiteral("產品名稱,價格\n"), "Big5"},
        {"ISO-8859-7", QStringLiteral("Καλημέρα\n"), "ISO-8859-7"},
        // KOI8-R reads these hanzi as Cyrillic glued to box-drawing lines.
        {"GB18030", QStringLiteral("氏名,住所\n"), "GB18030"},
        {"GB18030", QStringLiteral("山田太郎\n"), "GB18030"},
        {"KOI8-R", QStringLiteral("Привет,Москва\n"), "KOI8-R"},
        // Greek reads "电话" as a lone letter between signs ("΅η»"); a
        // quoted Greek letter has ASCII beside its quotes.
        {"GB18030", QStringLiteral("姓名,电话\n"), "GB18030"},
        {"ISO-8859-7", QStringLiteral("Ωμέγα «α» β\n"), "ISO-8859-7"},
        // Its letters decode as double bytes too, but read as the Latin they are.
        {"ISO-8859-1", QStringLiteral("coração, não\n"), "ISO-8859-1"},
        // Plain ASCII is the default encoding; 7-bit text with NULs or escapes is not.
        {"US-ASCII", QStringLiteral("Name,City\nSmith,Leeds\n"), "UTF-8"},
        {"UTF-16LE", QStringLiteral("Name,City\nSmith,Leeds\n").repeated(4), "UTF-16LE"},
        {"ISO-2022-JP", QStringLiteral("名前,住所\n山田太郎,東京都\n").repeated(4), "ISO-2022-JP"},
        // ISO-2022-JP is no 8-bit page: its ideographic space between kanji stands.
        {"ISO-2022-JP", QStringLiteral("山田　太郎\n"), "ISO-2022-JP"},
    };
    for (const Fixture& fx : fixtures) {
        const QString utf8 = dir.filePath(QStringLiteral("src.txt"));
        const QString out = dir.filePath(QString::fromLatin1(fx.encoding) + ".csv");
        QFile src(utf8);
        ASSERT_TRUE(src.open(QIODevice::WriteOnly | QIODevice::Truncate));
        src.write(fx.text.toUtf8());
        src.close();
        QProcess iconv;
        iconv.setStandardOutputFile(out);
        iconv.start("iconv", {"-f", "UTF-8", "-t", QString::fromLatin1(fx.encoding), utf8});
        ASSERT_TRUE(iconv.waitForFinished(10000) && iconv.exitCode() == 0) << fx.encoding;

        EXPECT_EQ(COW::detectEncoding(out), fx.detected) << fx.encoding;
        const QStringList forFile = COW::availableEncodingsForFile(out);
        ASSERT_FALSE(forFile.isEmpty());
        EXPECT_TRUE(COW::sameEncoding(forFile.front(), QString::fromLatin1(fx.detected))) << fx.encoding;
        EXPECT_EQ(forFile.size(), offered.size());
    }
    EXPECT_EQ(COW::detectEncoding(dir.filePath("missing.csv")), std::nullopt);

    // A short Western file on an English locale is Western, not Central
    // European ("Crčme", "Peńa"); on a Czech locale the detector decides.
    {
        const QString latin1 = dir.filePath(QStringLiteral("latin1.csv"));
        QFile f(latin1);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("Name,Drink\nJosé Peña,Café Crème\nZoë,Crème brûlée\n").toLatin1());
        f.close();
        const QByteArray before = qgetenv("LC_ALL");
        qputenv("LC_ALL", "en_GB.UTF-8");
        const std::optional<QString> western = COW::detectEncoding(latin1);
        ASSERT_TRUE(western);
        EXPECT_TRUE(COW::sameEncoding(*western, "ISO-8859-1") || COW::sameEncoding(*western, "windows-1252"))
            << western->toStdString();
        const std::optional<std::u16string> text = COW::decodeStrictly(
            [&] { QFile r(latin1); r.open(QIODevice::ReadOnly); return r.readAll(); }(), true, *western);
        ASSERT_TRUE(text);
        EXPECT_NE(QString::fromStdU16String(*text).indexOf(QStringLiteral("Café Crème")), -1);
        EXPECT_NE(QString::fromStdU16String(*text).indexOf(QStringLiteral("José Peña")), -1);
        if (before.isEmpty()) qunsetenv("LC_ALL"); else qputenv("LC_ALL", before);
    }
    const QStringList unreadable = COW::availableEncodingsForFile(dir.filePath("missing.csv"));
    EXPECT_TRUE(COW::sameEncoding(unreadable.front(), QString::fromLatin1(nl_langinfo(CODESET))));
    EXPECT_TRUE(COW::sameEncoding(unreadable[1], "UTF-16") || COW::sameEncoding(unreadable[0], "UTF-16"));
}

TEST(SystemHelpers, SpreadsheetTablesOnTheClipboard) {
    const QString table = QStringLiteral("<table><tr><td>1</td></tr></table>");
    struct Case {
        const char* name;
        bool description, tables;
        QString html;
        bool expected;
    };
    const Case cases[] = {
        {"html table alone", false, false, table + "\n", false},
        {"description, no line feed", true, false, table, false},
        {"description and html table", true, false, table + "\n", true},
        {"description, other html", true, false, QStringLiteral("<p>x</p>\n"), false},
        {"description and tables mark", true, true, QString(), true},
    };
    for (const Case& c : cases) {
        QMimeData data;
        if (c.description) data.setData(QString::fromLatin1(HasiWorkPasteboardDataType), "x");
        if (c.tables) data.setData(QString::fromLatin1(HasTablesPasteboardDataType), "x");
        if (!c.html.isEmpty()) data.setHtml(c.html);
        EXPECT_EQ(COW::pasteboardHasTableString(&data), c.expected) << c.name;
    }
    QMimeData empty;
    EXPECT_FALSE(COW::pasteboardHasTableString(&empty));
    EXPECT_FALSE(COW::pasteboardHasTableString(nullptr));
}

TEST(SystemHelpers, ImagesScaleToWholePixelsOfTheSize) {
    QImage source(4, 2, QImage::Format_RGB32);
    source.fill(Qt::blue);
    std::optional<SizedImage> scaled = COW::resizedImage(source, QSizeF(10.7, 20.2));
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->bitmap.size(), QSize(10, 20));
    EXPECT_EQ(scaled->size, QSizeF(10.7, 20.2));
    EXPECT_EQ(QColor(scaled->bitmap.pixel(5, 10)), QColor(Qt::blue));
    for (QSizeF bad :
         {QSizeF(qQNaN(), 5), QSizeF(5, qInf()), QSizeF(0.5, 5), QSizeF(1e12, 1e12), QSizeF(-3, 4)})
        EXPECT_FALSE(COW::resizedImage(source, bad)) << bad.width() << "x" << bad.height();
    EXPECT_FALSE(COW::resizedImage(QImage(), QSizeF(5, 5)));
}

TEST(SystemHelpers, PrinterModelCodeIsTheSecondWord) {
    const std::pair<QString, QString> cases[] = {
        {"Tavimo NX-S140W", "NX-S140W"},
        {"NX-S140W", "NX-S140W"},
        {"Tavimo  NX-S140W", ""},
        {"Tavimo\tHV-620W label", "HV-620W"},
        {QStringLiteral("Tavimo\u00A0XU-300W"), "XU-300W"},
        {"Tavimo\nNX-R250W", "Tavimo\nNX-R250W"},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(COW::printerModelCode(name), code) << name.toStdString();
}

TEST(SystemHelpers, NetworkIsActiveWhileTheDefaultRouteInterfaceRuns) {
    QTemporaryDir dir;
    const QString header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    const QString lan = "eth1\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
    auto defaultVia = [](const QString& iface) {
        return iface + "\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    };
    auto put = [&](const QString& path, const QString& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toLatin1());
    };
    const QString net = dir.filePath("net");
    put(net + "/eth0/flags", "0x1043\n");  // up, running
    put(net + "/eth1/flags", "0x1003\n");  // up, no carrier
    put(dir.filePath("flags"), "0x1043\n");
    struct Case {
        const char* name;
        QString table;
        bool active;
    };
    const Case cases[] = {
        {"running", header + lan + defaultVia("eth0"), true},
        {"no carrier", header + defaultVia("eth1"), false},
        {"no default route", header + lan, false},
        {"no such interface", header + defaultVia("wlan9"), false},
        {"name leaving the folder", header + defaultVia(".."), false},
        {"empty table", QString(), false},
    };
    for (const Case& c : cases) {
        put(dir.filePath("route"), c.table);
        EXPECT_EQ(CommonOperateWrapper::networkActive(dir.filePath("route"), net), c.active) << c.name;
    }
    EXPECT_FALSE(CommonOperateWrapper::networkActive(dir.filePath("missing"), net));
}

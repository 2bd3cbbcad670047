/*
 * Turns the colour ini into a flat list of section, code and RGB entries and looks them up in
 * either direction. The shared loader finds the path and parses the file in its constructor, and
 * the two finds then scan that list in file order.
 */
#include "IniLoader.h"

#include "Barcode/String+Regex.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

IniLoader& IniLoader::shared() {
    static IniLoader instance(iniFilePath());
    return instance;
}

IniLoader::IniLoader(const std::optional<QString>& path)
    : iniInkSectionName(QStringLiteral("Ink**30")), iniPaperSectionName(QStringLiteral("Paper**30")) {
    // Without a path dataList stays disengaged, while a file that cannot be opened or decoded
    // gives an engaged but empty list. Both finds return null in either case.
    if (path) dataList = parseIniFile(*path);
}

std::optional<QString> IniLoader::iniFilePath() {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/NuvexEditor.resources/nxemct.ini");
    if (!QFileInfo(path).isFile()) return std::nullopt;
    return path;
}

// The result points into dataList, so replacing or resizing that list leaves it dangling.
const IniColorEntry* IniLoader::find(const QString& section, int mediaID) const {
    if (!dataList) return nullptr;
    for (const IniColorEntry& e : *dataList)
        if (e.section == section && e.mediaID == mediaID) return &e;
    return nullptr;
}

const IniColorEntry* IniLoader::find(const QString& section, const IniColorEntry::RGB& rgb) const {
    if (!dataList) return nullptr;
    for (const IniColorEntry& e : *dataList)
        if (e.section == section && e.color == rgb) return &e;
    return nullptr;
}

std::optional<QStringList> IniLoader::pregOnlyMatch(const QString& line, const QString& pattern) {
    std::optional<QStringList> all = pregMatch(line, pattern);
    // The first element is dropped below, so a result of one element or none has no captures to
    // give.
    if (!all || all->size() <= 1) return std::nullopt;
    all->removeFirst();
    return all;
}

IniLoader::DataList IniLoader::parseIniFile(const QString& filePath) {
    DataList list;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) return list;
    const QByteArray bytes = file.readAll();
    // The file is UTF-16; without a byte-order mark it is read little-endian.
    QStringDecoder decoder(QStringDecoder::Utf16, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // An odd byte count cannot be whole UTF-16 units; the file is then rejected entirely, not read
    // in part.
    if (decoder.hasError() || bytes.size() % 2 != 0) return list;

    static const QString kSection = QStringLiteral(R"(\[(.*)\])");
    static const QString kEntry = QStringLiteral(R"((\d{1,3})\s*=\s*(\d{1,3}),\s*(\d{1,3}),\s*(\d{1,3}))");
    QString section;
    // Every kind of line end splits, NEL among them: the file may come from
    // any editor.
    static const QRegularExpression kLineEnd(QStringLiteral("\r\n|[\r\n\u0085\u2028\u2029]"));
    for (const QString& line : text.split(kLineEnd)) {
        if (auto s = pregOnlyMatch(line, kSection); s && s->size() == 1) {
            section = s->front();
            continue;
        }
        const auto e = pregOnlyMatch(line, kEntry);
        if (!e || e->size() != 4) continue;
        int v[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) v[i] = e->at(i).toInt(&ok, 10);
        if (!ok) continue;
        // A line "8=10,20,30" under "[X]" becomes section X, mediaID 8, colour 10, 20, 30.
        list.push_back({section, v[0], {v[1], v[2], v[3]}});
    }
    return list;
}

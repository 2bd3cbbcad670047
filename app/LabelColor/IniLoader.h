#pragma once
// The media-colour table: every entry of the application's "nxemct" ini, in
// file order, with the section it stood in. Read once, on first use.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct IniColorEntry {
    struct RGB {
        int red = 0, green = 0, blue = 0;
        bool operator==(const RGB&) const = default;
    };
    QString section;
    int mediaID = 0;
    RGB color;
};

class IniLoader {
public:
    using DataList = std::vector<IniColorEntry>;

    static IniLoader& shared();

    // A loader of the file at `path`, or with no table when there is none
    // (the shared instance reads the application's own resource).
    explicit IniLoader(const std::optional<QString>& path);

    std::optional<DataList> dataList;
    QString iniInkSectionName;
    QString iniPaperSectionName;

    // The first entry of `section` with that code, or with those components.
    const IniColorEntry* find(const QString& section, int mediaID) const;
    const IniColorEntry* find(const QString& section, const IniColorEntry::RGB& rgb) const;

    static DataList parseIniFile(const QString& filePath);
    // Where the build installs the application's "nxemct" ini.
    static std::optional<QString> iniFilePath();

private:
    static std::optional<QStringList> pregOnlyMatch(const QString& line, const QString& pattern);
};

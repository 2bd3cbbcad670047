#include "CommonOperateWrapper.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <langinfo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The converter a name stands for, as ICU names it; empty for no converter.
QString canonicalName(const QString& name) {
    static std::mutex mutex;
    static QHash<QString, QString> known;
    std::lock_guard lock(mutex);
    auto it = known.constFind(name);
    if (it != known.constEnd()) return *it;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open(name.toLatin1().constData(), &status),
                                                            &ucnv_close);
    QString canonical;
    if (U_SUCCESS(status) && conv) canonical = QString::fromLatin1(ucnv_getName(conv.get(), &status));
    if (U_FAILURE(status)) canonical.clear();
    known.insert(name, canonical);
    return canonical;
}

QStringList aliasesOf(const char* name) {
    QStringList out;
    UErrorCode status = U_ZERO_ERROR;
    uint16_t n = ucnv_countAliases(name, &status);
    for (uint16_t i = 0; U_SUCCESS(status) && i < n; ++i) {
        const char* alias = ucnv_getAlias(name, i, &status);
        if (U_SUCCESS(status) && alias) out << QString::fromLatin1(alias).toLower();
    }
    out << QString::fromLatin1(name).toLower();
    return out;
}

// The group an encoding sorts in: Unicode first, then by script in the order
// of the classic platform encodings (Roman, Japanese, Chinese, Korean ...),
// and last every encoding of no known script (EBCDIC pages and the like).
int groupKey(const char* name) {
    static const std::vector<std::pair<int, QRegularExpression>> groups = [] {
        const std::pair<int, const char*> table[] = {
            {-1, "utf-.*|utf16.*|utf32.*|scsu|bocu-1|cesu-8|imap-mailbox-name"},
            {0,
             "us-ascii|ascii|iso-8859-(1|3|14|15|16)|windows-1252|macintosh|ibm-(437|850|858|1252|5348)(_.*)"
             "?"},
            {1, "shift_jis|euc-jp|iso-2022-jp.*|windows-31j|ibm-(943|33722|954|5050)(_.*)?"},
            {2, "big5.*|euc-tw|windows-950|ibm-(950|1373|964|5471)(_.*)?"},
            {3, "euc-kr|iso-2022-kr|windows-949|ks_c_5601.*|ibm-(949|970|1363|1383)(_.*)?"},
            {4, "iso-8859-6|windows-1256|ibm-(864|1089|720|5352|9448)(_.*)?"},
            {5, "iso-8859-8|windows-1255|ibm-(862|916|5351|9447)(_.*)?"},
            {6, "iso-8859-7|windows-1253|ibm-(737|869|813|5349|9409)(_.*)?"},
            {7, "iso-8859-5|windows-1251|koi8-(r|u)|ibm-(866|855|915|5347|1131|1125)(_.*)?"},
            {21, "tis-620|windows-874|ibm-(874|9066|9238)(_.*)?"},
            {25, "gb2312|gbk|gb18030|hz.*|iso-2022-cn.*|windows-936|euc-cn|ibm-(1386|1383|5478)(_.*)?"},
            {29, "iso-8859-(2|4|13)|windows-125(0|7)|ibm-(852|775|912|914|921|5346|5353|9449)(_.*)?"},
            {30, "windows-1258|ibm-(1258|5354)(_.*)?"},
            {35, "iso-8859-9|windows-1254|ibm-(857|920|5350)(_.*)?"},
        };
        std::vector<std::pair<int, QRegularExpression>> out;
        for (const auto& [key, pattern] : table)
            out.emplace_back(
                key, QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern))));
        return out;
    }();
    const QStringList names = aliasesOf(name);
    for (const auto& [key, re] : groups)
        for (const QString& alias : names)
            if (re.match(alias).hasMatch()) return key;
    return 1000;
}

// The name shown for a converter: its MIME or IANA name where it has one.
QString displayName(const char* canonical) {
    UErrorCode status = U_ZERO_ERROR;
    for (const char* standard : {"MIME", "IANA"}) {
        status = U_ZERO_ERROR;
        const char* name = ucnv_getStandardName(canonical, standard, &status);
        if (U_SUCCESS(status) && name) return QString::fromLatin1(name);
    }
    return QString::fromLatin1(canonical);
}

// UTF-16 and UTF-32 in either byte order: a stream of code units rather
// than of bytes.
bool isWideUnicode(const QString& name) {
    return name.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("UTF-32"), Qt::CaseInsensitive);
}

bool startsWithByteOrderMark(const QByteArray& data, const QString& name) {
    const bool big = name.endsWith(QLatin1String("BE"), Qt::CaseInsensitive);
    const bool wide32 = name.startsWith(QLatin1String("UTF-32"), Qt::CaseInsensitive);
    const QByteArray bom = wide32
                               ? (big ? QByteArray("\x00\x00\xFE\xFF", 4) : QByteArray("\xFF\xFE\x00\x00", 4))
                               : (big ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE"));
    return data.startsWith(bom);
}


// How a candidate encoding's text is judged.
enum class Form {
    unicode,    // UTF-8, or UTF-16/32 led by its byte order mark
    table,      // every other encoding: a table from bytes to characters
    unitGuess,  // UTF-16/32 without a byte order mark
};

// Whether the decoded bytes read as text. A table that maps a byte to a C1
// control or to no character at all is one that leaves the byte undefined
// (Unicode itself may hold characters newer than ICU's). A BOM-less UTF-16/32 guess pairs up bytes of any
// encoding, so it must also hold few code points no text uses (unassigned, private, noncharacters, controls),
// and its line breaks must be line breaks: a break byte that only shows up inside other characters belongs to
// byte text.
bool plausibleText(std::u16string_view text, const QByteArray& bytes, Form form) {
    size_t total = 0;
    size_t odd = 0;
    bool lineBreak = false;
    for (size_t i = 0; i < text.size();) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (U_IS_SURROGATE(c)) return false;
        ++total;
        if (c == u'\n' || c == u'\r') {
            lineBreak = true;
            continue;
        }
        if (c == u'\t' || c == u'\f' || c == 0xFEFF) continue;
        const int8_t type = u_charType(c);
        const bool control = type == U_CONTROL_CHAR;
        if (form == Form::table && (type == U_UNASSIGNED || (control && c >= 0x80))) return false;
        if (type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || control || U_IS_UNICODE_NONCHAR(c)) ++odd;
    }
    if (form != Form::unitGuess) return true;
    if (!lineBreak && (bytes.contains('\n') || bytes.contains('\r'))) return false;
    return total > 0 && odd * 10 <= total;
}

// The Western European code pages, which a user of a Western language most
// likely wrote an 8-bit file in, before the other Latin ones whose letters
// the detector may score a little higher on a short text.
bool westernLocale() {
    static const QStringList languages = {
        QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("es"),
        QStringLiteral("it"), QStringLiteral("pt"), QStringLiteral("nl"), QStringLiteral("da"),
        QStringLiteral("sv"), QStringLiteral("nb"), QStringLiteral("nn"), QStringLiteral("no"),
        QStringLiteral("fi"), QStringLiteral("is"), QStringLiteral("ga"), QStringLiteral("ca"),
        QStringLiteral("eu"), QStringLiteral("gl"), QStringLiteral("af"), QStringLiteral("id"),
        QStringLiteral("ms"), QStringLiteral("sw")};
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty()) continue;
        return languages.contains(value.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('.'), 0, 0));
    }
    return false;
}

bool isEightBitLatin(const QString& name) {
    return name.startsWith(QLatin1String("ISO-8859-"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("windows-125"), Qt::CaseInsensitive);
}

bool isWestern(const QString& name) {
    return name.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) == 0;
}

// The double-byte encodings of East Asia, whose detectors give a flat floor
// score until a text holds enough characters to weigh against their tables of
// common characters.
bool isMultiByteCjk(const QString& name) {
    static const QStringList names = {QStringLiteral("Shift_JIS"), QStringLiteral("EUC-JP"),
                                      QStringLiteral("EUC-KR"), QStringLiteral("GB18030"),
                                      QStringLiteral("Big5")};
    return names.contains(name, Qt::CaseInsensitive);
}

// A page of one byte a character: neither a double-byte East Asian
// encoding nor a 7-bit ISO-2022 one, whose text is East Asian too.
bool isEightBitPage(const QString& name) {
    return !isMultiByteCjk(name) && !name.startsWith(QLatin1String("ISO-2022-"), Qt::CaseInsensitive) &&
           !name.startsWith(QLatin1String("UTF-"), Qt::CaseInsensitive);
}

// An 8-bit page reads double bytes as letters glued to quote marks and
// fractions ("ŽR“c‘¾˜Y"), or Cyrillic to box-drawing lines ("йоцШ,в║кЫ");
// in real text such a sign stands between words, and within a word only an
// apostrophe does.
bool eightBitReadingHoldsTogether(std::u16string_view text) {
    std::vector<UChar32> chars;
    for (size_t i = 0; i < text.size();) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        chars.push_back(c);
    }
    auto sign = [](UChar32 c) { return c >= 0x80 && !u_isalpha(c) && c != 0x2019; };
    for (size_t i = 1; i + 1 < chars.size(); ++i) {
        const UChar32 c = chars[i];
        // Nor does a lone letter sit between two such signs ("΅η»").
        if (u_isalpha(c) && c >= 0x80 && sign(chars[i - 1]) && sign(chars[i + 1])) return false;
        if (!sign(c)) continue;
        if (u_isalpha(chars[i - 1]) && u_isalpha(chars[i + 1])) return false;
    }
    return true;
}

bool isJapaneseDoubleByte(const QString& name) {
    return name.compare(QLatin1String("EUC-JP"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Shift_JIS"), Qt::CaseInsensitive) == 0;
}

bool isChineseDoubleByte(const QString& name) {
    return name.compare(QLatin1String("GB18030"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Big5"), Qt::CaseInsensitive) == 0;
}

// Kanji that Japanese text is made of day to day: the most used ones of
// newspaper prose, and those of the field names, addresses and surnames a
// database holds. A few of them in a row read as Japanese; other text read
// in a Japanese encoding gives kanji at random from the whole first level.
bool isEverydayKanji(UChar32 c) {
    static const std::u16string_view kanji =
        u"日一国人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合"
        u"市業内相方四定今回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外"
        u"最言氏現理調体化田当八六約主題下首意法不来作性的要用制治度務強気小七成期公持野協"
        u"取都和統以機平総加山思家話世受区領多県続進正安設保改数記院女初北午指権心界支第産"
        u"結百派点教報済書府活原先共得解名交資予川向際査勝面委告軍文反元重近千考判認画海参"
        u"売利組知案道信策集在件団別物側任引使求所次水半品昨論計死官増係感特情投示変打男基"
        u"私各始島直両朝革価式確村提運終挙果西勢減台広容必応演電歳住争談能無再位置企真流格"
        u"有疑口過局少放税検藤町常校料沢裁状工建語球営空職証土与急止送援供可役構木割聞身費"
        u"付施切由説転食比難防補車優夫研収断井何南石足違消境神番規術護展態導備宅害配副算視"
        u"条幹独警宮究育席輸訪楽起万着乗店述残想線率病農州武声質念待試族象銀域助労例衛然早"
        u"張映限親額監環験追審商葉義伝働形景落欧担好退準賞訴辺造英被株頭技低毎医復仕去姿味"
        u"負閣渡失移差衆個門写評課末守若脳極種美岡影命含福蔵量望松非撃佐核観察整段横融型白"
        u"深字答夜製票況音申様財港識注呼達良響阪帰針専推妻請座鈴郵便号齢属署姓称顧客単込会"
        u"丁郡青森岩城秋茨栃群馬埼玉奈潟富梨岐阜静愛滋賀兵庫歌鳥根徳香媛熊鹿児沖縄伊吉清斎"
        u"斉橋林池谷浜崎坂竹梅桜菊花太郎雄彦恵幸久"
        u"戸駅館曜週秒色赤黒緑紙箱袋枚冊階室棟殿宛御券録登締契払振預貯険抜販納積類簿絡携帯";
    return c <= 0xFFFF && kanji.find(static_cast<char16_t>(c)) != std::u16string_view::npos;
}

// Whether a Japanese reading is made of everyday kanji, kana and marks
// alone, with at least the given number of different kanji to go by.
bool readsAsEverydayJapanese(std::u16string_view text, size_t leastKanji) {
    std::vector<UChar32> kanji;
    for (size_t i = 0; i < text.size();) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (c < 0x80) continue;
        const UBlockCode block = ublock_getCode(c);
        if (block == UBLOCK_HIRAGANA || block == UBLOCK_KATAKANA ||
            block == UBLOCK_CJK_SYMBOLS_AND_PUNCTUATION || block == UBLOCK_HALFWIDTH_AND_FULLWIDTH_FORMS)
            continue;
        if (!isEverydayKanji(c)) return false;
        if (std::find(kanji.begin(), kanji.end(), c) == kanji.end()) kanji.push_back(c);
    }
    return kanji.size() >= leastKanji;
}

// Whether every character of a Chinese reading lies in the first level of
// its set, where the everyday characters are (GB 2312's symbols and
// first-level hanzi, Big5's symbols and common hanzi), with some hanzi to go
// by. Text of one set read in the other strays into the second level or out
// of the set after a character or two.
bool readsAsFirstLevelChinese(std::u16string_view text, bool big5) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open(big5 ? "Big5" : "GB18030", &status),
                                                            &ucnv_close);
    if (U_FAILURE(status) || !conv) return false;
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return false;
    bool han = false;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (c < 0x80) continue;
        char bytes[8];
        status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(conv.get());
        const int32_t n = ucnv_fromUChars(conv.get(), bytes, sizeof bytes,
                                          reinterpret_cast<const UChar*>(text.data() + start),
                                          static_cast<int32_t>(i - start), &status);
        if (U_FAILURE(status) || n != 2) return false;
        const auto lead = static_cast<unsigned char>(bytes[0]), trail = static_cast<unsigned char>(bytes[1]);
        const bool firstLevel =
            big5 ? (lead >= 0xA1 && lead <= 0xC5) || (lead == 0xC6 && trail <= 0x7E)
                 : trail >= 0xA1 && ((lead >= 0xA1 && lead <= 0xA9) || (lead >= 0xB0 && lead <= 0xD7));
        if (!firstLevel) return false;
        han = han || u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC);
    }
    return han;
}

// Whether the detector's table of common characters holds at least two of
// a Chinese reading's characters. Its score for a text is full after a few
// hits, so the text is weighed among many copies of one rare character that
// no table holds; the score then grows with the hits alone, and it is above
// the score of a single hit exactly when there are more.
bool chineseTableHoldsSeveral(const QByteArray& data, const QString& name, size_t characters) {
    const bool big5 = name.compare(QLatin1String("Big5"), Qt::CaseInsensitive) == 0;
    constexpr int rare = 400;
    QByteArray sample = data + '\n';
    for (int i = 0; i < rare; ++i) sample += big5 ? "\xF9\xD5" : "\xF7\xFE";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), &ucsdet_close);
    if (U_FAILURE(status)) return false;
    ucsdet_setText(detector.get(), sample.constData(), static_cast<int32_t>(sample.size()), &status);
    int32_t found = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &found, &status);
    if (U_FAILURE(status) || !matches) return false;
    const double scale = 90.0 / std::log((static_cast<double>(characters) + rare) / 4.0);
    const int32_t oneHit = static_cast<int32_t>(std::log(2.0) * scale + 10.0);
    for (int32_t i = 0; i < found; ++i) {
        UErrorCode s = U_ZERO_ERROR;
        const char* n = ucsdet_getName(matches[i], &s);
        if (U_SUCCESS(s) && n && name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return ucsdet_getConfidence(matches[i], &s) > oneHit;
    }
    return false;
}

// Whether the letters of a text come from more than one script other than
// Latin, as two double bytes taken for UTF-8 give ("ҽԺ", Cyrillic and
// Armenian). Latin letters stand beside any script in real data.
bool mixesScripts(std::u16string_view text) {
    UScriptCode seen = USCRIPT_INVALID_CODE;
    for (size_t i = 0; i < text.size();) {
        UChar32 c;
        U16_NEXT(text.data(), i, text.size(), c);
        if (c < 0x80) continue;
        UErrorCode status = U_ZERO_ERROR;
        const UScriptCode script = uscript_getScript(c, &status);
        if (U_FAILURE(status) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED ||
            script == USCRIPT_LATIN)
            continue;
        if (seen != USCRIPT_INVALID_CODE && script != seen) return true;
        seen = script;
    }
    return false;
}

QString localeCodeset() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && *codeset ? QString::fromLatin1(codeset) : QStringLiteral("US-ASCII");
}

}  // namespace

std::optional<std::u16string> CommonOperateWrapper::decodeStrictly(const QByteArray& data, bool whole,
                                                                  const QString& name) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> conv(ucnv_open(name.toLatin1().constData(), &status),
                                                            &ucnv_close);
    if (U_FAILURE(status) || !conv) return std::nullopt;
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    // No converter makes more than two UTF-16 units of a byte.
    std::u16string text(static_cast<size_t>(data.size()) * 2 + 16, u'\0');
    UChar* target = reinterpret_cast<UChar*>(text.data());
    const char* source = data.constData();
    ucnv_toUnicode(conv.get(), &target, target + text.size(), &source, source + data.size(), nullptr, whole,
                   &status);
    if (U_FAILURE(status)) return std::nullopt;
    text.resize(static_cast<size_t>(target - reinterpret_cast<UChar*>(text.data())));
    return text;
}

bool CommonOperateWrapper::sameEncoding(const QString& a, const QString& b) {
    const QString ca = canonicalName(a);
    return !ca.isEmpty() && ca == canonicalName(b);
}

bool CommonOperateWrapper::encodingCompare(const QString& first, const QString& second) {
    // The script group plays the part of the most compatible classic
    // encoding: the Unicode encodings first, then by group and by name.
    const int a = groupKey(first.toLatin1().constData()), b = groupKey(second.toLatin1().constData());
    if (a != b) return a < b;
    return first < second;
}

QStringList CommonOperateWrapper::availableEncodings() {
    static const QStringList offered = [] {
        struct Entry {
            QString canonical;
            QString shown;
        };
        std::vector<Entry> entries;
        const int32_t n = ucnv_countAvailable();
        for (int32_t i = 0; i < n; ++i) {
            const char* canonical = ucnv_getAvailableName(i);
            if (!canonical) continue;
            entries.push_back({QString::fromLatin1(canonical), displayName(canonical)});
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return encodingCompare(a.canonical, b.canonical); });
        QStringList out;
        for (const Entry& e : entries)
            if (!out.contains(e.shown)) out << e.shown;
        for (qsizetype i = 0; i < out.size(); ++i)
            if (CommonOperateWrapper::sameEncoding(out[i], QString::fromLatin1(defaultEncoding))) {
                out.move(i, 0);
                break;
            }
        return out;
    }();
    return offered;
}

std::optional<QString> CommonOperateWrapper::detectEncoding(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // The detector decides on the opening bytes; a whole large database file
    // would only cost memory.
    constexpr qint64 sampleLimit = 1 << 20;
    const QByteArray data = file.read(sampleLimit);
    if (data.isEmpty()) return std::nullopt;
    const bool whole = data.size() < sampleLimit || file.atEnd();
    // Plain ASCII text reads the same in every ASCII-based encoding, so
    // nothing speaks for the 8-bit one the detector's letter statistics favour
    // over the default. (Other control bytes belong to UTF-16 without BOM or
    // to the escapes of ISO-2022.)
    if (std::all_of(data.cbegin(), data.cend(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return (b >= 0x20 && b < 0x7F) || b == '\t' || b == '\n' || b == '\r' || b == '\f';
        }))
        return QString::fromLatin1(defaultEncoding);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status), &ucsdet_close);
    if (U_FAILURE(status)) return std::nullopt;
    ucsdet_setText(detector.get(), data.constData(), static_cast<int32_t>(data.size()), &status);
    int32_t found = 0;
    const UCharsetMatch** matches = ucsdet_detectAll(detector.get(), &found, &status);
    if (U_FAILURE(status) || !matches) return std::nullopt;
    // The detector often ranks several encodings level on a short text (a few
    // kanji score the same as UTF-16 and Shift_JIS): only one that reads the
    // bytes as text counts, taken in the detector's order. Among equal scores
    // a byte encoding goes before a BOM-less UTF-16/32 guess, whose score then
    // only says that nothing spoke against it.
    struct Candidate {
        QString name;
        int32_t confidence;
        Form form;
    };
    std::vector<Candidate> candidates;
    for (int32_t i = 0; i < found; ++i) {
        status = U_ZERO_ERROR;
        const char* name = ucsdet_getName(matches[i], &status);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status) || !name || confidence <= 0) continue;
        const QString n = QString::fromLatin1(name);
        const Form form = !n.startsWith(QLatin1String("UTF-"), Qt::CaseInsensitive) ? Form::table
                          : isWideUnicode(n) && !startsWithByteOrderMark(data, n)   ? Form::unitGuess
                                                                                    : Form::unicode;
        candidates.push_back({n, confidence, form});
    }
    // A short file gives the double-byte detectors too few characters to
    // weigh, so each scores its floor and any 8-bit page that merely decodes
    // the bytes wins. The file is then judged as a longer file of the same
    // text would be: the detector sees the text repeated, which lets the
    // common characters speak. A file in which some double-byte reading
    // already scores above the floor is judged as before.
    constexpr int32_t multiByteFloor = 10;
    const bool shortCjk = whole &&
                          std::any_of(candidates.cbegin(), candidates.cend(),
                                      [](const Candidate& c) { return isMultiByteCjk(c.name); }) &&
                          std::none_of(candidates.cbegin(), candidates.cend(), [](const Candidate& c) {
                              return isMultiByteCjk(c.name) && c.confidence > multiByteFloor;
                          });
    if (shortCjk) {
        QByteArray repeated;
        while (repeated.size() < 2048) repeated += data;
        std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> longer(ucsdet_open(&status),
                                                                          &ucsdet_close);
        int32_t n = 0;
        const UCharsetMatch** more = nullptr;
        if (U_SUCCESS(status)) {
            ucsdet_setText(longer.get(), repeated.constData(), static_cast<int32_t>(repeated.size()),
                           &status);
            more = ucsdet_detectAll(longer.get(), &n, &status);
        }
        if (U_SUCCESS(status) && more) {
            // The longer text may also bring readings the short one gave no
            // score at all (a Greek word of a few letters, say).
            std::vector<Candidate> weighed;
            for (int32_t i = 0; i < n; ++i) {
                UErrorCode s = U_ZERO_ERROR;
                const char* name = ucsdet_getName(more[i], &s);
                const int32_t confidence = ucsdet_getConfidence(more[i], &s);
                if (U_FAILURE(s) || !name || confidence <= 0) continue;
                const QString named = QString::fromLatin1(name);
                auto was = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const Candidate& c) { return c.name == named; });
                if (was != candidates.end()) {
                    was->confidence = confidence;
                    continue;
                }
                if (!named.startsWith(QLatin1String("UTF-"), Qt::CaseInsensitive))
                    weighed.push_back({named, confidence, Form::table});
            }
            candidates.insert(candidates.end(), weighed.begin(), weighed.end());
        }
        status = U_ZERO_ERROR;
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.confidence != b.confidence) return a.confidence > b.confidence;
        return a.form != Form::unitGuess && b.form == Form::unitGuess;
    });
    auto readable = [&](const Candidate& c) {
        const std::optional<std::u16string> text = CommonOperateWrapper::decodeStrictly(data, whole, c.name);
        if (!text || !plausibleText(*text, data, c.form)) return false;
        return !shortCjk || c.form != Form::table || !isEightBitPage(c.name) ||
               eightBitReadingHoldsTogether(*text);
    };
    // "Café Crème" scores a little higher as Central European than as
    // Western: on a Western locale a Western reading close behind an 8-bit
    // Latin winner is the likelier one.
    constexpr int32_t westernMargin = 30;
    if (!candidates.empty() && isEightBitLatin(candidates.front().name) && !isWestern(candidates.front().name) &&
        westernLocale()) {
        for (const Candidate& c : candidates)
            if (isWestern(c.name) && c.confidence + westernMargin >= candidates.front().confidence && readable(c))
                return c.name;
    }
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates)
        if (readable(c)) {
            best = &c;
            break;
        }
    // Two or three double bytes of GB18030 or EUC-JP may also be valid
    // UTF-8 ("医院" as "ҽԺ"), and the detector trusts UTF-8 first. A UTF-8
    // reading of a short file whose letters mix scripts gives way to a
    // Chinese reading that keeps to its set's first level, or a Japanese one
    // of everyday kanji; UTF-8 text of hanzi or kana never reads so.
    if (best && shortCjk && best->form == Form::unicode &&
        best->name.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0) {
        const std::optional<std::u16string> bestText =
            CommonOperateWrapper::decodeStrictly(data, whole, best->name);
        if (bestText && mixesScripts(*bestText))
            for (const Candidate& c : candidates) {
                if (!(isChineseDoubleByte(c.name) || isJapaneseDoubleByte(c.name)) || !readable(c)) continue;
                const std::optional<std::u16string> text =
                    CommonOperateWrapper::decodeStrictly(data, whole, c.name);
                if (!text) continue;
                if (isJapaneseDoubleByte(c.name)
                        ? readsAsEverydayJapanese(*text, 2)
                        : readsAsFirstLevelChinese(
                              *text, c.name.compare(QLatin1String("Big5"), Qt::CaseInsensitive) == 0))
                    return c.name;
            }
    }
    // On a file of kanji alone the common-character tables cannot tell
    // Japanese from Chinese: the Japanese ones hold mostly kana, so
    // "氏名,住所" in EUC-JP scores nothing as Japanese and full marks as
    // Chinese, and "東京都,大阪府" loses even to KOI8-R. A Japanese reading
    // made of everyday kanji then beats a Chinese or 8-bit one that only its
    // table or a clean decode speaks for.
    // A Korean reading that mixes hanja into its Hangul ("뀜소潔,쏜") and a
    // Shift_JIS one of half-width katakana ("ﾈﾍ") are what EUC-JP kanji
    // look like in those encodings; they give way too.
    auto givesWay = [&](const Candidate& c) {
        if (isChineseDoubleByte(c.name) || isEightBitPage(c.name)) return true;
        const bool korean = c.name.compare(QLatin1String("EUC-KR"), Qt::CaseInsensitive) == 0;
        const bool shiftJis = c.name.compare(QLatin1String("Shift_JIS"), Qt::CaseInsensitive) == 0;
        if (!korean && !shiftJis) return false;
        const std::optional<std::u16string> text = CommonOperateWrapper::decodeStrictly(data, whole, c.name);
        if (!text) return false;
        for (size_t i = 0; i < text->size();) {
            UChar32 ch;
            U16_NEXT(text->data(), i, text->size(), ch);
            if (korean ? u_hasBinaryProperty(ch, UCHAR_IDEOGRAPHIC) : ch >= 0xFF61 && ch <= 0xFF9F)
                return true;
        }
        return false;
    };
    // Chinese hanzi read in EUC-JP are everyday kanji now and then
    // ("网络,数据" as "利大,方象"): a Chinese reading that the Chinese table
    // knows several characters of holds, and on one it scores at all it
    // takes three different kanji to outweigh it.
    bool chineseTableSpeaks = false;
    size_t leastKanji = 2;
    if (best && isChineseDoubleByte(best->name) && best->confidence > multiByteFloor) {
        leastKanji = 3;
        const std::optional<std::u16string> text =
            CommonOperateWrapper::decodeStrictly(data, whole, best->name);
        const size_t characters =
            text
                ? static_cast<size_t>(std::count_if(text->cbegin(), text->cend(),
                                                    [](char16_t u) { return u >= 0x80 && !U16_IS_TRAIL(u); }))
                : 0;
        chineseTableSpeaks = chineseTableHoldsSeveral(data, best->name, characters);
    }
    if (best && best->form == Form::table && !chineseTableSpeaks && givesWay(*best)) {
        for (const Candidate& c : candidates) {
            if (!isJapaneseDoubleByte(c.name) || c.name == best->name || !readable(c)) continue;
            const std::optional<std::u16string> text =
                CommonOperateWrapper::decodeStrictly(data, whole, c.name);
            if (text && readsAsEverydayJapanese(*text, leastKanji)) return c.name;
        }
    }
    // Shift_JIS maps its user-defined rows to private-use characters, so it
    // reads a short GB18030 file of hanzi too ("王芳" as "ﾍ\uE422ｼ"). A
    // reading that needs private-use characters gives way to a Chinese one
    // that keeps to its set's first level; a Japanese file with a gaiji of its
    // own reads in GB18030 as rare hanzi, and stays.
    if (best && best->form == Form::table) {
        const std::optional<std::u16string> bestText =
            CommonOperateWrapper::decodeStrictly(data, whole, best->name);
        const bool privateUse = bestText && std::any_of(bestText->cbegin(), bestText->cend(), [](char16_t u) {
                                    return u_charType(u) == U_PRIVATE_USE_CHAR;
                                });
        // Half-width katakana between kanji ("ﾏ羣ﾛ" for "香港") is the same
        // misreading: Shift_JIS kanji read in GB18030 never keep to its
        // first level, so real Japanese text of both kinds stays.
        const bool halfWidthAmongKanji =
            shortCjk && bestText &&
            best->name.compare(QLatin1String("Shift_JIS"), Qt::CaseInsensitive) == 0 &&
            std::any_of(bestText->cbegin(), bestText->cend(),
                        [](char16_t u) { return u >= 0xFF61 && u <= 0xFF9F; }) &&
            std::any_of(bestText->cbegin(), bestText->cend(),
                        [](char16_t u) { return u_hasBinaryProperty(u, UCHAR_IDEOGRAPHIC); });
        if (privateUse || halfWidthAmongKanji)
            for (const Candidate& c : candidates) {
                if (!isChineseDoubleByte(c.name) || c.name == best->name || !readable(c)) continue;
                const std::optional<std::u16string> text =
                    CommonOperateWrapper::decodeStrictly(data, whole, c.name);
                const bool big5 = c.name.compare(QLatin1String("Big5"), Qt::CaseInsensitive) == 0;
                if (text && readsAsFirstLevelChinese(*text, big5)) return c.name;
            }
    }
    // GB18030 and Big5 each decode most of the other's double bytes, and on
    // a few hanzi the detector's tables may favour the wrong one ("姓名,地址"
    // in GB18030 read as Big5 "俷靡,華硊"). A reading that strays out of its
    // set's first level loses to the other one that keeps within it.
    if (best && isChineseDoubleByte(best->name)) {
        const bool bestIsBig5 = best->name.compare(QLatin1String("Big5"), Qt::CaseInsensitive) == 0;
        const std::optional<std::u16string> bestText =
            CommonOperateWrapper::decodeStrictly(data, whole, best->name);
        if (bestText && !readsAsFirstLevelChinese(*bestText, bestIsBig5)) {
            for (const Candidate& c : candidates) {
                if (!isChineseDoubleByte(c.name) || c.name == best->name || !readable(c)) continue;
                const std::optional<std::u16string> text =
                    CommonOperateWrapper::decodeStrictly(data, whole, c.name);
                if (text && readsAsFirstLevelChinese(*text, !bestIsBig5)) return c.name;
            }
        }
    }
    if (best) return best->name;
    return std::nullopt;
}

QStringList CommonOperateWrapper::availableEncodingsForFile(const QString& path) {
    QStringList list = availableEncodings();
    QStringList priority;
    const std::optional<QString> detected = detectEncoding(path);
    if (detected) priority << *detected;
    priority << localeCodeset() << QStringLiteral("UTF-16") << localeCodeset();
    // The converter behind each offered name is looked up once per process,
    // so a file costs its detection and a few moves.
    static const QStringList offeredConverters = [] {
        QStringList out;
        for (const QString& e : availableEncodings()) out << canonicalName(e);
        return out;
    }();
    QStringList converters = offeredConverters;
    for (auto it = priority.crbegin(); it != priority.crend(); ++it) {
        const QString converter = canonicalName(*it);
        const qsizetype at = converter.isEmpty() ? -1 : converters.indexOf(converter);
        if (at < 0) continue;
        list.move(at, 0);
        converters.move(at, 0);
    }
    // The Unicode compression schemes read any bytes at all: tried as a
    // guess they would turn an 8-bit file the detector could not place
    // (a short Latin-1 one, say) into other characters throughout, before any
    // 8-bit page is tried. Unless detected, they come last.
    for (const QLatin1String scheme : {QLatin1String("BOCU-1"), QLatin1String("SCSU")}) {
        if (detected && sameEncoding(*detected, scheme)) continue;
        const qsizetype at = converters.indexOf(canonicalName(scheme));
        if (at < 0) continue;
        list.move(at, list.size() - 1);
        converters.move(at, converters.size() - 1);
    }
    return list;
}

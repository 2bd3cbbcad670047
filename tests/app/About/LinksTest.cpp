// The shop and support addresses as the desktop receives them, read back with
// Python's urllib; nothing is opened.
#include "About/SupportSite.h"
#include "Document/DocumentAlerts.h"
#include "Document/DocumentController.h"
#include "NCWNgx.h"

#include "../AppTestSupport.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>

namespace {

// While an object of this class lives, https addresses given to QDesktopServices::openUrl arrive
// in urls instead of reaching the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt finds the slot by this string at run time, so renaming handle() without changing it would
    // still compile but catch nothing.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "handle"); }
    // The registration is global for the scheme and has to go before the object does.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> urls;
public slots:
    void handle(const QUrl& url) { urls << url; }
};

// The query as Python's parse_qs reads it, each key to its first value.
QJsonObject query(const QUrl& url) {
    // The address is passed percent-encoded, so the decoding is Python's and not Qt's.
    // keep_blank_values keeps a key such as "device=" with an empty value, where parse_qs would
    // otherwise drop it.
    const auto out = runPython(
        QStringLiteral("import sys,json,urllib.parse\n"
                       "q=urllib.parse.parse_qs(urllib.parse.urlsplit(sys.argv[1]).query,keep_blank_values=True)\n"
                       "print(json.dumps({k:v[0] for k,v in q.items()}))"),
        {QString::fromUtf8(url.toEncoded())});
    // If Python gave no output the object is empty, and the comparisons in the tests fail on it.
    return out ? QJsonDocument::fromJson(out->toUtf8()).object() : QJsonObject{};
}

// Stands for a desktop that can open nothing.
class RefusingOpening final : public URLOpening {
public:
    bool open(const QUrl&) override { return false; }
};

class Links : public PrefsTest {
protected:
    // English in Germany is fixed as the default locale, so the addresses carry country=de and
    // lang=en on whatever machine the tests run.
    void SetUp() override {
        PrefsTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::Germany));
        DocumentAlerts::setPresenter([this](QWidget*, const QString& text) { told << text; });
    }
    // The presenter holds this fixture's address, and the shared controller and the default locale
    // outlive the test, so all three are put back before the base class cleans up.
    void TearDown() override {
        DocumentAlerts::setPresenter({});
        for (NGXDocument* d : DocumentController::shared().documents()) DocumentController::shared().removeDocument(*d);
        QLocale::setDefault(QLocale::system());
        PrefsTest::TearDown();
    }
    QStringList told;
};

}  // namespace

TEST_F(Links, ShopAddressDescribesTheDocumentsLabels) {
    UrlCatcher catcher;
    NGXDocument* doc = DocumentController::shared().newDocument();
    ASSERT_NE(doc, nullptr);
    doc->ngx().changePrinter(*NCWPrinter::init("Tavimo HV-600"));
    doc->ngx().sheet().paper().setMedia(*NCWMedia::init(NCWPrinterType::HV, 275));
    TVBuyLabel::showBuyLabelLink();
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(catcher.urls.size(), 1);
    const QUrl url = catcher.urls[0];
    EXPECT_EQ(url.host(), QStringLiteral("redirect.nuvex.example"));
    EXPECT_EQ(url.path(), QStringLiteral("/device/redirect.aspx"));
    const QJsonObject q = query(url);
    // Whole objects are compared, so a surplus key fails as surely as a wrong or absent one, while
    // the order of the keys does not matter. The model is sent without the first word of the
    // printer's name.
    const QJsonObject expected{{"redirecttype", "1"},        {"country", "de"},
                               {"lang", "en"},               {"model", "HV-600"},
                               {"os", "OS"},                 {"media_size", "62mm x 100mm"},
                               {"media_color", "BlackOnWhite"}, {"media_type", "Normal"}};
    EXPECT_EQ(q, expected);
}

TEST_F(Links, ShopAddressWithoutADocumentSendsOnlyTheDefaults) {
    // Neither a model nor a media size is sent, and the colour falls back to Others. Comparing the
    // plain string also fixes the order of the parameters.
    EXPECT_EQ(TVBuyLabel::address(), TVBuyLabel::kBaseBuyLabelLink() +
                                         QStringLiteral("&country=de&lang=en&os=OS&media_color=Others&media_type=Normal"));
}

TEST_F(Links, SplitSuffixesAreRemoved) {
    // By these cases the last two characters go together when an x is among them: "12mmx2" ends in
    // "x2" and becomes "12mm". "FL21mmx45mm" ends in "mm" and stays whole despite its inner x, and
    // a lone "x" is too short to cut.
    const std::pair<const char*, const char*> cases[] = {
        {"12mmx2", "12mm"}, {"102mmx4", "102mm"}, {"36mmx4", "36mm"}, {"58mmDia", "58mmDia"}, {"x", "x"},
        {"24mm", "24mm"},  {"FL21mmx45mm", "FL21mmx45mm"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TVBuyLabel::removeSplitSize(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // The last two are characters as the user sees them: a pair of surrogates
    // or a letter with its accent is one, never cut in two.
    const std::pair<const char*, const char*> characters[] = {{"29mmx\U0001F600", "29mm"},
                                                              {"29mmxe\u0301", "29mm"},
                                                              {"D\U0001F600x", "D"},
                                                              {"\U0001F600", "\U0001F600"},
                                                              {"e\u0301", "e\u0301"}};
    // These inputs go beyond Latin-1, hence fromUtf8. The lone emoji is two UTF-16 units but one
    // character, so it is too short to cut, like the "x" above.
    for (const auto& [in, out] : characters)
        EXPECT_EQ(TVBuyLabel::removeSplitSize(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST_F(Links, SupportAddressesCarryPageAndPrinter) {
    UrlCatcher catcher;
    const NCWPrinter printer = *NCWPrinter::init("Tavimo HV-600");
    AppPreferences::Printer::setPrinter(printer);
    EXPECT_TRUE(SupportSite::oepnSupportSite(LinkPage::TroubleShooting));
    // With no printer chosen, the second address has to send its device empty.
    AppPreferences::Printer::setPrinter(std::nullopt);
    EXPECT_TRUE(SupportSite::oepnSupportSite(LinkPage::SupportSite));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_TRUE(told.isEmpty());

    const QJsonObject trouble = query(catcher.urls[0]);
    EXPECT_EQ(trouble.value("redirecttype"), "2");
    EXPECT_EQ(trouble.value("c"), "3");
    // The printer id travels in hexadecimal, which QString::number writes with lower-case letters.
    EXPECT_EQ(trouble.value("device"), QString::number(printer.printerId(), 16));
    EXPECT_EQ(trouble.value("device").toString(), trouble.value("device").toString().toLower());
    EXPECT_EQ(trouble.value("country"), "de");
    for (const char* k : {"m", "y", "k"}) EXPECT_EQ(trouble.value(k), "0");
    const QJsonObject support = query(catcher.urls[1]);
    EXPECT_EQ(support.value("c"), "0");
    // An absent key would give an undefined value, which does not equal "", so this also checks
    // that the key is sent.
    EXPECT_EQ(support.value("device"), "");

    // A version without a minor part gets 0, so "12" gives M12_0; a third part is dropped, so
    // "10.13.6" gives M10_13.
    EXPECT_EQ(SupportSite::osVersion(QStringLiteral("12")), QStringLiteral("&os=M12_0"));
    EXPECT_EQ(SupportSite::osVersion(QStringLiteral("10.13.6")), QStringLiteral("&os=M10_13"));
    EXPECT_EQ(linkPageFromRawValue(QStringLiteral("3")), LinkPage::TroubleShooting);
    // A number that no page has gives no value and not some default page.
    EXPECT_EQ(linkPageFromRawValue(QStringLiteral("1")), std::nullopt);
}

// A desktop that cannot open the page: the user is told, with the address.
TEST_F(Links, APageThatCannotBeOpenedIsToldWithItsAddress) {
    // The opener is passed in, so the refusal needs no URL handler, and the message lands in told
    // through the presenter set in SetUp.
    EXPECT_FALSE(SupportSite::oepnSupportSite(LinkPage::SupportSite, nullptr,
                                              URLOpener(std::make_unique<RefusingOpening>())));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The page could not be opened.")));
    EXPECT_TRUE(told[0].contains(SupportSite::address(LinkPage::SupportSite)));
}

TEST_F(Links, LocaleWithoutRegionOrLanguageFallsBack) {
    // The C locale names neither a country nor a real language, which brings out the fallbacks us
    // and en.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(SupportSiteCommonInfo::country(), QStringLiteral("&country=us"));
    EXPECT_EQ(SupportSiteCommonInfo::lang(), QStringLiteral("&lang=en"));
    // The country is the two-letter ISO code, so the United Kingdom is gb.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(SupportSiteCommonInfo::country() + SupportSiteCommonInfo::lang(), QStringLiteral("&country=gb&lang=en"));
}

#include "LinksTest.moc"

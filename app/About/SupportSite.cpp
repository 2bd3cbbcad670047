/*
 * Builds query addresses on a redirect service and hands them to a URL opener. The support address
 * combines country, language, printer and system version; the label address describes the model
 * and media of one target document. The parameter helpers return their text with the leading
 * "&name=" included, so an address is a plain concatenation after a base that already holds the
 * "?". Both paths pass through validUrl before anything is opened, and only the support path
 * reports a failure to the user.
 */
#include "About/SupportSite.h"

#include "AppPreferences.h"
#include "Document/DocumentAlerts.h"
#include "Document/DocumentController.h"
#include "Document/NGXDocument.h"
#include "LabelColor/LabelAppearance.h"
#include "NCWNgx.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QStringList>
#include <QSysInfo>
#include <QTextBoundaryFinder>

namespace {

const QString kRedirect = QStringLiteral(NUVEX_REDIRECT_HOST "/device/redirect.aspx");

// The address text as built; an address the parser cannot take opens nothing.
std::optional<QUrl> validUrl(const QString& text) {
    // Strict parsing rejects characters such as a raw space instead of repairing them, so the
    // builders must supply text that is already escaped. An address without a scheme counts as
    // relative and is refused too.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return std::nullopt;
    return url;
}

std::optional<LabelAppearance> ngxMediaColor() {
    NGXDocument* doc = TVBuyLabel::targetNGXDocument();
    if (!doc) return std::nullopt;
    NCWPaper& paper = doc->ngx().sheet().paper();
    return LabelAppearance::getLabelAppearance(paper.paperColor().rgbIntValue(), paper.paperInk().rgbIntValue());
}

}  // namespace

bool DesktopURLOpening::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

QString SupportSiteCommonInfo::country() {
    const QLocale locale;
    // A British locale gives "&country=gb"; a locale without a territory falls back to
    // "&country=us".
    QString code = locale.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(locale.territory());
    if (code.isEmpty()) code = QStringLiteral("US");
    return QLatin1String(kPropertyCountry) + code.toLower();
}

QString SupportSiteCommonInfo::lang() {
    const QLocale locale;
    QString code = locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage
                       ? QString()
                       : QLocale::languageToCode(locale.language());
    if (code.isEmpty()) code = QStringLiteral("en");
    return QLatin1String(kPropertyLang) + code;
}

std::optional<LinkPage> linkPageFromRawValue(const QString& raw) {
    if (raw == QLatin1String("0")) return LinkPage::SupportSite;
    if (raw == QLatin1String("3")) return LinkPage::TroubleShooting;
    return std::nullopt;
}

QString rawValue(LinkPage page) { return page == LinkPage::SupportSite ? QStringLiteral("0") : QStringLiteral("3"); }
QString param(LinkPage page) { return QStringLiteral("&c=") + rawValue(page); }

QString SupportSite::kBaseURL() { return kRedirect + QStringLiteral("?redirecttype=2"); }

QString SupportSite::model() {
    const std::optional<NCWPrinter> printer = AppPreferences::Printer::printer();
    // The id is written in lowercase hexadecimal without a prefix: 8363 becomes "20ab". With no
    // printer stored the parameter stays, with an empty value.
    const QString code = printer ? QString::number(qulonglong(printer->printerId()), 16) : QString();
    return QLatin1String(kPropertyModelCode) + code;
}

QString SupportSite::osVersion(const QString& productVersion) {
    const QStringList parts = productVersion.split(QLatin1Char('.'));
    // Absent or non-numeric parts count as 0: "10.13.6" gives "M10_13", "12" gives "M12_0".
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return QLatin1String(kPropertyOS) + QStringLiteral("M%1_%2").arg(major).arg(minor);
}

QString SupportSite::osVersion() { return osVersion(QSysInfo::productVersion()); }

QString SupportSite::address(LinkPage page) {
    return kBaseURL() + SupportSiteCommonInfo::country() + SupportSiteCommonInfo::lang() + model() + osVersion() +
           param(page) + QLatin1String(kPropertyParamMYK);
}

bool SupportSite::oepnSupportSite(LinkPage page, QWidget* parent, URLOpener&& opener) {
    const QString text = address(page);
    const auto url = validUrl(text);
    if (url && opener.urlOpener && opener.urlOpener->open(*url)) return true;
    // A desktop without a browser (or whose handler fails) would otherwise
    // leave the menu command doing nothing at all.
    DocumentAlerts::show(parent, QCoreApplication::translate("Localizable", "The page could not be opened.") +
                                     QStringLiteral("\n") + text);
    return false;
}

QString TVBuyLabel::kBaseBuyLabelLink() { return kRedirect + QStringLiteral("?redirecttype=1"); }

NGXDocument* TVBuyLabel::targetNGXDocument() {
    DocumentController& controller = DocumentController::shared();
    // The current document wins, then the first open one. With none open the result is null, and
    // the callers test for it.
    if (NGXDocument* current = controller.currentDocument()) return current;
    const std::vector<NGXDocument*> all = controller.documents();
    return all.empty() ? nullptr : all.front();
}

QString TVBuyLabel::modelName() {
    NGXDocument* doc = targetNGXDocument();
    if (!doc) return {};
    QString name = QString::fromStdString(doc->ngx().currentPrinter().modelName());
    // The prefix is matched with its trailing space, so it must go before the spaces are stripped.
    // An empty remainder drops the whole parameter.
    name.remove(QStringLiteral("Tavimo "));
    name.remove(QLatin1Char(' '));
    return name.isEmpty() ? QString() : QLatin1String(kPropertyModelName) + name;
}

QString TVBuyLabel::removeSplitSize(const QString& name) {
    // The last two characters as the user sees them: two code units could
    // cut a surrogate pair or an accent from its letter and leave half of it.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, name);
    characters.toEnd();
    // Fewer than two characters leave no suffix to split off.
    if (characters.toPreviousBoundary() <= 0) return name;
    // The finder already stands before the last character, so this second step back lands before
    // the last two. "62mmx2" has the tail "x2" and becomes "62mm"; "62mmx100mm" has the tail "mm",
    // without an x, and stays whole.
    const QString tail = name.mid(characters.toPreviousBoundary());
    if (!tail.contains(QLatin1Char('x'))) return name;
    QString out = name;
    out.remove(tail);
    return out;
}

QString TVBuyLabel::mediaSize() {
    NGXDocument* doc = targetNGXDocument();
    if (!doc) return {};
    QString name = QString::fromStdString(doc->ngx().sheet().paper().media().mediaName(false));
    name.remove(QLatin1Char(' '));
    // Spaces go first so that "mmx" can match, and the suffix goes before the escapes are added,
    // because they would push the x out of the last two characters. "62 mm x 100 mm" ends as
    // "62mm%20x%20100mm".
    name = removeSplitSize(name);
    name.replace(QStringLiteral("mmx"), QStringLiteral("mm%20x%20"));
    if (name.isEmpty()) name = QStringLiteral("18mm");
    return QLatin1String(kPropertyMediaSize) + name;
}

QString TVBuyLabel::mediaColor() {
    QString value = QStringLiteral("Others");
    // The names are joined ink first, such as "BlackOnWhite". "Others" stands when no document is
    // open or either name is empty.
    if (const auto appearance = ngxMediaColor()) {
        const QString paper = appearance->buyLabelPaperColorName();
        const QString ink = appearance->buyLabelInkColorName();
        if (!paper.isEmpty() && !ink.isEmpty()) value = ink + QStringLiteral("On") + paper;
    }
    return QLatin1String(kPropertyMediaColor) + value;
}

QString TVBuyLabel::mediaType() {
    const auto appearance = ngxMediaColor();
    return QLatin1String(kPropertyMediaType) +
           (appearance ? appearance->category().categoryType() : QStringLiteral("Normal"));
}

QString TVBuyLabel::address() {
    return kBaseBuyLabelLink() + SupportSiteCommonInfo::country() + SupportSiteCommonInfo::lang() + modelName() +
           QLatin1String(kPropertyOS) + mediaSize() + mediaColor() + mediaType();
}

void TVBuyLabel::showBuyLabelLink(URLOpener&& opener) {
    if (const auto url = validUrl(address()); url && opener.urlOpener) opener.urlOpener->open(*url);
}

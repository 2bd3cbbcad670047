#pragma once
// Addresses on the redirect service for the shop page of the labels the
// current document uses, and for the support and troubleshooting pages.
#include <QString>
#include <QUrl>

class QWidget;

#include <memory>
#include <optional>

class NGXDocument;

class URLOpening {
public:
    virtual ~URLOpening() = default;
    virtual bool open(const QUrl& url) = 0;
};

// The desktop's handler (QDesktopServices).
class DesktopURLOpening final : public URLOpening {
public:
    bool open(const QUrl& url) override;
};

class URLOpener {
public:
    explicit URLOpener(std::unique_ptr<URLOpening> opener = std::make_unique<DesktopURLOpening>())
        : urlOpener(std::move(opener)) {}
    std::unique_ptr<URLOpening> urlOpener;
};

struct SupportSiteCommonInfo {
    static constexpr const char* kPropertyCountry = "&country=";
    static constexpr const char* kPropertyLang = "&lang=";
    static QString country();
    static QString lang();
};

enum class LinkPage { SupportSite, TroubleShooting };
std::optional<LinkPage> linkPageFromRawValue(const QString& raw);
QString rawValue(LinkPage page);
QString param(LinkPage page);

class SupportSite {
public:
    static constexpr const char* kPropertyModelCode = "&device=";
    static constexpr const char* kPropertyOS = "&os=";
    static constexpr const char* kPropertyParamMYK = "&m=0&y=0&k=0";
    static QString kBaseURL();
    static QString model();
    // "&os=M<major>_<minor>" of a version text such as "12" or "10.13.6".
    static QString osVersion(const QString& productVersion);
    static QString osVersion();
    static QString address(LinkPage page);
    // Opens the page in the desktop's browser; when it cannot, the user is
    // told (over `parent`) and given the address. False then.
    static bool oepnSupportSite(LinkPage page, QWidget* parent = nullptr, URLOpener&& opener = URLOpener());
};

class TVBuyLabel {
public:
    static constexpr const char* kPropertyModelName = "&model=";
    static constexpr const char* kPropertyMediaSize = "&media_size=";
    static constexpr const char* kPropertyMediaColor = "&media_color=";
    static constexpr const char* kPropertyMediaType = "&media_type=";
    // The buy link never sends the system's version.
    static constexpr const char* kPropertyOS = "&os=OS";
    static QString kBaseBuyLabelLink();
    static NGXDocument* targetNGXDocument();
    static QString modelName();
    static QString mediaSize();
    static QString mediaColor();
    static QString mediaType();
    static QString removeSplitSize(const QString& name);
    static QString address();
    static void showBuyLabelLink(URLOpener&& opener = URLOpener());
};

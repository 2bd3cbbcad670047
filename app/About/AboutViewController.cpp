/*
 * Builds the about dialog and keeps one shared instance of it for the application. The constructor
 * lays out the widgets with English captions and then passes the bundle values to viewDidLoad,
 * which sets colours, values and translated captions. orderFront creates or reuses the shared
 * window and connects its agreement signal to a separate agreement window, while the licence
 * button opens its window directly. Both shared windows are deleted when closed, and the guarded
 * pointers to them turn null, so a later request builds a new one.
 */
#include "About/AboutViewController.h"

#include "About/EULAViewController.h"
#include "About/LicenseViewController.h"
#include "AppInformation.h"
#include "Resources/NuvexResources.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString L(const char* key) { return QCoreApplication::translate("Localizable", key); }
}  // namespace

AppBundleInfo AppBundleInfo::main() {
    AppBundleInfo info;
    // An empty application name leaves the optional unset instead of storing an empty string, and
    // one unset value is enough for viewDidLoad to return early.
    if (!QCoreApplication::applicationName().isEmpty()) info.name = QCoreApplication::applicationName();
    info.version = QStringLiteral(NUVEX_VERSION);
    info.build = QStringLiteral(NUVEX_BUILD);
    info.copyright = QStringLiteral(NUVEX_COPYRIGHT);
    return info;
}

AboutViewController::AboutViewController(const AppBundleInfo& info, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);

    tavimoLogoBackgroundView = new QWidget(this);
    // A plain child widget paints no background of its own, so without auto-fill the palette
    // colours set in viewDidLoad would not be seen.
    tavimoLogoBackgroundView->setAutoFillBackground(true);
    auto* band = new QHBoxLayout(tavimoLogoBackgroundView);
    auto* logo = new QLabel(tavimoLogoBackgroundView);
    initNuvexResources();
    logo->setPixmap(nuvexImage(QStringLiteral("NuvexEditor"), QSize(64, 64)));
    logo->setAlignment(Qt::AlignCenter);
    band->addWidget(logo);
    layout->addWidget(tavimoLogoBackgroundView);
    tavimoLogoBackgroundViewUnderlineView = new QWidget(this);
    tavimoLogoBackgroundViewUnderlineView->setFixedHeight(1);
    tavimoLogoBackgroundViewUnderlineView->setAutoFillBackground(true);
    layout->addWidget(tavimoLogoBackgroundViewUnderlineView);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 8, 20, 0);
    appNameTextField = new QLabel(QStringLiteral("Nuvex Editor"), this);
    QFont bold = appNameTextField->font();
    bold.setBold(true);
    appNameTextField->setFont(bold);
    versionTextField = new QLabel(QStringLiteral("Version"), this);
    copyrightTextField = new QLabel(this);
    for (QLabel* l : {appNameTextField, versionTextField, copyrightTextField}) {
        l->setAlignment(Qt::AlignCenter);
        body->addWidget(l);
    }
    auto* buttons = new QHBoxLayout;
    licenseAgreementButton = new QPushButton(QStringLiteral("End User License Agreement"), this);
    licenseButton = new QPushButton(QStringLiteral("License"), this);
    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    buttons->addWidget(licenseAgreementButton);
    buttons->addWidget(licenseButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    body->addSpacing(8);
    body->addLayout(buttons);
    layout->addLayout(body);

    connect(okButton, &QPushButton::clicked, this, &QDialog::close);
    connect(licenseAgreementButton, &QPushButton::clicked, this, &AboutViewController::licenseAgreementRequested);
    // Each click makes a new window. As a child of this dialog it is destroyed with it at the
    // latest, and WA_DeleteOnClose frees it earlier when the user closes it.
    connect(licenseButton, &QPushButton::clicked, this, [this] {
        auto* window = new LicenseViewController({}, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
    viewDidLoad(info);
}

AboutViewController* AboutViewController::orderFront() {
    static QPointer<AboutViewController> about;
    if (!about) {
        about = new AboutViewController;
        about->setAttribute(Qt::WA_DeleteOnClose);
        // Nothing is pending once the about window can be asked for, so the
        // agreement opens to be read, with OK only; one such window at a time.
        connect(about, &AboutViewController::licenseAgreementRequested, about, [] {
            // The pointer is static in the lambda and the agreement has no parent, so an agreement
            // left open outlives the about window and is found again by the next one. Its OK
            // button only hides it, in which case the same object is shown again; closing it
            // deletes it.
            static QPointer<EULAViewController> agreement;
            if (!agreement) {
                agreement = new EULAViewController;
                agreement->setAttribute(Qt::WA_DeleteOnClose);
            }
            agreement->show();
            agreement->raise();
            agreement->activateWindow();
        });
    }
    about->show();
    about->raise();
    about->activateWindow();
    return about;
}

// All four values are checked before anything is touched, so the window never shows a mix of real
// and placeholder texts.
void AboutViewController::viewDidLoad(const AppBundleInfo& info) {
    if (!info.name || !info.version || !info.build || !info.copyright) return;
    QPalette white = tavimoLogoBackgroundView->palette();
    white.setColor(QPalette::Window, Qt::white);
    tavimoLogoBackgroundView->setPalette(white);
    QPalette grey = tavimoLogoBackgroundViewUnderlineView->palette();
    grey.setColor(QPalette::Window, QColor::fromRgbF(0.86f, 0.86f, 0.86f, 1.0f));
    tavimoLogoBackgroundViewUnderlineView->setPalette(grey);
    appNameTextField->setText(*info.name);
    setWindowTitle(L("About"));
    // Version 2.1 with build 305 gives "Version 2.1(305)", with no space before the bracket.
    versionTextField->setText(QStringLiteral("Version ") + *info.version + QLatin1Char('(') + *info.build +
                              QLatin1Char(')'));
    copyrightTextField->setText(*info.copyright);
    licenseAgreementButton->setText(L("End User License Agreement"));
    licenseButton->setText(L("License"));
    okButton->setText(L("OK"));
}

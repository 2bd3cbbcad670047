// Nuvex Editor: one window per label document; files named on the command
// line open as documents, and a start without any makes a new label.
#include "AppDelegate.h"
#include "AppInformation.h"
#include "ExposeProbe.h"
#include "FontCatalogueWarmUp.h"
#include "LargeBlockMemory.h"
#include "Printer/SDKInterface.h"
#include "Resources/LocalizableTable.h"
#include "Resources/NuvexResources.h"
#include "SheetClosing.h"
#include "StandardIconStyle.h"

#include <QApplication>
#include <QImageReader>

#include <csignal>

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) ends a program whose write passes it,
    // and with it every unsaved label of every window. Ignored, the write
    // fails instead, like one on a full disk: the save says so, the old file
    // stays, and the labels stay open.
    std::signal(SIGXFSZ, SIG_IGN);
    keepLargeBlocksInHeap();
    // The GUI thread's hold on the engine lock follows the sleeps of a GLib
    // event loop (EngineLock::WhileAwake); Qt's other loop does not tell them.
    qunsetenv("QT_NO_GLIB");
    // The font catalogue is read beside the start (FontCatalogueWarmUp.h).
    FontCatalogueWarmUp fonts;
    QApplication app(argc, argv);
    fonts.applicationCreated();
    ExposeProbe::installIfAsked(app);
    StandardIconStyle::install(app);
    returnActivationAfterSheets(app);
    // A camera's photo passes Qt's default limit of 128 MB a picture (some
    // 32 megapixels) and was refused without a word; the label keeps it
    // smaller anyway. The limit still turns away a file whose header asks
    // for more memory than any picture of a label needs.
    QImageReader::setAllocationLimit(1024);
    QApplication::setOrganizationName(QStringLiteral("Nuvex"));
    QApplication::setOrganizationDomain(QStringLiteral(NUVEX_ORGANIZATION_DOMAIN));
    QApplication::setApplicationName(QStringLiteral("Nuvex Editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Nuvex Editor"));
    QApplication::setApplicationVersion(QStringLiteral(NUVEX_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(NUVEX_APP_ID));
    initNuvexResources();
    installLocalizableTable(app);
    // The printer SDK hands its completions to the GUI thread.
    SDKInterface::installGUIThreadExecutor();
    QApplication::setWindowIcon(drawnSvgIcon(QStringLiteral(":/images/NuvexEditor.svg")));
    AppDelegate delegate;
    // Qt would read the font configuration itself at the first window's
    // first text, a second time when the thread is not yet done with it.
    delegate.launch(app.arguments().mid(1), [&fonts] { fonts.waitForConfiguration(); });
    const int status = app.exec();
    // The thread reads the application's font database.
    fonts.finish();
    return status;
}

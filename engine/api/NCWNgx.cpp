#include "NCWNgx.h"

#include "NCWCanvas.h"
#include "NgxCoreManager.h"
#include "Object/NCWObject.h"

#include <filesystem>

namespace {

// The engine takes a path up to its first NUL: the name tested here must be
// the one the engine opens or writes, or "notes.txt\0.ngx" would pass the
// test and overwrite notes.txt.
std::string EnginePath(const std::string& path) {
    return std::string(path.c_str());
}

}  // namespace

bool NCWNgx::isJapan = false;
bool NCWNgx::isInitialized_ = false;

void NCWNgx::initializeNGX(int64_t localeID, const std::string& appName) {
    if (isInitialized_) return;
    NgxCoreManager::instance().initializeByLocaleID(localeID, appName);
    isJapan = localeID == 1041;
    // The manager's outcome is not consulted: a refused start is not retried.
    isInitialized_ = true;
}

void NCWNgx::initializeNGX(const std::string& countryCode, const std::string& appName) {
    if (isInitialized_) return;
    NgxCoreManager::instance().initialize(countryCode, appName);
    isJapan = countryCode.find("jp") != std::string::npos;
    isInitialized_ = true;
}

int NCWNgx::removeAbandonedTemporaryFolders(const std::string& prefix) {
    return NgxCoreManager::instance().removeAbandonedTempFolders(prefix);
}

std::string NCWNgx::makeHeldTemporaryFolder(const std::string& pattern) {
    return NgxCoreManager::instance().makeHeldFolder(pattern);
}

NCWNgx::NCWNgx(NCWPrinter printer) : iNgx_(std::make_shared<INgxIOS>()) {
    sheet_ = std::make_unique<NCWSheet>(iNgx_);
    iNgx_->initialize(printer.modelName(), printer.printerId());
    sheet_->setLayoutMediator();
    joinHolidayTable();
}

bool NCWNgx::isNgx(const std::string& ngxPath) {
    std::filesystem::path path(EnginePath(ngxPath));
    if (path.extension() != ".ngx") return false;
    std::error_code ec;
    // A directory named like a label is no label file.
    return std::filesystem::is_regular_file(path, ec);
}

NCWError NCWNgx::open(const std::string& givenPath, CoreSerializeType type) {
    const std::string ngxPath = EnginePath(givenPath);
    if (!isNgx(ngxPath)) return NCWError::NGXOpenFailed;
    if (!iNgx_->loadNgx(ngxPath, type)) return NCWError::NGXOpenFailed;
    sheet_->objectManager().initObjects();
    sheet_->databaseManager().initDatabase();
    // An address-book link (never a database in the database manager's
    // sense) is converted from older files and stored again on every open.
    if (!sheet_->databaseManager().hasDatabase() && iNgx_->getDatabaseType() == 2) {
        sheet_->contactManager().deleteOldNXEAddressInfo();
        sheet_->contactManager().updateDatabaseInfo();
    }
    joinHolidayTable();
    return NCWError::NoError;
}

NCWError NCWNgx::save(const std::string& givenPath) {
    const std::string savePath = EnginePath(givenPath);
    std::filesystem::path path(savePath);
    if (path.extension() != ".ngx") return NCWError::NGXSaveFailed;
    // Success is the wrapper's and a regular file standing there: a stale file
    // from before, or a directory of that name, is no success.
    if (!iNgx_->saveNgx(savePath)) return NCWError::NGXSaveFailed;
    return isNgx(savePath) ? NCWError::NoError : NCWError::NGXSaveFailed;
}

void NCWNgx::refreshObjects() {
    for (const auto& o : sheet_->objectManager().objectList()) o->updateProperties();
}

void NCWNgx::layoutAlign(NCWLayoutAlign align, const std::vector<std::shared_ptr<NCWObject>>& objects) {
    INgxIOS::ObjectList wrappers;
    for (const auto& o : objects)
        if (o && o->iNxObj()) wrappers.push_back(o->iNxObj());
    NCWLayoutAlign::CoreAlign core = align.coreAlign();
    iNgx_->layoutAlign(core.align, wrappers, core.alignSheet);
    for (const auto& o : objects) o->updateProperties();
}

void NCWNgx::fitPageSize(NCWNgx& replaceNgx) {
    DRect printable = sheet_->paper().printRect();
    std::shared_ptr<ILaySheetIOS> mine = iNgx_->getLaySheet(), theirs = replaceNgx.iNgx_->getLaySheet();
    if (mine && theirs) mine->copy(*theirs);
    iNgx_->fitPageSize(printable, false);
    refreshObjects();
    iNgx_->setModifiedFlag();
}

void NCWNgx::draw(NCWCanvas& ngxCanvas, const DRect& rect, const std::vector<NCWDrawFlag>& drawFlags) {
    INxCanvasIOS& canvas = *ngxCanvas.iNxCanvas();
    iNgx_->draw(canvas, canvas.DPtoLP(rect), CombineDrawFlags(drawFlags));
}

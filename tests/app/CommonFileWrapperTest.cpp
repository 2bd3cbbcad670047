/*
 * Checks the static helpers of CommonFileWrapper against plain strings and a real directory tree.
 * The name checks need no files; the listing and copy checks each build their own QTemporaryDir,
 * which removes its tree when the test ends, so no test depends on another. Two small helpers
 * write and read whole files, so a copy is judged by the bytes found on disk as well as by its
 * return value.
 */
#include "CommonFileWrapper.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using CFW = CommonFileWrapper;

namespace {

// A failed ASSERT leaves only this helper, and the calling test runs on. The bytes are flushed
// when f is destroyed at return, so a caller can read the file at once.
void putCommonFileWrapper(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

TEST(CommonFileWrapper, NamesWithoutTheirExtension) {
    // Repeated .ngx endings all go, so my.ngx.ngx gives my, while another extension loses just its
    // last part: archive.tar.gz gives archive.tar. A closing slash does not hide the name before
    // it.
    const std::pair<const char*, const char*> names[] = {
        {"/x/label.ngx", "label"}, {"my.ngx.ngx", "my"}, {"archive.tar.gz", "archive.tar"},
        {"/x/README", "README"},   {"x.NGX", "x"},       {"/a/b.ngx/c", "c"},
        {"/x/d.ngx/", "d"},        {"/", "/"},
    };
    for (auto [in, out] : names) EXPECT_EQ(CFW::fileNameNotExt(in), out) << in;
    // The folder part must survive even when a folder is itself called b.ngx, and here a closing
    // slash is kept: /a/b/c.ngx/ gives /a/b/c/.
    const std::pair<const char*, const char*> paths[] = {
        {"/a/b.ngx/c.ngx", "/a/b.ngx/c"}, {"/a/b/c.ngx", "/a/b/c"},   {"/a/b.ngx/c", "/a/b.ngx/c"},
        {"/a/b/c.tar.gz", "/a/b/c.tar"},  {"/a/b/c.ngx/", "/a/b/c/"}, {"/a/b.ngx/my.ngx.ngx", "/a/b.ngx/my"},
    };
    for (auto [in, out] : paths) EXPECT_EQ(CFW::filePathNotExt(in), out) << in;

    EXPECT_TRUE(CFW::isExtNgx("a/label.ngx"));
    EXPECT_FALSE(CFW::isExtNgx("label.NGX"));
    EXPECT_FALSE(CFW::isExtNgx("labelngx"));
    EXPECT_TRUE(QRegularExpression("^\\d{14}\\.ngx$").match(CFW::tempFileName(".ngx")).hasMatch());
    EXPECT_TRUE(QRegularExpression("^\\d{14}csv$").match(CFW::tempFileName("csv")).hasMatch());
}

TEST(CommonFileWrapper, ListingsAndExistence) {
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir(root).mkdir("folder");
    putCommonFileWrapper(root + "/file.ngx", "x");
    putCommonFileWrapper(root + "/.hidden", "x");
    // The link shows that listings follow symlinks: it must appear among the folders and be absent
    // from the files.
    ASSERT_EQ(symlink(QFile::encodeName(root + "/folder").constData(),
                      QFile::encodeName(root + "/link").constData()),
              0);

    QStringList items = CFW::itemNames(root);
    items.sort();
    EXPECT_EQ(items, (QStringList{".hidden", "file.ngx", "folder", "link"}));
    QStringList folders = CFW::directoryNames(root);
    folders.sort();
    EXPECT_EQ(folders, (QStringList{"folder", "link"}));
    QStringList files = CFW::fileNames(root);
    files.sort();
    EXPECT_EQ(files, (QStringList{".hidden", "file.ngx"}));
    EXPECT_TRUE(CFW::itemNames(root + "/missing").isEmpty());
    EXPECT_TRUE(CFW::itemNames(root + "/file.ngx").isEmpty());
    EXPECT_TRUE(CFW::isDirectoryExists(root + "/link"));
    EXPECT_FALSE(CFW::isFileExists(root + "/folder"));
    EXPECT_FALSE(CFW::isFileExists(root + "/missing"));

    CFW::remove(root + "/missing");
    CFW::remove(root + "/file.ngx");
    EXPECT_FALSE(QFile::exists(root + "/file.ngx"));
}

TEST(CommonFileWrapper, ACopyReplacesTheTargetOnlyWhenItSucceeds) {
    QTemporaryDir dir;
    const QString source = dir.filePath("source.ngx"), target = dir.filePath("target.ngx");
    putCommonFileWrapper(source, "new contents");
    putCommonFileWrapper(target, "old contents");

    EXPECT_FALSE(CFW::copy(dir.filePath("missing.ngx"), target));
    EXPECT_EQ(contents(target), "old contents");
    // A source that opens but cannot be read: the old target stays byte for byte.
    EXPECT_FALSE(CFW::copy("/proc/self/mem", target));
    EXPECT_EQ(contents(target), "old contents");

    EXPECT_TRUE(CFW::copy(source, target));
    EXPECT_EQ(contents(target), "new contents");
    EXPECT_TRUE(CFW::copy(source, dir.filePath("fresh.ngx")));
    EXPECT_EQ(contents(dir.filePath("fresh.ngx")), "new contents");

    // A folder already standing at the target path must make the copy fail and still be there
    // afterwards.
    QDir(dir.path()).mkdir("occupied");
    EXPECT_FALSE(CFW::copy(source, dir.filePath("occupied")));
    EXPECT_TRUE(CFW::isDirectoryExists(dir.filePath("occupied")));
    EXPECT_FALSE(CFW::copy(source, dir.filePath("no/such/folder.ngx")));
    // No side file is left behind by the failures.
    QStringList left = CFW::itemNames(dir.path());
    left.sort();
    EXPECT_EQ(left, (QStringList{"fresh.ngx", "occupied", "source.ngx", "target.ngx"}));
}

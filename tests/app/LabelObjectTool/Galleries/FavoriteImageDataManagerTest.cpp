// The favourite store against a real folder under a temporary data home: the
// names it makes, what the list keeps, and names that try to leave the folder.
#include "GalleryTestSupport.h"
#include "LabelObjectTool/FavoriteImageDataManager.h"
#include "AppDelegate.h"
#include "NotificationCenter.h"

#include "Object/NCWImage.h"

#include <QDirIterator>

namespace {

// The folder is fixed for the run, so the data home is set before first use.
class DataHome : public testing::Environment {
public:
    // Environments are set up after main starts the run and before the first test, early enough
    // for the first look at the folder.
    void SetUp() override { qputenv("XDG_DATA_HOME", root().path().toUtf8()); }
    static QTemporaryDir& root() {
        // Made on first use and kept until the process ends, when the folder is removed with all
        // it holds.
        static QTemporaryDir d;
        return d;
    }
};
// The initialiser runs before main, which registers the environment in time. The framework owns
// the object and deletes it; the variable only gives the call a place.
const auto* const dataHome = testing::AddGlobalTestEnvironment(new DataHome);

// Stored names are built as base, this marker, an optional number such as _(2), then a dot and the
// extension.
const QString M = QStringLiteral("###123!@#_FavoriteImageIdentifierStr_!@#123###");

// Starts each test with no favourites folder and an empty list, since both outlive a single test.
// An empty list is not the same as none: without a list, deleting is refused. The two counters
// follow the add and delete notifications and begin at zero, as every test gets a new fixture.
class FavoriteTest : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        QDir(folder()).removeRecursively();
        AppPreferences::General::setFavoriteImageNameList(QStringList{});
        token = NotificationCenter::defaultCenter().addObserver(addImageToFavoriteNotification,
                                                                [this](const Notification&) { ++added; });
        token2 = NotificationCenter::defaultCenter().addObserver(deleteImageFromFavoriteNotification,
                                                                 [this](const Notification&) { ++deleted; });
    }
    void TearDown() override {
        // The centre is shared by the whole process and the observers capture this fixture, so
        // they must go before it is destroyed.
        NotificationCenter::defaultCenter().removeObserver(token);
        NotificationCenter::defaultCenter().removeObserver(token2);
        GalleryTest::TearDown();
    }
    static QString folder() { return FavoriteImageDataManager::favoriteFinderPath(); }
    // Makes an 8 by 6 picture in one colour, which a later test looks for in the stored file. Each
    // call overwrites the same source file; the name under test is set on the object afterwards,
    // so it can be empty or hold a path.
    std::shared_ptr<NCWImage> picture(const QString& name) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 10));
        const QString path = dir.filePath(QStringLiteral("src.png"));
        image.save(path);
        auto object = document->createImageObject(path);
        object->setImageName(name.toStdString());
        return object;
    }
    // Hidden files are included so that a leftover temporary file starting with a dot would show
    // up.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    NotificationCenter::Token token, token2;
    int added = 0, deleted = 0;
};

}  // namespace

TEST_F(FavoriteTest, AddsNumberedTiffFilesInOrderWithoutAnUndoPoint) {
    EXPECT_EQ(folder(), DataHome::root().path() + "/" + AppDelegate::appID() + "/Favorite/");
    auto cat = picture("cat.png");
    auto again = picture("cat.png");
    // Taken after both pictures exist, so undo points from creating them cannot blur the
    // comparison.
    const int steps = document->undoManager().stack.index();
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*cat));
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*again));
    const QStringList names{"cat" + M + ".png", "cat" + M + "_(2).png"};
    EXPECT_EQ(FavoriteImageDataManager::getImageNameListFromFavorite(), names);
    // The folder lists by name, and a dot sorts before an underscore, so the unnumbered file comes
    // first, as in the list.
    EXPECT_EQ(files(), names) << "no temporary file is left";
    // Adding also renames the picture object to the name it was stored under.
    EXPECT_EQ(QString::fromStdString(again->imageName()), names[1]);
    EXPECT_EQ(document->undoManager().stack.index(), steps);
    EXPECT_EQ(added, 2);

    // A picture that came from the favourites goes back under its plain name.
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*again));
    // The marker and _(2) are taken off first, giving cat.png again. That name and number 2 are in
    // use, so the next is 3.
    EXPECT_EQ(QString::fromStdString(again->imageName()), "cat" + M + "_(3).png");

    // Pillow goes by the file's content and not by its extension, so it shows what was really
    // written.
    const auto format = runPython(QStringLiteral("import sys\nfrom PIL import Image\nprint(Image.open(sys.argv[1]).format)"),
                                  {folder() + names[0]});
    ASSERT_TRUE(format);
    EXPECT_EQ(format->trimmed(), "TIFF");
    const QImage loaded = favoriteImageOf(QUrl::fromLocalFile(folder() + names[0]));
    ASSERT_FALSE(loaded.isNull()) << "TIFF bytes under a .png name load by content";
    EXPECT_EQ(loaded.size(), QSize(8, 6));
    EXPECT_EQ(QColor(loaded.pixel(3, 3)), QColor(200, 40, 10));
    const QString plainPng = dir.filePath("photo.png");
    QImage(4, 4, QImage::Format_RGB32).save(plainPng);
    EXPECT_TRUE(favoriteImageOf(QUrl::fromLocalFile(plainPng)).isNull()) << "not a favourite";
}

TEST_F(FavoriteTest, TheListDecidesAndDropsWhatIsGone) {
    auto a = picture("a.b.png");
    auto b = picture("logo");
    auto unnamed = picture("");
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*a));
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*b));
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*unnamed));
    // The base ends at the last dot, so a.b.png keeps a.b. A name without an extension still gets
    // the dot after the marker.
    const QString first = "a.b" + M + ".png", second = "logo" + M + ".";
    EXPECT_EQ(FavoriteImageDataManager::getImageNameListFromFavorite(), (QStringList{first, second, M + "."}))
        << "a picture without a name keeps its empty base";
    ASSERT_TRUE(FavoriteImageDataManager::deleteImageFromFavorite(M + "."));
    // Forgets the delete just made, so that the count further down covers only the double entry.
    deleted = 0;

    // Removed behind the manager's back, so the list still names a file that no longer exists.
    ASSERT_TRUE(QFile::remove(folder() + first));
    AppPreferences::General::setFavoriteImageNameList(QStringList{first});
    EXPECT_FALSE(FavoriteImageDataManager::existsImageFromFavorite()) << "a vanished file counts at once";
    EXPECT_EQ(AppPreferences::General::FavoriteImageNameList(), QStringList{first}) << "asking changes nothing";
    // Reading the list drops the missing file and stores the shortened list, unlike the question
    // before it.
    EXPECT_EQ(FavoriteImageDataManager::getImageNameListFromFavorite(), QStringList{});
    EXPECT_EQ(AppPreferences::General::FavoriteImageNameList(), QStringList{});

    // Listed twice: one delete removes both entries.
    AppPreferences::General::setFavoriteImageNameList(QStringList{second, second});
    EXPECT_TRUE(FavoriteImageDataManager::existsImageFromFavorite());
    EXPECT_TRUE(FavoriteImageDataManager::deleteImageFromFavorite(second));
    EXPECT_EQ(AppPreferences::General::FavoriteImageNameList(), QStringList{});
    // One notification for the call, although two entries went.
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(FavoriteImageDataManager::deleteImageFromFavorite(second)) << "its file is gone";

    // No stored list at all: the getter then returns no value instead of an empty list.
    AppPreferences::General::setFavoriteImageNameList(std::nullopt);
    EXPECT_FALSE(FavoriteImageDataManager::getImageNameListFromFavorite());
    EXPECT_FALSE(FavoriteImageDataManager::existsImageFromFavorite());
    writeFile(folder() + "kept", "x");
    EXPECT_FALSE(FavoriteImageDataManager::deleteImageFromFavorite("kept")) << "no list, no file touched";
    EXPECT_TRUE(QFile::exists(folder() + "kept"));
}

TEST_F(FavoriteTest, PlainNames) {
    const std::pair<QString, QString> cases[] = {
        {"a.b" + M + ".png", "a.b.png"},
        {"logo" + M + "_(3).png", "logo.png"},
        {"plain.jpg", "plain.jpg"},
        {"", ""},
    };
    // The marker and whatever stands between it and the extension go, so _(3) disappears too;
    // names without a marker come back unchanged.
    for (const auto& [stored, plain] : cases)
        EXPECT_EQ(FavoriteImageDataManager::removeIdentifierStrWithString(stored), plain) << stored.toStdString();
}

TEST_F(FavoriteTest, NamesFromOutsideNeverLeaveTheFolder) {
    auto sneaky = picture("../../x.png");
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*sneaky));
    // Only the last part of the path is used as the name, so the two steps up are lost.
    EXPECT_EQ(files(), QStringList{"x" + M + ".png"});
    QStringList outside;
    // Walks the whole data home, hidden files included, and collects each file whose path does not
    // begin with the favourites folder.
    for (QDirIterator it(DataHome::root().path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (!path.startsWith(folder())) outside << path;
    }
    EXPECT_EQ(outside, QStringList{}) << "nothing written beside the folder";

    // Lies in the parent of the favourites folder, exactly where the entry ../victim would lead.
    const QString victim = QFileInfo(folder() + "../victim").absoluteFilePath();
    writeFile(victim, "keep me");
    QDir(folder()).mkdir("a");
    // This file is inside the folder but one level down; a favourite has to be a bare file name,
    // so a/b is refused as well.
    writeFile(folder() + "a/b", "inner");
    const QString kept = "x" + M + ".png";
    // Given its length, the last string keeps the NUL in its middle; without it the text would end
    // after x.
    for (const QString& bad : {QStringLiteral("../victim"), QStringLiteral("a/b"), QStringLiteral(".."),
                               QStringLiteral("."), QString(), QString::fromUtf8("x\0y", 3)}) {
        AppPreferences::General::setFavoriteImageNameList(QStringList{bad, kept});
        EXPECT_EQ(FavoriteImageDataManager::getImageNameListFromFavorite(), QStringList{kept}) << bad.toStdString();
        EXPECT_FALSE(FavoriteImageDataManager::deleteImageFromFavorite(bad)) << bad.toStdString();
    }
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep me");
    EXPECT_TRUE(QFile::exists(folder() + "a/b"));
    EXPECT_EQ(deleted, 0);
}

TEST_F(FavoriteTest, ANameTooLongWithTheMarkerIsShortenedToFitTheFolder) {
    // 70 kana are 210 bytes, a file name of its own; the marker puts it past
    // the 255 bytes a file name may have.
    const QString longBase(70, QChar(0x3042));
    auto first = picture(longBase + ".png");
    auto second = picture(longBase + ".png");
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*first));
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*second));
    // The marker is 46 bytes and .png is 4, so the full name would need 210 + 46 + 4 = 260 bytes.
    const QStringList names = files();
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(FavoriteImageDataManager::getImageNameListFromFavorite(),
              (QStringList{QString::fromStdString(first->imageName()),
                           QString::fromStdString(second->imageName())}));
    for (const QString& name : names) {
        // The limit counts encoded bytes, while a QString counts UTF-16 units; one kana is one
        // unit but three bytes.
        EXPECT_LE(QFile::encodeName(name).size(), 255) << name.toStdString();
        // At least 60 of the 70 kana must survive, so the base is trimmed and not replaced.
        EXPECT_TRUE(name.startsWith(longBase.left(60))) << name.toStdString();
        // The cut must come out of the base: marker, number and extension stay whole, or the file
        // would no longer be known as a favourite.
        EXPECT_TRUE(name.endsWith(M + ".png") || name.endsWith(M + "_(2).png")) << name.toStdString();
        EXPECT_FALSE(favoriteImageOf(QUrl::fromLocalFile(folder() + name)).isNull()) << name.toStdString();
    }
}

// Another editor adds a favourite while this one runs on what it read
// before: looking at the list and adding to it keep the other's picture.
TEST_F(FavoriteTest, AFavouriteAnotherEditorAddedStaysListed) {
    auto cat = picture("cat.png");
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*cat));
    // Writes our entry to the store file first, because the other editor's change is made to that
    // file.
    AppPreferences::synchronize();
    const QString ours = "cat" + M + ".png", theirs = "dog" + M + ".png";
    // The other entry needs a file of its own, or reading the list would drop it as vanished.
    ASSERT_TRUE(QFile::copy(folder() + ours, folder() + theirs));
    ASSERT_TRUE(anotherEditorAddsTo(AppPreferences::storeFile(),
                                    QStringLiteral("General_FavoriteImageNameList"), QStringLiteral("cat"),
                                    QStringLiteral("dog")));

    EXPECT_EQ(FavoriteImageDataManager::getImageNameListFromFavorite(), (QStringList{ours, theirs}));
    auto bird = picture("bird.png");
    ASSERT_TRUE(FavoriteImageDataManager::addImageToFavorite(*bird));
    // Synchronised once more so that the list compared is the one that survived both editors'
    // writing: theirs is kept and ours goes at the end.
    AppPreferences::synchronize();
    EXPECT_EQ(AppPreferences::General::FavoriteImageNameList(),
              (QStringList{ours, theirs, "bird" + M + ".png"}));
}

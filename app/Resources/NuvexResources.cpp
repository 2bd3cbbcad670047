#include "Resources/NuvexResources.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>

namespace {

// An icon drawn from an SVG as Qt's SVG icon engine draws it: at the SVG's
// own proportions, fitted into the size asked for, on a transparent ground,
// with the style's look for the other modes. That engine is a plugin, loaded
// (after a search of Qt's icon-engine plugins) by the first SVG icon made.
class DrawnSvgIcon : public QIconEngine {
public:
    explicit DrawnSvgIcon(QString path) : path_(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // Drawn once a size and mode, as a button repaints its icon at every hover.
        const QString cacheKey = QStringLiteral("DrawnSvgIcon%1:%2x%3:%4")
                                     .arg(path_)
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(int(mode));
        QPixmap drawn;
        if (QPixmapCache::find(cacheKey, &drawn)) return drawn;
        QSvgRenderer renderer(path_);
        if (!renderer.isValid()) return {};
        QSize fitted = renderer.defaultSize();
        if (!fitted.isNull()) fitted.scale(size, Qt::KeepAspectRatio);
        if (fitted.isEmpty()) return {};
        drawn = QPixmap::fromImage(drawnSvgImage(renderer, fitted));
        if (mode != QIcon::Normal && qApp) {
            QStyleOption option;
            option.palette = QApplication::palette();
            const QPixmap styled = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
            if (!styled.isNull()) drawn = styled;
        }
        QPixmapCache::insert(cacheKey, drawn);
        return drawn;
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QString key() const override { return QStringLiteral("DrawnSvgIcon"); }
    QIconEngine* clone() const override { return new DrawnSvgIcon(path_); }
    bool isNull() override { return !QFile::exists(path_); }

private:
    QString path_;
};

// The icons made by name, one a name, held by the application: a panel sets
// the same icons again at every change of the selection, and a new QIcon of an
// SVG reads and parses the file again and draws its pictures anew. Held by the
// application object, they go before the icon engines' plugin is unloaded.
class IconStore : public QObject {
public:
    using QObject::QObject;
    static IconStore* shared() {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app) return nullptr;
        static QPointer<IconStore> store;
        if (!store || store->parent() != app) store = new IconStore(app);
        return store;
    }
    QHash<QString, QIcon> icons;
};

}  // namespace

static void registerResources() {
    Q_INIT_RESOURCE(nuvex);
    Q_INIT_RESOURCE(printer);
    Q_INIT_RESOURCE(colour);
    Q_INIT_RESOURCE(print);
    Q_INIT_RESOURCE(drawing);
    Q_INIT_RESOURCE(table);
    Q_INIT_RESOURCE(strings);
}

void initNuvexResources() {
    static const bool once = (registerResources(), true);
    (void)once;
}

QStringList nuvexImageNames() {
    initNuvexResources();
    QFile list(QStringLiteral(":/images.txt"));
    if (!list.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QPixmap nuvexImage(const QString& name, QSize size) {
    initNuvexResources();
    // Drawn once a name and size: the same picture comes back, so a label
    // given it again sees it is unchanged.
    const QString cacheKey = QStringLiteral("nuvexImage:%1:%2x%3").arg(name).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(cacheKey, &pixmap)) return pixmap;
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid()) return {};
    if (size.isEmpty()) size = renderer.defaultSize();
    pixmap = QPixmap(size);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    QPixmapCache::insert(cacheKey, pixmap);
    return pixmap;
}

QIcon nuvexIcon(const QString& name) {
    initNuvexResources();
    IconStore* store = IconStore::shared();
    if (!store) return QIcon(QStringLiteral(":/images/%1.svg").arg(name));
    auto found = store->icons.constFind(name);
    if (found == store->icons.constEnd())
        found = store->icons.insert(name, QIcon(QStringLiteral(":/images/%1.svg").arg(name)));
    return *found;
}

QIcon drawnSvgIcon(const QString& path) {
    initNuvexResources();
    return QIcon(new DrawnSvgIcon(path));
}

QImage drawnSvgImage(QSvgRenderer& renderer, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

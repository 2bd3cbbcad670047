#include "Resources/NuvexResources.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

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
    QSvgRenderer renderer(QStringLiteral(":/images/%1.svg").arg(name));
    if (!renderer.isValid()) return {};
    if (size.isEmpty()) size = renderer.defaultSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QIcon nuvexIcon(const QString& name) {
    initNuvexResources();
    return QIcon(QStringLiteral(":/images/%1.svg").arg(name));
}

#pragma once
// The editor's pictures: the application icon, the toolbar icons and the
// resize cursors, drawn from SVGs compiled into the program.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QSvgRenderer;

// Registers the compiled pictures; safe to call any number of times.
void initNuvexResources();
// Every picture's name, in the order of the resource list.
QStringList nuvexImageNames();
// The picture at its own size (or `size` when given); null for an unknown name.
QPixmap nuvexImage(const QString& name, QSize size = {});
QIcon nuvexIcon(const QString& name);
// The icon of an SVG file, the same pictures as QIcon(path) gives, drawn
// without Qt's SVG icon plugin: for the first window, which the plugin's
// loading held up.
QIcon drawnSvgIcon(const QString& path);
// The renderer's picture drawn at `size` on a transparent ground, as Qt's
// SVG image reader and icon engine draw it.
QImage drawnSvgImage(QSvgRenderer& renderer, QSize size);

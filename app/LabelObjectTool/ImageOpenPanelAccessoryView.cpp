/*
 * Puts a caption and a button between two stretches, so they sit centred in the row, and switches
 * both on or off together in the constructor. The state is taken at that moment, so favourites
 * added or deleted later do not change a row that already exists.
 */
#include "ImageOpenPanelAccessoryView.h"

#include "FavoriteImageDataManager.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ImageOpenPanelAccessoryView::ImageOpenPanelAccessoryView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImageOpenPanelAccessoryView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    openFavoriteImageLabel = new QLabel(this);
    openFavoriteImageButton = new QPushButton(this);
    layout->addStretch(1);
    layout->addWidget(openFavoriteImageLabel);
    layout->addWidget(openFavoriteImageButton);
    layout->addStretch(1);
    openFavoriteImageButton->setText(QCoreApplication::translate("Localizable", "Open From Favorite"));
    openFavoriteImageLabel->setText(QCoreApplication::translate("Localizable", "Insert Favorite Images"));
    // This check only reads the stored list and stops at the first name whose file exists; it
    // prunes nothing.
    enableFavoriteButton(FavoriteImageDataManager::existsImageFromFavorite());
}

std::unique_ptr<ImageOpenPanelAccessoryView> ImageOpenPanelAccessoryView::initImageOpenPanelAccessoryView() {
    return std::make_unique<ImageOpenPanelAccessoryView>();
}

void ImageOpenPanelAccessoryView::enableFavoriteButton(bool enabled) {
    openFavoriteImageButton->setEnabled(enabled);
    // The label itself stays enabled, so its text colour is set by hand to match the button's
    // state.
    QPalette palette = openFavoriteImageLabel->palette();
    palette.setColor(QPalette::WindowText,
                     enabled ? QApplication::palette().color(QPalette::WindowText) : QColor(Qt::lightGray));
    openFavoriteImageLabel->setPalette(palette);
}

#pragma once
// The row the image open panel shows below its file list: a button that
// leaves the panel for the favourite-image picker, with its caption. The
// window connects the button; the view only decides, once, whether it is on.
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

class ImageOpenPanelAccessoryView : public QWidget {
    Q_OBJECT
public:
    explicit ImageOpenPanelAccessoryView(QWidget* parent = nullptr);

    // A new accessory, on when a favourite exists now.
    static std::unique_ptr<ImageOpenPanelAccessoryView> initImageOpenPanelAccessoryView();

    QPushButton* openFavoriteImageButton = nullptr;
    QLabel* openFavoriteImageLabel = nullptr;

private:
    void enableFavoriteButton(bool enabled);
};

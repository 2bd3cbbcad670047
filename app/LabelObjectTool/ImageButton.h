#pragma once
// A button that shows one picture over its whole face and keeps the
// picture and the resource name it came by, for the popovers whose choices
// are pictures (a preview, or a preset whose name carries its value).
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QToolButton>

#include <algorithm>

class ImageButton : public QToolButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr) : QToolButton(parent) {
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setAutoRaise(false);
    }

    const QImage& image() const { return image_; }
    const QString& imageName() const { return imageName_; }

    // Shows `image` fitted to the button's face; a null image clears it.
    // A picture drawn at a multiple of the face's size stays sharp on a
    // screen of that density.
    void setImage(const QImage& image, const QString& name = QString()) {
        image_ = image;
        imageName_ = image.isNull() ? QString() : name;
        if (image.isNull()) {
            setIcon(QIcon());
            return;
        }
        QPixmap pixmap = QPixmap::fromImage(image);
        const QSize face = size() - QSize(8, 8);
        if (face.width() > 0 && face.height() > 0) {
            const qreal ratio = std::max<qreal>(
                1, std::min(qreal(image.width()) / face.width(), qreal(image.height()) / face.height()));
            pixmap.setDevicePixelRatio(ratio);
            setIconSize(face);
        } else {
            setIconSize(image.size());
        }
        setIcon(QIcon(pixmap));
    }

private:
    QImage image_;
    QString imageName_;
};

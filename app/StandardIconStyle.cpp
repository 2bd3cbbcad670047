#include "StandardIconStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <optional>

namespace {

// The icon the style would give, asked for on the first use of its pixels,
// sizes or name; until then it is only the style and the pixmap's number.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                         const QWidget* widget)
        : style_(style), which_(which), widget_(widget) {
        if (option) {
            option_ = *option;
            // The object the option names may be gone by the time it is drawn.
            option_->styleObject = nullptr;
        }
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine* clone() const override {
        auto* copy = new DeferredStandardIcon(style_, which_, nullptr, widget_);
        copy->option_ = option_;
        copy->icon_ = icon_;
        copy->read_ = read_;
        return copy;
    }

private:
    const QIcon& icon() {
        if (!read_) {
            read_ = true;
            if (style_) icon_ = style_->standardIcon(which_, option_ ? &*option_ : nullptr, widget_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    // Only passed on to the style, which reads the widget's palette and
    // direction; the icon may outlive it, and then is read without it.
    QPointer<const QWidget> widget_;
    std::optional<QStyleOption> option_;
    bool read_ = false;
    QIcon icon_;
};

class Style : public QProxyStyle {
public:
    explicit Style(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        // A plain option (a tool bar's extension button sends its palette and
        // direction) is kept as it is; a kind of option with more to it is
        // answered at once, as the style would.
        if (option && option->type != QStyleOption::SO_Default)
            return QProxyStyle::standardIcon(which, option, widget);
        return QIcon(new DeferredStandardIcon(baseStyle(), which, option, widget));
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        // A dialog's controls are reached by Tab: the one that has the
        // keyboard is framed plainly in the focus colour, as the desktop
        // frames a focused field, not only by the faint outline some
        // styles give it after a Tab. A check box, a choice of a pair and a
        // tab are framed whole, around their mark and caption.
        if (!takesFocusFrame(element) || !option || !(option->state & State_HasFocus) ||
            !(option->state & State_Enabled))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(1, 1, -1, -1), 3, 3);
        painter->restore();
    }

private:
    static bool takesFocusFrame(ControlElement element) {
        return element == CE_PushButton || element == CE_CheckBox || element == CE_RadioButton ||
               element == CE_TabBarTab;
    }
};

}  // namespace

void StandardIconStyle::install(QApplication& app) {
    QStyle* base = QStyleFactory::create(app.style()->name());
    if (!base) return;
    app.setStyle(new Style(base));
}

#pragma once
// A description text that can be clicked like the control it describes.
#include <QLabel>

#include <functional>

class TVTextFiled : public QLabel {
public:
    explicit TVTextFiled(QWidget* parent = nullptr) : QLabel(parent) {}

    std::function<void(TVTextFiled*)> clickHandler;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        if (clickHandler) clickHandler(this);
    }
};

#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on the next modal window as soon as it is shown: for driving windows
// opened with exec(). Polls every 10 ms, gives up after `limitMs`.
inline void whenModal(std::function<void(QWidget*)> act, int limitMs = 5000)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act, limitMs] {
        QWidget* w = QApplication::activeModalWidget();
        *waited += 10;
        if ((w && w->isVisible()) || *waited > limitMs) {
            timer->stop();
            timer->deleteLater();
            if (w)
                act(w);
        }
    });
    timer->start(10);
}

// Closes every modal window a failing test may have left open, so that the
// windows can be destroyed.
inline void closeOpenModals()
{
    while (QWidget* w = QApplication::activeModalWidget())
        w->close();
}

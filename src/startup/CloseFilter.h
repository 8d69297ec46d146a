#pragma once
// Keeps the main window open against the window system's close command (the title bar's close
// button, Alt+F4): the program ends only through its own quit, restart, shutdown and reboot
// commands, which take the recordings and the cards down in order.

#include <QObject>

class QEvent;

// Installed as the main view's event filter, as a child of the view.
class CloseFilter : public QObject {
public:
    using QObject::QObject;
    // Consumes the close event; every other event goes on.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

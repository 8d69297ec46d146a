#pragma once
// Key presses made by QML (the on-screen keyboards), delivered at once to the focused window as
// if typed. Without a focused window nothing is sent.

#include <QEvent>
#include <QObject>
#include <QString>

class KeyboardHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public slots:
    void sendKeyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString());
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString());
    // With the modifiers held now.
    void press(int key, const QString& text = QString());
    void release(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString());
    void release(int key, const QString& text = QString());
    // A press, then a release, with the same key, modifiers and text.
    void click(int key, Qt::KeyboardModifiers modifiers, const QString& text = QString());
    // The modifiers held now, read once for both events.
    void click(int key, const QString& text = QString());
};

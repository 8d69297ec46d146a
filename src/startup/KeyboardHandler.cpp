/*
 * Turns key requests into Qt events, with the shorter overloads filling in the current modifiers
 * and every path ending in sendKeyEvent.
 */
#include "startup/KeyboardHandler.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

void KeyboardHandler::sendKeyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return;
    QKeyEvent event(type, key, modifiers, text, false, 1);
    // sendEvent returns after the event is handled, so the event may live on the stack; a posted
    // one would need the heap.
    QCoreApplication::sendEvent(window, &event);
}

void KeyboardHandler::press(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    sendKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

void KeyboardHandler::press(int key, const QString& text)
{
    press(key, QGuiApplication::keyboardModifiers(), text);
}

void KeyboardHandler::release(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    sendKeyEvent(QEvent::KeyRelease, key, modifiers, text);
}

void KeyboardHandler::release(int key, const QString& text)
{
    release(key, QGuiApplication::keyboardModifiers(), text);
}

void KeyboardHandler::click(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    press(key, modifiers, text);
    // The focused window is looked up again here, so if the press moves the focus, the release
    // goes to the new window.
    release(key, modifiers, text);
}

void KeyboardHandler::click(int key, const QString& text)
{
    click(key, QGuiApplication::keyboardModifiers(), text);
}

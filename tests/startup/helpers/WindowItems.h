#pragma once
// The window's items as an operator sees them: the shown ones found by their names (and the
// value of one of their properties), taps on them as the touch screen gives them, and the
// window's picture.

#include <QList>
#include <QString>

#include <functional>

class QQuickItem;

// The shown items of the window for which `holds` is true, in the order the scene holds them.
QList<QQuickItem*> shownItemsWhere(const std::function<bool(const QQuickItem&)>& holds);
// The shown items of the window that have that name, in that order.
QList<QQuickItem*> shownItems(const char* name);
// The shown item of that name whose property `property` reads `value`; null when none.
QQuickItem* shownItem(const char* name, const char* property = nullptr, const QString& value = {});
// A tap on the item's centre; false when it is missing or disabled.
bool tap(QQuickItem* item);

// Whether the item's centre shows in the window and in the view of every scrolling view it lies
// in. When it does not, the innermost view that hides it is swiped towards it and the answer is
// no: the caller looks again once the view has settled.
bool swipedIntoView(QQuickItem* item);

// Taps the shown field `name` and types `text` over what it held, a key at a time: on the
// on-screen keyboard, which is hidden afterwards, where it shows, else on the keyboard; false
// when the field is missing or does not then hold the text.
bool typeInto(const char* name, const char* text);

// Types `text` on the shown on-screen keyboard over what the focused field held: its "clear"
// key, then each character's key, with "shift" before a capital; false when the keyboard or a
// key is missing, or the window does not have the keys the keyboard types.
bool typeOnScreen(const QString& text);
// Taps the on-screen keyboard's "hide" key; false when it is missing or the keyboard stays.
bool hideOnScreenKeyboard();

// Steps' conditions and actions: the item is shown; a tap on it.
std::function<bool()> shows(const char* name, const char* property = nullptr, const char* value = nullptr);
std::function<bool()> tapOn(const char* name, const char* property = nullptr, const char* value = nullptr);

// Saves the window as drawn to `file` where a display server draws it (the offscreen platform
// draws nothing to grab); false when there is no window or the picture cannot be saved.
bool saveWindowPicture(const QString& file);

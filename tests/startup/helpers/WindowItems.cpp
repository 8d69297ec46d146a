/*
 * Finds items by walking the window's visible tree at each call and acts on them with synthetic
 * mouse and key events sent to the window. The lookups and taps all rest on the same walk, and
 * nothing is remembered between calls, so a caller waiting for a page simply asks again. Swiping
 * is spread over several calls as well: one call moves a view at most once and answers no, and a
 * later call sees where it came to rest.
 */
#include "WindowItems.h"

#include "StripControls.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// A finger's drag of `by` from `from` that rests before it lifts, so that the view moves as far
// as the finger did and no further.
void swipe(QQuickWindow& window, QPointF from, QPointF by)
{
    constexpr int kMoves = 12;
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    for (int i = 1; i <= kMoves; ++i)
        QTest::mouseMove(&window, (from + by * i / kMoves).toPoint());
    // Moves the test's event clock, not real time: half a second between the last move and the
    // release leaves the view no speed to flick on with.
    QTest::lastMouseTimestamp += 500;
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, (from + by).toPoint());
}

// The part of the axis from `low` to `high` a drag moves by to bring `point` towards the
// middle: at most half of it, none when the point lies inside.
qreal dragToward(qreal point, qreal low, qreal high)
{
    // From 0 to 800, a point at 1000 gives 0 + 400 - 1000 = -600, clamped to -400, so the content
    // moves back by half the view. A point far outside takes several swipes.
    const qreal half = (high - low) / 2;
    if (point < low || point > high)
        return std::clamp(low + half - point, -half, half);
    return 0;
}

} // namespace

QList<QQuickItem*> shownItemsWhere(const std::function<bool(const QQuickItem&)>& holds)
{
    QList<QQuickItem*> found;
    QQuickWindow* window = programWindow();
    if (!window)
        return found;
    // A parent comes before its children, and an invisible item ends the walk for everything below
    // it.
    const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
        if (!item->isVisible())
            return;
        if (holds(*item))
            found << item;
        for (QQuickItem* child : item->childItems())
            visit(child);
    };
    visit(window->contentItem());
    return found;
}

QList<QQuickItem*> shownItems(const char* name)
{
    return shownItemsWhere([name](const QQuickItem& item) { return item.objectName() == QLatin1String(name); });
}

QQuickItem* shownItem(const char* name, const char* property, const QString& value)
{
    // Without a property the first shown item of that name is taken and `value` is ignored.
    for (QQuickItem* item : shownItems(name))
        if (!property || item->property(property).toString() == value)
            return item;
    return nullptr;
}

bool tap(QQuickItem* item)
{
    QQuickWindow* window = programWindow();
    if (!window || !item || !item->isEnabled())
        return false;
    // The click goes to a place in the window, not to the item, so whatever lies on top there
    // receives it. True means that the click was sent, not that the item reacted.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

bool typeInto(const char* name, const char* text)
{
    QQuickItem* field = shownItem(name);
    if (!tap(field))
        return false;
    // Asked only after the tap, because it is the field's focus that brings the on-screen keyboard
    // up.
    if (shownItem("onscreenKeyboard")) {
        if (!typeOnScreen(QString::fromUtf8(text)) || !hideOnScreenKeyboard())
            return false;
    } else {
        QQuickWindow* window = programWindow();
        // Selects the old text, so that the first key typed replaces it.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        for (const char* key = text; *key; ++key)
            QTest::keyClick(window, *key);
    }
    return field->property("text").toString() == QLatin1String(text);
}

bool typeOnScreen(const QString& text)
{
    if (QGuiApplication::focusWindow() != programWindow() || !shownItem("onscreenKeyboard") ||
        !tap(shownItem("onscreenKeyClear")))
        return false;
    for (const QChar c : text) {
        // "A b" taps shift, "onscreenKey_a", "onscreenKeySpace" and "onscreenKey_b": letter keys
        // are named in lower case, and shift is tapped anew for each capital.
        if (c.isUpper() && !tap(shownItem("onscreenKeyShift")))
            return false;
        const QString key = c == ' ' ? QStringLiteral("onscreenKeySpace") : QStringLiteral("onscreenKey_") + c.toLower();
        if (!tap(shownItem(key.toUtf8().constData())))
            return false;
    }
    return true;
}

bool hideOnScreenKeyboard()
{
    return tap(shownItem("onscreenKeyHide")) && !shownItem("onscreenKeyboard");
}

bool swipedIntoView(QQuickItem* item)
{
    QQuickWindow* window = programWindow();
    if (!window || !item)
        return false;
    const QRectF screen(QPointF(), window->size());
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // Goes outwards from the item, so an inner view is put right before the one around it.
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        // A view still in motion would give a place that is out of date at once, so the answer is
        // no until it rests.
        if (view->property("moving").toBool())
            return false;
        // Only the part of the view inside the window counts, since the finger can neither see nor
        // touch the rest.
        const QRectF shown = view->mapRectToScene(QRectF(0, 0, view->width(), view->height())) & screen;
        if (shown.contains(centre))
            continue;
        swipe(*window, shown.center(),
              {dragToward(centre.x(), shown.left(), shown.right()), dragToward(centre.y(), shown.top(), shown.bottom())});
        return false;
    }
    return screen.contains(centre);
}

std::function<bool()> shows(const char* name, const char* property, const char* value)
{
    // The lambda copies the pointers, not the characters: the names have to outlive it, as string
    // literals do.
    return [=] { return shownItem(name, property, QString::fromUtf8(value)) != nullptr; };
}

std::function<bool()> tapOn(const char* name, const char* property, const char* value)
{
    return [=] { return tap(shownItem(name, property, QString::fromUtf8(value))); };
}

bool saveWindowPicture(const QString& file)
{
    QQuickWindow* window = programWindow();
    if (!window)
        return false;
    // An unexposed window gives a null image, which counts as success, so runs without a display
    // still go on.
    const QImage shot = window->isExposed() ? window->grabWindow() : QImage();
    return shot.isNull() || shot.save(file);
}

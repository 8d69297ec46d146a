#include "WindowItems.h"

#include "StripControls.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

QList<QQuickItem*> shownItemsWhere(const std::function<bool(const QQuickItem&)>& holds)
{
    QList<QQuickItem*> found;
    QQuickWindow* window = programWindow();
    if (!window)
        return found;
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
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    return true;
}

bool typeInto(const char* name, const char* text)
{
    QQuickItem* field = shownItem(name);
    if (!tap(field))
        return false;
    QQuickWindow* window = programWindow();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    for (const char* key = text; *key; ++key)
        QTest::keyClick(window, *key);
    return field->property("text").toString() == QLatin1String(text);
}

std::function<bool()> shows(const char* name, const char* property, const char* value)
{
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
    const QImage shot = window->isExposed() ? window->grabWindow() : QImage();
    return shot.isNull() || shot.save(file);
}

#pragma once
// An item that reports every mouse press, move and release on itself or on any item inside it
// through activity(), and leaves the events to the items that handle them (QML:
// MouseActivity); auto-hiding overlays fade out after a while without activity. While the item
// is all but faded out (opacity below 0.1) a press on a child only wakes it and does not reach
// the child.

#include <QQuickItem>

struct QmlModule;

class MouseActivity : public QQuickItem {
    Q_OBJECT
    // Whether the children's mouse events are watched; true from construction.
    Q_PROPERTY(bool mouseFilter READ filtersChildMouseEvents WRITE setFiltersChildMouseEvents)

public:
    explicit MouseActivity(QQuickItem* parent = nullptr);

    static void registerQmlType(const QmlModule& module);

signals:
    void activity();

protected:
    bool childMouseEventFilter(QQuickItem* child, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Reports the event and lets it go on to the items below.
    void passOn(QMouseEvent* event);
};

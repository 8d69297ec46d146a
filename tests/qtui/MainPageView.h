#pragma once
// The program's main page (qrc:/qml/main.qml) over a UI manager, shown at its design size, with
// the reads and taps of a page test: items found by objectName among those shown.

#include "GuiTestSupport.h"

#include "qtui/DebugManager.h"
#include "qtui/Translator.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <functional>
#include <memory>

struct MainPageView {
    // False when the page does not load or is not shown.
    bool load(QObject& ui)
    {
        view = std::make_unique<QQuickView>();
        // As the program shows it: the page takes the window's size.
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->rootContext()->setContextProperty("translator", &translator);
        view->rootContext()->setContextProperty("ui", &ui);
        view->setSource(QUrl("qrc:/qml/main.qml"));
        if (view->status() != QQuickView::Ready)
            return false;
        debug = std::make_unique<DebugManager>(view.get());
        view->rootContext()->setContextProperty("debug", debug.get());
        view->resize(1280, 720);
        view->show();
        return QTest::qWaitForWindowExposed(view.get(), int(kMustSucceedMs));
    }
    // The shown items that are `wanted` (delegates are no QObject children of the page), as the
    // next frame lays them out.
    QList<QQuickItem*> shown(const std::function<bool(QQuickItem*)>& wanted) const
    {
        view->grabWindow();
        QList<QQuickItem*> found;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            if (wanted(item))
                found << item;
            for (QQuickItem* child : item->childItems())
                visit(child);
        };
        visit(view->rootObject());
        return found;
    }
    // The one shown item of that name; null when there is none or more than one.
    QQuickItem* item(const QString& name) const
    {
        const QList<QQuickItem*> found = shown([&](QQuickItem* i) { return i->objectName() == name; });
        return found.size() == 1 ? found.front() : nullptr;
    }
    // A click in the middle of the item; false when there is none or it is not enabled.
    bool tap(QQuickItem* target) const
    {
        if (!target || !target->isEnabled())
            return false;
        view->grabWindow();
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        return true;
    }
    bool tap(const QString& name) const { return tap(item(name)); }
    // Runs the events until the item of that name is shown.
    bool showsItem(const QString& name) const { return processUntil([&] { return item(name) != nullptr; }); }

    Translator translator;
    std::unique_ptr<QQuickView> view;
    std::unique_ptr<DebugManager> debug;
};

#pragma once
// The controller of a page split into tabs: it keeps which tab is shown, also while the page
// is closed, so the page opens again where the operator left it.

#include "qtui/Controller.h"

struct QmlModule;

class TabController : public Controller {
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    using Controller::Controller;

    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index);

    static void registerQmlType(const QmlModule& module);

public slots:
    // Selects the tab, then opens the page; the tab stays selected when the page is refused.
    bool open(int index);
    // On the tab it shows. Declared here too, so that a page's call without an index finds it
    // beside the one with.
    bool open() { return Controller::open(); }

signals:
    void currentIndexAboutToBeChanged(int oldIndex, int newIndex);
    void currentIndexChanged();

private:
    int m_currentIndex = 0;
};

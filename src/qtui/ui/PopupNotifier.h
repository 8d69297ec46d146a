#pragma once
// The pending operator messages of the whole system, newest first: the main page shows the
// first one, and closing it shows the one posted before it again. GUI-thread object without a
// lock: code on another thread posts with a queued call.

#include "qtui/ui/PopupBox.h"

#include <QList>
#include <QObject>
#include <QString>

struct QmlModule;

class PopupNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(PopupBox* popup READ popup NOTIFY popupChanged)

public:
    explicit PopupNotifier(QObject* parent = nullptr);

    // The newest box, or null when nothing waits for the operator.
    PopupBox* popup() const;

    // Posts a box the caller built (questions connect its accepted() and rejected() first).
    // The notifier owns the box from here on and destroys it once it is closed. A null box,
    // or a box already waiting, is ignored.
    void addPopup(PopupBox* box);

    static void registerQmlType(const QmlModule& module);

public slots:
    void showErrorMessage(const QString& message);
    void showInfoMessage(const QString& message);
    void showNoticeMessage(const QString& message);

signals:
    void popupChanged();

private slots:
    void removePopup();

private:
    QList<PopupBox*> m_boxes;
};

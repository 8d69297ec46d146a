#pragma once
// A record trigger as a page shows it: its caption (on two lines where the buttons need it) and
// the preference page that edits the trigger's parameters. A page declares one per value it
// shows; the value is held by copy.

#include "settings/AutomationTypes.h"

#include <QObject>
#include <QString>
#include <QUrl>

struct QmlModule;

class ProxyRecordTrigger : public QObject {
    Q_OBJECT
    Q_PROPERTY(RecordTrigger trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    // "no name" for a value without a caption.
    Q_PROPERTY(QString title READ title NOTIFY triggerChanged)
    // Empty for a value without a page.
    Q_PROPERTY(QUrl preferencesComponent READ preferencesComponent NOTIFY triggerChanged)

public:
    explicit ProxyRecordTrigger(QObject* parent = nullptr);

    RecordTrigger trigger() const { return m_trigger; }
    void setTrigger(RecordTrigger trigger);
    QString title() const;
    QUrl preferencesComponent() const;

    static void registerQmlType(const QmlModule& module);

signals:
    void triggerChanged();

private:
    RecordTrigger m_trigger = RecordTriggerNo;
};

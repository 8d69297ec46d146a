#pragma once
// The operator log of the whole system: every entry goes, as one shared entry, to each
// channel's logger in the order the channels were added.

#include "qtui/ui/models/ILogger.h"

#include <QList>
#include <QObject>

class GlobalLogger : public QObject, public ILogger {
    Q_OBJECT
    Q_INTERFACES(ILogger)

public:
    explicit GlobalLogger(QObject* parent = nullptr);

    // Not owned: the channels' loggers live as long as the interface that owns this one.
    void addLogger(ILogger* logger);

    void log(const LogEntryPtr& entry) override;

private:
    QList<ILogger*> m_loggers;
};

#pragma once
// A channel's operator log: every entry posted here is appended to the channel's model.

#include "qtui/ui/models/ILogger.h"
#include "qtui/ui/models/LogEntryModel.h"

#include <QObject>

class ChannelLogger : public QObject, public ILogger {
    Q_OBJECT
    Q_INTERFACES(ILogger)

public:
    explicit ChannelLogger(QObject* parent = nullptr);

    void log(const LogEntryPtr& entry) override;

    LogEntryModel* model() { return &m_model; }

private:
    LogEntryModel m_model{this};
};

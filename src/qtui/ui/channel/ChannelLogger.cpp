/*
 * Passes each posted entry straight on to the model, unfiltered.
 */
#include "qtui/ui/channel/ChannelLogger.h"

ChannelLogger::ChannelLogger(QObject* parent) : QObject(parent) {}

void ChannelLogger::log(const LogEntryPtr& entry)
{
    m_model.append(entry);
}

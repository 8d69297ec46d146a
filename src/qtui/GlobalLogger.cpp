/*
 * Keeps null loggers out in addLogger, so that log can call through each stored pointer unchecked.
 */
#include "qtui/GlobalLogger.h"

GlobalLogger::GlobalLogger(QObject* parent) : QObject(parent) {}

void GlobalLogger::addLogger(ILogger* logger)
{
    if (logger)
        m_loggers.append(logger);
}

void GlobalLogger::log(const LogEntryPtr& entry)
{
    for (ILogger* logger : m_loggers)
        logger->log(entry);
}

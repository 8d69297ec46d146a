#include "startup/QtMessageHandler.h"

#include "base/TessarayDbg.h"

#include <QByteArray>

namespace {

struct Route {
    QtMsgType type;
    const char* format;
    int32_t level;
    bool withLastError;
};

constexpr Route kRoutes[] = {
    {QtDebugMsg, "Qt Debug: %s", 1, false},
    {QtWarningMsg, "Qt Warning: %s", 1, false},
    {QtCriticalMsg, "Qt Critical: %s", 2, false},
    {QtFatalMsg, "Qt Fatal: %s", 1, true},
};
constexpr Route kOtherRoute = {QtInfoMsg, "error: %s", 1, false};

// Warnings that end in the system error number 87 (an invalid parameter) come from the
// platform layer in floods and tell the operator nothing; logged, they would bury the rest.
bool isSilencedWarning(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg && message.endsWith(QLatin1String("87"), Qt::CaseSensitive);
}

} // namespace

void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (isSilencedWarning(type, message))
        return;
    const Route* route = &kOtherRoute;
    for (const Route& candidate : kRoutes)
        if (candidate.type == type)
            route = &candidate;
    const QByteArray text = message.toLocal8Bit();
    const char* file = context.file ? tsySourcePath(context.file) : "";
    if (route->withLastError)
        DbgPrintLastError(route->format, route->level, 0, file, context.line, text.constData());
    else
        DbgPrint(route->format, route->level, 0, file, context.line, text.constData());
}

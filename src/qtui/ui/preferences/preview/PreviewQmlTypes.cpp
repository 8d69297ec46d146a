#include "qtui/ui/preferences/preview/PreviewQmlTypes.h"

#include "qtui/ui/preferences/preview/AnalysisManager.h"

void registerPreviewQmlTypes(const QmlModule& module)
{
    AnalysisManager::registerQmlType(module);
}

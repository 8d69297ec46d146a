/*
 * Registers the three managers that hold a preview's settings, then the video item that follows
 * them, all in the module the caller passes in.
 */
#include "qtui/ui/preferences/preview/PreviewQmlTypes.h"

#include "qtui/ui/preferences/preview/AnalysisManager.h"
#include "qtui/ui/preferences/preview/VideoItem.h"
#include "qtui/ui/preferences/preview/stereo/StereoPreviewManager.h"
#include "qtui/ui/preferences/preview/textures/PreviewManager.h"

void registerPreviewQmlTypes(const QmlModule& module)
{
    AnalysisManager::registerQmlType(module);
    PreviewManager::registerQmlType(module);
    StereoPreviewManager::registerQmlType(module);
    VideoItem::registerQmlType(module);
}

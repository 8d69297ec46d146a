/*
 * Fills the second column through reload with the current folder's children; at a drive root the
 * callback returns early, adding no entry and logging nothing.
 */
#include "qtui/ui/models/PathModelSecondary.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/models/PathBrowser.h"

void PathModelSecondary::updateModel(const PathBrowser& browser)
{
    reload(browser, [&browser](std::vector<PathEntry>& entries) {
        if (browser.isCurrentPathDriveRoot())
            return;
        const TYInt64 current = browser.currentPathId();
        if (current == 0 || !browser.getChildPaths(current, entries))
            TSY_LOG("Cannot get directory directory list of the current path childs");
    });
}

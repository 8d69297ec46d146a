/*
 * Fills the first column through reload, whose callback takes the children at a drive root and the
 * siblings elsewhere.
 */
#include "qtui/ui/models/PathModelPrimary.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/models/PathBrowser.h"

void PathModelPrimary::updateModel(const PathBrowser& browser)
{
    reload(browser, [&browser](std::vector<PathEntry>& entries) {
        const TYInt64 current = browser.currentPathId();
        if (browser.isCurrentPathDriveRoot()) {
            // An id of 0 counts as a failed lookup and keeps getChildPaths from being called.
            if (current == 0 || !browser.getChildPaths(current, entries))
                TSY_LOG("Cannot get directory child list of the current path");
        } else if (!browser.getSiblingPaths(entries)) {
            TSY_LOG("Cannot get directory directory list of the current path brothers");
        }
    });
}

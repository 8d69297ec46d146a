/*
 * Rewrites the list's segment names in place, in one pass per name: folder first, then tokens,
 * then the path check. The check comes last so that it sees the whole path, including what the
 * folder template and the tokens put in.
 */
#include "qtui/ui/record/EdlSegmentNames.h"

#include "qtui/ui/record/CaptureUnit.h"

#include "base/TessarayDbg.h"
#include "capture/FileNameTemplate.h"
#include "utils/PathHelpers.h"

#include <algorithm>

void placeEdlSegmentFileNames(TessarayEditList& list, const std::vector<CaptureUnit*>& units)
{
    for (TessarayEDLSegment& segment : list) {
        // The smallest count bounds both lookups by i: 4 columns, 3 names and 2 units handle only
        // columns 0 and 1.
        const size_t columns = std::min({segment.columnCount, segment.columns.size(), units.size()});
        for (size_t i = 0; i < columns; ++i) {
            std::string& name = segment.columns[i];
            if (name.empty())
                continue;
            // A name with either kind of slash keeps the folder it carries.
            if (name.find_first_of("/\\") == std::string::npos) {
                std::string folder = units[i]->getDirPathTemplate(true).toStdString();
                trimString(folder);
                if (folder.empty() || folder.back() != '\\')
                    folder += '\\';
                name = folder + name;
            }
            name = units[i]->expandWildcards(name);
            if (!isSafeRecordPath(name)) {
                TSY_LOG("[Ch%d] CaptureManager::placeEdlSegmentFileNames: dropped the segment name %s: it leads "
                        "out of its folder\n",
                        units[i]->channelIndex(), name.c_str());
                name.clear();
            }
        }
    }
}

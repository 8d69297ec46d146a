// An edit list file read by the reader its name selects: EDIT_LIST_NAME ends in ".edl" for the
// CMX-style reader, in anything else (".tyl") for the comma-separated one.

#include "FuzzSupport.h"

#include "utils/EditList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = writeFuzzInput(EDIT_LIST_NAME, data, size);
    TessarayEditList list;
    const bool edl = isEdlFileName(path);
    // Only an EDL without its title and frame-code lines is refused.
    FUZZ_CHECK(readEditListFromFile(list, path.c_str()) || (edl && list.empty()));
    const size_t columns = edl ? 0 : 2;
    for (const TessarayEDLSegment& segment : list)
        FUZZ_CHECK(segment.columnCount == columns && segment.columns.size() == columns);
    if (!edl) {
        // Reading the whole list gives the same segments, whether or not the file ended early.
        TessarayEditList whole;
        readWholeEditListFromCSVFile(whole, path);
        FUZZ_CHECK(whole.size() == list.size());
    }
    return 0;
}

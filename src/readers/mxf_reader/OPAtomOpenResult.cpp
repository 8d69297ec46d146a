/*
 * Turns a result code into text by using the negated code as a table index.
 */
#include "readers/mxf_reader/OPAtomOpenResult.h"

#include "mxf/MxfLog.h"

#include <cstddef>

namespace {

// Entry n is the text of code -n, so the order must follow the constants: -4 gives "file is not
// OP-Atom".
const char* const ERROR_STRINGS[] = {
    "success",
    "general error",
    "could not open for reading",
    "no header partition found",
    "file is not OP-Atom",
    "error reading header metadata",
    "no file source package found",
    "essence data not found",
};

} // namespace

const char* opAtomOpenResultText(OPAtomOpenResult result)
{
    // A positive result wraps to an index past the table.
    const size_t index = size_t(-int64_t(result));
    MXF_REQUIRE(index < (sizeof(ERROR_STRINGS) / sizeof(char*)));
    return ERROR_STRINGS[index];
}

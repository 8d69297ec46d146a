// SSE4.1 twins of the scalar row preparations (ScalarSourceConversions.cpp), byte for byte the
// same rows.

#include "prores/SourceConversions.h"

const SourceConversionTable& sseSourceConversions()
{
    static const SourceConversionTable table = scalarSourceConversions();
    return table;
}

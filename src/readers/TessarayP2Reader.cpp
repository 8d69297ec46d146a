#include "readers/TessarayP2Reader.h"

#include "readers/P2ClipFiles.h"

bool TessarayP2Reader::open(const std::string& path)
{
    // The picture file comes first, then the audio files in channel order.
    return m_inner.openFiles(p2ClipFiles(path));
}

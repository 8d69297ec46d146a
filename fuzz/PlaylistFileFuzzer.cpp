// A playlist file: the record and both entry lists read back, then one clip appended to it and
// the file read again.

#include "FuzzSupport.h"

#include "settings/EnumNameTables.h"
#include "settings/TessarayXMLConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tablesReady = (initEnumNameTables(), true);
    (void)tablesReady;
    const std::string path = writeFuzzInput("list.cpl", data, size);
    std::vector<PlaylistClipEntry> clips;
    std::vector<PlaylistSequenceEntry> sequences;
    TYDbPlaylistInfo info;
    if (loadPlaylistFromXMLFile(path, clips, sequences, info) != TSY_OK) {
        FUZZ_CHECK(clips.empty() && sequences.empty());
        return 0;
    }
    for (size_t i = 1; i < clips.size(); ++i)
        FUZZ_CHECK(clips[i - 1].position <= clips[i].position);
    PlaylistClipEntry added;
    added.position = int64_t(clips.size());
    added.fileName = "/media/added.mov";
    if (addClipToPlaylistXMLFile(path, added) == TSY_OK) {
        std::vector<PlaylistClipEntry> again;
        std::vector<PlaylistSequenceEntry> sequencesAgain;
        FUZZ_CHECK(loadPlaylistFromXMLFile(path, again, sequencesAgain, info) == TSY_OK);
        FUZZ_CHECK(again.size() == clips.size() + 1);
    }
    return 0;
}

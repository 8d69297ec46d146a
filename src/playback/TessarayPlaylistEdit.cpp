// Building a playlist from takes and editing its clip list.

#include "playback/TessarayPlaylist.h"

#include "base/TessarayDbg.h"
#include "playback/TessaraySequencePlaybackClip.h"
#include "playback/TessaraySinglePlaybackClip.h"

#include <algorithm>

// Builds playlists from takes and edits their clip lists, keeping each clip's stored index equal
// to its place in m_clips. Takes are opened as clips first and join the list only if that
// succeeds, so a failed open leaves no gap. Insertions, removals and swaps renumber the clips they
// shift and adjust the current, in and out indexes. The cueing code depends on this, as it turns a
// clip's stored index back into the current one.
TessarayPlaylist::TPlaylist TessarayPlaylist::createFromTakes(
    TessarayDriveDB& database, const std::vector<TYDbTakeInfo>& takes, const std::vector<std::string>& fileNames,
    const std::vector<std::shared_ptr<TessarayMediaFileReader>>& readers)
{
    auto playlist = std::make_shared<TessarayPlaylist>();
    for (size_t i = 0; i < takes.size() && i < fileNames.size(); ++i) {
        auto clip = std::make_shared<TessaraySinglePlaybackClip>(&database, fileNames[i]);
        const bool opened = readers.empty() ? clip->open(takes[i].wrapper, nullptr, nullptr)
                                            : clip->open(takes[i].wrapper, &takes[i], i < readers.size() ? readers[i] : nullptr);
        if (opened)
            playlist->appendClip(std::move(clip));
    }
    playlist->takeOutputFormatFromFirstClip();
    return playlist;
}

// An empty playlist keeps its settings. Setting use_clips_tc makes stampTimecode choose the
// playback timecode over one counted along the playlist.
void TessarayPlaylist::takeOutputFormatFromFirstClip()
{
    if (isEmpty())
        return;
    const TessarayPlaybackClip& first = *getFirstClip();
    setFrameRate(first.getFrameRate());
    setDrop(first.isDropFrame());
    pixel_format = first.getPixelFormat();
    resolution = first.getGeometry().resolution;
    use_clips_tc = true;
}

// The first clip of an empty list is accepted whatever its settings; later ones are compared with
// the front clip. On a mismatch the list is left untouched.
bool TessarayPlaylist::insertMatching(const TClip& clip, uint64_t index, const char* what, const char* caller)
{
    if (!m_clips.empty() && !clip->hasSameOutputSettings(*m_clips.front())) {
        TSY_LOG("%s: %s and playlist have different output settings!", caller, what);
        return false;
    }
    insertClip(clip, index);
    return true;
}

bool TessarayPlaylist::addTakeToList(TessarayDriveDB& database, const TYDbTakeInfo& take, const std::string& fileName,
                                     uint64_t index)
{
    auto clip = std::make_shared<TessaraySinglePlaybackClip>(&database, fileName);
    if (!clip->openFromTakes({take}))
        return false;
    return insertMatching(clip, index, "clip", "TessarayPlaylist::addTakeToList");
}

bool TessarayPlaylist::addStillSequenceToList(const std::vector<TYDbTakeInfo>& takes,
                                              const std::vector<std::string>& imageFileNames, uint64_t index)
{
    auto clip = std::make_shared<TessaraySequencePlaybackClip>(imageFileNames);
    if (!clip->openFromTakes(takes))
        return false;
    return insertMatching(clip, index, "sequence", "TessarayPlaylist::addStillSequenceToList");
}

// Clips before from keep their numbers, so it must be the lowest position that changed.
void TessarayPlaylist::renumberFrom(uint64_t from)
{
    for (uint64_t i = from; i < m_clips.size(); ++i)
        m_clips[i]->setClipIndex(i);
}

void TessarayPlaylist::appendClip(TClip clip)
{
    // The size is read before the push, so it is the index the clip is about to occupy.
    clip->setClipIndex(m_clips.size());
    m_clips.push_back(std::move(clip));
}

void TessarayPlaylist::insertClip(TClip clip, uint64_t index)
{
    // An index past the end appends instead of failing.
    index = std::min<uint64_t>(index, m_clips.size());
    const bool hadClips = !m_clips.empty();
    m_clips.insert(m_clips.begin() + std::ptrdiff_t(index), std::move(clip));
    renumberFrom(index);
    // In a list that was empty the held indexes named no clip, so there is nothing to shift.
    if (!hadClips)
        return;
    for (uint64_t* held : {&m_currentIndex, &m_inClipIndex, &m_outClipIndex})
        if (*held >= index)
            ++*held;
}

void TessarayPlaylist::clear()
{
    // Clips are stopped before the list lets go of them, as they can't be reached through it
    // afterwards.
    for (const TClip& clip : m_clips)
        deactivateClip(clip);
    m_clips.clear();
    m_cuedClip = nullptr;
}

void TessarayPlaylist::removeClip(uint64_t index)
{
    if (index >= m_clips.size())
        return;
    // This copy keeps the clip alive past the erase, so it can still be deactivated and compared
    // with the cued one.
    const TClip removed = m_clips[index];
    m_clips.erase(m_clips.begin() + std::ptrdiff_t(index));
    renumberFrom(index);
    // The indexes that named a later clip follow it down; one that named the removed clip moves
    // to the clip now at its place (or the last), so it still names a clip.
    const uint64_t last = m_clips.empty() ? 0 : m_clips.size() - 1;
    // With three clips and current at 2, removing 0 gives 1, and removing 2 also gives 1, the new
    // last index.
    for (uint64_t* held : {&m_currentIndex, &m_inClipIndex, &m_outClipIndex})
        *held = std::min(*held > index ? *held - 1 : *held, last);
    // A clip out of the list plays no more: its threads stop with it.
    deactivateClip(removed);
    if (removed == m_cuedClip)
        m_cuedClip = nullptr;
}

// Both indexes must be in range, since operator[] doesn't check. The held indexes follow their
// clips, so the current clip stays current: swapping 1 and 2 turns a held 1 into 2 and leaves 0
// alone.
void TessarayPlaylist::swapClips(uint64_t a, uint64_t b)
{
    std::swap(m_clips[a], m_clips[b]);
    m_clips[a]->setClipIndex(a);
    m_clips[b]->setClipIndex(b);
    for (uint64_t* held : {&m_currentIndex, &m_inClipIndex, &m_outClipIndex})
        *held = *held == a ? b : *held == b ? a : *held;
}

bool TessarayPlaylist::moveClipLeft(uint64_t index)
{
    if (index == 0 || index >= m_clips.size())
        return false;
    swapClips(index - 1, index);
    return true;
}

bool TessarayPlaylist::moveClipRight(uint64_t index)
{
    // The empty test comes first because size() - 1 would wrap on an unsigned zero.
    if (m_clips.empty() || index >= m_clips.size() - 1)
        return false;
    swapClips(index, index + 1);
    return true;
}

bool TessarayPlaylist::duplicateClip(uint64_t index)
{
    if (index >= m_clips.size())
        return false;
    // The copy goes right behind its source, so a current index on the source stays there, while
    // held indexes behind it move up by one. insertClip gives the copy its own clip index.
    insertClip(m_clips[index]->clone(), index + 1);
    return true;
}

// Each clip adds its own entries, in playlist order. The results replace whatever the two vectors
// held before.
void TessarayPlaylist::save(std::vector<PlaylistClipEntry>& clipEntries,
                            std::vector<PlaylistSequenceEntry>& sequenceEntries) const
{
    PlaylistContent content;
    for (const TClip& clip : m_clips)
        clip->addToPlaylistContent(content);
    clipEntries = std::move(content.clipEntries);
    sequenceEntries = std::move(content.sequenceEntries);
}

// The asset edits of the playlist editor: each starts from the clip model's selection and ends
// with the models taking the playlist again.

#include "qtui/ui/playlists/PlaylistEditor.h"

#include "base/TessarayDbg.h"
#include "qtui/ui/models/PlaylistClipModel.h"

#include <algorithm>

namespace {

// Ascending order makes front the lowest and back the highest selected row, and lets the loops
// below choose their direction.
std::vector<int> sortedSelection(const PlaylistClipModel& model)
{
    const QList<int> selected = model.selectedIndices();
    std::vector<int> rows(selected.begin(), selected.end());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Unlike refreshModels, this neither clears the selection nor touches the frame-rate model, so an
// asset edit can set the selection first and keep it.
void PlaylistEditor::modelsTakePlaylist()
{
    m_clipModel->updateModel(m_playlist);
    emit playlistChanged();
}

void PlaylistEditor::refreshAssets()
{
    if (m_playlist)
        modelsTakePlaylist();
}

void PlaylistEditor::deleteAllAssets()
{
    if (!m_playlist)
        return;
    edit([](TessarayPlaylist& playlist) { playlist.clear(); });
    m_clipModel->clearSelection();
    modelsTakePlaylist();
}

void PlaylistEditor::deleteSelectedAssets()
{
    if (!m_playlist)
        return;
    const std::vector<int> rows = sortedSelection(*m_clipModel);
    // From the highest row down, so that the lower row numbers still name the selected clips.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // With rows 1 and 3 selected, 3 goes first; removing 1 first would shift the other clip to
        // row 2. Each removal is an edit of its own, so an engine's lock is released between them.
        edit([row = *row](TessarayPlaylist& playlist) { playlist.removeClip(uint64_t(row)); });
        m_clipModel->notifyRowRemoved(*row);
    }
    modelsTakePlaylist();
}

bool PlaylistEditor::editSelectedAsset()
{
    const QList<int> selected = m_clipModel->selectedIndices();
    if (!m_playlist || selected.isEmpty())
        return false;
    // This is the first entry in the model's selection order, which need not be the lowest row.
    emit assetToEdit(uint(selected.front()));
    return true;
}

void PlaylistEditor::moveLeft()
{
    if (!m_playlist)
        return;
    // Lowest row first, so that a block moves as one: rows 1 and 2 become 0 and then 1. In the
    // other order, row 2 would trade places with its selected neighbour and the block would break
    // up.
    for (const int row : sortedSelection(*m_clipModel)) {
        bool moved = false;
        edit([&](TessarayPlaylist& playlist) { moved = playlist.moveClipLeft(uint64_t(row)); });
        if (moved) {
            m_clipModel->select(row - 1);
            m_clipModel->deselect(row);
        }
    }
    modelsTakePlaylist();
}

void PlaylistEditor::moveRight()
{
    if (!m_playlist)
        return;
    const std::vector<int> rows = sortedSelection(*m_clipModel);
    // Highest row first, the mirror of moveLeft: rows 1 and 2 end at 2 and 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        bool moved = false;
        edit([&](TessarayPlaylist& playlist) { moved = playlist.moveClipRight(uint64_t(*row)); });
        if (moved) {
            m_clipModel->select(*row + 1);
            m_clipModel->deselect(*row);
        }
    }
    modelsTakePlaylist();
}

void PlaylistEditor::duplicateSelected()
{
    const QList<int> selected = m_clipModel->selectedIndices();
    if (!m_playlist || selected.isEmpty())
        return;
    const int row = selected.front();
    bool duplicated = false;
    edit([&](TessarayPlaylist& playlist) { duplicated = playlist.duplicateClip(uint64_t(row)); });
    // A refused duplicate leaves the models as they were and emits nothing.
    if (!duplicated)
        return;
    m_clipModel->notifyRowInserted(row);
    emit playlistChanged();
}

bool PlaylistEditor::setAssetInOut(int row, int inFrame, int outFrame)
{
    if (!m_playlist || row < 0 || uint64_t(row) >= m_playlist->getNumClips())
        return false;
    // Checked only when both points are given; equal points are accepted.
    if (inFrame >= 0 && outFrame >= 0 && inFrame > outFrame)
        return false;
    // Both points change within one edit, so an engine holding the playlist cannot clock it with
    // the new in point and the old out point. The clip wants its own frame numbers: with a first
    // frame of 100, in 10 and out 40 are stored as 110 and 140.
    edit([&](TessarayPlaylist& playlist) {
        TessarayPlaybackClip& clip = *playlist.getClip(uint64_t(row));
        const uint32_t first = clip.getStartFrame();
        if (inFrame < 0)
            clip.clearClipInPoint();
        else
            clip.setClipInPoint(first + uint32_t(inFrame));
        if (outFrame < 0)
            clip.clearClipOutPoint();
        else
            clip.setClipOutPoint(first + uint32_t(outFrame));
    });
    modelsTakePlaylist();
    return true;
}

// For rows 2 and 4 the new asset goes to 2 when inserting before the selection and to 5 when
// inserting after it. With nothing selected it goes to the very start or the very end.
uint64_t PlaylistEditor::insertionIndex(const std::vector<int>& rows) const
{
    if (m_addAssetBeforeSelected)
        return rows.empty() ? 0 : uint64_t(rows.front());
    return rows.empty() ? m_playlist->getNumClips() : uint64_t(rows.back()) + 1;
}

void PlaylistEditor::reselectAfterInsert(const std::vector<int>& rows, int shift)
{
    // Assets inserted after the last selected row do not move the selected ones.
    if (!m_addAssetBeforeSelected)
        return;
    // The same assets stay selected at the rows they moved down to.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // The highest row goes first because old and new rows can overlap. With rows 2 and 4 and a
        // shift of 2, 4 becomes 6 and then 2 becomes 4; starting with 2 would select 4 and then
        // deselect it again.
        m_clipModel->deselect(*row);
        m_clipModel->select(*row + shift);
    }
}

void PlaylistEditor::addAssets(const std::vector<TYDbTakeInfo>& takes, const std::vector<std::string>& fileNames)
{
    if (!m_playlist || !m_database)
        return;
    const std::vector<int> rows = sortedSelection(*m_clipModel);
    const uint64_t index = insertionIndex(rows);
    // Takes and file names are paired by position; surplus entries in the longer list are ignored.
    const size_t count = std::min(takes.size(), fileNames.size());
    for (size_t k = 0; k < count; ++k) {
        bool added = false;
        edit([&](TessarayPlaylist& playlist) {
            // Tested before the insertion, so only the first clip put into an empty playlist sets
            // the output format. Later clips leave it alone.
            const bool wasEmpty = playlist.isEmpty();
            added = playlist.addTakeToList(*m_database, takes[k], fileNames[k], index + k);
            if (added && wasEmpty)
                playlist.takeOutputFormatFromFirstClip();
        });
        if (!added) {
            // The takes added before this one stay; the views learn of them with the next edit.
            modelsTakePlaylist();
            showError(tr("failed to add clips to playlist"));
            return;
        }
    }
    // The clip model takes the new rows before the selection moves onto them.
    m_clipModel->updateModel(m_playlist);
    // Any failure has returned by now, so exactly count rows were inserted.
    reselectAfterInsert(rows, int(count));
    modelsTakePlaylist();
}

void PlaylistEditor::addStillSequence(const std::vector<TYDbTakeInfo>& takes,
                                      const std::vector<std::string>& fileNames)
{
    if (!m_playlist)
        return;
    const std::vector<int> rows = sortedSelection(*m_clipModel);
    const uint64_t index = insertionIndex(rows);
    bool added = false;
    edit([&](TessarayPlaylist& playlist) { added = playlist.addStillSequenceToList(takes, fileNames, index); });
    // Unlike addAssets, which may have added some takes already, a failure here returns without
    // refreshing the models.
    if (!added) {
        showError(tr("failed to add sequence to playlist"));
        return;
    }
    m_clipModel->updateModel(m_playlist);
    // The whole sequence is a single asset, so the selection shifts by one row however many stills
    // it holds.
    reselectAfterInsert(rows, 1);
    modelsTakePlaylist();
}

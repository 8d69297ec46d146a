// The clip manager's sends: the selected takes, or every take of the current folder, checked on
// disk and for equal output settings and handed to playback or to the playlist editor, and the
// still sequence of the current folder.

#include "qtui/ui/clips/ClipManager.h"

#include "base/TessarayDbg.h"
#include "library/TessarayDriveDB.h"
#include "qtui/ui/clips/ClipBrowser.h"
#include "qtui/ui/clips/ClipPaths.h"
#include "qtui/ui/clips/StillSequence.h"
#include "qtui/ui/clips/TakeOutputSettings.h"
#include "readers/MediaReaderFactory.h"
#include "system/TessarayFileMgr.h"
#include "utils/PathHelpers.h"

// Sends takes from the browser to playback or to the playlist editor. sendFrom copies them into
// m_selection, checks that their files exist and passes on to sendSelectedTakes, which compares
// output settings and emits the signal for the mode. The selection outlives a failed check,
// because the popup's answer, removeNotExistingFiles, works on it later. Still sequences take a
// separate path that leaves m_selection untouched.
bool ClipManager::takeExistsOnDisk(const TYDbTakeInfo& take)
{
    std::string fullName;
    if (!m_db->getTakeFullName(take.id, fullName))
        return false;
    bool isFolder = false;
    return TessarayFileMgr::pathExists(fullName, isFolder);
}

// Stops at the first missing file, so the operator is asked once however many are gone. The popup
// carries removeNotExistingFiles as its action.
bool ClipManager::checkTakeFilesExist()
{
    for (const TYDbTakeInfo& take : m_selection) {
        if (!takeExistsOnDisk(take)) {
            post(PopupBox::TYPE_ERROR, tr("One of more clips in this folder cannot be found. Remove?"),
                 &ClipManager::removeNotExistingFiles);
            return false;
        }
    }
    return true;
}

void ClipManager::removeNotExistingFiles()
{
    // The disk is checked again for each take, so files that have come back since the question
    // keep their rows.
    for (const TYDbTakeInfo& take : m_selection) {
        if (!takeExistsOnDisk(take))
            m_db->deleteTake(take.id);
    }
    if (m_browser)
        m_browser->update();
}

// Fills names in the order of the takes, so that both lists match by index. One take without a
// name fails the whole call and leaves names partly filled.
bool ClipManager::fullNames(const std::vector<TYDbTakeInfo>& takes, std::vector<std::string>& names)
{
    names.clear();
    for (const TYDbTakeInfo& take : takes) {
        std::string name;
        if (!m_db->getTakeFullName(take.id, name))
            return false;
        names.push_back(std::move(name));
    }
    return true;
}

// Opens a reader for each selected take and overwrites the take's stored format with what the
// reader reports, so the comparison that follows rests on the media rather than on the database.
bool ClipManager::openReaders(Readers& readers)
{
    for (TYDbTakeInfo& take : m_selection) {
        std::string folder;
        // A take whose folder is unknown or whose path leaves the drive gets an empty match, and
        // so ends in the same popup as a file no reader accepts.
        const bool known = m_db->getPathFullName(take.path_id, folder) && staysOnDrive(folder + take.name);
        const ReaderMatch match = known ? MediaReaderFactory::instance().findAppropriateReader(
                                                  TessarayFileMgr::getFullPath(folder + take.name), take.wrapper)
                                        : ReaderMatch{};
        if (!match.reader) {
            post(PopupBox::TYPE_ERROR, tr("Clip %1 cannot be opened").arg(QString::fromStdString(take.name)));
            return false;
        }
        TessarayMediaFileReader& reader = *match.reader;
        take.pixelFormat = reader.getPixelFormat();
        take.resolution = reader.getResolution();
        take.fps = reader.getFrameRate();
        take.videoChannels = reader.getNumVideoChannels();
        take.audioChannels = reader.getNumAudioChannels();
        take.interlaced = reader.isInterlaced();
        take.tapeId = reader.getTapeId();
        readers.push_back(match.reader);
    }
    return true;
}

// Mode 0 sends to playback, mode 1 to the playlist editor, and mode 2 only runs the checks.
bool ClipManager::sendSelectedTakes(int mode)
{
    if (m_selection.empty())
        return false;
    Readers readers;
    // A single take has nothing to be compared with, so it is sent with an empty list of readers.
    if (m_selection.size() > 1 && !openReaders(readers))
        return false;
    if (!haveSameOutputSettings(m_selection)) {
        post(PopupBox::TYPE_ERROR, tr("Clips have different output settings"));
        return false;
    }
    // The checks are all that was asked for, so m_selection is kept and no signal goes out.
    if (mode == 2)
        return true;
    std::vector<std::string> names;
    if (!fullNames(m_selection, names))
        return false;
    if (mode == 0) {
        emit takeListSelected(m_selection, names, readers);
        m_sentToPlayback = true;
    } else if (mode == 1) {
        emit assetListSelected(m_selection, names);
    }
    m_selection.clear();
    return true;
}

bool ClipManager::sendFrom(TakeSource source, int mode)
{
    if (!m_browser)
        return false;
    m_selection = source == TakeSource::Selected ? m_browser->selectedTakes() : m_browser->allTakes();
    // A button of a page that does not show the takes can be pressed with none selected.
    if (m_selection.empty()) {
        post(PopupBox::TYPE_ERROR, source == TakeSource::Selected ? tr("No takes are selected")
                                                                  : tr("This folder holds no takes"));
        return false;
    }
    // The order matters: files are looked for first, so a missing one brings the offer to remove
    // it instead of a reader that cannot open it.
    return checkTakeFilesExist() && sendSelectedTakes(mode);
}

bool ClipManager::playSelectedTakes() { return sendFrom(TakeSource::Selected, 0); }

bool ClipManager::playAllTakesInFolder() { return sendFrom(TakeSource::All, 0); }

bool ClipManager::addSelectedAssets() { return sendFrom(TakeSource::Selected, 1); }

bool ClipManager::addAllAssetsInFolder() { return sendFrom(TakeSource::All, 1); }

bool ClipManager::prepareToAddSelectedToPlaylist() { return sendFrom(TakeSource::Selected, 2); }

bool ClipManager::addStillSequence()
{
    TYDbPathInfo folder;
    if (!m_db->getPath(currentPathId(), folder)) {
        TSY_LOG("[Ch%d] %s: Failed to obtain path with id %i\n", m_channel, "ClipManager::addStillSequence",
                int(currentPathId()));
        return false;
    }
    trimString(folder.dirpath);
    // The last component is the folder's own name, which is the base name of the sequence:
    // "\Stills\Shot7\" looks for "Shot7".
    std::vector<std::string> components;
    splitPath(folder.dirpath, components);
    if (components.empty())
        return false;
    std::vector<TYDbTakeInfo> takes;
    std::vector<std::string> names;
    if (!collectStillSequence(components.back(), takes, names))
        return false;
    emit stillSequenceSelected(takes, names);
    return true;
}

// The takes are handed over only after both checks have passed. fileNames can already be filled
// when false is returned, so callers must go by the result.
bool ClipManager::collectStillSequence(const std::string& baseName, std::vector<TYDbTakeInfo>& takes,
                                       std::vector<std::string>& fileNames)
{
    StillSequence sequence = findStillSequence(baseName, m_browser ? m_browser->allTakes() : std::vector<TYDbTakeInfo>{});
    if (!fullNames(sequence.takes, fileNames))
        return false;
    if (!sequence.continuous) {
        post(PopupBox::TYPE_ERROR, tr("Failed to add still sequence: file numbering is not continuous"));
        return false;
    }
    takes = std::move(sequence.takes);
    return true;
}

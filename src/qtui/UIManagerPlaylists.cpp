/*
 * Ties the one playlist editor to the channels and opens the pages that work on its playlist. The
 * editor is made first, then each channel is connected to it, so that chosen clips, playlists to
 * edit and the playback's settings request all end in the same editor. Choosing a file goes
 * through one helper, which gives the shared file chooser a receiver and then shows it. The pages
 * that need a playlist do not open while the editor has none.
 */
#include "qtui/UIManager.h"

#include "qtui/EditPlaylistController.h"
#include "qtui/FileManager.h"
#include "qtui/PlaylistSettingsController.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "qtui/ui/clips/ClipManager.h"
#include "qtui/ui/models/TabManager.h"
#include "qtui/ui/playback/PlaybackManager.h"
#include "qtui/ui/playlists/AssemblePlaylistTab.h"
#include "qtui/ui/playlists/PlaylistEditor.h"
#include "qtui/ui/playlists/PlaylistManager.h"

// Must run before connectPlaylistEditor(), which returns without connecting anything while there
// is no editor.
void UIManager::attachPlaylistEditor()
{
    m_playlistEditor = new PlaylistEditor(m_driveDB, m_popupNotifier, this);
    // The editor is handed over only if the first tab is the assembling one; the cast gives null
    // for another type.
    if (auto* assemble = qobject_cast<AssemblePlaylistTab*>(m_playlistTabs->tab(0)))
        assemble->setEditor(m_playlistEditor);
    connect(m_playlistEditor, &PlaylistEditor::assetToEdit, this, &UIManager::onEditAsset);
}

// The channel's engine edits the playlist it plays under its own lock; the clips the channel's
// clip manager picks as assets go into the edited playlist; its playlists' "edit" opens the
// editor. Without the system bound there is no editor, and nothing to connect.
void UIManager::connectPlaylistEditor(ChannelUIManager& channel)
{
    PlaylistEditor* const editor = m_playlistEditor;
    if (!editor)
        return;
    if (PlaybackManager* playback = channel.playback()) {
        TessarayPlaybackMgr* const engine = &playback->engine();
        editor->addPlaybackEngine(engine);
        // The engine goes with its playback manager; the editor must not reach it after.
        connect(playback, &QObject::destroyed, editor, [editor, engine] { editor->removePlaybackEngine(engine); });
        // The slot takes no channel: it works on the current one, whichever channel sent the
        // signal.
        connect(playback, &PlaybackManager::showPlaylistSettings, this, &UIManager::editPlaybackPlaylist);
    }
    if (ClipManager* clips = channel.clipManager()) {
        connect(clips, &ClipManager::assetListSelected, editor, &PlaylistEditor::addAssets);
        connect(clips, &ClipManager::stillSequenceSelected, editor, &PlaylistEditor::addStillSequence);
    }
    if (PlaylistManager* playlists = channel.playlistManager())
        connect(playlists, &PlaylistManager::playlistEditClicked, this, &UIManager::onPlaylistEditClicked);
}

void UIManager::onPlaylistEditClicked(const TYDbPlaylistInfo& playlistInfo)
{
    if (!m_playlistEditor)
        return;
    // The playlist is loaded before the page opens, so the page does not come up on the previous
    // one.
    m_playlistEditor->openPlaylist(playlistInfo);
    m_editPlaylistView->open(0);
}

// The chooser is shared, so each use first drops the receivers of the one before; otherwise a
// chosen path would also reach the earlier user.
void UIManager::chooseFileFor(QObject* context, const std::function<void(const QString&)>& receiver,
                              const FileChoice& choice)
{
    if (!m_fileManager || !context)
        return;
    if (choice.keepFilesReceivers)
        m_fileManager->forgetFileReceivers();
    else
        m_fileManager->forgetReceivers();
    // The context bounds the connection: when that object is destroyed, Qt drops the receiver with
    // it, so the lambdas below may hold a bare pointer to the same object.
    connect(m_fileManager, &FileManager::fileChosen, context, receiver);
    // Set on each use, because switchToFileManagerView() does not touch this flag and the previous
    // caller's value would stay.
    m_fileManager->setCheckOverwrite(choice.checkOverwrite);
    switchToFileManagerView(choice.buttonText, choice.onlyDirectories, choice.showDrivesFromDB, choice.hint,
                            choice.nameFilters);
}

// The clip manager refuses a file that exists already, so the chooser need not ask.
void UIManager::switchToAddNewPlaylistView(QObject* clipManagerObj)
{
    auto* clips = qobject_cast<ClipManager*>(clipManagerObj);
    if (!clips)
        return;
    const auto make = [clips](const QString& file) { clips->newPlaylistFromSelected(file); };
    chooseFileFor(clips, make,
                  {.buttonText = QStringLiteral("ok"), .hint = QStringLiteral("playlist"),
                   .nameFilters = {QStringLiteral("*.cpl")}, .showDrivesFromDB = true});
}

void UIManager::switchToSavePlaylistAsView()
{
    PlaylistEditor* const editor = m_playlistEditor;
    // Checked before the chooser opens, so that no name is asked for when there is nothing to
    // save.
    if (!editor || !editor->hasPlaylist())
        return;
    const auto save = [editor](const QString& file) { editor->saveAs(file); };
    chooseFileFor(editor, save,
                  {.buttonText = QStringLiteral("save and close"), .hint = QStringLiteral("playlist"),
                   .nameFilters = {QStringLiteral("*.cpl")}, .showDrivesFromDB = true, .checkOverwrite = true});
}

void UIManager::switchToExportPlaylistToCSV()
{
    PlaylistEditor* const editor = m_playlistEditor;
    if (!editor || !editor->hasPlaylist())
        return;
    const auto write = [editor](const QString& file) { editor->exportPlaylistToCSV(file); };
    chooseFileFor(editor, write,
                  {.buttonText = QStringLiteral("save and close"), .hint = QStringLiteral("playlist"),
                   .nameFilters = {QStringLiteral("*.csv")}, .checkOverwrite = true});
}

void UIManager::switchToPlaylistSettingsView()
{
    if (m_playlistEditor && m_playlistEditor->hasPlaylist())
        m_playlistSettingsView->open();
}

void UIManager::editPlaybackPlaylist()
{
    const ChannelUIManager* channel = currentChannel();
    const PlaybackManager* playback = channel ? channel->playback() : nullptr;
    TessarayPlaylist::TPlaylist played = playback ? playback->currentPlaylist() : nullptr;
    // With nothing loaded there are no settings to show, and the editor keeps what it edits.
    if (!m_playlistEditor || !played)
        return;
    // The playlists are compared as pointers: if the editor already holds the very object being
    // played, it is not set again. Otherwise the editor takes over the played object itself, not a
    // copy.
    if (played != m_playlistEditor->getPlaylist())
        m_playlistEditor->setPlaylist(std::move(played));
    // Opens the page, since the editor now holds a playlist.
    switchToPlaylistSettingsView();
}

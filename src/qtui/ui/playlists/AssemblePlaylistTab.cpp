/*
 * Takes the tab title from the bound editor and passes the editor's playlistChanged on as
 * titleChanged, so the button text follows a rename or a newly opened playlist.
 */
#include "qtui/ui/playlists/AssemblePlaylistTab.h"

#include "qtui/ui/playlists/PlaylistEditor.h"

AssemblePlaylistTab::AssemblePlaylistTab(PlaylistEditor* editor, QObject* parent)
    : Tab(parent)
{
    setEditor(editor);
}

void AssemblePlaylistTab::setEditor(PlaylistEditor* editor)
{
    // Binding the same editor twice would otherwise emit titleChanged twice per change.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (editor)
        connect(editor, &PlaylistEditor::playlistChanged, this, &Tab::titleChanged);
    emit titleChanged();
}

QString AssemblePlaylistTab::title() const
{
    if (!m_editor || !m_editor->hasPlaylist())
        return tr("assemble");
    return m_editor->playlistName();
}

#pragma once
// The playlist editor's first tab: its button shows the name of the playlist being edited, and
// "assemble" while the editor holds none. The editor is not owned; it is given once it exists
// (the tabs are made before the system is bound).

#include "qtui/ui/models/Tab.h"

#include <QPointer>

class PlaylistEditor;

class AssemblePlaylistTab : public Tab {
    Q_OBJECT

public:
    AssemblePlaylistTab(PlaylistEditor* editor, QObject* parent);

    void setEditor(PlaylistEditor* editor);

    QString title() const override;
    QString source() const override { return QStringLiteral("AssemblePlaylist.qml"); }

private:
    QPointer<PlaylistEditor> m_editor;
};

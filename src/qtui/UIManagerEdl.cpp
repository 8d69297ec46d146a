/*
 * Opens the EDL editor's page on the file named in the current channel's project, and lets the
 * operator choose another file to load or a file to save to, where the chosen path goes through
 * chooseFileFor() straight to the editor.
 */
#include "qtui/UIManager.h"

#include "qtui/Controller.h"
#include "qtui/ui/channel/ChannelUIManager.h"
#include "settings/ProjectSettings.h"

void UIManager::switchToEDLEditorView()
{
    const ChannelUIManager* channel = currentChannel();
    // Without a current channel or its project no file is opened, and the page still appears with
    // whatever the editor holds.
    if (const ProjectSettings* project = channel ? channel->projectSettingsObject() : nullptr)
        m_edlEditor->openFile(QString::fromStdString(project->automation()->edlParams().filepath));
    m_edlEditorView->open();
}

void UIManager::switchToEDLEditorLoadFileView()
{
    EDLEditor* const editor = m_edlEditor;
    const auto open = [editor](const QString& file) { editor->openFile(file); };
    chooseFileFor(editor, open,
                  {.buttonText = QStringLiteral("load file and close"), .hint = QStringLiteral("edl"),
                   .nameFilters = EDLEditor::edlLoadFileFilters()});
}

// The load list for saving too: an ".edl" name chosen is saved with ".cdl" appended.
void UIManager::switchToEDLEditorSaveFileView()
{
    EDLEditor* const editor = m_edlEditor;
    const auto save = [editor](const QString& file) { editor->saveFile(file); };
    chooseFileFor(editor, save,
                  {.buttonText = QStringLiteral("save and close"), .hint = QStringLiteral("edl"),
                   .nameFilters = EDLEditor::edlLoadFileFilters()});
}

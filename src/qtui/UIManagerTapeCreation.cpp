// The tape creation page and the file chooser of the tape it makes.

#include "qtui/UIManager.h"

#include "qtui/Controller.h"
#include "qtui/ui/channel/ChannelUIManager.h"

void UIManager::switchToTapeCreationView() { m_tapeCreationView->open(); }

void UIManager::switchToSelectTapeFile()
{
    ChannelUIManager* channel = currentChannel();
    if (!channel)
        return;
    TapeCreatorSettings* tape = channel->tapeCreator();
    // No overwrite question: the tape creator itself refuses a file that exists.
    chooseFileFor(tape, [tape](const QString& file) { tape->setFileName(file); },
                  {.buttonText = QStringLiteral("save & close"), .hint = QStringLiteral("tape selector"),
                   .showDrivesFromDB = true});
}

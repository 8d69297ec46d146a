/*
 * Waits with a single step until every channel has its record button in the window, then writes
 * one line per channel and lets Steps end the program. The button stands for the whole strip.
 */
#include "StripListing.h"

#include "StripControls.h"

#include "qtui/UIManager.h"
#include "qtui/ui/channel/ChannelUIManager.h"

#include <QVariant>

#include <string>

void noteTheStrips(UIManager& ui)
{
    auto* errors = new ReportedErrors(&ui);
    const auto everyStripShown = [&ui] {
        for (size_t i = 0; i < ui.count(); ++i)
            if (!ui.channel(i) || !stripItem(*ui.channel(i), "recordButton"))
                return false;
        // With no channels the loop finds nothing missing, so the count keeps an empty window from
        // passing.
        return ui.count() > 0;
    };
    const auto note = [&ui] {
        std::string lines;
        // Appended piece by piece: g++ 12 at -O3 reports a false overlap in "V" + a string.
        for (size_t i = 0; i < ui.count(); ++i) {
            lines += 'V';
            // Channel numbers start at 0 and labels at 1: number 0 gives "V1".
            lines += std::to_string(ui.channel(i)->number() + 1);
            lines += ' ';
            lines += ui.channel(i)->property("inputFormat").toString().toStdString();
            lines += '\n';
        }
        writeResultFile("strips.txt", lines);
        return true;
    };
    new Steps(ui, *errors, {{"the window shows a strip for every channel", everyStripShown, note}}, {});
}

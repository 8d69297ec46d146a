/*
 * Converts label lists to and from "audio_label" elements, writing all labels but reading only up
 * to a limit.
 */
#include "settings/AudioLabelsXml.h"

#include "settings/LoadChecks.h"
#include "settings/XmlNodes.h"

void writeAudioLabelsXml(pugi::xml_node element, const AudioLabelList& labels)
{
    for (const AudioLabel& label : labels) {
        pugi::xml_node node = xmlAddChild(element, "audio_label");
        xmlAddTextChild(node, "short", label.shortLabel);
        xmlAddTextChild(node, "full", label.fullLabel);
    }
}

bool readAudioLabelsXml(pugi::xml_node element, AudioLabelList& labels, size_t limit)
{
    size_t read = 0;
    size_t dropped = 0;
    for (pugi::xml_node node : xmlChildren(element, "audio_label")) {
        if (read == limit) {
            ++dropped;
            continue;
        }
        // Counted before the children are checked, so an incomplete label uses up a place too:
        // with limit 2 and an incomplete first label, at most one is appended.
        ++read;
        const pugi::xml_node shortNode = xmlChild(node, "short");
        const pugi::xml_node fullNode = xmlChild(node, "full");
        if (shortNode && fullNode)
            labels.push_back({xmlText(shortNode), xmlText(fullNode)});
    }
    reportDroppedEntries(element.name(), dropped, limit);
    return true;
}

#include "settings/AudioLabelsXml.h"

#include "settings/XmlNodes.h"

void writeAudioLabelsXml(pugi::xml_node element, const AudioLabelList& labels)
{
    for (const AudioLabel& label : labels) {
        pugi::xml_node node = xmlAddChild(element, "audio_label");
        xmlAddTextChild(node, "short", label.shortLabel);
        xmlAddTextChild(node, "full", label.fullLabel);
    }
}

bool readAudioLabelsXml(pugi::xml_node element, AudioLabelList& labels)
{
    for (pugi::xml_node node : xmlChildren(element, "audio_label")) {
        const pugi::xml_node shortNode = xmlChild(node, "short");
        const pugi::xml_node fullNode = xmlChild(node, "full");
        if (shortNode && fullNode)
            labels.push_back({xmlText(shortNode), xmlText(fullNode)});
    }
    return true;
}

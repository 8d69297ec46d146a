#pragma once
// Audio label lists in the legacy XML form and as JSON records.
//
//   <audio_label><short>L</short><full>Left</full></audio_label>   one per label
//   {"short": "L", "full": "Left"}                                  both keys required

#include "utils/AudioLabel.h"

#include <pugixml.hpp>

#include <cstddef>
#include <limits>

// Adds one "audio_label" child per label to `element`.
void writeAudioLabelsXml(pugi::xml_node element, const AudioLabelList& labels);
// Appends (without clearing) the labels found under `element`, at most `limit` of them: the
// ones past it are dropped unread, with one log line. An "audio_label" without a "short" or a
// "full" child is skipped; the texts are taken as they are. Always true.
bool readAudioLabelsXml(pugi::xml_node element, AudioLabelList& labels,
                        size_t limit = std::numeric_limits<size_t>::max());

template <class V>
void visitAttributes(V& v, AudioLabel& label)
{
    v.requiredAttribute("short", label.shortLabel);
    v.requiredAttribute("full", label.fullLabel);
}

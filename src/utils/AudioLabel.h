#pragma once
// The label of one recorded audio channel: a short code and a full name.

#include <QMetaType>
#include <string>
#include <vector>

struct AudioLabel {
    std::string shortLabel;
    std::string fullLabel;
    bool operator==(const AudioLabel&) const = default;
};
using AudioLabelList = std::vector<AudioLabel>;

Q_DECLARE_METATYPE(AudioLabel)
Q_DECLARE_METATYPE(AudioLabelList)

// The process-wide list of built-in speaker labels, built on first use. The list keeps
// its historical duplicates (side right twice, "SFLC" for two full names).
const AudioLabelList& initAudioChannelLabels();
// Fills `labels` with the twelve default user labels "user1" ... "user12".
void makeUserAudioLabels(AudioLabelList& labels);

/*
 * Supplies two sets of channel labels: a shared, constant list of speaker names and a numbered set
 * written into the caller's own list.
 */
#include "utils/AudioLabel.h"

namespace {

// Short labels are not unique keys: a search from the front for "SFLC" stops at the left-of-center
// entry and never reaches the lower one.
const AudioLabel kBuiltInLabels[] = {
    {"LFE", "low_frequency_effects"},
    {"SSR", "speaker_side_right"},
    {"SLH", "speaker_left_height"},
    {"SRH", "speaker_right_height"},
    {"SFRC", "speaker_front_right_of_center"},
    {"SFLC", "speaker_front_left_of_center"},
    {"SBC", "speaker_back_center"},
    {"SSL", "speaker_side_left"},
    {"SSR", "speaker_side_right"},
    {"SBL", "speaker_back_left"},
    {"SBR", "speaker_back_right"},
    {"SFLC", "speaker_front_lower_of_center"},
    {"SFL", "speaker_front_left"},
    {"SFR", "speaker_front_right"},
    {"SFC", "speaker_front_center"},
};

constexpr int kUserLabelCount = 12;

} // namespace

const AudioLabelList& initAudioChannelLabels()
{
    // A function-local static is built once even when two threads arrive together.
    static const AudioLabelList labels(std::begin(kBuiltInLabels), std::end(kBuiltInLabels));
    return labels;
}

void makeUserAudioLabels(AudioLabelList& labels)
{
    // Whatever the caller's list held is dropped; the new entries have an empty full name.
    labels.clear();
    for (int n = 1; n <= kUserLabelCount; ++n)
        labels.push_back({"user" + std::to_string(n), {}});
}

#pragma once
// What the name tokens of one encoder stand for, gathered from the settings the record side
// sees: the channel's project and its per-channel settings, the encoder, the installation's
// global wildcards, the project name as the clip database knows it, and the capture manager's
// take and roll numbers.

#include "utils/NameTemplate.h"

#include <string>

class ChannelSpecificSettings;
class EncodeSettings;
class ProjectSettings;
class WildcardSettings;

struct CaptureTokenSources {
    const ProjectSettings* project = nullptr;
    const ChannelSpecificSettings* channel = nullptr;
    const EncodeSettings* encoder = nullptr;
    const WildcardSettings* globalWildcards = nullptr; // may be none: the global tokens are then empty
    std::string projectName;                            // empty when the database has no row for it
    int channelIndex = 0;                               // from 0
    int take = 0;
    int roll = 0;
};

// An empty input name gives "ch" and the channel number from 1, an empty label "label" and the
// number; "%E" is the encoder's name or, without one, its profile; "%x" the descriptor's tag.
NameTemplateValues captureTokenValues(const CaptureTokenSources& sources);

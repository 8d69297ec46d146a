#pragma once
// A manual clock's pace for a channel's playback: while its engine is loaded, a tick comes once
// the engine has taken every tick of its output. The output's frames are not waited for: a tick
// need not push one, and a run that waited for one frame a tick stalled.

#include <functional>

class ChannelUIManager;

// The condition to tick on. The channel must have a playback and outlive the condition.
std::function<bool()> pacedToThePlayback(ChannelUIManager& channel);

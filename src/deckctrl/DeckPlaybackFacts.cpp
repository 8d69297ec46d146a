/*
 * Gathers one snapshot of the playback side by querying the engine, the output if there is one,
 * and a clip state that the engine fills in.
 */
#include "deckctrl/DeckPlaybackFacts.h"

#include "output/TessarayOutputMgr.h"
#include "playback/TessarayClipState.h"
#include "playback/TessarayPlaybackMgr.h"

DeckChannel::PlaybackFacts playbackFactsOf(TessarayPlaybackMgr& engine, const TessarayOutputMgr* output)
{
    DeckChannel::PlaybackFacts facts;
    const int32_t state = engine.getState();
    facts.loaded = engine.isLoaded();
    // A play request still pending already counts as playing.
    facts.playing = state == TessarayPlaybackMgr::StatePlaying || state == TessarayPlaybackMgr::StatePlayReqPending;
    facts.paused = state == TessarayPlaybackMgr::StatePaused;
    facts.fast = engine.isFastForward();
    facts.rewinding = engine.isRewind();
    facts.direction = engine.getPlayDirection();
    facts.playMode = engine.getPlayMode();
    facts.speed = engine.getPlaybackSpeed();
    facts.timecodeRate = engine.getTimecodeRate();
    engine.getClipName(facts.clipName);
    // Without an output, `current` keeps its default value, while `clipCurrent` below still comes
    // from the engine.
    if (output)
        output->getCurrentTimecode(facts.current);
    TessarayClipState clip({});
    engine.getClipState(clip);
    clip.getInTimecode(facts.clipIn);
    clip.getOutTimecode(facts.clipOut);
    facts.clipCurrent = engine.getCurrentTimecode();
    return facts;
}

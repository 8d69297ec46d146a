/*
 * Tears down from the source inwards: the input stops, then closes, before the engine it feeds is
 * unloaded, and `load` runs last on the emptied state.
 */
#include "qtui/ui/record/CaptureChannelReload.h"

#include "capture/TessarayCaptureMgr.h"
#include "filter/TessarayAudioStats.h"
#include "videoio/TessarayInputSrc.h"

void reloadCaptureChannel(TessarayInputSrc* source, TessarayCaptureMgr& engine, TessarayAudioStats* levels,
                          const std::function<void()>& load)
{
    if (source && source->isStarted())
        source->stop();
    if (source && source->isOpen())
        source->close();
    engine.unload();
    if (levels)
        levels->reset();
    load();
}

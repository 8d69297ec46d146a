#include "filter/TessaraySerialFilter.h"

#include "buffers/TessarayFrame.h"

bool TessaraySerialFilter::push(std::shared_ptr<TessarayFrame> frame)
{
    if (state() != FilterState::Running)
        return false;
    std::shared_ptr<TessarayFrame> result = isEnabled() ? process(std::move(frame)) : std::move(frame);
    if (!result)
        return false;
    return deliver(std::move(result));
}

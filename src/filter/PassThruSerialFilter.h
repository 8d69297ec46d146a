#pragma once
// The tee of the output graphs: every output receives the pushed frame object itself.

#include "filter/TessaraySerialFilter.h"

class PassThruSerialFilter : public TessaraySerialFilter {
public:
    using TessaraySerialFilter::TessaraySerialFilter;

protected:
    std::shared_ptr<TessarayFrame> process(std::shared_ptr<TessarayFrame> frame) override { return frame; }
};

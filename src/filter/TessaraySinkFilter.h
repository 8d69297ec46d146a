#pragma once
// A node without outputs that ends a branch (a card output, a meter, the preview). Nothing can
// be attached to it, and it has nothing to detach.

#include "filter/TessarayFilter.h"

class TessaraySinkFilter : public TessarayFilter {
public:
    explicit TessaraySinkFilter(std::string name)
        : TessarayFilter(0, std::move(name))
    {
    }

    // Drops the reference and refuses, without a log line.
    bool attach(std::shared_ptr<TessarayFilter>, size_t) override { return false; }
    bool detachAll() override { return true; }
};

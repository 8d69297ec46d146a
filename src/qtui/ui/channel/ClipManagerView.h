#pragma once
// The clip manager's page as a channel sees it: whether it is the page on top, and opening it
// for one channel so the operator picks what to play.

#include <cstdint>

class ClipManagerView {
public:
    virtual ~ClipManagerView() = default;

    virtual bool isClipManagerOnTop() const = 0;
    virtual void switchToClipManagerViewByChannel(uint64_t number) = 0;
};

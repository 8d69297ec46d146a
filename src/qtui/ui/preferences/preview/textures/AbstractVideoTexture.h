#pragma once
// One stage of a preview's texture chain. A chain is a tree of stages owned from the outside
// in: each wrapping stage owns the stages it wraps. Every call runs on Qt Quick's render thread
// with the scene graph's OpenGL context current.
//
// Per painted frame the video item calls load on the outer stage, then update and draw; every
// stage passes the calls inwards.

#include <cstdint>
#include <memory>

class TessarayVideoFrameBuffer;

class AbstractVideoTexture {
public:
    // Deletes the stage's inner stages, textures, buffers and framebuffers.
    virtual ~AbstractVideoTexture() = default;

    // Takes the pixels of the frame into CPU-side staging, every `skip`-th line and pixel.
    virtual void load(const std::shared_ptr<TessarayVideoFrameBuffer>& frame, uint32_t frameWidth,
                      uint32_t frameHeight, int32_t pixelFormat, uint32_t skip) = 0;
    // Brings the stage's own GPU resources up to date: an upload, or the inner stages rendered
    // into the stage's framebuffer.
    virtual void update() = 0;
    // Draws the stage's result into the framebuffer bound now, filling the viewport.
    virtual void draw() = 0;
};

#pragma once
// An enabled emulated deck over a fake channel whose facts the test sets.

#include "FakeDeckChannel.h"

#include "deckctrl/TessarayCtrlDevice.h"

#include <memory>
#include <string>

struct CtrlDeviceRig {
    explicit CtrlDeviceRig(int kind = TessarayCtrlDevice::SerialInterface)
        : device(std::make_unique<FakeDeckChannel>(scene), nullptr, kind, 0x20A1, 8)
    {
        device.enable();
    }

    // The channel's playback engine holding a clip at 25 fps, paused at `position`.
    void loadPaused(const std::string& position = "00:00:00:00")
    {
        scene.page = DeckChannel::Page::Playback;
        scene.playback.loaded = true;
        scene.playback.paused = true;
        scene.playback.playing = false;
        scene.playback.timecodeRate = 25;
        scene.playback.current = TessarayTimecode(position, 25);
    }
    void setPlaying(float speed = 1.0f)
    {
        scene.playback.paused = false;
        scene.playback.playing = true;
        scene.playback.speed = speed;
    }
    // The record page, the input streaming at 25 fps.
    void capturePage(bool insert)
    {
        scene.page = DeckChannel::Page::Capture;
        scene.capture.present = true;
        scene.capture.loaded = true;
        scene.capture.insert = insert;
        scene.capture.streaming = true;
        scene.capture.current = TessarayTimecode("00:00:00:00", 25);
        scene.playback.timecodeRate = 25;
        scene.playback.current = TessarayTimecode("00:00:00:00", 25);
    }
    TessarayAmpStatusBytes status()
    {
        TessarayAmpStatusBytes bytes;
        device.getStatus(bytes);
        return bytes;
    }
    // Runs what is queued and returns the channel calls it made.
    std::vector<std::string> tick()
    {
        scene.calls.clear();
        device.tick();
        return scene.calls;
    }
    static TessarayTimecodeValue at(const std::string& text) { return TessarayTimecode(text, 25).value(); }

    FakeDeckChannel::Scene scene;
    TessarayCtrlDevice device;
};

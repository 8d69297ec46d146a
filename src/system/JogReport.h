#pragma once
// The input report of the jog/shuttle keypad: an optional report ID 0x00, then exactly one event
// byte (a key, a jog step or a shuttle position).

#include <cstdint>
#include <span>

struct JogReport {
    enum class Kind {
        Empty,     // nothing after the report ID: ignored
        Event,     // one event byte
        Malformed, // more than one byte: a device failure
    };
    Kind kind = Kind::Empty;
    uint8_t event = 0;
};

JogReport parseJogReport(std::span<const uint8_t> report);

#pragma once
// The bits of a deck's 9-pin status answer that the remote deck controller and its lamp list
// read: status byte n (counted from 0) and bit b (0 the lowest).

namespace deck_bit {

struct Bit {
    int byte;
    int bit;
};

constexpr Bit Local{0, 0};
constexpr Bit Play{1, 0};
constexpr Bit Record{1, 1};
constexpr Bit FastForward{1, 2};
constexpr Bit Rewind{1, 3};
constexpr Bit Eject{1, 4};
constexpr Bit Stop{1, 5};
constexpr Bit Standby{1, 7};
constexpr Bit CueComplete{2, 0};
constexpr Bit Still{2, 1};
constexpr Bit Reverse{2, 2};
constexpr Bit Var{2, 3};
constexpr Bit Jog{2, 4};
constexpr Bit Shuttle{2, 5};
constexpr Bit Tso{2, 6};
constexpr Bit ServoLock{2, 7};
constexpr Bit InPreset{3, 0};
constexpr Bit OutPreset{3, 1};
constexpr Bit AutoMode{3, 7};
constexpr Bit Cue{4, 0};
constexpr Bit Preview{4, 1};
constexpr Bit AutoEdit{4, 2};
constexpr Bit Review{4, 3};
constexpr Bit Ee{4, 6};
constexpr Bit Sync{7, 4};
constexpr Bit RecInhibit{8, 0};
constexpr Bit NearTapeEnd{8, 5};
constexpr Bit TapeEnd{13, 6};
constexpr Bit TapeTop{13, 7};

} // namespace deck_bit

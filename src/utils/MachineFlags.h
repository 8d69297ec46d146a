#pragma once
// The machine classes the pages choose their layouts by (which routing rows, which buttons are
// shown). The video device layer answers them (machineFlags); the interface only reads them.

struct MachineFlags {
    bool vj = false;      // 24, 32, 40 or 48 logical processors
    bool vj_4k = false;   // vj with two four-input Bluefish444 cards, or the mode "4k"
    bool vl3g = false;    // 8 processors, the first device a Bluefish444 card of model 4
    bool vl3g_4k = false; // 8 processors, the first device a Bluefish444 card of model 6 or 7
    bool vlb = false;     // 8 processors, two or more devices, the first a DeckLink card
    bool vl = false;      // 8 logical processors
    bool vlc = false;     // 8 processors and exactly one device, a DeckLink card
    bool vl_dual_single_input_mode = false; // vlb or vl3g, in the mode "single"
    bool vj_hd4k = false;   // vj, the first device of model 4 and the second of model 7
    bool vj_8input = false; // vj, the first two devices of model 6, in the mode "8_inputs"
};

#pragma once
// The machine classes the pages choose their layouts by (which routing rows, which buttons are
// shown). The video device layer answers them (machineFlags); the interface only reads them.

struct MachineFlags {
    bool vj = false;      // 24, 32, 40 or 48 logical processors
    bool vj_4k = false;   // vj with two four-input Bluefish444 cards, or the mode "4k"
    bool vl3g = false;    // 8 processors, the first device a Bluefish444 card of model 4
    bool vl3g_4k = false; // 8 processors, the first device a Bluefish444 card of model 6 or 7
    bool vlb = false;     // 8 processors, two or more devices, the first a DeckLink card
};

#pragma once
// Notes the channel strips the window shows, once it shows one for every channel: a line per
// channel, "V<number> <input format>" as its strip labels it, into "strips.txt" of the working
// folder; then "recorded.txt" or "failed.txt" (StripControls.h), and the program quits.

class UIManager;

void noteTheStrips(UIManager& ui);

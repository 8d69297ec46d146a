#pragma once
// Records one take on the first channel with its first encoder writing a KML track of every
// frame, once the GPS receiver is open and has given its fix (TakeSeries.h records the take).

class UIManager;

void recordATrackFromTheFirstStrip(UIManager& ui);

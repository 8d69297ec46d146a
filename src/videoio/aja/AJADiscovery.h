#pragma once
// The AJA scan of discovery: every AJA card the card library lists becomes an unopened
// AJAVideoIO (discovery opens the devices later). The start-up registers it before the scans.

class VideoIOManager;

bool scanAjaCards(VideoIOManager& manager);
void registerAjaScanner();

#pragma once
// Registers with the device library the maker of a DeckLink device's output streamer: the
// card's scheduled-playback output over the device's frame memory, initialised against the
// card. The start-up calls it before discovery opens the devices.

void registerDeckLinkOutputMaker();

#pragma once
// Registers with the device library the maker of a DeckLink device's input: the card's input
// source, checked against the card, behind the test-signal generator. The start-up calls it
// before discovery opens the devices.

void registerDeckLinkInputMaker();

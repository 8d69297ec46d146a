#pragma once
// The card whose capabilities decide the input choices of every channel: the first video
// device of the system. Start-up publishes it once the cards are open; without one the input
// choice lists stay as they are.

class CardCapabilities;

void setFirstVideoDevice(const CardCapabilities* device);
const CardCapabilities* firstVideoDevice();

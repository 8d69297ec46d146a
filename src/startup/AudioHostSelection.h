#pragma once
// The choice of host API and output device for the two monitor audio engines at start-up:
// the one stored in prefs.ini, a USB multi-channel interface for channel audio, a headphone-like
// device for headphones (else ALSA's "default" device), and ALSA as the fall-back host API. The choice that opened is stored
// for the next start. Neither failure stops the start-up.

#include "base/TessarayResult.h"

class AudioEngine;
class TessaraySystem;

// Channel audio: 0 when a device was opened, else TSY_E_FAIL. prefs.ini keys "channel_audio_api"
// and "channel_audio" are read first and written last (empty when nothing opened), unless no
// host API was found at all.
TessarayResult initChannelAudio(AudioEngine& engine);
TessarayResult initChannelAudio(TessaraySystem& system);

// Headphones: 0 when a device was opened; TSY_E_FAIL when no host API or no device was found;
// the last open result when every attempt failed. "headphone_audio_api" and "headphone_audio"
// are written only after a successful open.
TessarayResult initHeadphoneAudio(AudioEngine& engine);
TessarayResult initHeadphoneAudio(TessaraySystem& system);

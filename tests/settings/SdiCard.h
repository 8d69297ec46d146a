#pragma once
// A table card published as the first video device for as long as the object lives, so the
// inputs made meanwhile offer its choices. kSdi16 is its audio input of 16 embedded channels,
// which keeps every digital routing entry.

#include "TableCard.h"

#include "settings/FirstVideoDevice.h"

#include <cstdint>

struct SdiCard {
    static constexpr int32_t kSdi16 = 6;

    SdiCard() { setFirstVideoDevice(&card); }
    ~SdiCard() { setFirstVideoDevice(nullptr); }
    SdiCard(const SdiCard&) = delete;
    SdiCard& operator=(const SdiCard&) = delete;

    TableCard card;
};

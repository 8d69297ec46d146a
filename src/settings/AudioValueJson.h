#pragma once
// The audio values a channel keeps for each encoder's tracks, as Qt property types and in their
// JSON form: the routing list (one [source name, input channel] pair per track, ["digital", 2]),
// the fader levels (numbers) and the delays (whole milliseconds). The lists themselves are read
// and written by the record-list converters, so a bad element leaves the whole list unchanged.

#include "buffers/TessarayAudioRoutingData.h"
#include "settings/JsonContainers.h"
#include "settings/JsonConverters.h"

#include <QMetaType>

#include <cstdint>
#include <vector>

using TessarayAudioLevels = std::vector<float>;
using TessarayAudioDelays = std::vector<int32_t>;
// The longest delay a channel's sound takes, in milliseconds; a setting outside 0 to this is
// refused (the delay line holds the delay's worth of samples).
constexpr int32_t kMaxAudioDelayMs = 10000;

Q_DECLARE_METATYPE(TessarayAudioRoutingEntry)
Q_DECLARE_METATYPE(TessarayAudioRoutingData)
Q_DECLARE_METATYPE(TessarayAudioLevels)
Q_DECLARE_METATYPE(TessarayAudioDelays)

// The source by its name in the audio routing source table ("off" has none and fails), then
// the channel, which must fit 16 bits on reading.
bool toJsonValue(QJsonValue& out, const TessarayAudioRoutingEntry& entry, QStringList& errors);
bool fromJsonValue(const QJsonValue& in, TessarayAudioRoutingEntry& entry, QStringList& errors);

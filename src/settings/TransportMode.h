#pragma once
// How the transport controls of a channel's playback and of its remote control move through a
// clip: at normal speed, frame by frame from the jog wheel, at the shuttle's speed, or at a
// speed chosen by the operator.

#include <QMetaType>

#include <cstdint>

enum TransportMode : int32_t {
    TransportModeNormal = 0,
    TransportModeJog = 1,
    TransportModeShuttle = 2,
    TransportModeVariable = 3,
};

Q_DECLARE_METATYPE(TransportMode)

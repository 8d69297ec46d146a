#pragma once
// The timecode source as a Qt property and QML value type; declared once for every settings
// class that carries one.

#include "buffers/TimecodeSource.h"

#include <QMetaType>

Q_DECLARE_METATYPE(TimecodeSource)

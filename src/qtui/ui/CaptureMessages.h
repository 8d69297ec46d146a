#pragma once
// The operator's text of a record-side error or warning code: the encoder (or channel) it
// concerns, ": ", then the code's message with "%1" replaced by the code's data (a file, a
// drive). An unknown code gives the prefix alone.

#include <QString>

QString captureMessage(const QString& encoderSpec, int code, const QString& data);

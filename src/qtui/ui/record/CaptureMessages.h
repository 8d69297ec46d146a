#pragma once
// The operator's text of a capture error or warning: the encoder (or channel) text, ": ", and
// the message of the code with "%1" replaced by the report's data; a code without a message
// gives the encoder text and ": " alone. Messages are translated in the channel's context.

#include <QString>

QString captureMessageText(const QString& encoderSpec, int code, const QString& data);

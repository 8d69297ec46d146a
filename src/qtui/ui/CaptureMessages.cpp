/*
 * Turns a numeric code into translated text for the operator. The table pairs codes with English
 * source strings, captureMessage() looks the code up and translates the text at call time, and the
 * caller's data then fills the placeholder. Nothing is cached, so the text follows the translator
 * installed at that moment.
 */
#include "qtui/ui/CaptureMessages.h"

#include <QCoreApplication>

namespace {

struct CodeMessage {
    int code;
    const char* text;
};

// QT_TRANSLATE_NOOP only marks a string for extraction and leaves it in English. Its context must
// stay equal to the one passed to translate() below, or the translation is not found. A row
// without "%1" ignores the caller's data.
constexpr CodeMessage kMessages[] = {
    {3, QT_TRANSLATE_NOOP("ChannelUIManager", "dropped frames")},
    {18, QT_TRANSLATE_NOOP("ChannelUIManager", "record will not start because encoder quality is not selected")},
    {19, QT_TRANSLATE_NOOP("ChannelUIManager", "write did not start because encoder quality is not selected")},
    {20, QT_TRANSLATE_NOOP("ChannelUIManager", "no input stream. please check input or encode settings")},
    {21, QT_TRANSLATE_NOOP("ChannelUIManager", "no encoders are enabled")},
    {28, QT_TRANSLATE_NOOP("ChannelUIManager", "out of memory")},
    {29, QT_TRANSLATE_NOOP("ChannelUIManager", "write did not start because file already exists\n%1")},
    {30, QT_TRANSLATE_NOOP("ChannelUIManager", "write did not start because file could not be opened\n%1")},
    {31, QT_TRANSLATE_NOOP("ChannelUIManager", "Audio frame is missed")},
    {0x100, QT_TRANSLATE_NOOP("ChannelUIManager", "write did not start because of low space on disk %1")},
    {0x101, QT_TRANSLATE_NOOP("ChannelUIManager", "write will be stopped because of low space on disk %1")},
    {0x102, QT_TRANSLATE_NOOP("ChannelUIManager", "write will be stopped on %1 because disk was removed")},
    {0x103, QT_TRANSLATE_NOOP("ChannelUIManager", "write did not start because no disk is selected")},
    {0x104, QT_TRANSLATE_NOOP("ChannelUIManager", "EDL and input timecode mismatch")},
    {0x105, QT_TRANSLATE_NOOP("ChannelUIManager", "failed to parse EDL")},
    {0x300, QT_TRANSLATE_NOOP("ChannelUIManager", "record stopped")},
    {0x301, QT_TRANSLATE_NOOP("ChannelUIManager", "write failed")},
    {0x302, QT_TRANSLATE_NOOP("ChannelUIManager", "encoder stopped")},
    {0x303, QT_TRANSLATE_NOOP("ChannelUIManager", "encode failed")},
    {0x304, QT_TRANSLATE_NOOP("ChannelUIManager", "input signal lost")},
    {0x305, QT_TRANSLATE_NOOP("ChannelUIManager", "Too long file name. Please, change file name template")},
};

} // namespace

QString captureMessage(const QString& encoderSpec, int code, const QString& data)
{
    QString message;
    // The search runs through the whole table, so codes must be unique: with a duplicate, the
    // later row would win. With no match the message stays empty. For example, spec "Enc1", code
    // 0x100 and data "D:" give "Enc1: write did not start because of low space on disk D:".
    for (const CodeMessage& row : kMessages) {
        if (row.code == code)
            message = QCoreApplication::translate("ChannelUIManager", row.text);
    }
    // One pass: a "%1" inside the data stays as it is.
    return encoderSpec + QLatin1String(": ") + message.replace(QLatin1String("%1"), data);
}

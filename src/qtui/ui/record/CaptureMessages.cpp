/*
 * Turns a report code into the line the operator reads, by searching a constant table and filling
 * in the report's data. The table holds source texts only; the translation is looked up on each
 * call, so a newly installed translator applies from the next message on. Nothing is kept between
 * calls.
 */
#include "qtui/ui/record/CaptureMessages.h"

#include <QCoreApplication>


namespace {

// The text doubles as the key for the translation lookup, so changing its wording detaches it from
// existing translations.
struct CodeMessage {
    int code;
    const char* text;
};

// QT_TRANSLATE_NOOP only marks a text for extraction and leaves it as it is. Its context has to
// equal the one given to translate() below. The search takes the first match, so a code should
// appear once.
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
    {256, QT_TRANSLATE_NOOP("ChannelUIManager", "write did not start because of low space on disk %1")},
    {257, QT_TRANSLATE_NOOP("ChannelUIManager", "write will be stopped because of low space on disk %1")},
    {258, QT_TRANSLATE_NOOP("ChannelUIManager", "write will be stopped on %1 because disk was removed")},
    {259, QT_TRANSLATE_NOOP("ChannelUIManager", "write did not start because no disk is selected")},
    {260, QT_TRANSLATE_NOOP("ChannelUIManager", "EDL and input timecode mismatch")},
    {261, QT_TRANSLATE_NOOP("ChannelUIManager", "failed to parse EDL")},
    {262, QT_TRANSLATE_NOOP("ChannelUIManager", "%1 not taken: too many record commands are waiting")},
    {768, QT_TRANSLATE_NOOP("ChannelUIManager", "record stopped")},
    {769, QT_TRANSLATE_NOOP("ChannelUIManager", "write failed")},
    {770, QT_TRANSLATE_NOOP("ChannelUIManager", "encoder stopped")},
    {771, QT_TRANSLATE_NOOP("ChannelUIManager", "encode failed")},
    {772, QT_TRANSLATE_NOOP("ChannelUIManager", "input signal lost")},
    {773, QT_TRANSLATE_NOOP("ChannelUIManager", "Too long file name. Please, change file name template")},
    {774, QT_TRANSLATE_NOOP("ChannelUIManager",
                            "the clip database did not take the take's row; it is written once the database can take "
                            "it\n%1")},
};

} // namespace

QString captureMessageText(const QString& encoderSpec, int code, const QString& data)
{
    QString message;
    // For instance, code 256 with data "E:" gives "write did not start because of low space on
    // disk E:". An unlisted code leaves the message empty.
    for (const CodeMessage& entry : kMessages)
        if (entry.code == code) {
            message = QCoreApplication::translate("ChannelUIManager", entry.text);
            break;
        }
    // A literal replacement: data (a path) may itself hold "%1".
    message.replace(QLatin1String("%1"), data);
    return encoderSpec + QStringLiteral(": ") + message;
}

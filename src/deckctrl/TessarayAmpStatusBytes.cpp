#include "deckctrl/TessarayAmpStatusBytes.h"

#include <cstdio>

namespace {

using Test = bool (TessarayAmpStatusBytes::*)() const;

struct Word {
    Test test;
    const char* on;
    const char* off; // nullptr: nothing when clear
};

constexpr Word kStatusWords[] = {
    {&TessarayAmpStatusBytes::isHardError, "HARD ERR", nullptr},
    {&TessarayAmpStatusBytes::isMediaOutError, "TAPE OUT ERR", nullptr},
    {&TessarayAmpStatusBytes::isRefVideoMissing, "REF VIDEO MISSING", nullptr},
    {&TessarayAmpStatusBytes::isGeneralError, "GEN ERR (TAPE TROUBLE)", nullptr},
    {&TessarayAmpStatusBytes::isStandbyOn, "STBY ON", "STBY OFF"},
    {&TessarayAmpStatusBytes::isServoLock, "SERVO_LOCK", nullptr},
    {&TessarayAmpStatusBytes::isPlaying, "PLAY", nullptr},
    {&TessarayAmpStatusBytes::isRecording, "REC", nullptr},
    {&TessarayAmpStatusBytes::isCueing, "CUE", nullptr},
    {&TessarayAmpStatusBytes::isCueComplete, "CUE COMPLETE", nullptr},
    {&TessarayAmpStatusBytes::isAutoEdit, "AUTO EDIT", nullptr},
    {&TessarayAmpStatusBytes::isShuttle, "SHUTTLE", nullptr},
    {&TessarayAmpStatusBytes::isJog, "JOG", nullptr},
    {&TessarayAmpStatusBytes::isVariableSpeed, "VAR", nullptr},
    {&TessarayAmpStatusBytes::isDirectionReverse, "REW", "FWD"},
    {&TessarayAmpStatusBytes::isStopped, "STOP", nullptr},
    {&TessarayAmpStatusBytes::isStill, "STILL", nullptr},
    {&TessarayAmpStatusBytes::isInPointSet, "IN_PRESET", nullptr},
    {&TessarayAmpStatusBytes::isOutPointSet, "OUT_PRESET", nullptr},
};

constexpr Word kEditPresetWords[] = {
    {&TessarayAmpStatusBytes::isAssembleEdit, "ASSEMBLE", nullptr},
    {&TessarayAmpStatusBytes::isInsertEdit, "INSERT", nullptr},
    {&TessarayAmpStatusBytes::isEditPresetVideo, "VIDEO", nullptr},
    {&TessarayAmpStatusBytes::isEditPresetTimecode, "TC", nullptr},
    {&TessarayAmpStatusBytes::isEditPresetAudio1, "A1(CUE)", nullptr},
    {&TessarayAmpStatusBytes::isEditPresetAudio2, "A2(CUE)", nullptr},
};

void appendWord(std::string& words, const char* word)
{
    if (!words.empty())
        words += ", ";
    words += word;
}

template <size_t N>
void appendWords(std::string& words, const TessarayAmpStatusBytes& status, const Word (&table)[N])
{
    for (const Word& word : table) {
        const char* text = (status.*word.test)() ? word.on : word.off;
        if (text)
            appendWord(words, text);
    }
}

// Channels 1 to 8 in DATA-12, 9 to 12 in the low bits of DATA-14.
int digitalAudioByte(int channel) { return channel <= 8 ? 12 : 14; }
uint8_t digitalAudioMask(int channel) { return uint8_t(1u << (channel <= 8 ? channel - 1 : channel - 9)); }
bool isDigitalAudioChannel(int channel)
{
    return channel >= 1 && channel <= TessarayAmpStatusBytes::kDigitalAudioChannels;
}

} // namespace

void TessarayAmpStatusBytes::reset()
{
    m_bytes.fill(0);
    setStandbyOn(true);
}

void TessarayAmpStatusBytes::setBits(int index, uint8_t mask, bool on)
{
    if (index < 0 || index >= kCount)
        return;
    uint8_t& target = m_bytes[size_t(index)];
    target = on ? uint8_t(target | mask) : uint8_t(target & ~mask);
}

bool TessarayAmpStatusBytes::isEditPresetDigitalAudio(int channel) const
{
    return isDigitalAudioChannel(channel) && testBits(digitalAudioByte(channel), digitalAudioMask(channel)) != 0;
}

void TessarayAmpStatusBytes::setEditPresetDigitalAudio(int channel, bool on)
{
    if (isDigitalAudioChannel(channel))
        setBits(digitalAudioByte(channel), digitalAudioMask(channel), on);
}

void TessarayAmpStatusBytes::setLocal(bool on, bool both)
{
    if (on || both)
        setBits(0, both ? 0x03 : 0x01, on);
}

bool TessarayAmpStatusBytes::acceptsRemote() const
{
    return testBits(0, 0x01) == 0 || testBits(0, 0x02) != 0;
}

std::string TessarayAmpStatusBytes::statusWords() const
{
    std::string words;
    appendWords(words, *this, kStatusWords);
    const std::string editPreset = editPresetWords();
    if (!editPreset.empty())
        appendWord(words, editPreset.c_str());
    return words;
}

std::string TessarayAmpStatusBytes::editPresetWords() const
{
    std::string words;
    appendWords(words, *this, kEditPresetWords);
    for (int channel = 1; channel <= kDigitalAudioChannels; ++channel) {
        if (!isEditPresetDigitalAudio(channel))
            continue;
        char word[8];
        std::snprintf(word, sizeof word, channel <= 8 ? "DA%d" : "DA%02d", channel);
        appendWord(words, word);
    }
    return words;
}

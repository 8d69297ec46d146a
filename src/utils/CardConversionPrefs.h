#pragma once
// The DeckLink card conversions chosen on the conversion preference page: four lists of the
// card's four-character mode codes and the 24p-to-59i switch. Each current value is held once
// for the whole process and mirrored in prefs.ini; the DeckLink input and output read them when
// they set up a card, and the page's models read and write them. Any thread may call.

#include <cstdint>
#include <span>

enum class ConversionList { Output, Input, SimulOutput, Hdmi3DPacking };

struct ConversionRow {
    const char* name;    // first caption line
    const char* subname; // second caption line
    int32_t element;     // the mode code
};

std::span<const ConversionRow> conversionRows(ConversionList list);
// The prefs.ini key of the list ("conv_mode", "input_conv_mode", "conv_mode_2", "hdmi_3d_mode").
const char* conversionKey(ConversionList list);

// Reads the four values and the switch from prefs.ini (the switch, then the output, input,
// simultaneous and HDMI lists). A value that is no row of its list becomes the list's first
// row and is written back. The start-up calls this first of all; a value asked for before
// that reads prefs.ini at once.
void loadConversionPrefs();

int32_t currentConversion(ConversionList list);
// Any value is taken, also one in no row; it is written to the list's key.
void setCurrentConversion(ConversionList list, int32_t element);

// "iptoi" non-zero: 1080p24 material goes out as 1080i59.94. Stored as 0 or 1.
bool p24ToI5994Pref();
void setP24ToI5994Pref(bool on);

// What the card is set to: the output conversion, or the simultaneous one when the output
// conversion is 'none'.
int64_t outputConversionModePref();
int64_t inputConversionModePref();

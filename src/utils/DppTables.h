#pragma once
// UK DPP / AS-11 choices: the texts the metadata pages show for an index, and the values
// the OP1a DPP writer stores. An index outside a table gives an empty text (layout value 3).

#include <string>

std::string dppShimName(int index);
std::string dppAspectRatioToString(int index);
std::string dppAudioTrackLayoutToString(int index);
int dppAudioTrackLayoutValue(int index);
std::string dppAudioDescriptionToString(int index);
// Languages 0 to 10 for the lists, -1 for "no linguistic content"; codes are ISO 639-2/B.
std::string dppLanguageToString(int index);
std::string dppLanguageToCode(int index);

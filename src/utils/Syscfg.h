#pragma once
// The hardware mode: the prefs.ini text "syscfg", which names the input and output
// configuration the whole system is set up for ("normal" when absent or empty). Read on every
// call, so a new value is seen by the next call; code that plans once at start-up takes the
// text once and compares it with the names below.

#include <string>

inline constexpr char kSyscfgNormal[] = "normal";
inline constexpr char kSyscfg3GRgb[] = "3G_rgb";
inline constexpr char kSyscfgSingle[] = "single";
inline constexpr char kSyscfg3d[] = "3d";
inline constexpr char kSyscfg4k[] = "4k";
inline constexpr char kSyscfgRaw[] = "raw";
inline constexpr char kSyscfgDualLink[] = "duallink";
inline constexpr char kSyscfgHighFps[] = "high_fps";
inline constexpr char kSyscfg8Inputs[] = "8_inputs";
inline constexpr char kSyscfg4i1oH264[] = "4i1o_h264";
inline constexpr char kSyscfgThreeEncoders[] = "three_encoders";
inline constexpr char kSyscfg2i2o3gRgb[] = "2i2o_3g_rgb";
inline constexpr char kSyscfgOne4kOut[] = "one_4k_out";
inline constexpr char kSyscfg6i2o[] = "6i2o";
inline constexpr char kSyscfgUhd1i1o[] = "UHD_1i1o";
inline constexpr char kSyscfgAja1ch[] = "aja_1ch";
inline constexpr char kSyscfgAja4ch[] = "aja_4ch";
inline constexpr char kSyscfgAja8ch[] = "aja_8ch";

std::string getSyscfg();
// An empty value selects "normal".
void setSyscfg(const std::string& value);

// Each: the mode is exactly that name (case-sensitive).
bool isSyscfg3GRgb();
bool isSyscfgSingle();
bool isSyscfg3d();
bool isSyscfg4k();
bool isSyscfgRaw();
bool isSyscfgDualLink();
bool isSyscfgHighFps();
bool isSyscfg8Inputs();
bool isSyscfg4i1oH264();
bool isSyscfgThreeEncoders();
bool isSyscfg2i2o3gRgb();
bool isSyscfgOne4kOut();
bool isSyscfg6i2o();
bool isSyscfgUhd1i1o();
bool isSyscfgAja1ch();
bool isSyscfgAja4ch();
bool isSyscfgAja8ch();

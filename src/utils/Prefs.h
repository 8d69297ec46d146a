#pragma once
// prefs.ini: machine settings and debug switches, in the group "prefs" of the INI file
// "prefs.ini" in the working folder. Every call opens the file anew, so any thread may call;
// a missing file or key gives the default, and a file that cannot be written loses the
// value silently. Integers are stored as decimal text, booleans as "true" or "false".

#include <QSettings>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

// `prefix` followed by `name` (UTF-8): the key of `name` in another group ("debug/").
QString prefixedKey(const QString& prefix, const char* name);
// "prefs/" followed by `name`.
QString prefsKey(const char* name);

// Text that is not a number reads as 0.
int32_t readPrefsInt(const char* name, int32_t defaultValue);
void writePrefsInt(const char* name, int32_t value);
// The key of one channel: `name`, "_" and the number the caller passes ("bf_char_out_2"); just
// `name` for number 0. Most per-channel keys pass the channel index + 1, "in_playback_gang"
// and "project_name" the plain index.
int32_t readChannelPrefsInt(const char* name, int channelNumber, int32_t defaultValue);
void writeChannelPrefsInt(const char* name, int channelNumber, int32_t value);
bool readPrefsBool(const char* name, bool defaultValue);
void writePrefsBool(const char* name, bool value);
// The value as UTF-8; empty when the key is missing.
std::string readPrefsString(const char* name);
// Any value under "prefs/" + `name`, for settings that keep a machine-wide choice in prefs.ini
// rather than in the project; `defaultValue` (which may be invalid) when the key is missing.
QVariant readPrefsValue(const char* name, const QVariant& defaultValue);
void writePrefsValue(const char* name, const QVariant& value);

// prefs.ini opened as the calls above open it (INI format, UTF-8 text), for code that
// reads or writes its other groups. The file is written when the object is destroyed.
std::unique_ptr<QSettings> openPrefsIni();

#pragma once
// The text of the RS-422 switch box, the small box that gives each of up to four serial ports
// the slave or the master pinout. Every command ends with ";"; every answer begins with the
// prompt CR LF ">": the identification answers ">VER:" and its version text, a pinout command
// is answered by its own echo. The answers come from the box and are taken as they are, of any
// length and content.

#include <optional>
#include <string>

namespace rs422switch {

// What the identification sends.
inline constexpr char kVersionQuery[] = "VER?;";

// The command that gives `port` the slave pinout ("1") or the master pinout ("2").
std::string pinoutCommand(unsigned port, bool slave);

// The identification answer with its marker CR LF ">VER:" taken out, which leaves the version
// text and its ";"; none when the marker is absent.
std::optional<std::string> versionOf(const std::string& answer);

// A pinout answer with its prompt CR LF ">" taken out, which leaves the echo of the command;
// none when the prompt is absent.
std::optional<std::string> echoOf(const std::string& answer);

} // namespace rs422switch

#pragma once
// The start-up's own QML types in the module: the drive-bay view that the drive pages make and
// the keyboard handler that only the start-up makes (context property "keyboard").

void registerStartupQmlTypes(const char* uri, int versionMajor, int versionMinor);

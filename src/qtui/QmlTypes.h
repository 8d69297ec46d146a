#pragma once
// Makes the types the QML interface names known to Qt, once per process, before the first
// QML component is made: the value types that travel in properties and queued signals as
// metatypes under the names the signatures spell, then the QObject classes as types of the
// module `uri` (creatable, or uncreatable with the reason "Cannot create <name>"): the shell's
// classes here, and each folder's through the one function of that folder.

void registerQmlTypes(const char* uri, int versionMajor, int versionMinor);

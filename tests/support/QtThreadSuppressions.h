#pragma once
// Included by one source file of a program that runs a QML engine under ThreadSanitizer. The
// engine's loader thread hands data and wait conditions to its owner through atomics inside the
// Qt libraries, which are not instrumented, so every such handover looks like a race. Races
// whose stacks run through Qt are therefore not reported here, nor those inside GLib, whose main
// loop Qt's event loops run on: on an X server Qt talks to the session bus from a thread of its
// own, whose wake-ups GLib hands over under locks of its own; and Qt's X connection reads events
// on a thread of its own and hands them to the main thread through atomics of the same kind. The
// threading core's suites, which carry no QML engine, keep the full check.

extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\nrace:libQt5Qml.so\nrace:libQt5Quick.so\nrace:libglib-2.0.so\nrace:libQt5XcbQpa.so\n";
}

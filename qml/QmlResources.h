#pragma once
// Registers the resource tree qrc:/qml/ that the static library tsy_qml carries.

void initQmlResources();

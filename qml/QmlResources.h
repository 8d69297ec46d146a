#pragma once
// Registers the resource trees that the static library tsy_qml carries: the interface,
// qrc:/qml/, and the pictures it shows, qrc:/image/.

void initQmlResources();

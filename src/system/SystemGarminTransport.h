#pragma once
// The transport the program reaches its GPS receiver through. The receivers' USB interface has
// no driver on this machine, so the USB way finds none and the GPS thread keeps searching; the
// prefs.ini key "gps_receiver_file" names a file of receiver packets to play in its place.

#include "system/GarminTransport.h"

#include <memory>

std::unique_ptr<GarminTransport> makeGarminTransport();

#pragma once
// What the asset-service check-in asks of the interface: the Interplay settings of the clip's
// project, and the operator's log and message box for its outcome.

#include "startup/AssetCheckIn.h"

class UIManager;

// The settings are those of the first project whose service address, folder and user are the
// ones the clip carries (what it does not carry fits any project), asked of the current
// channel first and then of the channels in order. A clip that was checked in is told in an
// information box; any other outcome goes to the operator's log and an error box.
CheckInHost checkInHost(UIManager& ui);

#pragma once
// Set by the start-up once the main event loop has ended: from then on previews stop.

void setAppExiting();
bool appExiting();

#pragma once
// The start-up's steps that stand on their own: the log's opening banner, the codec toolkits'
// set-up and the tables every engine reads.

class VideoIOManager;

// The four lines every log starts with: the start line, the version, the build kind and date.
void logStartBanner();
// Builds the input-parameter and encoder-quality tables for the machine and its cards (the
// builder logs the step), and lets the encoder settings offer only what the encoders and writers can make.
void buildEngineTables(const VideoIOManager& devices);
// Checks the DNx coding library; a failure is logged and the program runs on without it.
// Nothing is held, so there is nothing to finalise at exit.
bool initDnx();
// Makes and closes one media-toolkit stream from the two attribute descriptions beside the
// program, as a first use of the toolkit; its result is not reported.
void initAmt();

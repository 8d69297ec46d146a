#pragma once
// What the analysis display of a preview shows, as plain values: the video item reads them from
// the channel's analysis settings, so that the displays stay below the folder that holds them.
// The numbers are the settings' own.

enum AnalysisTool { AnalysisNone = 0, AnalysisEdge = 1, AnalysisClipping = 2, AnalysisHistogram = 3,
                    AnalysisScope = 4, AnalysisWaveform = 5 };
// The colour component of the histogram and the waveform; the three side by side or stacked
// with ComponentRgb.
enum AnalysisComponent { ComponentLuma = 1, ComponentRed = 2, ComponentGreen = 3, ComponentBlue = 4,
                         ComponentRgb = 5 };

// The level scale of the waveform.
enum AnalysisWavescale { WavescalePercent = 0, WavescaleCodes = 1, WavescaleIre = 2 };

struct AnalysisChoice {
    int tool = AnalysisNone;
    int component = ComponentLuma;
    int wavescale = WavescalePercent;
    int clippingCutoff = 90; // percent
};

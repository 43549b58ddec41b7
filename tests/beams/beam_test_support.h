// Small helpers of the beam tests: the texts a recording device drew, and the run over both
// sheet formats and both ways of drawing the beam.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/program_state.h"
#include "platform/cp1251.h"
#include "platform/testing/recording_dc.h"

// The texts a recording device was given to draw, in UTF-8 and in drawing order.
inline std::vector<std::string> RecordedTexts(const RecordingDc& dc) {
    std::vector<std::string> out;
    for (const std::string& c : dc.CallsNamed("TextOut")) {
        const std::size_t open = c.find('"'), close = c.rfind('"');
        if (open != std::string::npos && close > open)
            out.push_back(Cp1251ToUtf8(c.substr(open + 1, close - open - 1)));
    }
    return out;
}

// Runs `body` for A4 and A3 sheets, each with hanging and with standing beams (gFormat and
// gBeamUp set).
template <class Body>
void ForEachFormatAndBeamUp(Body body) {
    for (int format : {1, 2}) {
        for (int16_t up : {0, 1}) {
            SCOPED_TRACE(format * 10 + up);
            gFormat = format;
            gBeamUp = up;
            body();
        }
    }
}

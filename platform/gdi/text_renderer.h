// Draws one run of text on a DC: the cell background in OPAQUE mode, the
// glyphs, the font's underline and strike-out, and a mnemonic underline.
#pragma once

#include <string_view>

#include "platform/gdi/device_context.h"
#include "platform/gdi/painter.h"
#include "platform/gdi/text_layout.h"

namespace gdi {

struct TextRun {
    std::string_view text;
    int x = 0;                       // surface pixels: left of the run
    int y = 0;                       // surface pixels: top of the character cell
    const int* dx = nullptr;         // per-character advances, or null
    const TabStops* tabs = nullptr;  // tab expansion (surface pixels), or null
    int underline = -1;              // index of a character to underline, or -1
};

// Draws `run` with the DC's selected font, text colour, background colour and
// mode through `painter`. Answers the run's width in pixels.
int draw_text_run(DeviceContext& dc, Painter& painter, const TextRun& run);

}  // namespace gdi

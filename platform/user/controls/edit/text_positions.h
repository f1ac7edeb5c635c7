// Character positions in an edit control's text: stepping over characters
// (a CR LF pair is one step), and the word boundaries that Ctrl+arrows and a
// double-click use. A word is a run of characters other than blanks, CR and LF.
#pragma once

#include <string_view>
#include <utility>

#include "win/types.h"

#pragma GCC visibility push(default)

namespace user::edit {

// `pos` clamped to the text and moved off the middle of a CR LF pair.
UINT snap_position(std::string_view text, UINT pos);
// The position one character before / after `pos` (clamped to the text).
UINT previous_char(std::string_view text, UINT pos);
UINT next_char(std::string_view text, UINT pos);
// The start of the next word after `pos`, or the end of the line holding
// `pos` when no word follows on it, or past a line end at it (Ctrl+Right).
UINT next_word(std::string_view text, UINT pos);
// The start of the word before `pos`, crossing one line end (Ctrl+Left).
UINT previous_word(std::string_view text, UINT pos);
// The word around `pos` (a run of blanks when `pos` is on blanks), as first
// and past-last position (a double-click).
std::pair<UINT, UINT> word_at(std::string_view text, UINT pos);

}  // namespace user::edit

#pragma GCC visibility pop

// The compose table of the display's input method, cut to the sequences
// that give a character the platform's text can hold (Windows-1252).
//
// The X library reads and parses the whole compose table of the locale each
// time a program opens its input method, which SDL's video start does: some
// 5,700 lines for the UTF-8 locales, a third of the desktop screen's start-up
// time, though nine lines in ten give characters the platform refuses. The
// cut table keeps every sequence for the characters it can hold, line for
// line as the system's table has it; a sequence for another character is
// no longer recognised (the keys of it are dropped, where before its
// character was refused with a beep).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace backend::x11 {

// The lines of compose table `text` (UTF-8) whose sequence gives one
// character of Windows-1252, or a keysym without a string; comments, blank
// lines and all other sequences are left out. nullopt when the table
// includes another one (not followed here).
std::optional<std::string> ansi_compose_lines(std::string_view text);

// The system's compose table for `locale` in the X locale folder
// `locale_dir` (by compose.dir, directly or through locale.alias), or
// nullopt when it names none.
std::optional<std::string> system_compose_file(const std::string& locale_dir,
                                               const std::string& locale);

// The compose table the program's input method should read: a cut copy of
// the locale's table in `folder` (a private folder of the user's), made
// when missing. nullopt (the X library then reads what it always does) when
// the user names a table of their own (XCOMPOSEFILE, ~/.XCompose), the
// locale's codeset is not UTF-8, the locale has no table, or anything fails.
std::optional<std::string> ansi_compose_file(const std::string& folder);

}  // namespace backend::x11

#pragma GCC visibility pop

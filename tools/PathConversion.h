// SPDX-License-Identifier: GPL-3.0-or-later
// Character replacement and conversion of links and file paths between absolute and relative
// form.
//
// Two kinds of path are served. Drive paths ("C:\site\docs\", "\\server\share\x") use
// backslashes, and their drive and folder names compare without regard to case. Every other
// path is a POSIX path, whose names compare exactly; in it a backslash separates folders as a
// slash does, because the editor turns links into paths with SlashToBackslash before
// converting them, and back with BackslashToSlash after.
#pragma once

#include <string>

namespace brindle {

// text with every byte equal to find replaced by replacement.
std::string ReplaceChar(const std::string& text, char find, char replacement);
std::string BackslashToSlash(const std::string& text);
std::string SlashToBackslash(const std::string& text);

// Makes base the process's current directory and returns path in full form against it, with
// "." and ".." resolved by name (symbolic links are not followed). When base cannot be made
// current (empty, missing, not a folder, a drive folder whose drive is not mapped), returns
// path unchanged and leaves the current directory as it was. The current directory stays at
// base afterwards. Never throws.
std::string RelativeToAbsolute(const std::string& base, const std::string& path);

// path relative to the folder base, or path unchanged when the two lie on different drives,
// or, for POSIX paths, when either is not absolute. Only the folder part of base counts (up to
// its last separator), so a folder is given with its trailing separator.
std::string AbsoluteToRelative(const std::string& base, const std::string& path);

// The host folder that stands for a drive letter when a drive folder is to be made current
// (no drive is mapped at start). An empty hostFolder removes the mapping.
void MapDriveLetter(char drive, const std::string& hostFolder);

} // namespace brindle

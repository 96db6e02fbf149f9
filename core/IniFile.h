// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files in the INI format: "[section]" header lines and "key=value" lines.
// Reads look a key up afresh in the file; writes change the file at once, one line at a time,
// and leave every other byte of it as it was.
#pragma once

#include <stdexcept>
#include <string>

namespace brindle {

class EIniFileError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

class TIniFile {
public:
    explicit TIniFile(std::string fileName);
    const std::string& FileName() const { return FFileName; }

    // Value of key in section; def when the file, the section or the key is missing.
    // Section and key names match without regard to ASCII case; blanks around names and
    // values are ignored. The result (or def) is cut to MaxValueLength characters.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;

    // Writes "key=value" at once: the key's line is replaced in place, or added after the
    // last key of its section (the section is added at the end of the file when missing).
    // Every other byte of the file stays as it was; new lines take the file's own line
    // break (CR LF or LF; LF for a new file). The file is replaced atomically, keeping its
    // permissions; a symbolic link is followed to the file it names.
    // Throws EIniFileError("Unable to write to " + FileName()) when the file cannot be
    // written, and std::invalid_argument for a line break in section, key or value, a "="
    // in key or a "]" in section, which the file could not hold.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

    static constexpr size_t MaxValueLength = 2047;

private:
    std::string FFileName;
};

} // namespace brindle

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/IniFile.h"

#include "core/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A trailing CR is dropped along with the blanks, so lines of a CR LF file compare like those of
// an LF file.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Case is folded for ASCII letters only; any other byte must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Reads the whole file; false when it cannot be read or is not a regular file (a FIFO or a
// device must never block or flood the start).
bool ReadFile(const std::string& name, std::string& data) {
    // The limit is 16 MiB (1 << 24 bytes). ReadRegularFile gives no error number for a non-regular
    // file, one that is too large or one that grew, so these are reported as EINVAL. errno is set
    // on every return, to 0 on success.
    int error = 0;
    const ReadFailure failure = ReadRegularFile(name, data, size_t(1) << 24, error);
    if (failure == ReadFailure::NotRegular || failure == ReadFailure::TooLarge ||
        failure == ReadFailure::Grew)
        error = EINVAL;
    errno = error;
    return failure == ReadFailure::None;
}

// Where the key's line is, or where a line for it goes.
struct KeySpot {
    bool sectionFound = false;
    bool keyFound = false;
    size_t lineStart = 0; // the key's line: its bytes up to the line break
    size_t lineEnd = 0;
    size_t insertAt = 0; // after the last key line of the first matching section, or its header
    bool insertNeedsBreak = false; // insertAt ends a last line that has no line break
    std::string_view value;
};

// Walks the data one line at a time. Each header whose name matches turns inSection on, so a key
// is sought in every section of that name, in file order, and the first match wins. Lines starting
// with ";" and lines without "=" are skipped.
KeySpot FindKey(std::string_view data, std::string_view section, std::string_view key) {
    KeySpot spot;
    bool inSection = false;
    bool inFirstSection = false;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t nl = data.find('\n', pos);
        const bool hasBreak = nl != std::string_view::npos;
        const size_t end = hasBreak ? nl : data.size();
        const size_t next = hasBreak ? nl + 1 : data.size();
        const std::string_view line = Trim(data.substr(pos, end - pos));
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            // A header without "]" takes the rest of the line as its name, so "[main" names
            // "main". close - 1 allows for the name starting at offset 1.
            const std::string_view name =
                Trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            inSection = SameName(name, section);
            // A later header with the same name leaves inFirstSection false, so new keys are
            // always inserted into the first such section.
            inFirstSection = inSection && !spot.sectionFound;
            if (inFirstSection) {
                spot.sectionFound = true;
                spot.insertAt = next;
                spot.insertNeedsBreak = !hasBreak;
            }
        } else if (inSection && !line.empty() && line.front() != ';') {
            const size_t eq = line.find('=');
            if (eq != std::string_view::npos) {
                if (SameName(Trim(line.substr(0, eq)), key)) {
                    spot.keyFound = true;
                    spot.lineStart = pos;
                    // The end stops before a CR, so replacing the line keeps the file's CR LF
                    // break.
                    spot.lineEnd = end > pos && data[end - 1] == '\r' ? end - 1 : end;
                    spot.value = Trim(line.substr(eq + 1));
                    return spot;
                }
                // Only key lines move insertAt. Blank and comment lines after a section's last key
                // stay below the new line: in "[a]\nx=1\n\n[b]" the insertion goes right after
                // "x=1\n".
                if (inFirstSection) {
                    spot.insertAt = next;
                    spot.insertNeedsBreak = !hasBreak;
                }
            }
        }
        pos = next;
    }
    return spot;
}

// umask can only be read by setting it, so it is set to 0 and restored at once. With a umask of
// 022 the result is 0644.
mode_t DefaultFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Replaces target by data through a temporary file in the same folder.
bool ReplaceFile(const std::string& target, const std::string& data, mode_t mode) {
    const std::filesystem::path path(target);
    // The temporary file sits in the target's folder so that rename stays on one file system.
    // mkstemp replaces the XXXXXX and creates the file exclusively.
    std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < data.size()) {
        const ssize_t n = write(fd, data.data() + done, data.size() - done);
        // An interrupted write is retried. A write of 0 bytes counts as failure, so the loop
        // cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // The mode is set before the rename, so the replaced file carries the old permissions. fsync
    // puts the bytes on disk before the name points at them.
    ok = ok && fchmod(fd, mode) == 0 && fsync(fd) == 0;
    // close runs even after a failure so the descriptor is released, and its result still counts.
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& def) const {
    std::string data;
    std::string result = def;
    if (ReadFile(FFileName, data)) {
        const KeySpot spot = FindKey(data, section, key);
        if (spot.keyFound)
            result = spot.value;
    }
    // The cut applies to def too, not only to values read from the file.
    if (result.size() > MaxValueLength)
        result.resize(MaxValueLength);
    return result;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    // All checks run before the file is touched, so a rejected call changes nothing.
    auto hasBreak = [](const std::string& s) { return s.find_first_of("\r\n") != s.npos; };
    if (hasBreak(section) || hasBreak(key) || hasBreak(value) || key.find('=') != key.npos ||
        section.find(']') != section.npos)
        throw std::invalid_argument("A settings file cannot hold this key or value");

    const EIniFileError failed("Unable to write to " + FFileName);
    std::string target = FFileName;
    std::error_code ec;
    // A link is resolved so that the rename replaces the file the link names rather than the link
    // itself. If resolving fails, the link's own path is used.
    if (std::filesystem::is_symlink(target, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            target = resolved.string();
    }

    std::string data;
    mode_t mode = DefaultFileMode();
    struct stat info;
    // An existing file must be regular and readable, and all its mode bits (07777) are kept. A
    // missing file starts empty with the default mode; any other stat error throws.
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode) || !ReadFile(target, data))
            throw failed;
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        throw failed;
    }

    // The line break is taken from the first line alone: CR LF only when the first LF follows a
    // CR. Otherwise, and for an empty file, LF is used.
    const size_t firstBreak = data.find('\n');
    const std::string eol =
        firstBreak != std::string::npos && firstBreak > 0 && data[firstBreak - 1] == '\r' ? "\r\n"
                                                                                          : "\n";
    const std::string line = key + "=" + value;
    const KeySpot spot = FindKey(data, section, key);
    if (spot.keyFound) {
        data.replace(spot.lineStart, spot.lineEnd - spot.lineStart, line);
    } else if (spot.sectionFound) {
        // For "[a]\nx=1" (no final break), writing y gives insertAt 7 with insertNeedsBreak set.
        // The result is "[a]\nx=1\ny=2\n".
        data.insert(spot.insertAt, (spot.insertNeedsBreak ? eol : "") + line + eol);
    } else {
        // An appended section always starts on a line of its own.
        if (!data.empty() && data.back() != '\n')
            data += eol;
        data += "[" + section + "]" + eol + line + eol;
    }
    if (!ReplaceFile(target, data, mode))
        throw failed;
}

} // namespace brindle

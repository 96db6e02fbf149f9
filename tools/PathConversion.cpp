// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/PathConversion.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace brindle {

namespace {

// Host folder for each drive letter, indexed by the upper-case letter minus 'A', so 'c' and 'C'
// both use slot 2; an empty slot means the drive is not mapped.
std::array<std::string, 26>& DriveFolders() {
    static std::array<std::string, 26> folders;
    return folders;
}

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares drive and folder names of drive paths without regard to case; only ASCII letters are
// folded.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

bool HasDriveLetter(std::string_view s) {
    return s.size() >= 2 && IsLetter(s[0]) && s[1] == ':';
}

// "C:" for a drive letter, "\\server\share" for a network path, else empty.
std::string_view DrivePart(std::string_view s) {
    if (HasDriveLetter(s))
        return s.substr(0, 2);
    // A network drive part runs through the share name. For "\\srv\share\x" the first find gives 5
    // and the second gives 11, so the result is "\\srv\share". When either find returns npos,
    // substr keeps the whole string.
    if (s.size() >= 2 && s[0] == '\\' && s[1] == '\\') {
        size_t end = s.find('\\', 2);
        if (end != std::string_view::npos)
            end = s.find('\\', end + 1);
        return s.substr(0, end);
    }
    return {};
}

bool IsDrivePath(std::string_view s) {
    return !DrivePart(s).empty();
}

// Splits at separators (backslash only, or both kinds), dropping empty names.
std::vector<std::string_view> SplitNames(std::string_view s, bool slashToo) {
    std::vector<std::string_view> names;
    size_t start = 0;
    // The loop runs one step past the end so the last name is flushed without a trailing
    // separator. In a run of separators, i > start fails, so no empty names are produced.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == '\\' || (slashToo && s[i] == '/')) {
            if (i > start)
                names.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// Joins the names of path below root, dropping "." and letting ".." remove the name before it.
std::string Resolve(std::string_view root, std::string_view path, char sep, bool trailing) {
    std::vector<std::string_view> kept;
    for (std::string_view name : SplitNames(path, true)) {
        if (name == ".")
            continue;
        // A ".." with nothing left to remove is dropped, so names never climb above root.
        if (name == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(name);
    }
    // Root is always followed by one separator. An empty root therefore gives "/..." and "C:"
    // gives "C:\". Example: Resolve("C:", "\docs\.\a\..\x\", '\\', true) gives "C:\docs\x\".
    std::string result(root);
    result += sep;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0)
            result += sep;
        result += kept[i];
    }
    if (trailing && !kept.empty())
        result += sep;
    return result;
}

// The full form of path for a drive world: path's own drive, or else base's.
std::string ExpandDrivePath(const std::string& base, const std::string& path) {
    // The caller guarantees path is not empty. A trailing separator is kept so that a folder stays
    // a folder.
    const bool trailing = IsSep(path.back());
    std::string_view drive = DrivePart(path);
    std::string rest;
    if (!drive.empty()) {
        rest = path.substr(drive.size());
        // "C:name" is relative to the current folder when that is on the same drive.
        if (HasDriveLetter(drive) && (rest.empty() || !IsSep(rest[0])) &&
            SameText(DrivePart(base), drive))
            rest = base.substr(2) + '\\' + rest;
    } else {
        drive = DrivePart(base);
        // A path with no drive takes base's drive. It starts at the drive root if it begins with a
        // separator, otherwise it sits under base's folder.
        rest = IsSep(path[0]) ? path : base.substr(drive.size()) + '\\' + path;
    }
    return Resolve(drive, rest, '\\', trailing);
}

// The host folder to make current for base, or empty when there is none.
std::string HostFolder(const std::string& base) {
    if (base.empty())
        return {};
    if (HasDriveLetter(base)) {
        // Only drive-letter bases can be mapped. An unmapped letter yields empty, so the caller
        // returns path unchanged.
        const std::string& root = DriveFolders()[Upper(base[0]) - 'A'];
        if (root.empty())
            return {};
        return root + '/' + BackslashToSlash(base.substr(2));
    }
    if (IsDrivePath(base))
        return {}; // a network share has no host folder
    // A POSIX base is used as given, with backslashes read as slashes.
    return BackslashToSlash(base);
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    // The buffer starts at 4096 bytes and doubles while getcwd reports ERANGE. Any other error
    // yields empty, which the caller treats as having no previous directory.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::string ReplaceChar(const std::string& text, char find, char replacement) {
    std::string result = text;
    for (char& c : result)
        if (c == find)
            c = replacement;
    return result;
}

std::string BackslashToSlash(const std::string& text) {
    return ReplaceChar(text, '\\', '/');
}

std::string SlashToBackslash(const std::string& text) {
    return ReplaceChar(text, '/', '\\');
}

void MapDriveLetter(char drive, const std::string& hostFolder) {
    if (IsLetter(drive))
        DriveFolders()[Upper(drive) - 'A'] = hostFolder;
}

std::string RelativeToAbsolute(const std::string& base, const std::string& path) {
    try {
        const std::string host = HostFolder(base);
        if (host.empty())
            return path;
        // Read before chdir, because a relative base is later joined to the directory that was
        // current before the call.
        const std::string previous = CurrentDirectory();
        if (chdir(host.c_str()) != 0)
            return path;
        // Reached only after chdir, so even an empty path leaves the current directory at base.
        if (path.empty())
            return {};
        if (IsDrivePath(path) || IsDrivePath(base))
            return ExpandDrivePath(base, path);
        const bool trailing = IsSep(path.back());
        // An absolute POSIX path needs only "." and ".." resolved.
        if (IsSep(path[0]))
            return Resolve("", path, '/', trailing);
        std::string folder = base;
        if (!IsSep(folder[0])) {
            if (previous.empty())
                return path;
            folder = previous + '/' + folder;
        }
        return Resolve("", folder + '/' + path, '/', trailing);
    } catch (...) {
        return path;
    }
}

std::string AbsoluteToRelative(const std::string& base, const std::string& path) {
    // Drive parts must match case-blind. A drive path paired with a POSIX path fails, because one
    // of the two drive parts is empty.
    const bool driveWorld = IsDrivePath(base) || IsDrivePath(path);
    std::string_view baseDrive, pathDrive;
    if (driveWorld) {
        baseDrive = DrivePart(base);
        pathDrive = DrivePart(path);
        if (!SameText(baseDrive, pathDrive))
            return path;
    } else if (base.empty() || path.empty() || !IsSep(base[0]) || !IsSep(path[0])) {
        return path;
    }
    // Folder part: up to the last separator (or the colon of a drive), without the drive.
    auto folderEnd = [&](std::string_view s) {
        // In the drive world only backslash and colon end the folder part, so the folder part of
        // "C:page.htm" ends after the colon.
        const size_t at = driveWorld ? s.find_last_of("\\:") : s.find_last_of("\\/");
        return at == std::string_view::npos ? 0 : at + 1;
    };
    const std::string_view b(base), p(path);
    const size_t baseEnd = folderEnd(b), pathEnd = folderEnd(p);
    // The min keeps the start inside the folder part. For "\\srv\share" the folder ends at 6 while
    // the drive part is 10 long, so no folder names are taken.
    const size_t baseFrom = std::min(baseDrive.size(), baseEnd);
    const size_t pathFrom = std::min(pathDrive.size(), pathEnd);
    const auto baseNames = SplitNames(b.substr(baseFrom, baseEnd - baseFrom), !driveWorld);
    const auto pathNames = SplitNames(p.substr(pathFrom, pathEnd - pathFrom), !driveWorld);

    // Counts the leading folder names the two paths share.
    size_t common = 0;
    while (common < baseNames.size() && common < pathNames.size() &&
           (driveWorld ? SameText(baseNames[common], pathNames[common])
                       : baseNames[common] == pathNames[common]))
        ++common;

    const char sep = driveWorld ? '\\' : '/';
    std::string result;
    // Emits one ".." per remaining base folder, then path's remaining folders, then its file name.
    // Example: base "/site/docs/a.htm" and path "/site/img/b.png" share 1 name and give
    // "../img/b.png".
    for (size_t i = common; i < baseNames.size(); ++i) {
        result += "..";
        result += sep;
    }
    for (size_t i = common; i < pathNames.size(); ++i) {
        result += pathNames[i];
        result += sep;
    }
    result += p.substr(pathEnd);
    return result;
}

} // namespace brindle

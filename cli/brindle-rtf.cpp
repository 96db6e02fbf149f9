// SPDX-License-Identifier: GPL-3.0-or-later
// brindle-rtf [--html|--css] [--body] FILE
// Writes the coloured RTF document the editor loads for FILE (or with --body only its body) to
// standard output. The colouring follows the extension (htm, html, tpl: HTML; css: CSS) unless
// --html or --css forces one. The file is read up to its first zero byte; lines of any length
// are coloured. An error while colouring goes to standard error with status 1; the document
// is written as it is made, so a pipe may have received its beginning, while an output file
// is cut back.
#include "colouring/RtfConversions.h"
#include "colouring/SyntaxFilters.h"
#include "colouring/Tokenizers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;

namespace {

enum class Syntax { ByExtension, Html, Css };

int Usage() {
    std::fputs("usage: brindle-rtf [--html|--css] [--body] FILE\n", stderr);
    return 2;
}

// The file's bytes, mapped when it has any; a view of them stays valid while this lives.
class TMappedFile {
public:
    bool Open(const std::string& name) {
        const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat info;
        bool ok = fstat(fd, &info) == 0;
        if (ok && S_ISREG(info.st_mode) && info.st_size > 0) {
            FSize = static_cast<size_t>(info.st_size);
            FData = mmap(nullptr, FSize, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            ok = FData != MAP_FAILED;
            if (!ok)
                FData = nullptr;
        } else if (ok) {
            // Not a regular file (a pipe, a device): read it whole.
            char buffer[1 << 16];
            ssize_t n;
            while ((n = read(fd, buffer, sizeof buffer)) > 0)
                FCopy.append(buffer, static_cast<size_t>(n));
            ok = n == 0;
        }
        const int saved = errno;
        close(fd);
        errno = saved;
        return ok;
    }
    ~TMappedFile() {
        if (FData)
            munmap(FData, FSize);
    }
    std::string_view Bytes() const {
        return FData ? std::string_view(static_cast<const char*>(FData), FSize) : FCopy;
    }

private:
    void* FData = nullptr;
    size_t FSize = 0;
    std::string FCopy;
};

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

Syntax SyntaxOf(const std::string& fileName) {
    const size_t dot = fileName.find_last_of("./");
    if (dot == std::string::npos || fileName[dot] != '.')
        return Syntax::ByExtension;
    const std::string ext = Lower(fileName.substr(dot + 1));
    if (ext == "htm" || ext == "html" || ext == "tpl")
        return Syntax::Html;
    if (ext == "css")
        return Syntax::Css;
    return Syntax::ByExtension;
}

} // namespace

int main(int argc, char** argv) {
    Syntax syntax = Syntax::ByExtension;
    bool bodyOnly = false;
    bool optionsDone = false;
    bool haveFile = false;
    std::string fileName;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!optionsDone && arg == "--") {
            optionsDone = true;
        } else if (!optionsDone && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--body")
                bodyOnly = true;
            else if ((arg == "--html" || arg == "--css") && syntax == Syntax::ByExtension)
                syntax = arg == "--html" ? Syntax::Html : Syntax::Css;
            else
                return Usage();
        } else {
            if (haveFile)
                return Usage();
            haveFile = true;
            fileName = arg;
        }
    }
    if (!haveFile)
        return Usage();
    if (syntax == Syntax::ByExtension)
        syntax = SyntaxOf(fileName);
    if (syntax == Syntax::ByExtension) {
        std::fprintf(stderr,
                     "brindle-rtf: %s: no colouring for this extension (use --html or --css)\n",
                     fileName.c_str());
        return 2;
    }

    TMappedFile file;
    if (!file.Open(fileName)) {
        std::fprintf(stderr, "brindle-rtf: %s: %s\n", fileName.c_str(), std::strerror(errno));
        return 1;
    }
    // The document goes out in pieces as it is made. If the tokenizer fails, an output file
    // is cut back to where it was, so that it holds nothing from this run.
    struct stat out;
    const bool outIsFile = fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode);
    off_t outStart = -1;
    if (outIsFile)
        outStart = (fcntl(STDOUT_FILENO, F_GETFL) & O_APPEND) ? out.st_size
                                                              : lseek(STDOUT_FILENO, 0, SEEK_CUR);
    bool writeFailed = false;
    const RtfSink emit = [&writeFailed](std::string_view piece) {
        if (!writeFailed && !WriteAll(STDOUT_FILENO, piece))
            writeFailed = true;
    };
    const size_t at = RtfDocumentHeader.find("%s");
    try {
        if (!bodyOnly)
            emit(RtfDocumentHeader.substr(0, at));
        // The filters read the text up to its first zero byte.
        if (syntax == Syntax::Html)
            WriteHtmlRtfBody(file.Bytes(), emit);
        else
            WriteCssRtfBody(file.Bytes(), emit);
        if (!bodyOnly)
            emit(RtfDocumentHeader.substr(at + 2));
    } catch (const EParserError& e) {
        if (outStart >= 0 && ftruncate(STDOUT_FILENO, outStart) == 0)
            lseek(STDOUT_FILENO, outStart, SEEK_SET);
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (writeFailed) {
        std::fprintf(stderr, "brindle-rtf: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// brindle-rtf [--html|--css] [--body] [--embedded] FILE
// Writes the coloured RTF document the editor loads for FILE (or with --body only its body) to
// standard output. With --embedded it writes the colours the editor shows instead, as its
// copies carry them: pages with their style sheets and scripts, and ".js" files as scripts. The
// colouring follows the extension (htm, html, tpl: HTML; css: CSS) unless
// --html or --css forces one. Only a regular file is read; a UTF-16 one (with its byte-order
// mark) is read as its text in UTF-8, as the editor reads it, and the text is coloured up to
// its first zero character; lines of any length are coloured. An error while colouring goes to
// standard error with status 1; the document is written as it is made, so a pipe may have
// received its beginning, while an output file is cut back.
#include "colouring/EmbeddedColouring.h"
#include "colouring/RtfConversions.h"
#include "colouring/RtfReader.h"
#include "colouring/SyntaxFilters.h"
#include "colouring/Tokenizers.h"
#include "core/RegularFile.h"
#include "core/TextEncoding.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;

namespace {

enum class Syntax { ByExtension, Html, Css, Js };

int Usage() {
    std::fputs("usage: brindle-rtf [--html|--css] [--body] [--embedded] FILE\n", stderr);
    return 2;
}

// Reads the file as the editor does: only a regular file, and a UTF-16 one as UTF-8. Prints
// why not and returns false when it cannot.
bool ReadText(const std::string& name, std::string& text) {
    int error = 0;
    switch (ReadRegularFile(name, text, SIZE_MAX / 4, error)) {
    case ReadFailure::None:
        text = TextAsConverted(std::move(text));
        return true;
    case ReadFailure::NotRegular:
        std::fprintf(stderr, "brindle-rtf: %s: not a regular file\n", name.c_str());
        return false;
    case ReadFailure::TooLarge:
    case ReadFailure::Grew:
        std::fprintf(stderr, "brindle-rtf: %s: too large\n", name.c_str());
        return false;
    case ReadFailure::CannotOpen:
    case ReadFailure::CannotRead:
        break;
    }
    std::fprintf(stderr, "brindle-rtf: %s: %s\n", name.c_str(), std::strerror(error));
    return false;
}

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
    if (ext == "js" || ext == "mjs")
        return Syntax::Js;
    return Syntax::ByExtension;
}

// The text as the editor shows it, coloured as it shows it: its lines joined by "\n", each
// stretch in the format of its style.
std::string EmbeddedRtf(const std::string& bytes, LiveLanguage language, bool bodyOnly) {
    const TextEncoding encoding = DetectEncoding(bytes);
    const std::u16string decoded =
        DecodeText(std::string_view(bytes).substr(EncodingPrefixLength(encoding)), encoding);
    std::u16string text;
    text.reserve(decoded.size());
    std::vector<int32_t> blocks;
    int32_t length = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        const char16_t c = decoded[i];
        if (c == u'\r' || c == u'\n' || c == 0x2029) {
            if (c == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n')
                ++i;
            blocks.push_back(length);
            text.push_back(u'\n');
            length = 0;
        } else {
            text.push_back(c);
            ++length;
        }
    }
    blocks.push_back(length);
    const LiveStyles& styles = LiveStylesFor(language);
    std::vector<FormatRun> runs;
    int32_t blockStart = 0;
    LiveStyleText(language, text, blocks,
                  [&](size_t block, LiveScanState, const std::vector<LiveStyleRun>& pieces) {
                      const int32_t end =
                          blockStart + blocks[block] + (block + 1 < blocks.size() ? 1 : 0);
                      for (size_t k = 0; k < pieces.size(); ++k) {
                          const int32_t s = blockStart + pieces[k].start;
                          const int32_t e =
                              k + 1 < pieces.size() ? blockStart + pieces[k + 1].start : end;
                          const TextFormat& f = styles.formats[pieces[k].style];
                          if (!runs.empty() && runs.back().format == f &&
                              runs.back().start + runs.back().length == s)
                              runs.back().length += e - s;
                          else if (e > s)
                              runs.push_back(FormatRun{s, e - s, f});
                      }
                      blockStart = end;
                  });
    std::string rtf = WriteRtf(text, runs);
    if (bodyOnly) {
        // The body: what follows the last table of the header, without the closing brace.
        const size_t start = rtf.find("\\pard");
        if (start != std::string::npos && !rtf.empty())
            rtf = rtf.substr(start, rtf.size() - 1 - start);
    }
    return rtf;
}

} // namespace

int main(int argc, char** argv) {
    Syntax syntax = Syntax::ByExtension;
    bool bodyOnly = false;
    bool embedded = false;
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
            else if (arg == "--embedded")
                embedded = true;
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
    if (syntax == Syntax::ByExtension || (syntax == Syntax::Js && !embedded)) {
        std::fprintf(stderr,
                     "brindle-rtf: %s: no colouring for this extension (use --html or --css)\n",
                     fileName.c_str());
        return 2;
    }

    if (embedded) {
        std::string bytes;
        int error = 0;
        if (ReadRegularFile(fileName, bytes, SIZE_MAX / 4, error) != ReadFailure::None) {
            ReadText(fileName, bytes); // says why
            return 1;
        }
        const LiveLanguage language = syntax == Syntax::Html  ? LiveLanguage::Page
                                      : syntax == Syntax::Css ? LiveLanguage::Sheet
                                                              : LiveLanguage::Script;
        if (!WriteAll(STDOUT_FILENO, EmbeddedRtf(bytes, language, bodyOnly))) {
            std::fprintf(stderr, "brindle-rtf: cannot write the output: %s\n",
                         std::strerror(errno));
            return 1;
        }
        return 0;
    }

    std::string text;
    if (!ReadText(fileName, text))
        return 1;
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
            WriteHtmlRtfBody(text, emit);
        else
            WriteCssRtfBody(text, emit);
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

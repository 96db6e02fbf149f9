// brindle-rtf [--html|--css] [--body] FILE
// Writes the coloured RTF document the editor loads for FILE (or with --body only its body) to
// standard output. The colouring follows the extension (htm, html, tpl: HTML; css: CSS) unless
// --html or --css forces one. The file is read up to its first zero byte.
#include "colouring/Filters.h"
#include "colouring/Newparse.h"
#include "colouring/RtfConv.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

using namespace brindle;

namespace {

enum class Syntax { ByExtension, Html, Css };

int Usage() {
    std::fputs("usage: brindle-rtf [--html|--css] [--body] FILE\n", stderr);
    return 2;
}

bool ReadFile(const std::string& name, std::string& data) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return false;
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        data.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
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

    std::string data;
    if (!ReadFile(fileName, data)) {
        std::fprintf(stderr, "brindle-rtf: %s: %s\n", fileName.c_str(), std::strerror(errno));
        return 1;
    }
    if (const void* zero = std::memchr(data.data(), 0, data.size()))
        data.resize(static_cast<size_t>(static_cast<const char*>(zero) - data.data()));

    std::string out;
    try {
        out = syntax == Syntax::Html ? THtmlSyntaxFilter(std::move(data)).RtfBody()
                                     : TCSSSyntaxFilter(std::move(data)).RtfBody();
    } catch (const EParserError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!bodyOnly)
        out = RtfDocument(out);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "brindle-rtf: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// brindle-tokens --parser NAME FILE: prints the tokens of FILE, one line each:
// kind, position, line number and text (a JSON string), separated by tabs. Only a regular
// file is read; a UTF-16 one is read as its text in UTF-8, as the editor reads it.
#include "colouring/Tokenizers.h"
#include "core/RegularFile.h"
#include "core/Streams.h"
#include "core/TextEncoding.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

using namespace brindle;

namespace {

// The names listed here must match those in KnownParser and MakeParser.
const char* const Usage = "usage: brindle-tokens --parser NAME FILE\n"
                          "NAME: csv, text, pascal, enhpas, html, expr or style\n";

// Returns null for a name it does not know, so main must check the name with KnownParser before it
// dereferences the result.
std::unique_ptr<TCustomParser> MakeParser(const std::string& name, TStream* stream) {
    if (name == "csv")
        return std::make_unique<TCSVParser>(stream);
    if (name == "text")
        return std::make_unique<TTextParser>(stream);
    if (name == "pascal")
        return std::make_unique<TPasParser>(stream);
    if (name == "enhpas")
        return std::make_unique<TEnhPasParser>(stream);
    if (name == "html")
        return std::make_unique<THtmlParser>(stream);
    if (name == "expr")
        return std::make_unique<TExpParser>(stream);
    if (name == "style")
        return std::make_unique<TCSSParser>(stream);
    return nullptr;
}

// main checks the name before it reads the file, so a bad name ends with status 2 without touching
// the file. Keep this list in step with MakeParser; a name known here but not there would be
// dereferenced as null.
bool KnownParser(const std::string& name) {
    for (const char* n : {"csv", "text", "pascal", "enhpas", "html", "expr", "style"})
        if (name == n)
            return true;
    return false;
}

// Appends text as a JSON string: each byte is the character of that code, escaped as an
// ASCII-only JSON encoder does.
void AppendJson(std::string& out, const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20 || c >= 0x7F) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// Collects the output lines and writes them in chunks. The destructor writes whatever is left, so
// a normal return still sends the last lines.
class Output {
public:
    ~Output() { Flush(); }
    std::string& Buffer() { return FText; }
    void MaybeFlush() {
        // The check runs after each whole token, so the buffer can pass 65536 bytes by one token's
        // lines.
        if (FText.size() >= 1 << 16)
            Flush();
    }
    void Flush() {
        if (!FText.empty())
            std::fwrite(FText.data(), 1, FText.size(), stdout);
        FText.clear();
        std::fflush(stdout);
    }

private:
    std::string FText;
};

// Writes one line for a token: kind, position, line number and JSON text, separated by tabs. After
// a CSS block token, each declaration follows on its own line that starts with a tab, so a reader
// can tell those lines apart from token lines.
void PrintToken(Output& out, TCustomParser& parser) {
    std::string& s = out.Buffer();
    s += std::to_string(parser.Token);
    s += '\t';
    s += std::to_string(parser.TokenPosition());
    s += '\t';
    s += std::to_string(parser.FLineNumber);
    s += '\t';
    AppendJson(s, parser.TokenText());
    s += '\n';
    if (parser.Token == tkBlock)
        if (auto* css = dynamic_cast<TCSSParser*>(&parser))
            for (const std::string& entry : css->FDeclarations) {
                s += '\t';
                AppendJson(s, entry);
                s += '\n';
            }
    out.MaybeFlush();
}

} // namespace

int main(int argc, char** argv) {
    std::string name;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--parser") == 0 && i + 1 < argc && name.empty()) {
            name = argv[++i];
        } else if (std::strncmp(argv[i], "--parser=", 9) == 0 && name.empty()) {
            name = argv[i] + 9;
        } else if (file.empty() && (argv[i][0] != '-' || argv[i][1] == 0)) {
            file = argv[i];
        } else {
            std::fputs(Usage, stderr);
            return 2;
        }
    }
    if (name.empty() || file.empty() || !KnownParser(name)) {
        std::fputs(Usage, stderr);
        return 2;
    }

    Output out;
    try {
        std::string text;
        int error = 0;
        // Each read failure becomes one exception, so the single catch below prints its message
        // and returns 1.
        switch (ReadRegularFile(file, text, SIZE_MAX / 4, error)) {
        case ReadFailure::None:
            break;
        case ReadFailure::NotRegular:
            throw std::runtime_error("brindle-tokens: " + file + ": not a regular file");
        case ReadFailure::TooLarge:
        case ReadFailure::Grew:
            throw std::runtime_error("brindle-tokens: " + file + ": too large");
        case ReadFailure::CannotOpen:
        case ReadFailure::CannotRead:
            throw std::runtime_error("brindle-tokens: " + file + ": " + std::strerror(error));
        }
        TStringStream stream(TextAsConverted(std::move(text)));
        // The stream is declared before the parser, so the parser is destroyed first.
        std::unique_ptr<TCustomParser> parser = MakeParser(name, &stream);
        // Each token is printed before the parser advances, so both the first token and the
        // closing tkEnd are printed once.
        for (;;) {
            PrintToken(out, *parser);
            if (parser->Token == tkEnd)
                break;
            parser->NextToken();
        }
    } catch (const std::exception& e) {
        // Writes the tokens already read before the message goes to standard error.
        out.Flush();
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

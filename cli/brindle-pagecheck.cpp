// SPDX-License-Identifier: GPL-3.0-or-later
// brindle-pagecheck [--accessibility N]
// The editor's page checker: reads a UTF-8 page from standard input, checks it with HTML Tidy
// (and the style sheets of its style elements with the editor's own checks) and writes the
// messages to standard output as lines (see WriteCheckMessages), the last one "end" and their
// count. The editor runs it as a process of its own, so that a page Tidy cannot cope with (it
// recurses once per level of nesting) costs this process and not the editor. N, 1 to 3, adds
// Tidy's accessibility checks of that priority. Status 0 when the check ran, 2 for wrong
// arguments, 1 when the page could not be read.
#include "tools/TidyCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace brindle;

namespace {

int Usage() {
    std::fputs("usage: brindle-pagecheck [--accessibility 0-3] < PAGE\n", stderr);
    return 2;
}

bool ReadAll(int fd, std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace

int main(int argc, char** argv) {
    // A page that makes Tidy crash leaves no core file wherever the editor was started.
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    int accessibility = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--accessibility") == 0 && i + 1 < argc &&
            std::strlen(argv[i + 1]) == 1 && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '3')
            accessibility = argv[++i][0] - '0';
        else
            return Usage();
    }
    std::string page;
    if (!ReadAll(STDIN_FILENO, page)) {
        std::perror("brindle-pagecheck: reading the page");
        return 1;
    }
    const std::string out = WriteCheckMessages(CheckPageText(page, accessibility));
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return 1;
    return 0;
}

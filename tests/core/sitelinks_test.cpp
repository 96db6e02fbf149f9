// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/SiteLinks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

using namespace brindle;
namespace fs = std::filesystem;

namespace {

// The fixture site, found through BRINDLE_TESTDATA_DIR, which is set when the tests are built.
const std::string kSite = std::string(BRINDLE_TESTDATA_DIR) + "/site";

// Lines come back without their line ends; line n of a finding is lines[n - 1].
std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Gives a finding's file relative to the fixture site with forward slashes, so expectations do not
// depend on where the data lies.
std::string Relative(const std::string& path) {
    return fs::path(path).lexically_relative(kSite).generic_string();
}

} // namespace

// Each link comes with the 0-based offset of its value in the text: in <a href="a.html"> the value
// starts at index 9. srcset descriptors and spaces are dropped, so c.png sits at 32. Comments and
// script text are not scanned, surrounding spaces are trimmed (e.html at 74), a quoted '>' does
// not end the tag, and an empty href gives no link.
TEST(SiteLinks, LinksOfPageAndSheet) {
    struct Case {
        std::string text;
        std::vector<TWrittenLink> expected;
    } cases[] = {
        {R"(<a href="a.html">)", {{"a.html", 9}}},
        {R"(<IMG SRC=b.png alt='x'>)", {{"b.png", 9}}},
        {R"(<img srcset="a.png 1x,b.png 2x, c.png">)",
         {{"a.png", 13}, {"b.png", 22}, {"c.png", 32}}},
        {R"x(<p style="background:url( 'x.png' )">)x", {{"x.png", 27}}},
        {"<style>@import 'a.css'; p{background:URL(b.png)}</style>",
         {{"a.css", 16}, {"b.png", 41}}},
        {R"(<!-- <a href="c.html"> --><script>x='<a href="d.html">'</script><a href=" e.html ">)",
         {{"e.html", 74}}},
        {R"(<a title="a > b" href="f.html">)", {{"f.html", 23}}},
        {R"(<a href="">)", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinksOfPage(c.text), c.expected) << c.text;
    // Links in sheet comments and url(...) inside a quoted string are not counted.
    EXPECT_EQ(LinksOfSheet("/* url(no.png) */ a{b:url(\"yes.png\")} p{content:'url(no)'}"),
              (std::vector<TWrittenLink>{{"yes.png", 27}}));
    // Only a name on <a> and an id on any element count as targets; a name on <div> does not, nor
    // does anything inside a comment.
    EXPECT_EQ(TargetsOfPage(R"(<a name="n"><p id=i><!-- <b id="c"> --><div name="x">)"),
              (std::vector<std::string>{"n", "i"}));
}

TEST(SiteLinks, FixtureSiteReportsEveryKind) {
    const TSiteReport report = CheckSiteLinks(kSite);
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(report.files, 5);
    struct Expected {
        TLinkProblem problem;
        std::string file;
        int line;
        std::string link;
        std::vector<std::string> candidates;
    };
    const std::vector<Expected> expected = {
        {TLinkProblem::MissingFile, "css/site.css", 1, "base.css", {}},
        {TLinkProblem::CaseMismatch, "css/site.css", 2, "Theme.css", {"theme.css"}},
        {TLinkProblem::MissingFile, "index.html", 5, "images/bg.png", {}},
        {TLinkProblem::MissingAnchor, "index.html", 8, "about.html#nobody", {}},
        {TLinkProblem::CaseMismatch, "index.html", 9, "images/Logo.png", {"images/logo.png"}},
        {TLinkProblem::MissingFile, "index.html", 9, "gone.html", {}},
        {TLinkProblem::MissingFile, "index.html", 10, "photo.jpg?v=2", {"images/photo.jpg?v=2"}},
        {TLinkProblem::MissingFile, "index.html", 10, "images/big.png", {}},
        {TLinkProblem::LocalPath, "index.html", 11, "file:///home/me/x.html", {}},
        {TLinkProblem::LocalPath, "index.html", 11, "/var/www/y.html", {}},
        {TLinkProblem::OutsideSite, "index.html", 12, "../outside.html", {}},
        {TLinkProblem::External, "index.html", 12, "https://example.org/", {}},
        {TLinkProblem::MissingAnchor, "index.html", 13, "#bottom", {}},
        {TLinkProblem::Orphan, "lonely.html", 1, "", {}},
    };
    ASSERT_EQ(report.findings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TLinkFinding& f = report.findings[i];
        const Expected& e = expected[i];
        // The link names the row in any failure message.
        SCOPED_TRACE(e.link);
        EXPECT_EQ(f.problem, e.problem);
        EXPECT_EQ(Relative(f.file), e.file);
        EXPECT_EQ(f.line, e.line);
        EXPECT_EQ(f.candidates, e.candidates);
        EXPECT_EQ(f.link, e.link);
        // The place given is where the link's value stands in the file.
        if (!e.link.empty()) {
            const std::vector<std::string> lines = FileLines(f.file);
            ASSERT_LE(f.line, static_cast<int>(lines.size()));
            // Columns in findings count from 1, unlike the 0-based offsets from LinksOfPage.
            EXPECT_EQ(lines[f.line - 1].substr(f.column - 1, e.link.size()), e.link);
        }
    }
}

// For a path the callback knows, its text replaces the file on disk; nullopt leaves the file to be
// read.
TEST(SiteLinks, OpenTextsAreReadInsteadOfTheFiles) {
    // The unsaved index links to lonely.html and no longer to gone.html; the unsaved about
    // page names the target "nobody".
    std::string index;
    {
        std::ifstream in(kSite + "/index.html");
        std::ostringstream all;
        all << in.rdbuf();
        index = all.str();
    }
    // The 9 is the length of "gone.html".
    index.replace(index.find("gone.html"), 9, "lonely.html");
    const std::string about = "<h2 id=\"nobody\"></h2>";
    const TOpenText open = [&](const std::string& path) -> std::optional<std::string> {
        if (Relative(path) == "index.html")
            return index;
        if (Relative(path) == "about.html")
            return about;
        return std::nullopt;
    };
    // A trailing slash on the site folder is accepted.
    const TSiteReport report = CheckSiteLinks(kSite + "/", open);
    for (const TLinkFinding& f : report.findings) {
        EXPECT_NE(f.link, "gone.html");
        EXPECT_NE(f.link, "about.html#nobody");
        // lonely.html is linked from the open index text now, so no page is reported as an orphan.
        EXPECT_NE(f.problem, TLinkProblem::Orphan) << f.file;
    }
    // about.html#team is now missing, as the open text names no such target.
    EXPECT_TRUE(std::any_of(report.findings.begin(), report.findings.end(), [](const auto& f) {
        return f.problem == TLinkProblem::MissingAnchor && f.link == "about.html#team";
    }));
}

// With the flag already set, the check stops before counting any file, and the report says it was
// cancelled.
TEST(SiteLinks, CancelledRunSaysSo) {
    std::atomic<bool> cancel{true};
    // The empty braces pass no open-text callback.
    const TSiteReport report = CheckSiteLinks(kSite, {}, &cancel);
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.files, 0);
}

// The full corpus as a site: a figure of the time a large site takes.
TEST(SiteLinks, CorpusTime) {
    // BRINDLE_CORPUS_DIR may be empty when no corpus is given, and then the test is skipped.
    std::string corpus = BRINDLE_CORPUS_DIR;
    if (corpus.empty() || !fs::is_directory(corpus))
        GTEST_SKIP() << "no corpus folder";
    const auto start = std::chrono::steady_clock::now();
    // std::clock measures the process's processor time, printed beside the elapsed time.
    const std::clock_t cpuStart = std::clock();
    const TSiteReport report = CheckSiteLinks(fs::absolute(corpus).string());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << "link check of " << corpus << ": " << report.files << " files, " << report.links
              << " links, " << report.findings.size() << " findings in " << ms << " ms ("
              << 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC
              << " ms of processor time)\n";
    // Only the elapsed time is bounded, at ten seconds.
    EXPECT_LT(ms, 10000);
}

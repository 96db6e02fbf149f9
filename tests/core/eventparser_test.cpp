// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/EventParser.h"

#include <gtest/gtest.h>
#include <typeinfo>

using namespace brindle;

namespace {

// One handler call as recorded: the token code, the token's text and its position; the defaulted
// == lets a whole vector of them be compared in one EXPECT_EQ.
struct Event {
    uint8_t token;
    std::string text;
    int32_t position;
    bool operator==(const Event&) const = default;
};

// A component whose handler records every event and aborts at event abortAt (1-based).
struct Recorder {
    TyfsParser parser;
    std::vector<Event> events;
    // 0 never equals events.size() right after a push, so by default the handler never aborts.
    size_t abortAt = 0;
    // Overwritten at each event, so after a run it tells whether Parser() returned the sender at
    // the last event.
    bool parserDuringRun = false;

    Recorder() {
        parser.OnParse = [this](TCustomParser* sender, uint8_t token, bool& abort) {
            EXPECT_EQ(token, sender->Token);
            parserDuringRun = parser.Parser() == sender;
            events.push_back({token, sender->TokenText(), sender->TokenPosition()});
            if (events.size() == abortAt)
                abort = true;
        };
    }
};

TEST(EventParser, NewComponentDefaults) {
    TyfsParser p;
    EXPECT_EQ(p.ParserType, ptHtml);
    EXPECT_FALSE(p.OnParse);
    EXPECT_EQ(p.Parser(), nullptr);
}

TEST(EventParser, EachTypeCreatesItsTokenizer) {
    const struct {
        TParserType type;
        const std::type_info& cls;
    } cases[] = {
        {ptCSV, typeid(TCSVParser)},    {ptText, typeid(TTextParser)},
        {ptPascal, typeid(TPasParser)}, {ptEnhPas, typeid(TEnhPasParser)},
        {ptHtml, typeid(THtmlParser)},  {ptExpr, typeid(TExpParser)},
        {ptStyle, typeid(TCSSParser)},
    };
    // ptCSV and ptStyle pin both ends of the enum, so the seven cases span the values 0 to 6.
    EXPECT_EQ(static_cast<int>(ptCSV), 0);
    EXPECT_EQ(static_cast<int>(ptStyle), 6);
    for (const auto& c : cases) {
        TyfsParser p;
        p.ParserType = c.type;
        int events = 0;
        p.OnParse = [&](TCustomParser* sender, uint8_t, bool&) {
            EXPECT_EQ(typeid(*sender), c.cls) << static_cast<int>(c.type);
            ++events;
        };
        TMemoryStream s("a b");
        p.ParseStream(s);
        EXPECT_GE(events, 2);
    }
}

TEST(EventParser, OneEventPerTokenAndOneForTheEnd) {
    Recorder r;
    TMemoryStream s("<p>Hi &amp; <!-- x -->\n");
    r.parser.ParseStream(s);
    // Positions count from where the stream stood: "<p>" at 0, "Hi" at 3, "&amp;" at 6, the
    // comment at 12, and the end at 23, the text's length, where the stream is left.
    const std::vector<Event> want = {{tkTag, "p", 0},
                                     {tkSymbol, "Hi", 3},
                                     {tkEntity, "&amp;", 6},
                                     {tkComment, " x --", 12},
                                     {tkEnd, "", 23}};
    EXPECT_EQ(r.events, want);
    EXPECT_TRUE(r.parserDuringRun);
    EXPECT_EQ(r.parser.Parser(), nullptr);
    EXPECT_EQ(s.Position(), 23);

    // The type takes effect at the next run.
    r.events.clear();
    // Four events come out of "2*(3+1)"; the third is the bracketed block, and its position 2 is
    // that of its opening bracket.
    r.parser.ParserType = ptExpr;
    TMemoryStream e("2*(3+1)");
    r.parser.ParseStream(e);
    EXPECT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[2], (Event{tkBlock, "3+1", 2}));
}

TEST(EventParser, EmptyTextGivesOneEndEvent) {
    for (std::string text : {"", "  \n ", "abc"}) {
        Recorder r;
        TMemoryStream s(text);
        // The stream starts at its end, so nothing is left to read; the blank text is instead read
        // from 0 and still yields only the end event.
        s.Seek(0, SeekOrigin::End);
        if (text == "  \n ")
            s.SetPosition(0);
        r.parser.ParseStream(s);
        ASSERT_EQ(r.events.size(), 1u) << text;
        EXPECT_EQ(r.events[0].token, tkEnd);
    }
}

TEST(EventParser, AbortStopsAfterThatEvent) {
    const std::string text = "one two three four";
    // The text has four words and then the end event, so k = 5 aborts on the end event itself and
    // shows that an abort there changes nothing.
    for (size_t k : {1, 2, 4, 5}) {
        Recorder r;
        r.abortAt = k;
        // The prefix and SetPosition(3) check that positions count from where the stream stood,
        // not from its start; with k = 2 the last event is "two" at 4, and the stream is left at
        // 7.
        TMemoryStream s("xx " + text);
        s.SetPosition(3);
        r.parser.ParseStream(s);
        EXPECT_EQ(r.events.size(), k);
        EXPECT_EQ(r.parser.Parser(), nullptr);
        // The tokenizer was released without reading on: the stream stands at the start
        // of the token of the last event.
        EXPECT_EQ(s.Position(), 3 + r.events.back().position);
    }
}

TEST(EventParser, WithoutHandlerTheWholeTextIsRead) {
    TyfsParser p;
    // Many tags over many lines show that with no handler the run reads on to the very end.
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "<a name=\"n" + std::to_string(i) + "\">\n";
    TMemoryStream s(text);
    p.ParseStream(s);
    EXPECT_EQ(s.Position(), static_cast<int64_t>(text.size()));
    EXPECT_EQ(p.Parser(), nullptr);
}

TEST(EventParser, ErrorsEndTheRunAndPassOn) {
    Recorder r;
    r.parser.ParserType = ptText;
    // The 5000-character third line makes the text tokenizer throw after the events of "a" and
    // "b", and the run still releases its tokenizer.
    TMemoryStream s("a\nb\n" + std::string(5000, 'x') + "\n");
    EXPECT_THROW(r.parser.ParseStream(s), EParserError);
    EXPECT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.parser.Parser(), nullptr);

    TyfsParser p;
    p.OnParse = [](TCustomParser*, uint8_t token, bool&) {
        if (token == tkSymbol)
            throw std::runtime_error("handler");
    };
    // In "<a> b c" the tag fills 0 to 2, so the first symbol, "b", starts at 4, which is where the
    // throwing handler leaves the stream.
    TMemoryStream t("<a> b c");
    EXPECT_THROW(p.ParseStream(t), std::runtime_error);
    EXPECT_EQ(p.Parser(), nullptr);
    EXPECT_EQ(t.Position(), 4); // handed back from the token of the failing event

    r.events.clear();
    r.parser.ParserType = ptPascal;
    // The unterminated quote throws after the single event for "x".
    TMemoryStream u("x 'open");
    EXPECT_THROW(r.parser.ParseStream(u), EParserError);
    EXPECT_EQ(r.events.size(), 1u);
}

TEST(EventParser, ARunStartedFromItsOwnHandlerIsRefused) {
    TyfsParser p;
    std::vector<std::string> texts;
    std::string refusal;
    p.OnParse = [&](TCustomParser* sender, uint8_t token, bool&) {
        texts.push_back(sender->TokenText());
        // refusal.empty() limits the nested attempt to the first tag; without it "<i>" would try
        // again.
        if (token == tkTag && refusal.empty()) {
            TMemoryStream inner("<b>inner</b>");
            try {
                // The nested call throws a std::logic_error whose message names a run already in
                // progress, and it reads nothing from the inner stream.
                p.ParseStream(inner);
            } catch (const std::logic_error& e) {
                refusal = e.what();
            }
            EXPECT_EQ(inner.Position(), 0);
            EXPECT_EQ(p.Parser(), sender); // the outer run's tokenizer is still alive
        }
    };
    TMemoryStream s("<a>x<i>");
    p.ParseStream(s);
    EXPECT_NE(refusal.find("already in progress"), std::string::npos) << refusal;
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "x", "i", ""}));
    EXPECT_EQ(p.Parser(), nullptr);

    // Once the run has ended the component runs again.
    texts.clear();
    TMemoryStream t("<p>");
    p.ParseStream(t);
    EXPECT_EQ(texts.front(), "p");
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Spelling.h"

#include "colouring/ColourSchemes.h"
#include "platform/RichEdit.h"

#include <enchant.h>

#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <map>
#include <string>

namespace brindle {

// Spell checking through Enchant, in two layers. TSpeller lazily opens one broker and caches a
// dictionary per language tag; it caches a null for a tag with no dictionary, and Reset drops the
// whole cache. TSpellChecking watches one editor. Document changes and scrolling start a
// single-shot timer that calls Refresh, which picks a language, brings the per-block scan states
// up to the last line on screen, and underlines the unknown words on visible lines as
// SpellingMarks extra selections. Looked-up words are cached until the language changes, and
// PrepareMenu turns the mark under the pointer into suggestion and add-word actions.
struct TSpeller::Impl {
    EnchantBroker* broker = nullptr;
    std::map<std::string, EnchantDict*> dicts; // null: no dictionary for the language
    // Dictionaries come from the broker, so they are freed before it; null entries are skipped.
    ~Impl() {
        for (auto& [tag, dict] : dicts)
            if (dict)
                enchant_broker_free_dict(broker, dict);
        if (broker)
            enchant_broker_free(broker);
    }
    // An empty tag or a missing broker gives null without touching the cache. Any other tag is
    // asked about once, and the answer is stored even when it is null, so a missing language is
    // not asked about again.
    EnchantDict* Dict(const QString& language) {
        const std::string tag = language.toStdString();
        if (tag.empty() || !broker)
            return nullptr;
        auto found = dicts.find(tag);
        if (found == dicts.end())
            found = dicts
                        .emplace(tag, enchant_broker_dict_exists(broker, tag.c_str())
                                          ? enchant_broker_request_dict(broker, tag.c_str())
                                          : nullptr)
                        .first;
        return found->second;
    }
};

TSpeller& TSpeller::Instance() {
    static TSpeller speller;
    return speller;
}

TSpeller::~TSpeller() = default;

// Created on first use; after Reset the next call builds a new Impl and broker, so the dictionary
// folders are read again.
TSpeller::Impl& TSpeller::Get() {
    if (!FImpl) {
        FImpl = std::make_unique<Impl>();
        FImpl->broker = enchant_broker_init();
    }
    return *FImpl;
}

void TSpeller::Reset() {
    FImpl.reset();
}

// A tag reported more than once is added only the first time, so each language appears once before
// sorting.
QStringList TSpeller::Languages() {
    QStringList languages;
    if (EnchantBroker* broker = Get().broker)
        enchant_broker_list_dicts(
            broker,
            [](const char* tag, const char*, const char*, const char*, void* data) {
                auto* list = static_cast<QStringList*>(data);
                const QString language = QString::fromUtf8(tag);
                if (!list->contains(language))
                    list->append(language);
            },
            &languages);
    languages.sort();
    return languages;
}

bool TSpeller::HasLanguage(const QString& language) {
    return Get().Dict(language) != nullptr;
}

// With no dictionary every word counts as known, so nothing gets marked; Enchant's check returns 0
// for a known word.
bool TSpeller::Check(const QString& language, const QString& word) {
    EnchantDict* dict = Get().Dict(language);
    if (!dict)
        return true;
    const QByteArray bytes = word.toUtf8();
    return enchant_dict_check(dict, bytes.constData(), bytes.size()) == 0;
}

QStringList TSpeller::Suggest(const QString& language, const QString& word) {
    QStringList out;
    EnchantDict* dict = Get().Dict(language);
    if (!dict)
        return out;
    const QByteArray bytes = word.toUtf8();
    size_t count = 0;
    // The returned list belongs to the dictionary and is freed through it; a null list with count
    // 0 adds nothing.
    char** suggestions = enchant_dict_suggest(dict, bytes.constData(), bytes.size(), &count);
    for (size_t i = 0; i < count; ++i)
        out << QString::fromUtf8(suggestions[i]);
    if (suggestions)
        enchant_dict_free_string_list(dict, suggestions);
    return out;
}

void TSpeller::Add(const QString& language, const QString& word) {
    if (EnchantDict* dict = Get().Dict(language)) {
        const QByteArray bytes = word.toUtf8();
        enchant_dict_add(dict, bytes.constData(), bytes.size());
    }
}

// Edits restart the 150 ms timer, so a burst of typing leads to one check. A scroll starts it with
// 0, so newly shown lines are checked on the next pass of the event loop.
TSpellChecking::TSpellChecking(ui::TRichEdit* editor) : QObject(editor), FEditor(editor) {
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(150);
    connect(FTimer, &QTimer::timeout, this, &TSpellChecking::Refresh);
    connect(editor->document(), &QTextDocument::contentsChange, this, &TSpellChecking::Changed);
    connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (FEnabled)
            FTimer->start(0);
    });
}

void TSpellChecking::SetEnabled(bool on) {
    FEnabled = on;
    // Clearing FReported lets the status be emitted again the next time checking is turned on.
    if (!on) {
        FTimer->stop();
        FEditor->SetMarks(ui::TRichEdit::SpellingMarks, {});
        FReported.clear();
        return;
    }
    Refresh();
}

void TSpellChecking::SetFallbackLanguage(const QString& language) {
    FFallback = language;
    if (FEnabled)
        Refresh();
}

void TSpellChecking::Changed(int position, int, int) {
    const int block = FEditor->document()->findBlock(position).blockNumber();
    // The states of the blocks up to the changed one stand; those after it are read again.
    FValid = std::min(FValid, std::max(block, 0) + 1);
    if (FEnabled)
        FTimer->start();
}

// The head is made of whole blocks until it reaches 4096 characters, so it can run past that; only
// this head is searched for the page's language.
void TSpellChecking::ChooseLanguage() {
    TSpeller& speller = TSpeller::Instance();
    QString head;
    for (QTextBlock b = FEditor->document()->begin(); b.isValid() && head.size() < 4096;
         b = b.next())
        head += b.text() + QLatin1Char('\n');
    const std::u16string_view text(reinterpret_cast<const char16_t*>(head.utf16()),
                                   static_cast<size_t>(head.size()));
    QString language = QString::fromStdString(PageLanguage(text));
    // The sorted list means the alphabetically first match wins. For example, with "de_CH" missing
    // and "de_AT" and "de_DE" installed, the prefix "de_" picks "de_AT"; a bare "de" would also
    // match.
    if (!language.isEmpty() && !speller.HasLanguage(language)) {
        // "en" names a dictionary "en_US" would serve as well.
        const QString prefix = language.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
        QString near;
        for (const QString& l : speller.Languages())
            if (l.startsWith(prefix) || l == language.section(QLatin1Char('_'), 0, 0))
                near = near.isEmpty() ? l : near;
        language = near;
    }
    // When the page names no usable language, the fallback is used, and failing that the first
    // installed language that opens a dictionary.
    if (language.isEmpty() || !speller.HasLanguage(language))
        language = speller.HasLanguage(FFallback) ? FFallback : QString();
    if (language.isEmpty()) {
        const QStringList all = speller.Languages();
        for (const QString& l : all)
            if (speller.HasLanguage(l)) {
                language = l;
                break;
            }
    }
    // Cached answers belong to the old language, so they are dropped when it changes.
    if (language != FLanguage) {
        FLanguage = language;
        FKnown.clear();
    }
}

// Each distinct word goes to Enchant once per language; later calls read FKnown.
bool TSpellChecking::Known(const QString& word) {
    auto found = FKnown.constFind(word);
    if (found != FKnown.constEnd())
        return *found;
    const bool known = TSpeller::Instance().Check(FLanguage, word);
    FKnown.insert(word, known);
    return known;
}

void TSpellChecking::Refresh() {
    if (!FEnabled)
        return;
    // A document that does not apply loses its marks but keeps its scan states.
    if (Applies && !Applies()) {
        FEditor->SetMarks(ui::TRichEdit::SpellingMarks, {});
        return;
    }
    ChooseLanguage();
    if (FLanguage.isEmpty()) {
        FEditor->SetMarks(ui::TRichEdit::SpellingMarks, {});
        const QString text = tr("Check Spelling: no spelling dictionary is installed "
                                "(install a hunspell dictionary, such as hunspell-en-us)");
        if (FReported != text)
            emit Status(FReported = text);
        return;
    }
    const QString text = tr("Check Spelling: %1").arg(FLanguage);
    if (FReported != text)
        emit Status(FReported = text);

    QTextDocument* document = FEditor->document();
    // The blocks on screen: from the one at the top left to the one at the bottom.
    const QTextBlock first = FEditor->cursorForPosition(QPoint(0, 0)).block();
    const QTextBlock last =
        FEditor->cursorForPosition(QPoint(0, std::max(FEditor->viewport()->height() - 1, 0)))
            .block();
    // The scan's state at the start of each block up to the last on screen.
    const int needed = last.blockNumber() + 1;
    // One more entry than blocks, so the loop below can store the state after the last block.
    if (static_cast<int>(FStates.size()) <= document->blockCount())
        FStates.resize(static_cast<size_t>(document->blockCount()) + 1);
    if (FValid == 0) {
        FStates[0] = TSpellScan();
        FValid = 1;
    }
    // The loop starts at the first block whose start state is still valid and feeds lines without
    // collecting words, only to get the next block's state. For example, with FValid 1 and needed
    // 3, block 0 fills states[1] and block 1 fills states[2], after which FValid is 3 and the loop
    // stops.
    for (QTextBlock b = document->findBlockByNumber(FValid - 1); b.isValid() && FValid < needed;
         b = b.next()) {
        TSpellScan scan = FStates[static_cast<size_t>(b.blockNumber())];
        const QString line = b.text();
        scan.FeedLine(
            {reinterpret_cast<const char16_t*>(line.utf16()), static_cast<size_t>(line.size())}, 0,
            nullptr);
        FStates[static_cast<size_t>(b.blockNumber() + 1)] = scan;
        FValid = b.blockNumber() + 2;
    }

    const uint32_t ink = SchemeOf(FEditor->ColourScheme()).Of(ColourRole::Misspelling).ink;
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    mark.setUnderlineColor(QColor::fromRgb(ink));
    QList<QTextEdit::ExtraSelection> selections;
    std::vector<TWordRange> words;
    // Each visible block is scanned again from its stored start state, this time collecting words.
    // Word ranges are offsets in the line and become document positions through b.position().
    for (QTextBlock b = first; b.isValid() && b.blockNumber() < needed; b = b.next()) {
        TSpellScan scan = FStates[static_cast<size_t>(b.blockNumber())];
        const QString line = b.text();
        words.clear();
        scan.FeedLine(
            {reinterpret_cast<const char16_t*>(line.utf16()), static_cast<size_t>(line.size())}, 0,
            &words);
        for (const TWordRange& w : words) {
            if (Known(line.mid(w.start, w.length)))
                continue;
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(document);
            selection.cursor.setPosition(b.position() + w.start);
            selection.cursor.setPosition(b.position() + w.start + w.length,
                                         QTextCursor::KeepAnchor);
            selection.format = mark;
            selections << selection;
        }
    }
    // The whole set of spelling marks is replaced, so marks on lines scrolled away disappear.
    FEditor->SetMarks(ui::TRichEdit::SpellingMarks, selections);
}

QList<QPair<int, int>> TSpellChecking::Marks() const {
    QList<QPair<int, int>> marks;
    for (const QTextEdit::ExtraSelection& s : FEditor->MarksOf(ui::TRichEdit::SpellingMarks)) {
        const QTextBlock b = s.cursor.block();
        // A mark's offset within its block is added to the control's start of that line, giving
        // the control's position rather than the document's.
        const int start =
            FEditor->LineStart(b.blockNumber()) + s.cursor.selectionStart() - b.position();
        marks << qMakePair(start, s.cursor.selectionEnd() - s.cursor.selectionStart());
    }
    return marks;
}

void TSpellChecking::PrepareMenu(QMenu* menu, const QPoint& pos) {
    // Actions added for the previous menu are removed first and deleted later, so each opening
    // shows only fresh entries.
    for (QAction* a : FMenuActions) {
        menu->removeAction(a);
        a->deleteLater();
    }
    FMenuActions.clear();
    if (!FEnabled || FLanguage.isEmpty())
        return;
    const int at = FEditor->cursorForPosition(pos).position();
    for (const QTextEdit::ExtraSelection& s : FEditor->MarksOf(ui::TRichEdit::SpellingMarks)) {
        // Both ends count, so a click just after a misspelt word still finds it; only the first
        // mark that matches is used.
        if (at < s.cursor.selectionStart() || at > s.cursor.selectionEnd())
            continue;
        const QString word = s.cursor.selectedText();
        const QTextBlock b = s.cursor.block();
        const int start =
            FEditor->LineStart(b.blockNumber()) + s.cursor.selectionStart() - b.position();
        // New actions go before the menu's first action. On an empty menu this is null, and
        // insertAction then appends.
        QAction* before = menu->actions().value(0);
        auto add = [&](QAction* a) {
            menu->insertAction(before, a);
            FMenuActions << a;
        };
        const QStringList suggestions = TSpeller::Instance().Suggest(FLanguage, word);
        // At most 8 suggestions are shown, in bold.
        for (qsizetype i = 0; i < suggestions.size() && i < 8; ++i) {
            auto* a = new QAction(suggestions[i], menu);
            a->setObjectName(QStringLiteral("SpellSuggestion"));
            QFont bold = a->font();
            bold.setBold(true);
            a->setFont(bold);
            const QString replacement = suggestions[i];
            // Start and word are captured when the menu opens; if the text at that place has
            // changed since, the replacement does nothing.
            connect(a, &QAction::triggered, this, [this, start, word, replacement] {
                // One undoable change, as typing the word over would be; only while the
                // word still stands there.
                FEditor->SetSelection(start, static_cast<int>(word.size()));
                if (FEditor->SelText() == word)
                    FEditor->SetSelText(replacement);
            });
            add(a);
        }
        if (suggestions.isEmpty()) {
            auto* none = new QAction(tr("(no suggestions)"), menu);
            none->setEnabled(false);
            add(none);
        }
        auto* addWord = new QAction(tr("Add \"%1\" to dictionary").arg(word), menu);
        addWord->setObjectName(QStringLiteral("SpellAddWord"));
        // The word is marked known in the cache straight away, and Refresh removes its underlines
        // without asking Enchant again.
        connect(addWord, &QAction::triggered, this, [this, word] {
            TSpeller::Instance().Add(FLanguage, word);
            FKnown.insert(word, true);
            Refresh();
        });
        add(addWord);
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        add(separator);
        return;
    }
}

} // namespace brindle

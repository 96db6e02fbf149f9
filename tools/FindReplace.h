// SPDX-License-Identifier: GPL-3.0-or-later
// Find and replace over a document, apart from the widgets: what Find Next, Replace and
// Replace All do to the text and the selection of an editor reached through a small
// interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brindle {

// Search options, to be or-ed.
enum TFindOption : unsigned {
    foWholeWord = 1,
    foMatchCase = 2,
};
using TFindOptions = unsigned;

// The editor a search works on. Positions are 0-based positions of the editor.
class TSearchTarget {
public:
    virtual ~TSearchTarget() = default;

    virtual int32_t TextLength() const = 0;
    virtual int32_t SelStart() const = 0;
    virtual int32_t SelLength() const = 0;
    // Position of the first match of text lying wholly in [start, start + length), or -1.
    // With foWholeWord the characters beside the match, also outside the range, must not be
    // word characters.
    virtual int32_t FindText(const std::u16string& text, int32_t start, int32_t length,
                             TFindOptions options) const = 0;
    // Selects [start, start + length), the caret at its end.
    virtual void Select(int32_t start, int32_t length) = 0;
    // Replaces the selection with text; the caret ends after it.
    virtual void ReplaceSelection(const std::u16string& text) = 0;
    // Gives the editor the keyboard focus.
    virtual void Focus() {}

    // Every match in the text, left to right, none overlapping another: each search starts
    // after the match before. The default searches with FindText.
    virtual std::vector<int32_t> FindAll(const std::u16string& text, TFindOptions options) const;
    // Replaces the text at each of matches (in order, none overlapping), findLength long,
    // with replacement, as one undo step. The default replaces them one by one from the
    // last, between BeginEdit and EndEdit.
    virtual void ReplaceMatches(const std::vector<int32_t>& matches, int32_t findLength,
                                const std::u16string& replacement);
    // Changes made between BeginEdit and EndEdit are undone as one step.
    virtual void BeginEdit() {}
    virtual void EndEdit() {}
};

// Find Next: searches from the end of the selection, or from the start of the text when
// nothing is selected, to the end of the text, without wrapping. Selects the match, after
// giving the editor the focus, and returns true; returns false, changing nothing, when
// there is none.
bool FindNext(TSearchTarget& target, const std::u16string& find, TFindOptions options);

// Find Next from the caret: searches from the end of the selection (the caret when nothing
// is selected) to the end of the text and, when nothing is found there, once more from the
// start of the text, setting wrapped. Selects the match as FindNext does; returns false,
// changing nothing, when the text holds no match at all.
bool FindNextWrapping(TSearchTarget& target, const std::u16string& find, TFindOptions options,
                      bool& wrapped);

struct TReplaceResult {
    bool Replaced = false; // the selection was a match and was replaced
    bool Found = false;    // a (next) match is now selected
};

// Replace: when the selection is a match (with the options), replaces it and selects the
// next match after the replacement; otherwise selects the next match as FindNext does. The
// search after a replacement starts after the replacement text, so a replacement that
// contains the find text is not found again. The focus is left where it is. When no match
// follows, Found is false: after a replacement the caret stands after it.
TReplaceResult ReplaceNext(TSearchTarget& target, const std::u16string& find,
                           const std::u16string& replacement, TFindOptions options);

// Replace All: replaces every match of the text as it stands (matches found in the
// replacements are not replaced again), as one undo step. The caret and selection stay where
// the writer had them, moved with the text around them (a selected match becomes its
// replacement, selected). Returns the number replaced; with none, nothing changes.
int32_t ReplaceAll(TSearchTarget& target, const std::u16string& find,
                   const std::u16string& replacement, TFindOptions options);

} // namespace brindle

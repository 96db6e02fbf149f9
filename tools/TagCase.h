// SPDX-License-Identifier: GPL-3.0-or-later
// The letter case of tag names: which one a document uses, and markup put into either.
#pragma once

#include <string>
#include <string_view>

namespace brindle {

enum class TagCase { Lower, Upper };

// The case tag names of text are written in: Lower when most of them are lower case, and
// for a text without tags; else Upper. A name mixing both cases counts
// for neither; comments, declarations and processing instructions are skipped.
TagCase DocumentTagCase(std::u16string_view text);

// markup with the names of its tags and of their attributes in the case to; attribute values,
// text between tags, comments and declarations stay as they are.
std::u16string TagsInCase(std::u16string_view markup, TagCase to);

} // namespace brindle

// SPDX-License-Identifier: GPL-3.0-or-later
// Where the control's live colouring stands; shared by the control's sources.
#pragma once

#include "colouring/LivePass.h"
#include "platform/FormatLayer.h"
#include "platform/RichEdit.h"

#include <QString>
#include <QTimer>

#include <vector>

namespace brindle::ui {

struct TRichEdit::LiveState {
    LiveLanguage language = LiveLanguage::None;
    // Where the reading stands and where it may end.
    TLivePass pass;
    QTimer timer;
    // Format of each style of the language, in the control's table.
    std::vector<int32_t> fmtOfStyle;
    // Formats read for a line that goes on past what was read: kept until the line is done
    // or the run ends, so that a long line's runs are rebuilt once, not once per piece.
    int stashLine = -1;
    int32_t stashFrom = 0;
    int32_t stashTo = 0;
    int stashLayoutLine = -1;
    std::vector<Run> stash;
    // The text of a long line, kept while the document does not change.
    int cachedBlock = -1;
    int cachedRevision = -1;
    QString cachedText;
};

} // namespace brindle::ui

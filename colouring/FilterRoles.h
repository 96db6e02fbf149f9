// SPDX-License-Identifier: GPL-3.0-or-later
// The colour roles of the formats the syntax filters write, for text that comes in with those
// formats and no roles (pasted RTF, a command's tags).
#pragma once

#include "colouring/ColourSchemes.h"
#include "colouring/RtfReader.h"

namespace brindle {

// The role of the first live colouring style, HTML's then the style sheets', whose format is
// format; None when no filter writes it.
ColourRole RoleOfFilterFormat(const TextFormat& format);

} // namespace brindle

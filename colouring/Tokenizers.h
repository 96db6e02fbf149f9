// SPDX-License-Identifier: GPL-3.0-or-later
// Every tokenizer of the library.
#pragma once

#include "colouring/CssTokenizer.h"
#include "colouring/DataTokenizers.h"
#include "colouring/HtmlTokenizer.h"
#include "colouring/PascalTokenizers.h"
#include "colouring/Tokenizer.h"

// SPDX-License-Identifier: GPL-3.0-or-later
// The tag-builder library: eight functions, each running a modal dialog that builds markup.
//
// Each reads what the caller put on the clipboard as plain text (the selection, or for the
// body builder the whole document) and returns zero when the user cancelled, leaving the
// clipboard untouched, or non-zero when the user confirmed, the clipboard then holding as
// plain text the markup to insert (for the body builder: the new BODY start tag that
// replaces the document's one).
//
// The image and body builders take the document's file name as a length-prefixed string:
// one byte with the length (0 to 255) followed by that many bytes of the name in the local
// 8-bit encoding of file names, in a 256-byte buffer owned by the caller for the call.
//
// The dialogs, their messages and file dialogs run through the host the program sets with
// SetTagHelperHost, which also names the program's active document (TagHelperHost.h).
//
// DoTagHelperDlg opens on the page it was left at, or on the page the clipboard names under
// the MIME type BRINDLE_TAGHELPER_PAGE_FORMAT beside the text: "characters" for the special
// characters, "elements" for the elements.
//
// The functions must be called on the thread of the running QApplication.
#pragma once

#include <cstdint>

#if defined(BRINDLE_TAGHELPER_BUILD)
#define BRINDLE_TAGHELPER_API __attribute__((visibility("default")))
#else
#define BRINDLE_TAGHELPER_API
#endif

#define BRINDLE_TAGHELPER_PAGE_FORMAT "application/x-brindle-tag-helper-page"

// A 16-bit truth value: zero is false, anything else true.
typedef std::int16_t TagWordBool;

class TagHelperHost;

extern "C" {

// Makes host (not owned) serve the library's dialogs and name the active document; nullptr
// goes back to plain interactive Qt with no document. host must outlive its use.
BRINDLE_TAGHELPER_API void SetTagHelperHost(TagHelperHost* host);

// General tag helper: any element around the selection, or a named character reference.
BRINDLE_TAGHELPER_API TagWordBool DoTagHelperDlg(void);
BRINDLE_TAGHELPER_API TagWordBool DoLinkBuilderDlg(void);
BRINDLE_TAGHELPER_API TagWordBool DoTableBuilderDlg(void);
BRINDLE_TAGHELPER_API TagWordBool DoListBuilderDlg(void);
BRINDLE_TAGHELPER_API TagWordBool DoFontBuilderDlg(void);
BRINDLE_TAGHELPER_API TagWordBool DoMetaTagBuilderDlg(void);
// name: the document's file name, or empty for an untitled document.
BRINDLE_TAGHELPER_API TagWordBool DoImageTagBuilderDlg(const unsigned char* name);
// name: the document's file name, or "Untitled".
BRINDLE_TAGHELPER_API TagWordBool DoBodyTagBuilderDlg(const unsigned char* name);

} // extern "C"

// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: start-up and end of the program's global forms.
#pragma once

#include <QStringList>

namespace brindle {

// Program start-up and end, in their steps, so that tests can run the program's life
// inside one process.
class TApplication {
public:
    // Fonts, conversions and clipboard formats: everything needed before any form exists.
    static void Initialize();
    // The program's name for the desktop. No display name is set, so that window titles and
    // dialog captions stay exactly as the program gives them.
    static void SetIdentity();
    // The global forms, in order: FrameForm, TargetDlg, InternalDlg, FileMgrForm,
    // TemplateDialog; all hidden.
    static void CreateForms();
    // Shows the frame, loads the recent-file list and opens either files (the program's
    // arguments) or the most recent file.
    static void ShowMainForm(const QStringList& files = {});
    // Destroys the global forms with every document window, deleting their preview copies.
    static void DestroyForms();
    // The whole program: the steps above around the event loop. Returns the exit code.
    static int Run(const QStringList& files);

    // Makes SIGTERM, SIGINT and SIGHUP end the program as a quit without questions: the
    // handler only writes the signal's number to a pipe; the event loop reads it and runs
    // QuitWithoutQuestions. Installing twice does nothing.
    static void QuitOnSignals();
    // Closes every modal box and dialog as cancelled and every document window without
    // asking (deleting its preview copy, keeping a modified text in its recovery file),
    // writes the session and the recent-file list and leaves the event loop. While a box
    // was open the document windows stay until DestroyForms.
    static void QuitWithoutQuestions();
};

} // namespace brindle

// The application object: start-up of the program's global forms, the default handler
// for errors that leave a command, and the folders where the program's data is found.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class QWidget;

namespace brindle {

// Reports the exception in flight (or ep) in an error message box; the program goes on.
void HandleException(std::exception_ptr ep = std::current_exception());

// Runs a command; an exception that leaves it is reported by HandleException.
// Returns false when one did.
bool Guarded(const std::function<void()>& command);

// Folders searched, in order, for the program's data (the "Templates" folder, the help):
// the executable's folder, then the data folder of an installation relative to the
// executable, then the data folder the program was built for.
QStringList DataSearchPaths();
// Replaces the search list (tests); an empty list restores the default.
void SetDataSearchPaths(const QStringList& paths);
// The first existing folder or file named name in the search list, or an empty string.
QString FindDataPath(const QString& name);

// Program start-up and end, in their steps, so that tests can run the program's life
// inside one process.
class TApplication {
public:
    // The program's help document; found when the frame is created.
    static inline QString HelpFile;

    // Fonts, conversions and clipboard formats: everything needed before any form exists.
    static void Initialize();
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
};

} // namespace brindle

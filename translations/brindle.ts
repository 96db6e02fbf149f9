<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Brindle Html Editor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>An unknown error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Controls</name>
    <message>
        <source>Menu bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More buttons of %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileManager</name>
    <message>
        <source>File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Directories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>List Files of Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Make Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FindReplaceDialogs</name>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find &quot;%1&quot; in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replaced 1 occurrence.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replaced %1 occurrences.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FrameWindow</name>
    <message>
        <source>Brindle Html Editor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Brindle Html Editor Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InternalLinkDialog</name>
    <message>
        <source>Select Target ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hypertext Target ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewFile</name>
    <message>
        <source>Cannot write the preview copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the preview copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TagHelper</name>
    <message>
        <source>The tag builder failed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TargetDialog</name>
    <message>
        <source>Enter Target ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TemplateChooser</name>
    <message>
        <source>Choose a template</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::PageCheck</name>
    <message>
        <source>Comment not closed: &quot;/*&quot; without &quot;*/&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block not closed: &quot;{&quot; without &quot;}&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;}&quot; without &quot;{&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>String not closed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TAboutDlg</name>
    <message>
        <source>%1 version %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TDifferencesDialog</name>
    <message>
        <source>Recovered Text of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;On disk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Recovered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no file on disk, or it cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next Change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines marked - are only on disk, + only in the recovered text, ~ differ between the two.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recovered text is the same as the file on disk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Change %1 of %n.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brindle::TEditForm</name>
    <message>
        <source>%1 is shown without colours: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not UTF-8 (line %2 holds the first byte that is not), so it was read as Windows-1252; saving keeps its bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is read-only.
Save it under another name?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML (*.htm *.html)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style sheets (*.css)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Templates (*.tpl)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ASP (*.asp)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is set to read-only.
Try again with a different file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You must save file &apos;%1&apos; before you can browse it!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser could be started to show %1.

Install a web browser (for example the firefox-esr or chromium package) and the xdg-utils package, which hands pages to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot make a temporary folder for the preview copy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read back the preview copy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot find a free name for the preview copy in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Context menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go to Line...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Insert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Special Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Te&amp;xt File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Meta Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Internal Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;External Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&amp;ocal Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tags</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Center</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Absolute to Relative</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Relative to Absolute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Check Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check &amp;Links...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save changes to %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passed the start of %1; searched on from the end.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passed the end of %1; searched on from the top.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It is too large to edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system watches no more files for this program: changes other programs make are looked for when a window gets the focus and before saving.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was deleted by another program. Save writes it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has been replaced by a symbolic link to %2. Save will ask first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program and has been reloaded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 was changed by another program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take the file&apos;s text; Undo brings yours back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Ours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep your text; the next save overwrites the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be reloaded. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 now contains NUL bytes and cannot be reloaded as text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has been replaced by a symbolic link to %2 since it was opened. Saving would write to %2.

Overwrite it anyway, reload the file from disk (your changes are lost), or save your version under another name?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has been changed by another program since it was opened or saved.

Overwrite it with your version, reload it from disk (your changes are lost), or save your version under another name?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Page: %1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Page: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved text cannot be kept for recovery after a crash: the recovery folder %1 cannot be written (%2). Save your documents often.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document has no BODY start tag to replace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The BODY start tag does not close within %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not every target could be listed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This document has no targets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No target is selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TFindInFilesDialog</name>
    <message>
        <source>Fi&amp;nd what:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;place with:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File &amp;types:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match &amp;whole word only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Regular e&amp;xpression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the replacement, \1 or $1 stands for the first group.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder to search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace in Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find in Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Show Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no folder &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TFindInFilesPanel</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Replace Ticked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n occurrence(s) to replace</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n occurrence(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> in %n file(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>; %n file(s) searched</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n binary</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not regular</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n unreadable</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>; skipped: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line:Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - open in the editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n more occurrence(s), replaced while the file is ticked</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more occurrence(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>changed since the search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its encoding cannot hold the new text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>read-only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not changed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>replaced %n</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Replaced %n occurrence(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> in %n file(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s) not changed.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>brindle::TFrameForm</name>
    <message>
        <source>Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Outline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Live &amp;Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <extracomment>A document&apos;s caption where two open documents share a file name: the file name and the end of its folder&apos;s path.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ln %1, Col %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find in F&amp;iles...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace in File&amp;s...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find in Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace in Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link changed to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check &amp;Spelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spelling &amp;language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no dictionary installed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch your browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch tags helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch link helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an internal link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch image helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch table helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch font helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch list helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch meta tags helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a new document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an existing document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save current document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print current document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut selected text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy selected text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste contents of the clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete current selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a bold tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an italics tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an underlined tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an H1 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an H2 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an H3 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an H4 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an H5 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an H6 tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a center tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an paragraph tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an line break tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an HR tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp;as...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer setup...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Classic font sizes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Live colouring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Word wrap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show white &amp;space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line &amp;numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;urrent line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;hange marks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fol&amp;ding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;olours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Classic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tag case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As in the &amp;document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Lower case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Upper case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Indentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indent with &amp;tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;%1 columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Arrange icons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ta&amp;bbed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Helpers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Document commands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file of preferences; this session&apos;s choices are not kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No template was selected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 does not exist yet. It will be created when you save it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list of open documents could not be written to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not reopened, no longer there: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::THelpWindow</name>
    <message>
        <source>Cannot find the help file %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TLinkCheckPanel</name>
    <message>
        <source>Missing file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Missing target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Case differs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Outside the site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>External (not checked)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No page links here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools &gt; Check Links checks the links of the site&apos;s pages.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fix link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking the links below %1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2 files, %3 links, %4 problems (%5 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> - cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (and %1 more)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link at line %1, column %2 has changed since the check: check the links again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changed to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go to the link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change to %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TOutlineModel</name>
    <message>
        <source>(empty heading %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heading %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At-rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style or script element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Function</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Class</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TPageCheckPanel</name>
    <message numerus="yes">
        <source>%n error(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warning(s)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools &gt; Check Page (F7) lists the faults of the current document here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the running check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No accessibility checks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessibility: priority 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessibility: priorities 1 and 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessibility: priorities 1 to 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML Tidy&apos;s accessibility checks (WCAG priorities) in the next check of a page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessibility checks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The checked document was closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no errors or warnings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2. Double-click a line to go there.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TPageCheckRun</name>
    <message numerus="yes">
        <source>The check took longer than %n second(s) and was stopped.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The page checker (brindle-pagecheck) is not installed beside the editor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page checker %1 could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTML Tidy stopped without finishing the check (it crashed). A page that nests elements very deeply, such as thousands of tags left open, can do this.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The check failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TRecoveryDialog</name>
    <message>
        <source>Recovered Texts</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Unsaved changes to %n document(s) were recovered from a session that ended unexpectedly. Choose for each whether to restore it, discard it or keep it for the next start.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Document</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (damaged)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recovery file %1 is damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore the Readable Part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep for Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View Differences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Discard All...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Apply Choices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep All for &amp;Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Discard the unsaved changes to all %n document(s)? They cannot be brought back.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Discard All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TSaveChangesDlg</name>
    <message numerus="yes">
        <source>Unsaved changes in %n document(s). Save the checked ones before exiting?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Save All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Discard All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save Selected</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TSiteFolderDlg</name>
    <message>
        <source>Check Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Site folder: every page and style sheet below it is checked</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TSourceAids</name>
    <message>
        <source>Toggle Co&amp;mment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Go to Matc&amp;hing Tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Ele&amp;ment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TSpellChecking</name>
    <message>
        <source>Check Spelling: no spelling dictionary is installed (install a hunspell dictionary, such as hunspell-en-us)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Spelling: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no suggestions)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &quot;%1&quot; to dictionary</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TTemplateDialog</name>
    <message>
        <source>The Templates folder was not found (looked in: %1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TTypingAids</name>
    <message>
        <source>Cl&amp;ose tags automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Co&amp;mplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Complete &amp;while typing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Element names after &amp;&lt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Attributes after a space in a tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character &amp;references after &amp;&amp;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Style sheet properties and values</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::TyfAboutBox</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::BodyDialog</name>
    <message>
        <source>Body Tag Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Background:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Links:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visited links:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A&amp;ctive links:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Background Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.gif *.svg *.webp);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a picture behind the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background &amp;picture:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Attributes (bgcolor, text...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Style attribute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write as:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A style attribute cannot set link colours: they stay attributes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The document has no BODY start tag to replace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text of the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A visited link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An active link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::BuilderDialog</name>
    <message>
        <source>Pre&amp;view</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::ColourEdit</name>
    <message>
        <source>#rrggbb or a colour name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::FontDialog</name>
    <message>
        <source>Font Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a font, or a list of them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 to 7, +1, or a CSS size: 14px, 1.2em</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FONT sizes 1 to 7 (3 is normal), or relative ones such as +1; CSS sizes are turned into the nearest FONT size.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;FONT tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;SPAN with a style attribute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ace:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Si&amp;ze:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write as:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quick brown fox</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::GridPicker</name>
    <message>
        <source>Click to choose the number of rows and columns</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::ImageDialog</name>
    <message>
        <source>Image Tag Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.gif *.svg *.webp);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a file or an address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep proportions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Original Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>what the picture shows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Decorative: it needs no text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No alternative text: describe the picture, or mark it decorative.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>shown when the mouse rests on it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load when scrolled &amp;near</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Source:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Si&amp;ze:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Alternative text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Border:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ali&amp;gn:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a picture to see it here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The size of a picture that is not a local file cannot be read: enter it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no file %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 × %2 pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>written as %1 × %2 for its @%3x name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture has no alternative text, which screen readers and search engines use in its place. Insert it without one?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::LinkDialog</name>
    <message>
        <source>Link Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Page, file or anchor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;E-mail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telep&amp;hone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link to a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link to a file, written relative to the document&apos;s folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the address, when left empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>shown when the mouse rests on the link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the same window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep target and rel for the next links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Subject:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Message:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Te&amp;xt:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tar&amp;get:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rel:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Address:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>https://..., a file, or #anchor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name@example.com</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Number:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+44 20 7946 0018</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link to a File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web pages (*.htm *.html *.php *.asp);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::ListDialog</name>
    <message>
        <source>List Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Unordered (bullets)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Ordered (numbers)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Definitions (terms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numbering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1, 2, 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a, b, c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A, B, C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>i, ii, iii</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I, II, III</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Count &amp;down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Items, one a line:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A tab separates a term from its definition.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank lines are left out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::MetaDialog</name>
    <message>
        <source>Meta Tag Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a sentence or two shown under the page&apos;s link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>words separated by commas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ro&amp;bots:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;fresh:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>this page, or go to this address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(already in the page)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;haracter set:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>V&amp;iewport:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Description:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keywords:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Theme colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Referrer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Generator:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the title shown when the page is shared</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the page&apos;s canonical address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the full address of a picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shared links show the title, description and picture given here. Addresses should be absolute.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Graph / Twitter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::ReferenceModel</name>
    <message>
        <source>legacy form, no semicolon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Character</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::TableDialog</name>
    <message>
        <source>Table Builder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Rows:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colu&amp;mns:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First row is a &amp;header row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First column is a header &amp;column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pixels or a percentage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ption:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Border:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cell &amp;padding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cell &amp;spacing:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Width:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selection fills %1 × %2 cells.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 × %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::TagHelperDialog</name>
    <message>
        <source>Tag Helper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special &amp;Characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search elements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search by name, character or code: eacute, é, U+E9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Insert as:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hexadecimal code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;%1&gt;  %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An empty element: it goes after the selection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selection goes inside the element.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No element matches the search.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No character matches the search.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::taglib::UrlEdit</name>
    <message>
        <source>&amp;Browse...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::ui</name>
    <message>
        <source>Brindle Html Editor</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::ui::TRichEdit</name>
    <message>
        <source>It is a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have no permission to open it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too large to edit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read file &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 contains NUL bytes and cannot be edited as text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The conversion failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colours do not match the text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot save &quot;%1&quot;. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is read-only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be written completely.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>brindle::ui::TTextSearch</name>
    <message>
        <source>There is nothing to find.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The regular expression has a mistake at %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

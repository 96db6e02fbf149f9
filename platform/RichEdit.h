// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text control: a plain-text editor whose characters carry display formats (font,
// size, bold, italic, underline, colour) kept in a layer beside the text. The file on disk
// is always plain text; loading a file whose extension has a registered conversion shows
// the RTF that conversion makes, in its colours.
//
// Positions are 0-based and count each line break as the two characters CR LF; text read
// back has CR LF line breaks. Changing formats never fires OnChange, never marks the
// document modified and never enters the undo history.
#pragma once

#include "colouring/ColourSchemes.h"
#include "colouring/LiveColouring.h"
#include "colouring/RtfReader.h"
#include "core/TextEncoding.h"
#include "tools/FoldScan.h"

#include <sys/stat.h>

#include <QColor>
#include <QPalette>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTextEdit>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class QIODevice;
class QPrinter;
class QTextBlock;
class QTimer;

namespace brindle {
class TConversion;
}

namespace brindle::ui {

class TRichEdit;
class FormatLayer;

// Raised by loading and saving; what() is the message for the user (UTF-8).
class ERichEditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by LoadFromFile for a file that is not text (it holds zero bytes). Nothing of it is
// loaded; the caller should leave no window that could save over the file.
class ENotTextError : public ERichEditError {
public:
    using ERichEditError::ERichEditError;
};

// A save refused because the file has no write permission for this user.
class EReadOnlyError : public ERichEditError {
public:
    using ERichEditError::ERichEditError;
};

// Font styles, to be or-ed.
enum TFontStyle : unsigned {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
};
using TFontStyles = unsigned;

// Parts of a format, to be or-ed, for RestyleRange.
enum TFormatPart : unsigned {
    fpName = 1,
    fpSize = 2,
    fpStyle = 4,
    fpColor = 8,
    fpAll = 15,
};

// FindText options, to be or-ed.
enum TSearchType : unsigned {
    stWholeWord = 1,
    stMatchCase = 2,
};
using TSearchTypes = unsigned;

// The character attributes of the selection (SelAttributes) or the control's defaults
// (DefAttributes). Reading the selection's gives the format of its first character (of the
// character before the caret when nothing is selected); each setter applies at once to the
// whole selection, or to the defaults.
class TTextAttributes {
public:
    QString Name() const;
    void SetName(const QString& name);
    int Size() const; // points
    void SetSize(int points);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    QColor Color() const;
    void SetColor(const QColor& color);
    // All four at once.
    TextFormat Format() const;
    void SetFormat(const TextFormat& format);
    // Copies every attribute of other (SelAttributes().Assign(DefAttributes()) resets the
    // selection to the defaults).
    void Assign(const TTextAttributes& other);

private:
    friend class TRichEdit;
    TTextAttributes(TRichEdit& owner, bool selection) : FOwner(owner), FSelection(selection) {}
    TRichEdit& FOwner;
    bool FSelection;
};

// What the text area shows besides the text. A gutter at its left edge holds the numbers of
// the file's lines (a long line held in pieces has one number), the caret's highlighted; a
// mark beside each line changed since the document was last unmodified (loaded or saved;
// undoing back to that state clears them too); and a marker on each line that opens a region
// that folds. None of it is part of the text: it never enters the undo history, the formats
// or the modified state.
struct TViewOptions {
    bool wordWrap = true;     // long lines wrap at the window's edge
    bool whiteSpace = false;  // tabs, spaces ending a line and line ends are drawn
    bool lineNumbers = false; // in the gutter
    bool currentLine = false; // the caret's line has a background of its own
    bool changeMarks = false; // in the gutter
    bool folding = false;     // markers in the gutter fold and unfold regions
    bool operator==(const TViewOptions&) const = default;
};

// What SaveToFile did besides writing the file.
struct TSaveResult {
    // The document's encoding could not hold some character, so the file was written in
    // UTF-8 (and the document is UTF-8 from now on); Notice says so for the user.
    bool switchedToUtf8 = false;
    QString notice;
};

class TRichEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TRichEdit(QWidget* parent = nullptr);
    ~TRichEdit() override;

    // --- Files -------------------------------------------------------------------------
    // Loads the file, replacing the document: detects its encoding and line breaks, and
    // unless PlainText is on runs the conversion registered for its extension and shows the
    // RTF it gives in its formats. Clears the undo history and the modified state; the caret
    // goes to 0. Raises ERichEditError when the file cannot be read, or holds a zero byte
    // ("<name> contains NUL bytes and cannot be edited as text"); the document is then empty.
    // A conversion that fails (a line too long for its tokenizer) does not fail the load: the
    // file is shown uncoloured and LastLoadNote() tells why.
    void LoadFromFile(const QString& fileName);
    // Loads a file's bytes as LoadFromFile loads the file fileName names (its extension
    // chooses the conversion), in encoding when given, else in the one the bytes show.
    void LoadFromBytes(std::string bytes, const QString& fileName,
                       std::optional<TextEncoding> encoding = std::nullopt);
    // Whether the last load showed the file in the conversion's formats, and when a
    // conversion existed but could not be used, why not ("Line too long"); empty otherwise.
    bool LastLoadColoured() const { return FLastLoadColoured; }
    QString LastLoadNote() const { return FLastLoadNote; }
    // The status of the file as the last successful LoadFromFile read it.
    const struct stat& LoadedStat() const { return FLoadedStat; }
    // A digest of the bytes the last LoadFromFile read or the last SaveToFile wrote (empty
    // before either): what the file held when the document last matched it.
    const QByteArray& FileDigest() const { return FFileDigest; }
    static QByteArray ContentDigest(std::string_view bytes);

    // Writes the document's plain text to the file atomically in the document's encoding and
    // line breaks, keeping the file's permissions; a symbolic link is followed and its target
    // replaced. Raises ERichEditError on failure; the old file is then left whole. Does not
    // change Modified (the caller clears it).
    TSaveResult SaveToFile(const QString& fileName);
    // Writes bytes over the file as SaveToFile does, without a control: atomically, or in
    // place when a new file could not keep what the old one had (other names, owner, a folder
    // that cannot be written); a symbolic link is followed; mode and owner are kept. Raises
    // EReadOnlyError for a read-only file and ERichEditError for other failures, the old file
    // then left whole.
    static void WriteFileBytes(const QString& fileName, const std::string& bytes);

    // The bytes SaveToFile would write now, and the encoding they are in: the document's,
    // or UTF-8 when that cannot hold some character.
    std::string SavedBytes(TextEncoding* encoding = nullptr) const;

    // The document's text and each line's break, taken in a few milliseconds even for a
    // large document, so that encoding it (the slow part of SavedBytes) can be done on
    // another thread by EncodeSnapshot. Blocks are separated by U+2029 in text; breaks has
    // one entry per block, None where nothing follows it in the file (the last block, or a
    // long line's piece that goes on in the next block).
    struct TTextSnapshot {
        QString text;
        std::vector<QString> blocks; // when not empty, each block's text in place of text
        std::vector<LineBreak> breaks;
        TextEncoding encoding = TextEncoding::Utf8;
        // The whole text in one string, the blocks parted by U+2029 as in the document's raw
        // text, whichever way it was taken; safe on any thread.
        QString Joined() const;
    };
    TTextSnapshot TextSnapshot() const;
    // On: keeps a copy of each block's text, built in short slices on the event loop and then
    // following every edit, so that TextSnapshot takes the text of even a large document
    // without reading all of it. Off frees the copy.
    void KeepTextCopy(bool on);
    // True when TextSnapshot takes the text from the copy: it is built and up to date.
    bool TextCopyReady() const;
    // The bytes SavedBytes gives for the snapshot's document; safe on any thread.
    static std::string EncodeSnapshot(const TTextSnapshot& snapshot,
                                      TextEncoding* encoding = nullptr);

    // Encoding and line-break style used for saving; set by loading (a new document is UTF-8
    // with LF). The style is that of the file's first line break and is used for new lines;
    // lines read from a file keep their own breaks.
    TextEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TextEncoding encoding) { FEncoding = encoding; }
    LineBreak LineBreakStyle() const { return FLineBreak; }
    void SetLineBreakStyle(LineBreak lb);

    // While on, LoadFromFile shows every file as plain text.
    bool PlainText() const { return FPlainText; }
    void SetPlainText(bool on) { FPlainText = on; }
    // While on, LoadFromFile colours pages with their style sheets and scripts, and scripts,
    // as the editor shows them (EditorLanguage) rather than as the syntax filters do.
    bool EmbeddedColouring() const { return FEmbedded; }
    void SetEmbeddedColouring(bool on) { FEmbedded = on; }

    // --- Text --------------------------------------------------------------------------
    // The whole document with CR LF line breaks.
    QString Text() const;
    // Replaces the document with text (CR LF, LF or CR breaks) in the default format;
    // clears undo and modified.
    void SetText(const QString& text);
    // Replaces the document with an RTF document's text and formats; clears undo and
    // modified. Raw bytes above 7F are read as raw says.
    void SetRtf(std::string_view rtf, RawByteEncoding raw = RawByteEncoding::Windows1252);
    // Length of Text().
    int TextLength() const;
    void Clear();

    // Lines (without their breaks).
    int LineCount() const;
    QString Line(int index) const;
    QStringList Lines() const;
    // Length of line index, without its break.
    int LineLength(int index) const;
    // Index of the line holding position pos.
    int LineFromChar(int pos) const;
    // Position of the first character of line index.
    int LineStart(int index) const;
    // True when the document's block (a piece of a long line) has no line break after it: its
    // line goes on in the next block.
    bool BlockContinues(int block) const;
    // Copies the characters at positions [first, first + count) to out (line breaks as CR LF);
    // the range must lie within the text.
    void ReadText(int32_t first, int32_t count, char16_t* out) const;

    // --- Selection ---------------------------------------------------------------------
    int SelStart() const;
    // Puts the caret at pos (clamped to the text), with no selection.
    void SetSelStart(int pos);
    int SelLength() const;
    // Selects length characters from SelStart (cut at the end of the text).
    void SetSelLength(int length);
    // Selects [start, start + length) (the caret at the end of it).
    void SetSelection(int start, int length);
    QString SelText() const;
    // A cursor of the document selecting [start, start + length) in these positions: edits
    // made with it are made as typing makes them (grouped into one undo step between the
    // document's beginEditBlock and endEditBlock), and it can mark text for SetMarks.
    QTextCursor CursorFor(int start, int length = 0) const;
    // Marks drawn over the text without changing it (no undo step, no OnChange, not
    // modified), in groups: each owner sets its own group's and leaves the others'.
    void SetMarks(int group, const QList<QTextEdit::ExtraSelection>& marks);
    QList<QTextEdit::ExtraSelection> MarksOf(int group) const;
    // The owners' groups; a later group is drawn over an earlier one.
    enum MarkGroup : int { MatchingMarks = 20, SpellingMarks = 30 };
    // The selection as saving writes it: each line break as its line's own (LF, CR LF or
    // CR), a new line's as the document's style.
    QString SelTextAsSaved() const;
    // Replaces the selection with text, as typing does: undoable, marks the document
    // modified, fires OnChange; the new text takes the control's default attributes.
    void SetSelText(const QString& text);
    // Replaces the length characters at each of matches (rising, not overlapping) with text
    // as one undoable change that fires OnChange once and marks the document modified. The
    // text around keeps its formats; the new text takes the control's default attributes. The
    // caret goes after the last replacement.
    void ReplaceMatches(const std::vector<int32_t>& matches, int32_t length, const QString& text);
    // The same for ranges each with its own length and text.
    struct TReplacement {
        int32_t start = 0;
        int32_t length = 0;
        QString text;
    };
    void ReplaceRanges(const std::vector<TReplacement>& replacements);
    // Replaces the whole text with text as one undoable change, as a paste of it over
    // everything would: OnChange once, each line keeping its own break ("\r\n", "\n" or
    // "\r"), the new text in the formats of rtf (its raw bytes UTF-8), or in the live
    // colouring's while that is on. The caret ends at the end.
    void ReplaceAllText(const QString& text, std::string_view rtf);
    void SelectAll();
    // Deletes the selection (nothing when there is none).
    void ClearSelection();
    // While on, the selection is not drawn (for work that selects text and puts it back).
    void HideSelection(bool hide);

    TTextAttributes& SelAttributes() { return FSelAttributes; }
    TTextAttributes& DefAttributes() { return FDefAttributes; }

    // Gives [start, start + length) the parts of format named by parts, without an undo
    // step, without OnChange and without marking the document modified.
    void RestyleRange(int start, int length, const TextFormat& format, unsigned parts = fpAll);
    // Format of the character at pos, in its classic colour, and the colour role that gives
    // its colour on screen (None: its own colour, set by hand or pasted).
    TextFormat FormatAt(int pos) const;
    ColourRole RoleAt(int pos) const;

    // --- Colour scheme -----------------------------------------------------------------
    // The colours the text area shows: its background, selection and the colour of each
    // role. The document keeps roles, so a change recolours it without an undo step, without
    // OnChange and without marking it modified. What leaves the control (RTF, printing)
    // keeps the classic colours on white. Classic by default, whatever the desktop's palette.
    void SetColourScheme(SchemeId scheme);
    SchemeId ColourScheme() const { return FScheme; }

    // Position of the first match of text lying wholly in [start, start + length), or -1.
    int FindText(const QString& text, int start, int length, TSearchTypes options) const;

    // --- Editing -----------------------------------------------------------------------
    bool Modified() const;
    void SetModified(bool modified);
    // Undo and redo put back the text and the formats it had before or after the step; the
    // restyles of the change notice they fire do nothing.
    void Undo();
    bool CanUndo() const;
    void Redo();
    bool CanRedo() const;
    void ClearUndo();
    // Cut and copy put plain text and RTF of the selection with its formats on the clipboard.
    void CutToClipboard();
    void CopyToClipboard();
    // Replaces the selection with the clipboard's content: its RTF in its formats when the
    // clipboard holds RTF, else its plain text. The new lines take the document's line-break
    // style, or the text's own breaks when the clipboard marks them so (HasOwnLineBreaks).
    void PasteFromClipboard();
    // Replaces the selection with an RTF document's text in its formats as a paste does (one
    // undo step, OnChange once, the caret after it), leaving the clipboard alone. Raw bytes
    // above 7F are read as UTF-8.
    void InsertRtf(std::string_view rtf);
    // Colours text dropped from elsewhere or pasted with the middle button (the primary
    // selection) as a paste would, giving an RTF document whose raw bytes are UTF-8. When
    // set, such text goes in only this way and data without text is refused; a drag inside
    // the control keeps its formats.
    std::function<std::string(const QString& text)> ColourForeignText;

    // The selection (or everything) as a complete RTF document, every character above ASCII
    // as a \u escape.
    std::string SelRtf() const;
    std::string DocumentRtf() const;
    // Characters [from, to) of the document as HTML: a <pre> in the control's font family
    // and size holding a <span> with inline styles (colour, weight, slant, underline, and the
    // size where the formats show sizes) for each run of one format.
    QString HtmlOf(int from, int to) const;

    // Prints the whole document with its formats; title names the print job.
    void Print(const QString& title, QPrinter& printer);

    // --- Live colouring ----------------------------------------------------------------
    // While a language is set, the formats follow the text: after every change, the lines
    // it touched and whatever it changed further on get the formats that opening the text
    // as that language gives. The lines on screen are coloured at once, the rest in slices on
    // the event loop. Formats are then set by nothing else: RestyleRange and the selection's
    // attribute setters do nothing, and inserted RTF comes in as text. None turns it off;
    // the formats then stay as they are.
    void SetLiveColouring(LiveLanguage language);
    LiveLanguage LiveColouring() const;
    // Whether the whole text has the formats; CompleteLiveColouring colours the rest now.
    bool LiveColouringDone() const;
    void CompleteLiveColouring();

    // --- Display font ------------------------------------------------------------------
    // Shows the whole document in font: the formats then give colour, weight and slant only,
    // and with classicSizes also their sizes. The control's default attributes keep their
    // colour and style but no longer change the font's family or size. Printing follows.
    void SetDisplayFont(const QFont& font, bool classicSizes);
    bool HasDisplayFont() const { return FHasDisplayFont; }
    bool ClassicSizes() const { return FClassicSizes; }

    // --- View ----------------------------------------------------------------------------
    void SetViewOptions(const TViewOptions& options);
    const TViewOptions& ViewOptions() const { return FViewOptions; }
    // The gutter (zero wide while it has nothing to show).
    QWidget* Gutter() const { return FGutter; }
    // The language whose regions fold (None: nothing folds).
    void SetFoldLanguage(FoldLanguage language);
    // The regions that fold, in lines, as the last scan found them: the scan runs once the
    // text has been left alone for a moment; UpdateFolds runs it now.
    // The scan that follows typing reads the text on another thread, and its regions are
    // taken only when the text did not change meanwhile (else it runs again).
    const std::vector<FoldRegion>& FoldRegions() const { return FFolds; }
    void UpdateFolds();
    // Whether the regions are those of the text as it is now.
    bool FoldRegionsCurrent() const { return !FFoldsStale; }
    // Folds or unfolds the region opening on line; false when none opens there. A folded
    // region's lines stay in the text (find, replace, save and print see them); putting the
    // caret in them or changing them unfolds it.
    bool Fold(int line);
    bool Unfold(int line);
    bool IsFolded(int line) const;
    void UnfoldAll();
    // Whether line is hidden in a folded region.
    bool LineHidden(int line) const;
    // Whether line was changed since the document was last unmodified.
    bool LineChanged(int line) const;
    // What the gutter shows beside the blocks on screen between viewport heights top and
    // bottom: for each block its place, its line's number where the line starts in it (0 in
    // the other pieces of a long line), whether it holds the caret's line, is changed, and
    // opens a region that folds (1) or is folded (2).
    struct TGutterRow {
        int top = 0;
        int height = 0;
        int rowHeight = 0; // of its first row, where the number and fold marker go
        int number = 0;
        bool current = false;
        bool changed = false;
        int fold = 0;
    };
    std::vector<TGutterRow> GutterRows(int top, int bottom) const;

signals:
    // The text changed (typing, deleting, undo, paste, SetSelText). Never fired by loading,
    // SetText or a change of formats.
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TTextAttributes;
    friend class FormatLayer;
    friend class TGutter;

    // The lines' lengths may be given when known; with cont, lengths are those of the pieces
    // of long lines (see CutLongLines), and cont tells which piece goes on in the next. With
    // cutIn, text already holds a "\n" after each piece that goes on (see WithCuts).
    void ResetDocument(const QString& text, std::vector<LineBreak> breaks,
                       const std::vector<RtfIndexedRun>* runs = nullptr,
                       const std::vector<int32_t>* fmtMap = nullptr,
                       const std::vector<int32_t>* lengths = nullptr,
                       const std::vector<uint8_t>* cont = nullptr, bool cutIn = false);
    // breaks, when given and as many as the RTF's lines, are those of the new lines.
    void InsertRtfAtSelection(std::string_view rtf, RawByteEncoding raw,
                              const std::vector<LineBreak>* breaks = nullptr);
    void InsertPlainAtSelection(const QString& text);
    // Ends a stretch begun by ++FChangeBlock, firing the OnChange held back in it, if any.
    void EndChangeBlock();
    void ApplyAttributes(bool selection, const TextFormat& format, unsigned parts);
    int32_t DocFormatAt(int docPos) const;
    QString DocText(int from, int to, bool ownBreaks = false) const;
    std::string RtfOf(int from, int to) const;
    // The text of [from, to) ("\n" for a line break) with the runs of its formats.
    void RunsOf(int from, int to, std::u16string& text, std::vector<FormatRun>& runs) const;
    std::string EncodedText(TSaveResult* result) const;
    struct Converted {
        std::unique_ptr<char[]> data;
        size_t size = 0;
    };
    static Converted Convert(const std::function<std::unique_ptr<TConversion>()>& conversion,
                             std::string_view bytes);
    // Undoes or redoes a step, with the formats the step's lines had.
    void ReplayStep(bool undoing);
    // Live colouring's bookkeeping: lines [first, oldLast] became [first, last] (all: every
    // line is new); LiveRun colours at once what the screen shows, then goes on in slices.
    void LiveReset();
    void LiveLinesChanged(int first, int oldLast, int last, bool all);
    void LiveRun(int layoutLine);
    bool LiveChunk(size_t want, int layoutLine, bool& changed);
    void LiveFlush(bool& changed);
    struct LiveState;
    // The copy KeepTextCopy keeps: old blocks [first, oldLast] became [first, last].
    struct TextCopy;
    void CopyChanged(int first, int oldLast, int last);
    void CopyRestart();
    void CopySlice();
    // Gives the widget the scheme's background, text and selection colours.
    void ApplySchemePalette();
    // Control position to document position and back, through the format layer's map.
    int ToDocPos(int pos) const;
    int FromDocPos(int pos) const;

    std::unique_ptr<FormatLayer> FLayer;
    bool FHasDisplayFont = false;
    bool FClassicSizes = false;
    TTextAttributes FSelAttributes;
    TTextAttributes FDefAttributes;
    TextEncoding FEncoding = TextEncoding::Utf8;
    LineBreak FLineBreak = LineBreak::Lf;
    bool FPlainText = false;
    bool FEmbedded = false;
    bool FLastLoadColoured = false;
    QString FLastLoadNote;
    struct stat FLoadedStat {}; // the file's status when LoadFromFile read it
    QByteArray FFileDigest;
    int FChangeBlock = 0;    // > 0 while OnChange is held back
    bool FOwnInsert = false; // PasteFromClipboard or a drag inside the control is inserting
    bool FChangePending = false;
    bool FSelectionHidden = false;
    bool FPainting = false; // inside paintEvent
    SchemeId FScheme = SchemeId::Classic;
    uint32_t FDefaultColour = 0; // of the defaults, 0xRRGGBB as it leaves the control
    QObject* FLayout = nullptr;
    std::unique_ptr<LiveState> FLive;
    std::map<int, QList<QTextEdit::ExtraSelection>> FMarks;
    std::unique_ptr<TextCopy> FCopy;

    // The view's furniture (RichEditView.cpp).
    void InitView();
    void ViewContentsChange(int from, int removed, int added);
    void ViewCaretMoved();
    void UpdateGutterWidth();
    int GutterWidthFor() const;
    void PaintGutter(QPaintEvent* event);
    void GutterPressed(const QPoint& at);
    QRect CurrentLineRect() const;
    // Drawn over the text in area: the white space shown (tabs, spaces ending a line, line
    // ends) and the mark after a line whose folded region hides the lines below it.
    void PaintViewMarks(const QRect& area);
    // The region opening on line, or nullptr.
    const FoldRegion* FoldAt(int line) const;
    // The block of the first line region hides, which keeps its folded flag.
    QTextBlock FirstHidden(const FoldRegion& region) const;
    // Shows and hides the blocks of lines [from, to] as the folded regions want them. Over the
    // whole text (the default) it also drops the flags no folded region accounts for any more.
    void ApplyFolds(int from = 0, int to = std::numeric_limits<int>::max());
    void ScanFoldsInBackground();
    void TakeFolds(std::vector<FoldRegion> regions);
    // Unfolds every folded region whose hidden lines meet [first, last].
    bool UnfoldAround(int first, int last);
    TViewOptions FViewOptions;
    QWidget* FGutter = nullptr;
    FoldLanguage FFoldLanguage = FoldLanguage::None;
    std::vector<FoldRegion> FFolds;
    QTimer* FFoldTimer = nullptr;
    int FFoldLineCount = 0;     // the lines the regions were counted in
    bool FAnyFolded = false;    // some region may be folded (false: none is)
    bool FFoldsStale = false;   // the text changed since the last scan
    uint64_t FEdits = 0;        // changes of the text, counted
    std::thread FFoldThread;    // the background scan
    bool FFoldScanning = false; // some block is hidden or
                                // flagged as a folded region's opener
    int FCaretLine = -1;        // the line the gutter shows as the caret's
    int FLinesComing = 0;       // lines of a text being put in, for the gutter's width
    QRect FCurrentLineRect;     // where the current line's background was drawn
};

} // namespace brindle::ui

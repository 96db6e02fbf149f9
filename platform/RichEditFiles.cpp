// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a file into the control, coloured by its conversion, and saving its text with
// the file's encoding and line breaks.
#include "platform/RichEdit.h"

#include "colouring/EmbeddedColouring.h"

#include "platform/FormatLayer.h"

#include "core/Conversion.h"
#include "core/RegularFile.h"
#include "core/Streams.h"
#include "platform/Testing.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTextBlock>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brindle::ui {

namespace {

// Cuts runs over a text into the runs of its lines, which have the given lengths and a "\n"
// after each but the last; the run at a line's end colours its line break. With cont the
// lengths are those of pieces of lines, and a piece that goes on in the next has no "\n".
// Formats stay as the runs give them.
std::vector<std::vector<Run>> RunsByLine(const std::vector<RtfIndexedRun>& runs,
                                         const std::vector<int32_t>& lengths,
                                         const std::vector<uint8_t>* cont) {
    std::vector<std::vector<Run>> lines(lengths.size());
    if (runs.empty())
        return lines;
    int32_t lineStart = 0;
    size_t run = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const int32_t end = lineStart + lengths[i];
        const bool goesOn = cont && (*cont)[i];
        while (run + 1 < runs.size() && runs[run + 1].start <= lineStart)
            ++run;
        for (size_t r = run; r < runs.size() && runs[r].start <= end - (goesOn ? 1 : 0); ++r)
            PushRun(lines[i], Run{std::max(runs[r].start, lineStart) - lineStart, runs[r].format});
        lineStart = end + (goesOn ? 0 : 1);
    }
    return lines;
}

// The system's description of an error number, in the user's language when it has one.
QString SystemErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file could not be opened, as a sentence for the user, from the system's error.
QString OpenFailure(int error) {
    switch (error) {
    case EISDIR:
        return QCoreApplication::translate("brindle::ui::TRichEdit", "It is a folder.");
    case ENOENT:
        return QCoreApplication::translate("brindle::ui::TRichEdit", "It does not exist.");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("brindle::ui::TRichEdit",
                                           "You have no permission to open it.");
    default:
        return SystemErrorText(error);
    }
}

qint64 RealWrite(QIODevice& file, const char* data, qint64 size) {
    return file.write(data, size);
}

// Writes bytes over the file in place, keeping its inode, links, owner and mode. The old
// content is first copied to a private file (beside the file when its folder can be written,
// otherwise in the user's cache folder) and synced; should the new content fail to go in,
// the old is written back. The copy goes once the new content is synced. Returns 0 or the
// error number.
int WriteInPlace(const QByteArray& target, const std::string& bytes) {
    std::string oldBytes;
    int error = 0;
    if (ReadRegularFile(target.toStdString(), oldBytes, SIZE_MAX / 2, error) != ReadFailure::None)
        return error != 0 ? error : EIO;
    const int fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    auto writeAll = [](int out, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n =
                ::pwrite(out, data.data() + done, data.size() - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            done += static_cast<size_t>(n);
        }
        return ::ftruncate(out, static_cast<off_t>(data.size())) == 0 && ::fsync(out) == 0 ? 0
                                                                                           : errno;
    };
    const QFileInfo info(QFile::decodeName(target));
    QString folder = info.absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                 QStringLiteral("/brindle");
        QDir().mkpath(folder);
    }
    QByteArray backupName = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() +
                                              QStringLiteral(".old-XXXXXX"));
    const int backup = ::mkostemp(backupName.data(), O_CLOEXEC); // 0600
    if (backup < 0) {
        error = errno;
        ::close(fd);
        return error;
    }
    error = writeAll(backup, oldBytes);
    ::close(backup);
    if (error == 0) {
        error = writeAll(fd, bytes);
        if (error != 0 && writeAll(fd, oldBytes) != 0) {
            ::close(fd);
            return error; // the copy of the old content stays where it is
        }
    }
    ::close(fd);
    ::unlink(backupName.constData());
    return error;
}

} // namespace

void TRichEdit::LoadFromFile(const QString& fileName) {
    FLastLoadColoured = false;
    FLastLoadNote.clear();
    std::string bytes;
    {
        const QString shown = QDir::toNativeSeparators(fileName);
        int error = 0;
        const ReadFailure failure = ReadRegularFile(QFile::encodeName(fileName).toStdString(),
                                                    bytes, INT32_MAX / 2 - 1, error, &FLoadedStat);
        auto fail = [&](const QString& message) {
            Clear();
            throw ERichEditError(message.toStdString());
        };
        switch (failure) {
        case ReadFailure::None:
            break;
        case ReadFailure::CannotOpen:
            fail(tr("Cannot open file \"%1\". %2").arg(shown, OpenFailure(error)));
            break;
        case ReadFailure::NotRegular:
            if (QFileInfo(fileName).isDir())
                fail(tr("Cannot open file \"%1\". %2").arg(shown, OpenFailure(EISDIR)));
            fail(tr("%1 is not a regular file").arg(shown));
            break;
        case ReadFailure::TooLarge:
        case ReadFailure::Grew:
            fail(tr("\"%1\" is too large to edit.").arg(shown));
            break;
        case ReadFailure::CannotRead:
            fail(tr("Cannot read file \"%1\". %2").arg(shown, SystemErrorText(error)));
            break;
        }
    }
    FFileDigest = ContentDigest(bytes);
    LoadFromBytes(std::move(bytes), fileName);
}

void TRichEdit::LoadFromBytes(std::string bytes, const QString& fileName,
                              std::optional<TextEncoding> knownEncoding) {
    FLastLoadColoured = false;
    FLastLoadNote.clear();
    auto notText = [&] {
        Clear();
        throw ENotTextError(tr("%1 contains NUL bytes and cannot be edited as text")
                                .arg(QDir::toNativeSeparators(fileName))
                                .toStdString());
    };
    const TextEncoding fileEncoding = knownEncoding ? *knownEncoding : DetectEncoding(bytes);
    TextEncoding encoding = fileEncoding; // of bytes from here on
    if (IsUtf16(fileEncoding)) {
        // The conversions read UTF-8: the text goes on as UTF-8, and saving writes it back
        // in the file's UTF-16.
        const std::u16string units = DecodeText(
            std::string_view(bytes).substr(EncodingPrefixLength(fileEncoding)), fileEncoding);
        if (units.find(u'\0') != std::u16string::npos)
            notText();
        std::string utf8;
        EncodeText(units, TextEncoding::Utf8, utf8);
        bytes = std::move(utf8);
        encoding = TextEncoding::Utf8;
    } else if (std::memchr(bytes.data(), 0, bytes.size())) {
        notText();
    }
    const std::string_view body = std::string_view(bytes).substr(EncodingPrefixLength(encoding));

    // Colours from the conversion registered for the extension, made on a thread of their
    // own while the text is decoded and Qt takes it in. A syntax filter's colours are read
    // straight from its tokens over the decoded text, block by block; any other conversion's
    // RTF is read and checked against the decoded text, and cut into the runs of each line.
    TConversionClass conversion;
    LiveLanguage language = LiveLanguage::None;
    if (!FPlainText) {
        const std::string name = QFile::encodeName(fileName).toStdString();
        conversion = FindConversionFormat(name);
        if (conversion)
            language = LanguageOf(*conversion());
        if (FEmbedded)
            language = EditorLanguage(language, name);
    }
    QString text;
    std::vector<int32_t> lengths; // of the lines
    std::vector<int32_t> pieces;  // of the lines, long ones cut into pieces
    std::vector<uint8_t> cont;    // whether each piece goes on in the next
    bool cut = false;
    bool cutIn = false; // text holds a "\n" after each piece that goes on
    std::vector<std::vector<Run>> lineRuns;
    std::vector<LiveScanState> scans; // of the blocks, as the live colouring keeps them
    std::vector<TextFormat> formats;
    std::vector<ColourRole> roles; // of formats, when they are a syntax filter's
    bool matches = false;
    bool madeColours = false;
    QString failure;
    // The regions that fold, found in the decoded text while it is at hand, so that no
    // scan has to copy the whole document once it is loaded.
    const FoldLanguage foldLanguage =
        FViewOptions.folding && !FPlainText ? FFoldLanguage : FoldLanguage::None;
    std::vector<FoldRegion> folds;
    bool madeFolds = false;
    {
        std::promise<bool> textReady;
        std::future<bool> textReadyLater = textReady.get_future();
        std::jthread worker;
        if (language != LiveLanguage::None) {
            worker = std::jthread([&] {
                try {
                    if (!textReadyLater.get())
                        return;
                    const std::vector<int32_t>& blocks = cut ? pieces : lengths;
                    lineRuns.resize(blocks.size());
                    scans.assign(blocks.size(), 0);
                    size_t given = 0;
                    LiveStyleText(
                        language,
                        std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                                            static_cast<size_t>(text.size())),
                        blocks,
                        [&](size_t block, LiveScanState scan,
                            const std::vector<LiveStyleRun>& runs) {
                            std::vector<Run>& out = lineRuns[block];
                            out.reserve(runs.size());
                            for (const LiveStyleRun& run : runs)
                                out.push_back(Run{run.start, run.style});
                            scans[block] = scan;
                            ++given;
                        },
                        cut ? &cont : nullptr);
                    formats = LiveStylesFor(language).formats;
                    roles = LiveStylesFor(language).roles;
                    madeColours = true;
                    matches = given == blocks.size();
                } catch (const std::exception& e) {
                    failure = QString::fromUtf8(e.what());
                }
            });
        } else if (conversion) {
            worker = std::jthread([&, encoding] {
                try {
                    const Converted converted = Convert(conversion, bytes);
                    const std::string_view rtf(converted.data.get(), converted.size);
                    if (!textReadyLater.get() || !rtf.starts_with("{\\rtf"))
                        return;
                    const std::u16string_view expected(
                        reinterpret_cast<const char16_t*>(text.constData()),
                        static_cast<size_t>(text.size()));
                    RtfIndexedContent content = CheckRtfText(
                        rtf,
                        encoding == TextEncoding::Windows1252 ? RawByteEncoding::Windows1252
                                                              : RawByteEncoding::Utf8,
                        expected, encoding == TextEncoding::Utf8Bom, matches);
                    madeColours = true;
                    if (!matches)
                        return;
                    lineRuns =
                        RunsByLine(content.runs, cut ? pieces : lengths, cut ? &cont : nullptr);
                    formats = std::move(content.formats);
                } catch (const std::exception& e) {
                    failure = QString::fromUtf8(e.what());
                } catch (...) {
                    failure = tr("The conversion failed");
                }
            });
        }
        // However this block is left, the thread is not kept waiting.
        bool released = false;
        auto release = [&](bool ready) {
            if (!released) {
                released = true;
                textReady.set_value(ready);
            }
        };
        const auto guard = qScopeGuard([&] { release(false); });

        // Decode, then turn every line break into "\n", noting how the file wrote it.
        text.resize(static_cast<qsizetype>(body.size()));
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        const size_t decoded = DecodeText(body, encoding, out);
        if (language != LiveLanguage::None || !conversion)
            std::string().swap(bytes); // the file's bytes are no longer needed
        std::vector<LineBreak> breaks;
        size_t w = 0;
        size_t r = 0;
        size_t lineStart = 0;
        while (r < decoded) {
            // A stretch without line breaks, moved down over the CRs dropped before it.
            const size_t s = r;
            while (r < decoded &&
                   (out[r] > u'\r' ? out[r] != 0x2029 : out[r] != u'\n' && out[r] != u'\r'))
                ++r;
            if (w != s)
                std::memmove(out + w, out + s, (r - s) * sizeof(char16_t));
            w += r - s;
            if (r >= decoded)
                break;
            const char16_t ch = out[r++];
            if (ch == u'\n') {
                breaks.push_back(LineBreak::Lf);
            } else if (ch == u'\r') {
                if (r < decoded && out[r] == u'\n') {
                    ++r;
                    breaks.push_back(LineBreak::CrLf);
                } else {
                    breaks.push_back(LineBreak::Cr);
                }
            } else {
                breaks.push_back(LineBreak::ParaSep);
            }
            lengths.push_back(static_cast<int32_t>(w - lineStart));
            out[w++] = u'\n';
            lineStart = w;
        }
        lengths.push_back(static_cast<int32_t>(w - lineStart));
        text.resize(static_cast<qsizetype>(w));
        cut = CutLongLines(reinterpret_cast<const char16_t*>(text.constData()), lengths, pieces,
                           cont);
        // The text of the blocks, the uncut one let go; a conversion's RTF is checked against
        // the uncut text.
        cutIn = cut && (language != LiveLanguage::None || !conversion);
        if (cutIn)
            text = WithCuts(text, pieces, cont);
        // From here on the text is only read, here and by the threads.
        release(true);
        std::jthread foldWorker;
        if (foldLanguage != FoldLanguage::None && !cut)
            foldWorker = std::jthread([&] {
                try {
                    folds = ScanFolds(
                        foldLanguage,
                        std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()),
                                            static_cast<size_t>(text.size())));
                    madeFolds = true;
                } catch (...) {
                    // The scan after loading finds them.
                }
            });

        FEncoding = fileEncoding;
        FLineBreak = LineBreak::Lf;
        for (LineBreak b : breaks)
            if (b == LineBreak::Lf || b == LineBreak::CrLf || b == LineBreak::Cr) {
                FLineBreak = b;
                break;
            }
        ResetDocument(text, std::move(breaks), nullptr, nullptr, cut ? &pieces : &lengths,
                      cut ? &cont : nullptr, cutIn);
    }
    if (madeFolds && foldLanguage == FFoldLanguage) {
        FFoldTimer->stop();
        TakeFolds(std::move(folds));
    }
    const bool coloured = madeColours && matches && lineRuns.size() == FLayer->FBlocks.size();
    if (coloured) {
        std::vector<int32_t> fmtMap;
        fmtMap.reserve(formats.size());
        for (size_t i = 0; i < formats.size(); ++i)
            fmtMap.push_back(
                FLayer->Intern(formats[i], i < roles.size() ? roles[i] : ColourRole::None));
        for (size_t i = 0; i < lineRuns.size(); ++i) {
            BlockInfo& b = FLayer->FBlocks[i];
            b.runs = std::move(lineRuns[i]);
            for (Run& run : b.runs)
                run.fmt = fmtMap[static_cast<size_t>(run.fmt)];
            if (b.runs.size() == 1 && b.runs.front().fmt == 0)
                b.runs.clear();
            b.applied = false;
            if (!scans.empty())
                b.scan = scans[i];
        }
        if (language != LiveLanguage::None) {
            // The live colouring has nothing to read again.
            FLayer->FScannedAs = language;
            if (LiveColouring() == language)
                LiveReset();
        }
        viewport()->update();
    } else if (madeColours) {
        FLastLoadNote = tr("Colours do not match the text");
    } else {
        FLastLoadNote = failure;
    }
    FLastLoadColoured = coloured;
}

// Runs a conversion over a file's bytes and returns what it hands out.
TRichEdit::Converted
TRichEdit::Convert(const std::function<std::unique_ptr<TConversion>()>& conversion,
                   std::string_view bytes) {
    // Room for what HTML usually grows to; pages of it never written are never touched.
    Converted out;
    size_t capacity = bytes.size() * 2 + (1 << 16);
    out.data.reset(new char[capacity]);
    std::unique_ptr<TConversion> conv = conversion();
    TViewStream stream(bytes);
    for (;;) {
        if (capacity - out.size < (1 << 16)) {
            std::unique_ptr<char[]> bigger(new char[capacity * 2]);
            std::memcpy(bigger.get(), out.data.get(), out.size);
            out.data = std::move(bigger);
            capacity *= 2;
        }
        const size_t ask = std::min<size_t>(capacity - out.size, INT32_MAX);
        const int32_t got =
            conv->ConvertReadStream(stream, out.data.get() + out.size, static_cast<int32_t>(ask));
        if (got <= 0)
            break;
        out.size += static_cast<size_t>(got);
    }
    return out;
}

TSaveResult TRichEdit::SaveToFile(const QString& fileName) {
    TSaveResult result;
    const std::string bytes = EncodedText(&result);
    WriteFileBytes(fileName, bytes);
    if (result.switchedToUtf8)
        FEncoding = TextEncoding::Utf8;
    FFileDigest = ContentDigest(bytes);
    return result;
}

void TRichEdit::WriteFileBytes(const QString& fileName, const std::string& bytes) {
    // A symbolic link stays a link: its target is what gets replaced.
    QString target = fileName;
    const QFileInfo info(fileName);
    if (info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        target = canonical.isEmpty() ? info.symLinkTarget() : canonical;
    }
    const QFileInfo targetInfo(target);
    auto fail = [&](const QString& why) {
        throw ERichEditError(tr("Cannot save \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(fileName), why)
                                 .toStdString());
    };
    // Each failure names its cause from the system's error number (a full disk, a quota, a
    // read-only file system, a permission) rather than a generic text.
    auto why = [](int error, const QString& otherwise) {
        return error != 0 ? SystemErrorText(error) : otherwise;
    };
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    const bool exists = ::stat(targetName.constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (exists && ((old.st_mode & 0222) == 0 || ::access(targetName.constData(), W_OK) != 0))
        throw EReadOnlyError(
            tr("%1 is read-only.").arg(QDir::toNativeSeparators(fileName)).toStdString());
    // A new file replaces the old one by a rename when that keeps everything the old one had;
    // a file with other names (hard links), an owner or group this user cannot give a new
    // file, or a folder this user cannot write is written in place instead.
    const bool root = ::geteuid() == 0;
    const bool inPlace =
        exists &&
        (old.st_nlink > 1 || (!root && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) ||
         ::access(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), W_OK) != 0);
    if (inPlace) {
        const int error = WriteInPlace(targetName, bytes);
        if (error != 0)
            fail(why(error, QString()));
    } else {
        QSaveFile file(target);
        errno = 0;
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            const int error = errno;
            fail(why(error, file.errorString()));
        }
        if (exists) {
            const int fd = file.handle();
            if (fd >= 0) {
                if (root) [[maybe_unused]]
                    const int chowned = ::fchown(fd, old.st_uid, old.st_gid);
                ::fchmod(fd, old.st_mode & 07777); // after fchown, which drops set-id bits
            } else {
                file.setPermissions(targetInfo.permissions());
            }
        }
        const char* p = bytes.data();
        qint64 left = static_cast<qint64>(bytes.size());
        while (left > 0) {
            const qint64 chunk = std::min<qint64>(left, 1 << 20);
            const auto writer = testing::CurrentSaveWriter();
            errno = 0;
            const qint64 written = (writer ? writer : &RealWrite)(file, p, chunk);
            if (written != chunk) {
                const int error = errno;
                const QString text = file.errorString();
                file.cancelWriting();
                fail(
                    why(error, written < 0 || text.isEmpty() || file.error() == QFileDevice::NoError
                                   ? tr("The file could not be written completely.")
                                   : text));
            }
            p += chunk;
            left -= chunk;
        }
        errno = 0;
        if (!file.commit()) {
            const int error = errno;
            fail(why(error, file.errorString()));
        }
        // Qt's permissions have no set-id bits: put the old mode (and, for the superuser,
        // owner) on the new file by its name, which is now the one just written.
        if (exists) {
            struct stat now {};
            if (::stat(targetName.constData(), &now) == 0) {
                if (root && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) [[maybe_unused]]
                    const int chowned = ::chown(targetName.constData(), old.st_uid, old.st_gid);
                ::chmod(targetName.constData(), old.st_mode & 07777);
            }
        }
    }
}

QByteArray TRichEdit::ContentDigest(std::string_view bytes) {
    return QCryptographicHash::hash(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
        QCryptographicHash::Sha256);
}

// The file's bytes for the document: its encoding, each line's own break.
std::string TRichEdit::EncodedText(TSaveResult* result) const {
    auto encodeAll = [this](TextEncoding encoding, std::string& out) {
        out.assign(EncodingPrefix(encoding));
        const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
        size_t i = 0;
        QString line;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++i) {
            // A long line's pieces are encoded together, whole.
            line += FileText(b);
            if (FLayer->Continues(static_cast<int>(i)) && b.next().isValid())
                continue;
            const std::u16string_view view(reinterpret_cast<const char16_t*>(line.constData()),
                                           static_cast<size_t>(line.size()));
            if (!EncodeText(view, encoding, out))
                return false;
            LineBreak brk = i < blocks.size() ? blocks[i].brk : FLineBreak;
            if (!b.next().isValid())
                brk = LineBreak::None;
            else if (brk == LineBreak::None)
                brk = FLineBreak;
            if (!EncodeText(LineBreakText(brk), encoding, out))
                return false;
            line.clear();
        }
        return true;
    };
    std::string bytes;
    bytes.reserve(static_cast<size_t>(document()->characterCount()) + 16);
    if (!encodeAll(FEncoding, bytes)) {
        encodeAll(TextEncoding::Utf8, bytes);
        if (result) {
            result->switchedToUtf8 = true;
            result->notice = QStringLiteral(
                "The document holds characters that Windows-1252 cannot store, so it was "
                "saved in UTF-8.");
        }
    }
    return bytes;
}

void TRichEdit::KeepTextCopy(bool on) {
    if (!on) {
        FCopy.reset();
        return;
    }
    if (FCopy)
        return;
    FCopy = std::make_unique<TextCopy>();
    FCopy->timer.setSingleShot(true);
    connect(&FCopy->timer, &QTimer::timeout, this, [this] { CopySlice(); });
    FCopy->timer.start(0);
}

bool TRichEdit::TextCopyReady() const {
    return FCopy && !FCopy->timer.isActive() &&
           FCopy->blocks.size() == static_cast<size_t>(document()->blockCount());
}

void TRichEdit::CopyRestart() {
    if (!FCopy)
        return;
    std::vector<QString>().swap(FCopy->blocks);
    FCopy->timer.start(0);
}

void TRichEdit::CopySlice() {
    // A slice takes blocks for about two milliseconds, so that keys typed meanwhile wait no
    // longer than that.
    constexpr qint64 kSliceNs = 2'000'000;
    QElapsedTimer clock;
    clock.start();
    std::vector<QString>& blocks = FCopy->blocks;
    const QTextDocument* doc = document();
    if (blocks.size() > static_cast<size_t>(doc->blockCount()))
        blocks.clear(); // lost count: start again
    if (blocks.empty())
        blocks.reserve(static_cast<size_t>(doc->blockCount()));
    QTextBlock b = doc->findBlockByNumber(static_cast<int>(blocks.size()));
    for (int n = 0; b.isValid(); b = b.next()) {
        blocks.push_back(FileText(b));
        if (++n % 64 == 0 && clock.nsecsElapsed() >= kSliceNs)
            break;
    }
    if (b.isValid() || blocks.size() != static_cast<size_t>(doc->blockCount()))
        FCopy->timer.start(0);
}

void TRichEdit::CopyChanged(int first, int oldLast, int last) {
    if (!FCopy)
        return;
    std::vector<QString>& blocks = FCopy->blocks;
    const auto f = static_cast<size_t>(first);
    // Blocks not copied yet are taken as they are when their turn comes.
    if (f >= blocks.size())
        return;
    const QTextDocument* doc = document();
    const size_t copiedEnd = std::min(blocks.size(), static_cast<size_t>(oldLast) + 1);
    std::vector<QString> fresh;
    fresh.reserve(static_cast<size_t>(last - first + 1));
    QTextBlock b = doc->findBlockByNumber(first);
    for (int n = first; n <= last && b.isValid(); ++n, b = b.next())
        fresh.push_back(FileText(b));
    if (copiedEnd <= static_cast<size_t>(oldLast)) {
        // The change reaches past the copied blocks: the copy now ends with it.
        blocks.resize(f);
        blocks.insert(blocks.end(), std::make_move_iterator(fresh.begin()),
                      std::make_move_iterator(fresh.end()));
    } else {
        const auto at = blocks.begin() + static_cast<ptrdiff_t>(f);
        const size_t same = std::min(fresh.size(), copiedEnd - f);
        std::move(fresh.begin(), fresh.begin() + static_cast<ptrdiff_t>(same), at);
        if (same < copiedEnd - f)
            blocks.erase(at + static_cast<ptrdiff_t>(same),
                         blocks.begin() + static_cast<ptrdiff_t>(copiedEnd));
        else
            blocks.insert(blocks.begin() + static_cast<ptrdiff_t>(copiedEnd),
                          std::make_move_iterator(fresh.begin() + static_cast<ptrdiff_t>(same)),
                          std::make_move_iterator(fresh.end()));
    }
}

QString TRichEdit::TTextSnapshot::Joined() const {
    if (blocks.empty())
        return text;
    qsizetype size = qsizetype(blocks.size()) - 1;
    for (const QString& block : blocks)
        size += block.size();
    QString all;
    all.reserve(size);
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i > 0)
            all += QChar::ParagraphSeparator;
        all += blocks[i];
    }
    return all;
}

TRichEdit::TTextSnapshot TRichEdit::TextSnapshot() const {
    TTextSnapshot snapshot;
    snapshot.encoding = FEncoding;
    const QTextDocument* doc = document();
    if (TextCopyReady()) {
        // The strings are shared with the copy, not copied: the edits that follow put new
        // strings in the copy's place and leave these to the snapshot.
        snapshot.blocks = FCopy->blocks;
    } else {
        // One copy of the document's buffer; only lines that hold stand-ins for frame marks
        // are read block by block, as FileText puts the marks back.
        snapshot.text = doc->toRawText();
        const std::u16string_view all(reinterpret_cast<const char16_t*>(snapshot.text.constData()),
                                      static_cast<size_t>(snapshot.text.size()));
        if (HasFrameMarkStandIns(all)) {
            QString text;
            text.reserve(snapshot.text.size());
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
                if (b != doc->begin())
                    text += QChar::ParagraphSeparator;
                text += FileText(b);
            }
            snapshot.text = std::move(text);
        }
    }
    const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
    const int count = doc->blockCount();
    snapshot.breaks.resize(static_cast<size_t>(count), LineBreak::None);
    for (int i = 0; i + 1 < count; ++i) {
        if (FLayer->Continues(i))
            continue;
        const size_t n = static_cast<size_t>(i);
        const LineBreak brk = n < blocks.size() ? blocks[n].brk : FLineBreak;
        snapshot.breaks[n] = brk == LineBreak::None ? FLineBreak : brk;
    }
    return snapshot;
}

std::string TRichEdit::EncodeSnapshot(const TTextSnapshot& snapshot, TextEncoding* encoding) {
    const std::u16string_view all(reinterpret_cast<const char16_t*>(snapshot.text.constData()),
                                  static_cast<size_t>(snapshot.text.size()));
    auto encodeAll = [&](TextEncoding to, std::string& out) {
        out.assign(EncodingPrefix(to));
        std::u16string line;
        size_t at = 0;
        for (size_t i = 0; i < snapshot.breaks.size(); ++i) {
            if (!snapshot.blocks.empty()) {
                if (i < snapshot.blocks.size())
                    line.append(reinterpret_cast<const char16_t*>(snapshot.blocks[i].constData()),
                                static_cast<size_t>(snapshot.blocks[i].size()));
            } else {
                size_t end = all.find(u'\u2029', at);
                if (end == std::u16string_view::npos)
                    end = all.size();
                line.append(all.substr(at, end - at));
                at = std::min(end + 1, all.size());
            }
            const bool last = i + 1 == snapshot.breaks.size();
            // A long line's pieces are encoded together, whole.
            if (snapshot.breaks[i] == LineBreak::None && !last)
                continue;
            if (!EncodeText(line, to, out))
                return false;
            if (!last && !EncodeText(LineBreakText(snapshot.breaks[i]), to, out))
                return false;
            line.clear();
        }
        return true;
    };
    std::string bytes;
    bytes.reserve(all.size() + 16);
    TextEncoding used = snapshot.encoding;
    if (!encodeAll(used, bytes)) {
        used = TextEncoding::Utf8;
        encodeAll(used, bytes);
    }
    if (encoding)
        *encoding = used;
    return bytes;
}

std::string TRichEdit::SavedBytes(TextEncoding* encoding) const {
    TSaveResult result;
    std::string bytes = EncodedText(&result);
    if (encoding)
        *encoding = result.switchedToUtf8 ? TextEncoding::Utf8 : FEncoding;
    return bytes;
}

} // namespace brindle::ui

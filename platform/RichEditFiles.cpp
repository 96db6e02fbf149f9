// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a file into the control, coloured by its conversion, and saving its text with
// the file's encoding and line breaks.
#include "platform/RichEdit.h"

#include "platform/FormatLayer.h"

#include "core/Conversion.h"
#include "core/Streams.h"
#include "platform/Testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTextBlock>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

namespace brindle::ui {

namespace {

// Cuts runs over a text into the runs of its lines, which have the given lengths and a "\n"
// after each but the last; the run at a line's end colours its line break. Formats stay as
// the runs give them.
std::vector<std::vector<Run>> RunsByLine(const std::vector<RtfIndexedRun>& runs,
                                         const std::vector<int32_t>& lengths) {
    std::vector<std::vector<Run>> lines(lengths.size());
    if (runs.empty())
        return lines;
    int32_t lineStart = 0;
    size_t run = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const int32_t end = lineStart + lengths[i];
        while (run + 1 < runs.size() && runs[run + 1].start <= lineStart)
            ++run;
        for (size_t r = run; r < runs.size() && runs[r].start <= end; ++r)
            PushRun(lines[i], Run{std::max(runs[r].start, lineStart) - lineStart, runs[r].format});
        lineStart = end + 1;
    }
    return lines;
}

// Why file, named fileName, could not be opened, as a sentence for the user.
QString OpenFailure(const QString& fileName, const QFileDevice& file) {
    const QFileInfo info(fileName);
    if (info.isDir())
        return QCoreApplication::translate("brindle::ui::TRichEdit", "It is a folder.");
    if (!info.exists())
        return QCoreApplication::translate("brindle::ui::TRichEdit", "It does not exist.");
    if (!info.isReadable())
        return QCoreApplication::translate("brindle::ui::TRichEdit",
                                           "You have no permission to open it.");
    return file.errorString();
}

qint64 RealWrite(QIODevice& file, const char* data, qint64 size) {
    return file.write(data, size);
}

} // namespace

void TRichEdit::LoadFromFile(const QString& fileName) {
    FLastLoadColoured = false;
    FLastLoadNote.clear();
    std::string bytes;
    {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            Clear();
            throw ERichEditError(
                tr("Cannot open file \"%1\". %2")
                    .arg(QDir::toNativeSeparators(fileName), OpenFailure(fileName, file))
                    .toStdString());
        }
        const qint64 size = file.size();
        if (size >= INT32_MAX / 2) {
            Clear();
            throw ERichEditError(tr("\"%1\" is too large to edit.")
                                     .arg(QDir::toNativeSeparators(fileName))
                                     .toStdString());
        }
        bytes.resize(static_cast<size_t>(size));
        qint64 got = 0;
        while (got < size) {
            const qint64 n = file.read(bytes.data() + got, size - got);
            if (n <= 0)
                break;
            got += n;
        }
        if (got < size || file.error() != QFileDevice::NoError) {
            Clear();
            throw ERichEditError(tr("Cannot read file \"%1\". %2")
                                     .arg(QDir::toNativeSeparators(fileName), file.errorString())
                                     .toStdString());
        }
        // A file that grew while it was read: take the rest too.
        char more[65536];
        for (qint64 n; (n = file.read(more, sizeof more)) > 0;)
            bytes.append(more, static_cast<size_t>(n));
    }
    if (std::memchr(bytes.data(), 0, bytes.size())) {
        Clear();
        throw ENotTextError(tr("%1 contains NUL bytes and cannot be edited as text")
                                .arg(QDir::toNativeSeparators(fileName))
                                .toStdString());
    }

    const TextEncoding encoding = DetectEncoding(bytes);
    const std::string_view body = std::string_view(bytes).substr(EncodingPrefixLength(encoding));

    // Colours from the conversion registered for the extension. The conversion runs on a
    // thread of its own while the text is decoded and Qt takes it in; its RTF is then read
    // and checked against the decoded text, and cut into the runs of each line.
    TConversionClass conversion;
    if (!FPlainText)
        conversion = FindConversionFormat(QFile::encodeName(fileName).toStdString());
    QString text;
    std::vector<int32_t> lengths; // of the lines
    std::vector<std::vector<Run>> lineRuns;
    std::vector<TextFormat> formats;
    bool matches = false;
    bool gotRtf = false;
    QString failure;
    {
        std::promise<bool> textReady;
        std::future<bool> textReadyLater = textReady.get_future();
        std::jthread worker;
        if (conversion) {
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
                    gotRtf = true;
                    if (!matches)
                        return;
                    lineRuns = RunsByLine(content.runs, lengths);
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
        // From here on the text is only read, here and by the thread.
        release(true);
        if (!worker.joinable())
            std::string().swap(bytes); // the file's bytes are no longer needed

        FEncoding = encoding;
        FLineBreak = LineBreak::Lf;
        for (LineBreak b : breaks)
            if (b == LineBreak::Lf || b == LineBreak::CrLf || b == LineBreak::Cr) {
                FLineBreak = b;
                break;
            }
        ResetDocument(text, std::move(breaks), nullptr, nullptr, &lengths);
    }
    const bool coloured = gotRtf && matches && lineRuns.size() == FLayer->FBlocks.size();
    if (coloured) {
        std::vector<int32_t> fmtMap;
        fmtMap.reserve(formats.size());
        for (const TextFormat& f : formats)
            fmtMap.push_back(FLayer->Intern(f));
        for (size_t i = 0; i < lineRuns.size(); ++i) {
            BlockInfo& b = FLayer->FBlocks[i];
            b.runs = std::move(lineRuns[i]);
            for (Run& run : b.runs)
                run.fmt = fmtMap[static_cast<size_t>(run.fmt)];
            if (b.runs.size() == 1 && b.runs.front().fmt == 0)
                b.runs.clear();
            b.applied = false;
        }
        viewport()->update();
    } else if (gotRtf) {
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
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(file.errorString());
    if (targetInfo.exists())
        file.setPermissions(targetInfo.permissions());
    const char* p = bytes.data();
    qint64 left = static_cast<qint64>(bytes.size());
    while (left > 0) {
        const qint64 chunk = std::min<qint64>(left, 1 << 20);
        const auto writer = testing::CurrentSaveWriter();
        const qint64 written = (writer ? writer : &RealWrite)(file, p, chunk);
        if (written != chunk) {
            const QString why = file.errorString();
            file.cancelWriting();
            fail(written < 0 || why.isEmpty() || file.error() == QFileDevice::NoError
                     ? tr("The file could not be written completely.")
                     : why);
        }
        p += chunk;
        left -= chunk;
    }
    if (!file.commit())
        fail(file.errorString());
    if (result.switchedToUtf8)
        FEncoding = TextEncoding::Utf8;
    return result;
}

// The file's bytes for the document: its encoding, each line's own break.
std::string TRichEdit::EncodedText(TSaveResult* result) const {
    auto encodeAll = [this](TextEncoding encoding, std::string& out) {
        out.clear();
        if (encoding == TextEncoding::Utf8Bom)
            out = "\xEF\xBB\xBF";
        const std::vector<BlockInfo>& blocks = FLayer->FBlocks;
        size_t i = 0;
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++i) {
            const QString line = b.text();
            if (!EncodeText(std::u16string_view(reinterpret_cast<const char16_t*>(line.constData()),
                                                static_cast<size_t>(line.size())),
                            encoding, out))
                return false;
            LineBreak brk = i < blocks.size() ? blocks[i].brk : FLineBreak;
            if (!b.next().isValid())
                brk = LineBreak::None;
            else if (brk == LineBreak::None)
                brk = FLineBreak;
            if (!EncodeText(LineBreakText(brk), encoding, out))
                return false;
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

} // namespace brindle::ui

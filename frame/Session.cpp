// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Session.h"

#include "core/RegularFile.h"
#include "platform/RecoveryFiles.h"

#include <QFile>

namespace brindle {

namespace {

// The first line Format writes. Parse never checks it: the line splits at its first space into a
// key that matches no field, so it is passed over.
constexpr char kMagic[] = "BRINDLE SESSION 1";
// Far more than the file of any session; larger files are not read.
constexpr size_t kLargestFile = size_t(4) << 20;

// None, or any value outside the enum, is written as "none", which Parse reads back as None.
const char* ArrangementName(TSession::Arrangement a) {
    switch (a) {
    case TSession::Arrangement::Tiled:
        return "tiled";
    case TSession::Arrangement::Cascaded:
        return "cascaded";
    case TSession::Arrangement::None:
        break;
    }
    return "none";
}

} // namespace

QString TSession::FileName() {
    return ui::recovery::StateFolder() + QStringLiteral("/session");
}

// A document with its caret at 120 and the name "/home/a b.txt" gives the line "document 120
// /home/a%20b.txt". Slashes are left as they are, but spaces and line breaks are encoded.
QByteArray TSession::Format() const {
    // One field a line; a file name is percent-encoded, so that no name can break a line.
    QByteArray text(kMagic);
    text += '\n';
    text += QByteArray("arrangement ") + ArrangementName(Arranged) + '\n';
    text += "maximised " + QByteArray(Maximised ? "1" : "0") + '\n';
    text += "active " + QByteArray::number(Active) + '\n';
    for (const TSessionDocument& d : Documents)
        text += "document " + QByteArray::number(d.Caret) + ' ' +
                d.FileName.toUtf8().toPercentEncoding("/") + '\n';
    return text;
}

// Each line is split at its first space into a key and a value. Lines with no space, such as the
// empty one after the final line break, are skipped. A repeated key overwrites the earlier one,
// except that document lines add to the list.
TSession TSession::Parse(const QByteArray& text) {
    TSession session;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space < 0)
            continue;
        const QByteArray key = line.left(space);
        const QByteArray value = line.mid(space + 1);
        if (key == "arrangement") {
            session.Arranged = value == "tiled"      ? Arrangement::Tiled
                               : value == "cascaded" ? Arrangement::Cascaded
                                                     : Arrangement::None;
        } else if (key == "maximised") {
            session.Maximised = value == "1";
        } else if (key == "active") {
            bool ok = false;
            const int active = value.toInt(&ok);
            // A value that is not a number means no active document.
            session.Active = ok ? active : -1;
        } else if (key == "document") {
            const qsizetype gap = value.indexOf(' ');
            // A space at 0, or none at all, means there is no caret field, and the line is
            // dropped.
            if (gap <= 0)
                continue;
            const QString name =
                QString::fromUtf8(QByteArray::fromPercentEncoding(value.mid(gap + 1)));
            // A document line with an empty name is dropped.
            if (name.isEmpty())
                continue;
            bool ok = false;
            const int caret = value.left(gap).toInt(&ok);
            // A caret that is unreadable or not positive becomes 0, so "document -5 a" gives the
            // caret 0.
            session.Documents.append({name, ok && caret > 0 ? caret : 0});
        }
    }
    // Checked only after every line is read, because Format writes "active" before the documents.
    // With two documents, an active index of 2 becomes -1.
    if (session.Active >= session.Documents.size())
        session.Active = -1;
    return session;
}

std::optional<TSession> TSession::Read() {
    std::string bytes;
    int error = 0;
    // The name is converted to the platform's file-name encoding. Any read failure, such as a
    // missing file, a file that is not regular or one over kLargestFile, gives nullopt.
    if (ReadRegularFile(QFile::encodeName(FileName()).toStdString(), bytes, kLargestFile, error) !=
        ReadFailure::None)
        return std::nullopt;
    return Parse(QByteArray::fromStdString(bytes));
}

QString TSession::Write() const {
    const QByteArray text = Format();
    // The single chunk points into text, which lives until WriteAtomically returns. Its result, an
    // empty string or a reason, is passed on as is.
    return ui::recovery::WriteAtomically(FileName(),
                                         {std::string_view(text.constData(), size_t(text.size()))});
}

} // namespace brindle

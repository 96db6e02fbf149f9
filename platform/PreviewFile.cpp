// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PreviewFile.h"

#include "core/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brindle::ui {

namespace {

std::runtime_error FileError(const QString& what, const QString& fileName, int err) {
    return std::runtime_error(QStringLiteral("%1 %2: %3")
                                  .arg(what, fileName, QString::fromLocal8Bit(std::strerror(err)))
                                  .toStdString());
}

// Writes bytes to fd and closes it.
void WriteAll(int fd, const QByteArray& bytes, const QString& fileName) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            throw FileError(
                QCoreApplication::translate("PreviewFile", "Cannot write the preview copy"),
                fileName, err);
        }
        p += n;
        left -= n;
    }
    if (::close(fd) != 0)
        throw FileError(QCoreApplication::translate("PreviewFile", "Cannot write the preview copy"),
                        fileName, errno);
}

// One line of the list: the making run's process, the file's device and inode, its path.
struct ListEntry {
    long long pid = 0;
    unsigned long long dev = 0;
    unsigned long long ino = 0;
    std::string path;
};

std::vector<ListEntry> ReadList() {
    std::vector<ListEntry> entries;
    std::string data;
    int error = 0;
    if (ReadRegularFile(QFile::encodeName(PreviewFile::ListFileName()).toStdString(), data,
                        size_t(1) << 22, error) != ReadFailure::None)
        return entries;
    std::istringstream in(data);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        ListEntry e;
        if (fields >> e.pid >> e.dev >> e.ino && fields.get() == ' ' &&
            std::getline(fields, e.path) && !e.path.empty())
            entries.push_back(std::move(e));
    }
    return entries;
}

void WriteList(const std::vector<ListEntry>& entries) {
    const QString name = PreviewFile::ListFileName();
    QDir().mkpath(QFileInfo(name).absolutePath());
    std::string data;
    for (const ListEntry& e : entries)
        data += std::to_string(e.pid) + ' ' + std::to_string(e.dev) + ' ' + std::to_string(e.ino) +
                ' ' + e.path + '\n';
    QSaveFile file(name);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(data.data(), static_cast<qint64>(data.size()));
        file.commit();
    }
}

void ListAdd(const QByteArray& path, dev_t dev, ino_t ino) {
    if (path.contains('\n'))
        return;
    std::vector<ListEntry> entries = ReadList();
    entries.push_back({static_cast<long long>(::getpid()), static_cast<unsigned long long>(dev),
                       static_cast<unsigned long long>(ino), path.toStdString()});
    WriteList(entries);
}

void ListRemove(dev_t dev, ino_t ino) {
    std::vector<ListEntry> entries = ReadList();
    const auto gone = std::erase_if(entries, [&](const ListEntry& e) {
        return e.pid == ::getpid() && e.dev == static_cast<unsigned long long>(dev) &&
               e.ino == static_cast<unsigned long long>(ino);
    });
    if (gone)
        WriteList(entries);
}

} // namespace

QString PreviewFile::ListFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/brindle/previews.list");
}

void PreviewFile::RemoveLeftovers() {
    std::vector<ListEntry> entries = ReadList();
    if (entries.empty())
        return;
    std::vector<ListEntry> kept;
    for (const ListEntry& e : entries) {
        if (e.pid != ::getpid() && (::kill(static_cast<pid_t>(e.pid), 0) == 0 || errno == EPERM)) {
            kept.push_back(e); // that run is still going
            continue;
        }
        struct stat st {};
        if (::lstat(e.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<unsigned long long>(st.st_dev) == e.dev &&
            static_cast<unsigned long long>(st.st_ino) == e.ino)
            ::unlink(e.path.c_str());
    }
    WriteList(kept);
}

PreviewFile::Outcome PreviewFile::Write(const QString& path, const QByteArray& bytes, mode_t mode) {
    const QByteArray name = QFile::encodeName(path);
    mode &= 0666;
    if (FOwned) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == FDev &&
                st.st_ino == FIno) {
                // The document may have become private since the copy was made.
                if ((st.st_mode & 07777 & ~mode) != 0)
                    ::fchmod(fd, st.st_mode & mode & 0666);
                if (::ftruncate(fd, 0) != 0) {
                    const int err = errno;
                    ::close(fd);
                    throw FileError(
                        QCoreApplication::translate("PreviewFile", "Cannot write the preview copy"),
                        path, err);
                }
                WriteAll(fd, bytes, path);
                return Outcome::Written;
            }
            ::close(fd);
        }
        // The copy is gone or is no longer ours.
        FOwned = false;
        ListRemove(FDev, FIno);
        return Outcome::NameTaken;
    }
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int err = errno;
        if (err == EEXIST || err == ELOOP)
            return Outcome::NameTaken;
        throw FileError(
            QCoreApplication::translate("PreviewFile", "Cannot create the preview copy"), path,
            err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw FileError(
            QCoreApplication::translate("PreviewFile", "Cannot create the preview copy"), path,
            err);
    }
    FOwned = true;
    FDev = st.st_dev;
    FIno = st.st_ino;
    ListAdd(name, FDev, FIno);
    WriteAll(fd, bytes, path);
    return Outcome::Written;
}

void PreviewFile::Remove(const QString& path) {
    if (!FOwned)
        return;
    FOwned = false;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == FDev &&
        st.st_ino == FIno)
        ::unlink(name.constData());
    ListRemove(FDev, FIno);
}

} // namespace brindle::ui

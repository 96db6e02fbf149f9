// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PreviewFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::ui {

namespace {

// The message takes the form "what fileName: reason", with the reason taken from the system's
// error text.
std::runtime_error FileError(const QString& what, const QString& fileName, int err) {
    return std::runtime_error(QStringLiteral("%1 %2: %3")
                                  .arg(what, fileName, QString::fromLocal8Bit(std::strerror(err)))
                                  .toStdString());
}

// Writes bytes to fd and closes it.
void WriteAll(int fd, const QByteArray& bytes, const QString& fileName) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    // Partial writes move the pointer on and loop. An EINTR interruption retries. A write of zero
    // bytes is reported as EIO so that the loop cannot spin forever.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // The descriptor is closed on every path before anything is thrown, so the caller never
        // has to close it.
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
    // A close that fails is also reported as a failed write.
    if (::close(fd) != 0)
        throw FileError(QCoreApplication::translate("PreviewFile", "Cannot write the preview copy"),
                        fileName, errno);
}

} // namespace

PreviewFile::Outcome PreviewFile::Write(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    // The file is reopened without O_CREAT so that a copy that has vanished is not made again.
    // O_NOFOLLOW refuses a symbolic link at the name.
    if (FOwned) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            // The device and inode recorded when the file was created must match. Otherwise the
            // file at the name has been replaced, and it is left untouched.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == FDev &&
                st.st_ino == FIno) {
                // Truncating first means that a shorter text leaves no tail of the old bytes
                // behind.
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
        return Outcome::NameTaken;
    }
    // O_EXCL fails on anything already at the name. Combined with O_NOFOLLOW, a symbolic link
    // gives EEXIST or ELOOP, and both count as the name being taken.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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
    // The identity is recorded before the bytes go in. If writing then throws, the file is still
    // recognised as this object's by Write and Remove.
    FOwned = true;
    FDev = st.st_dev;
    FIno = st.st_ino;
    WriteAll(fd, bytes, path);
    return Outcome::Written;
}

void PreviewFile::Remove(const QString& path) {
    if (!FOwned)
        return;
    // Ownership ends here even when the file is not deleted.
    FOwned = false;
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // lstat does not follow links, so a symbolic link put at the name fails the regular-file test
    // and is not unlinked.
    if (::lstat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == FDev &&
        st.st_ino == FIno)
        ::unlink(name.constData());
}

} // namespace brindle::ui

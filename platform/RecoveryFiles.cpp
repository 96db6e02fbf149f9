// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RecoveryFiles.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brindle::ui::recovery {

namespace {

// Every recovery file starts with this line. A strict read refuses a file without it, while a
// lenient read takes such a file whole as text.
constexpr char kMagic[] = "BRINDLE RECOVERY 1\n";
// Recovery files end in this suffix. Their temporary files are named "." + name + the suffix +
// ".XXXXXX", which Leftovers matches.
constexpr char kSuffix[] = ".recovery";

QString Tr(const char* text) {
    return QCoreApplication::translate("brindle::ui::recovery", text);
}

// The sum is written in hex on the heading's "sum" line and compared by a strict read.
uint64_t Checksum(std::string_view data) {
    uint64_t h = 14695981039346656037ULL; // FNV-1a
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

const char* EncodingName(TextEncoding e) {
    // These names go on the "encoding" line. EncodingFromName maps them back, and an unknown name
    // makes a strict read call the heading incomplete.
    switch (e) {
    case TextEncoding::Utf8:
        return "utf-8";
    case TextEncoding::Utf8Bom:
        return "utf-8-bom";
    case TextEncoding::Windows1252:
        return "windows-1252";
    case TextEncoding::Utf16Le:
        return "utf-16le";
    case TextEncoding::Utf16Be:
        return "utf-16be";
    }
    // This is reached only for a value that is none of the listed ones.
    return "utf-8";
}

std::optional<TextEncoding> EncodingFromName(const QByteArray& name) {
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf8Bom, TextEncoding::Windows1252,
                           TextEncoding::Utf16Le, TextEncoding::Utf16Be})
        if (name == EncodingName(e))
            return e;
    return std::nullopt;
}

const char* BreakName(LineBreak b) {
    // None, Lf and ParaSep are all written as "lf". A read maps anything but "crlf" or "cr" to Lf,
    // so these come back as Lf.
    switch (b) {
    case LineBreak::CrLf:
        return "crlf";
    case LineBreak::Cr:
        return "cr";
    case LineBreak::None:
    case LineBreak::Lf:
    case LineBreak::ParaSep:
        break;
    }
    return "lf";
}

// This run's name among the files: its process number and a random part, so that a later
// run given the same process number never takes its files for its own.
const QString& RunId() {
    // The id is built once, on the first call. It is the process number, a dash and eight
    // zero-padded hex digits. It contains no '.', so Leftovers can read it back as the part of a
    // file name before the first dot.
    static const QString id =
        QStringLiteral("%1-%2")
            .arg(::getpid())
            .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return id;
}

// This run's lock: its descriptor (-1 while not held) and its file.
int gLockFd = -1;
QByteArray gLockName;

// Takes this run's lock, held until the process ends or lets it go (the kernel lets it go
// after a crash).
void HoldRunLock(const QString& folder) {
    // Once the lock is held, later calls do nothing. If opening or locking fails, gLockFd stays -1
    // and the next NewFileName tries again.
    if (gLockFd >= 0)
        return;
    const QByteArray name = QFile::encodeName(folder + u'/' + RunId() + QStringLiteral(".lock"));
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // LOCK_NB keeps this from blocking. A descriptor opened but not locked is closed again.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        gLockFd = fd; // the descriptor stays open for the lock's sake
        gLockName = name;
    } else if (fd >= 0) {
        ::close(fd);
    }
}

// Whether the run named id still runs: it holds its lock.
bool RunIsAlive(const QString& folder, const QString& id) {
    // This run counts as alive without touching its own lock file.
    if (id == RunId())
        return true;
    const QByteArray name = QFile::encodeName(folder + u'/' + id + QStringLiteral(".lock"));
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The run counts as alive only when the lock is refused with EWOULDBLOCK, meaning someone
    // holds it. If the lock is won, no run holds it, and closing the descriptor lets it go again.
    // A missing lock file or any other error counts as a run that has ended.
    const bool alive = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return alive;
}

} // namespace

QString StateFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME is used only when it is set and absolute; otherwise the path under the home
    // folder is used.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString folder = state + QStringLiteral("/brindle");
    // The folder is restricted to the owner only when it is created here; a folder that already
    // exists keeps its permissions.
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

QString Folder() {
    const QString folder = StateFolder() + QStringLiteral("/recovery");
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder;
}

// The run lock is taken before any file name is handed out, so other runs already see this run as
// alive when its first file appears. Handle 3 with part 2 gives "<run id>.3-2.recovery", and part
// 0 adds no part number.
QString NewFileName(uint32_t handle, int part) {
    const QString folder = Folder();
    HoldRunLock(folder);
    QString name = folder + u'/' + RunId() + u'.' + QString::number(handle);
    if (part > 0)
        name += u'-' + QString::number(part);
    return name + QLatin1String(kSuffix);
}

// The bytes go to a hidden temporary file in the same folder, are synced, and then renamed over
// the target, so a reader only ever sees an old or a new whole file. The result is empty on
// success, and otherwise the system's reason.
QString WriteAtomically(const QString& file, std::initializer_list<std::string_view> parts) {
    const QFileInfo info(file);
    QByteArray temp =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    // mkostemp replaces the XXXXXX in temp itself and creates the file exclusively.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // 0600
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    auto writeAll = [fd](const char* p, size_t n) {
        while (n > 0) {
            const ssize_t w = ::write(fd, p, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            p += w;
            n -= static_cast<size_t>(w);
        }
        return true;
    };
    // errno is cleared so that a failure that sets none, such as a zero-byte write, is reported as
    // EIO.
    errno = 0;
    bool ok = true;
    for (std::string_view part : parts)
        ok = ok && writeAll(part.data(), part.size());
    ok = ok && ::fsync(fd) == 0;
    // errno is read before close can change it.
    const int error = errno != 0 ? errno : EIO;
    ::close(fd);
    if (!ok || ::rename(temp.constData(), QFile::encodeName(file).constData()) != 0) {
        // When the writes succeeded, the failure came from rename, and errno still holds its
        // reason.
        const int why = ok ? errno : error;
        ::unlink(temp.constData());
        return QString::fromLocal8Bit(std::strerror(why));
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failing sync of the folder is not reported.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

namespace {

QString WriteNow(const QString& file, const Entry& entry) {
    // The heading is "key value" lines followed by a blank line, then the raw bytes. The name is
    // percent-encoded so that a newline in it cannot end its line. "length" and "sum" let a strict
    // read detect a short or damaged body.
    QByteArray data(kMagic);
    data += "name " + entry.documentName.toUtf8().toPercentEncoding() + '\n';
    data += QByteArray("encoding ") + EncodingName(entry.encoding) + '\n';
    data += QByteArray("break ") + BreakName(entry.lineBreak) + '\n';
    data += "saved " + QByteArray::number(entry.savedAt) + '\n';
    data += "length " + QByteArray::number(qulonglong(entry.bytes.size())) + '\n';
    data += "sum " + QByteArray::number(qulonglong(Checksum(entry.bytes)), 16) + '\n';
    data += '\n';

    return WriteAtomically(file,
                           {std::string_view(data.constData(), size_t(data.size())), entry.bytes});
}

// The thread that writes recovery files in the background, one job at a time, in the order
// asked for.
class Writer {
public:
    static Writer& Instance() {
        static Writer writer;
        return writer;
    }

    // FStop is set under the lock. Run returns only once the queue is empty, so the jobs still
    // queued are written before the join.
    ~Writer() {
        {
            const std::lock_guard lock(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        if (FThread.joinable())
            FThread.join(); // after the jobs still queued: their texts are wanted
    }

    void Queue(const QString& file, std::function<Entry()> make,
               std::function<void(const QString&)> done) {
        {
            const std::lock_guard lock(FMutex);
            // A job for the same file that has not yet begun is replaced, so only the newest text
            // is written. The thread is started on the first job.
            DropQueued(file);
            FJobs.push_back(Job{file, std::move(make), std::move(done)});
            if (!FThread.joinable())
                FThread = std::thread([this] { Run(); });
        }
        FWake.notify_all();
    }

    // Drops the jobs for file not yet begun and waits for the one under way; the file is
    // then the caller's while it holds the lock returned.
    std::unique_lock<std::mutex> Claim(const QString& file) {
        // The returned lock is FMutex itself. While the caller holds it, no job can start and no
        // Queue call can go through.
        std::unique_lock lock(FMutex);
        DropQueued(file);
        FIdle.wait(lock, [&] { return FRunning != file; });
        return lock;
    }

    void Settle(const QString& file) {
        std::unique_lock lock(FMutex);
        // The wait lasts until no job for file is queued or under way; it does not drop any job.
        FIdle.wait(lock, [&] {
            return FRunning != file && std::none_of(FJobs.begin(), FJobs.end(),
                                                    [&](const Job& j) { return j.file == file; });
        });
    }

private:
    struct Job {
        QString file;
        std::function<Entry()> make;
        std::function<void(const QString&)> done;
    };

    void DropQueued(const QString& file) {
        FJobs.erase(std::remove_if(FJobs.begin(), FJobs.end(),
                                   [&](const Job& j) { return j.file == file; }),
                    FJobs.end());
    }

    void Run() {
        std::unique_lock lock(FMutex);
        for (;;) {
            // The thread wakes on a stop or on a job. It returns only when the queue is empty, so
            // a stop with jobs left still writes them.
            FWake.wait(lock, [this] { return FStop || !FJobs.empty(); });
            if (FJobs.empty())
                return;
            Job job = std::move(FJobs.front());
            FJobs.pop_front();
            FRunning = job.file;
            lock.unlock();
            // make and done run on this thread, outside the lock, so Queue calls are not held up
            // while a file is written.
            const QString failure = WriteNow(job.file, job.make());
            if (job.done)
                job.done(failure);
            lock.lock();
            FRunning.clear();
            // This wakes any Claim or Settle waiting for FRunning to change.
            FIdle.notify_all();
        }
    }

    std::mutex FMutex;
    std::condition_variable FWake, FIdle;
    std::deque<Job> FJobs;
    // FRunning is empty while the thread is idle.
    QString FRunning; // the file of the job under way
    bool FStop = false;
    std::thread FThread;
};

} // namespace

QString Write(const QString& file, const Entry& entry) {
    // Queued writes for file are dropped, since they hold older text. The write under way is
    // waited for, so no background write can land after this one.
    const auto claim = Writer::Instance().Claim(file);
    return WriteNow(file, entry);
}

void WriteLater(const QString& file, std::function<Entry()> make,
                std::function<void(const QString&)> done) {
    Writer::Instance().Queue(file, std::move(make), std::move(done));
}

void Settle(const QString& file) {
    // An empty name stands for no file, so there is nothing to wait for.
    if (!file.isEmpty())
        Writer::Instance().Settle(file);
}

namespace {

// Reads a recovery file; strict refuses one that is not whole, otherwise as much as can be
// read is taken.
std::optional<Entry> ReadEntry(const QString& file, bool strict, QString* error) {
    auto fail = [error](const QString& why) -> std::optional<Entry> {
        // The reason is stored only when the caller gave somewhere to put it.
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    const QByteArray all = f.readAll();
    Entry entry;
    // This name is kept when the heading has no non-empty name.
    entry.documentName = QStringLiteral("Untitled");
    if (!all.startsWith(kMagic)) {
        if (strict)
            return fail(Tr("It is not a recovery file."));
        entry.bytes.assign(all.constData(), static_cast<size_t>(all.size()));
        return entry;
    }
    qsizetype pos = qsizetype(std::strlen(kMagic));
    bool haveName = false, haveEncoding = false, haveLength = false, haveSum = false;
    bool headingEnded = false;
    qulonglong length = 0, sum = 0;
    // Heading lines are read until a blank line. Unknown keys are ignored. A line without a space
    // becomes a key with an empty value. A file with no blank line leaves headingEnded false.
    for (;;) {
        const qsizetype end = all.indexOf('\n', pos);
        if (end < 0)
            break;
        const QByteArray line = all.mid(pos, end - pos);
        pos = end + 1;
        if (line.isEmpty()) {
            headingEnded = true;
            break;
        }
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        bool ok = true;
        if (key == "name") {
            const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(value));
            haveName = !name.isEmpty();
            if (haveName)
                entry.documentName = name;
        } else if (key == "encoding") {
            const auto e = EncodingFromName(value);
            haveEncoding = e.has_value();
            if (e)
                entry.encoding = *e;
        } else if (key == "break") {
            entry.lineBreak = value == "crlf" ? LineBreak::CrLf
                              : value == "cr" ? LineBreak::Cr
                                              : LineBreak::Lf;
        } else if (key == "saved") {
            // "saved" is optional, and a value that cannot be parsed does not fail the read.
            entry.savedAt = value.toLongLong(&ok);
        } else if (key == "length") {
            length = value.toULongLong(&ok);
            haveLength = ok;
        } else if (key == "sum") {
            sum = value.toULongLong(&ok, 16);
            haveSum = ok;
        }
    }
    if (!strict) {
        // A lenient read takes the body only after a complete heading. A declared length caps it:
        // with length 10 and 6 bytes after the blank line, the 6 bytes are taken.
        if (headingEnded) {
            qulonglong n = qulonglong(all.size() - pos);
            if (haveLength)
                n = std::min(n, length);
            entry.bytes.assign(all.constData() + pos, static_cast<size_t>(n));
        }
        return entry;
    }
    // The checks run in order: heading ended, required keys present, body exactly the declared
    // length, then the sum. "break" and "saved" are not required.
    if (!headingEnded)
        return fail(Tr("The file is cut short."));
    if (!haveName || !haveEncoding || !haveLength || !haveSum)
        return fail(Tr("The file's heading is incomplete."));
    // Extra bytes after the body also fail this equality and are reported as cut short.
    if (qulonglong(all.size() - pos) != length)
        return fail(Tr("The file is cut short."));
    entry.bytes.assign(all.constData() + pos, static_cast<size_t>(length));
    if (Checksum(entry.bytes) != sum)
        return fail(Tr("The file is damaged."));
    return entry;
}

} // namespace

std::optional<Entry> Read(const QString& file, QString* error) {
    return ReadEntry(file, true, error);
}

std::optional<Entry> ReadReadablePart(const QString& file) {
    return ReadEntry(file, false, nullptr);
}

void ReleaseRunLock() {
    if (gLockFd < 0)
        return;
    // Gone before it is let go, so that no other run finds it unlocked and takes this run's
    // files for left over while it still writes them.
    ::unlink(gLockName.constData());
    ::close(gLockFd);
    // After this, the next NewFileName takes a new lock.
    gLockFd = -1;
}

void Remove(const QString& file) {
    if (file.isEmpty())
        return;
    // Claiming first keeps a queued or running write for file from recreating it after the
    // removal.
    const auto claim = Writer::Instance().Claim(file);
    QFile::remove(file);
}

QStringList Leftovers() {
    const QString folder = Folder();
    const QDir dir(folder);
    QStringList found;
    std::map<QString, bool> alive;
    // QDir::Time lists the newest first, and Reversed makes the list run from oldest to newest.
    // Each run's lock is checked once, and the result is cached in alive.
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*") + QLatin1String(kSuffix)},
                                                  QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : files) {
        // The run id is the part of the file name before the first dot. Files of this run are
        // never listed, because RunIsAlive returns true for it.
        const QString id = info.fileName().section(u'.', 0, 0);
        auto it = alive.find(id);
        if (it == alive.end())
            it = alive.emplace(id, RunIsAlive(folder, id)).first;
        if (!it->second)
            found << info.absoluteFilePath();
    }
    // A temporary file a run was killed in the middle of writing never became a recovery
    // file: the one it was to replace is whole. Those of ended runs go.
    for (const QFileInfo& temp : dir.entryInfoList(
             {QStringLiteral(".*") + QLatin1String(kSuffix) + QStringLiteral(".??????")},
             QDir::Files | QDir::Hidden)) {
        // The leading dot of a temporary name is skipped before the run id is read.
        const QString id = temp.fileName().mid(1).section(u'.', 0, 0);
        auto it = alive.find(id);
        if (it == alive.end())
            it = alive.emplace(id, RunIsAlive(folder, id)).first;
        if (!it->second)
            QFile::remove(temp.absoluteFilePath());
    }
    // Locks of ended runs that left no files go.
    for (const QFileInfo& lock : dir.entryInfoList({QStringLiteral("*.lock")}, QDir::Files)) {
        const QString id = lock.completeBaseName();
        // Only locks of runs that had no files here are checked. A run with files, alive or not,
        // keeps its lock file. For "<id>.lock", completeBaseName gives the id.
        if (alive.count(id) == 0 && !RunIsAlive(folder, id))
            QFile::remove(lock.absoluteFilePath());
    }
    return found;
}

} // namespace brindle::ui::recovery

#include "sitetools/FindInFiles.h"

#include "core/FileFinder.h"
#include "core/FileWrite.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "sitetools/FindEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr qint64 firstBlockSize = 8192;
constexpr qint64 signalIntervalMs = 100;

struct ReadFile {
    FileOutcome::Status status = FileOutcome::Searched;
    QString reason;
    QString text;
    TextCodec::TextFile file;
};

// The whole file's bytes; false, with r saying why, when it cannot be read.
bool readAllBytes(const QString &path, QByteArray &bytes, ReadFile &r)
{
    if (ReadRegularFile(path, &bytes, &r.reason))
        return true;
    r.status = FileOutcome::Unreadable;
    return false;
}

// Decodes the bytes as a search (and the editor) reads them, with what a
// later save needs, unless they look binary.
void decodeText(const QByteArray &bytes, ReadFile &r)
{
    if (looksBinaryBlock(bytes.left(firstBlockSize))) {
        r.status = FileOutcome::Binary;
        return;
    }
    r.file = TextCodec::TextFile::fromBytes(bytes, &r.text);
}

// Reads from a file descriptor, a chunk at a time (see FindBytes::ReadChunk).
struct FileReader {
    int fd = -1;
    int error = 0; // errno of a failed read
    qsizetype operator()(char *into, qsizetype room)
    {
        for (;;) {
            const ssize_t n = ::read(fd, into, size_t(room));
            if (n >= 0)
                return n;
            if (errno != EINTR) {
                error = errno;
                return -1;
            }
        }
    }
};

// The rest of the file, appended to bytes; false on a read error.
bool readRest(FileReader &reader, QByteArray &bytes)
{
    struct stat st;
    if (::fstat(reader.fd, &st) == 0 && S_ISREG(st.st_mode))
        bytes.reserve(qsizetype(st.st_size) + 1);
    char chunk[64 * 1024];
    for (;;) {
        const qsizetype n = reader(chunk, qsizetype(sizeof chunk));
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(chunk, n);
    }
}

// Searches one file, named as the system spells it: in its bytes as they
// are read when it is well-formed UTF-8, else whole through its decoded text.
// buffer is the reading thread's own, reused from file to file.
FileOutcome searchNative(const QByteArray &nativePath, const FileSearcher &searcher, QByteArray &buffer)
{
    FileOutcome outcome;
    FileReader reader;
    // A file the walk listed may have been swapped for a pipe or a device since.
    RegularFile::Kind kind = RegularFile::Kind::Missing;
    int failure = 0;
    reader.fd = RegularFile::openDescriptor(nativePath, &kind, &failure);
    if (reader.fd < 0) {
        outcome.status = FileOutcome::Unreadable;
        outcome.reason = RegularFile::reasonFor(kind, failure);
        return outcome;
    }
    bool readable = true;
    bool searched = false;
    if (searcher.searchesBytes()) {
        switch (searcher.positions(std::ref(reader), buffer, &outcome.positions)) {
        case FindBytes::StreamResult::Searched:
            searched = true;
            break;
        case FindBytes::StreamResult::ReadError:
            readable = false;
            break;
        case FindBytes::StreamResult::NotUtf8:
            outcome.positions.clear();
            if (::lseek(reader.fd, 0, SEEK_SET) != 0) {
                reader.error = errno;
                readable = false;
            }
            break;
        }
    }
    if (readable && !searched) {
        QByteArray bytes;
        readable = readRest(reader, bytes);
        if (readable) {
            bool binary = false;
            outcome.positions = searcher.decodedPositions(bytes, &binary);
            if (binary)
                outcome.status = FileOutcome::Binary;
        }
    }
    ::close(reader.fd);
    if (!readable) {
        outcome.status = FileOutcome::Unreadable;
        outcome.reason = FileWrite::systemReason(reader.error);
        outcome.positions.clear();
    }
    return outcome;
}

QString lineBreakText(TextCodec::LineBreak lineBreak)
{
    switch (lineBreak) {
    case TextCodec::LineBreak::CRLF:
        return QStringLiteral("\r\n");
    case TextCodec::LineBreak::CR:
        return QStringLiteral("\r");
    case TextCodec::LineBreak::LF:
        break;
    }
    return QStringLiteral("\n");
}

} // namespace

FileOutcome SearchFile(const QString &path, const FileSearcher &searcher, const QByteArray &nativePath)
{
    QByteArray buffer;
    return searchNative(nativePath.isEmpty() ? QFile::encodeName(path) : nativePath, searcher, buffer);
}

FileOutcome ReplaceInFile(const QString &path, const TextMatcher &matcher, const QString &replacement)
{
    FileOutcome outcome;
    ReadFile r;
    QByteArray bytes;
    if (readAllBytes(path, bytes, r))
        decodeText(bytes, r);
    outcome.status = r.status;
    outcome.reason = r.reason;
    // A binary file is never rewritten; one that holds the text is named, so
    // the user knows that not every occurrence was replaced.
    if (r.status == FileOutcome::Binary && matcher.find(QString::fromUtf8(bytes)).found())
        outcome.reason = QStringLiteral("a binary file that holds the text");
    if (r.status != FileOutcome::Searched)
        return outcome;
    TextCodec::LineBreak dominant = TextCodec::LineBreak::LF;
    TextCodec::detectLineBreaks(r.text, &dominant);
    qsizetype count = 0;
    const QString replaced = matcher.replaceAll(r.text, replacement, &count, lineBreakText(dominant));
    outcome.replacements = count;
    if (count == 0 || replaced == r.text)
        return outcome;
    // Writing a text that did not decode faithfully would replace the bytes
    // that could not be read with substitutes.
    const TextCodec::TextFormat &format = r.file.format();
    if (!r.file.isFaithful()) {
        outcome.status = FileOutcome::NotFaithful;
        outcome.reason = QStringLiteral("the file is not valid %1").arg(format.encoding);
        return outcome;
    }
    if (!TextCodec::findUnencodable(replaced, format.encoding, 1).isEmpty()) {
        outcome.status = FileOutcome::Unencodable;
        outcome.reason = QStringLiteral("%1 cannot hold the replacement text").arg(format.encoding);
        return outcome;
    }
    // A read-only file stays as it is, even where its folder would allow
    // replacing it (and for a user whom the system lets write anything).
    const QFileInfo info(path);
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)) {
        outcome.status = FileOutcome::WriteFailed;
        outcome.reason = QStringLiteral("the file is read-only");
        return outcome;
    }
    // The text keeps its own line breaks, so it is encoded as it stands.
    const QByteArray written = TextCodec::encodeText(replaced, format.encoding, format.bom);
    QString error;
    if (TextCodec::saveFileAtomic(path, written, &error)) {
        outcome.written = true;
    } else {
        outcome.status = FileOutcome::WriteFailed;
        outcome.reason = error;
    }
    return outcome;
}

SearchJob::SearchJob(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<FoundHits>("FoundHits");
    qRegisterMetaType<SearchSummary>("SearchSummary");
}

SearchJob::~SearchJob()
{
    stop();
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

bool SearchJob::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void SearchJob::stop()
{
    if (m_stop)
        m_stop->store(true);
}

bool SearchJob::start(const SearchRequest &request)
{
    if (isRunning())
        return false;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_thread = QThread::create([this, request] { run(request); });
    m_thread->start();
    return true;
}

namespace
{

QString outcomeText(const QString &path, const FileOutcome &outcome)
{
    switch (outcome.status) {
    case FileOutcome::Unreadable:
        return QStringLiteral("%1 (could not be read: %2)").arg(path, outcome.reason);
    case FileOutcome::NotFaithful:
    case FileOutcome::Unencodable:
        return QStringLiteral("%1 (%2)").arg(path, outcome.reason);
    case FileOutcome::Binary:
        return outcome.reason.isEmpty() ? QString() : QStringLiteral("%1 (%2)").arg(path, outcome.reason);
    case FileOutcome::WriteFailed:
        return QStringLiteral("%1 (could not be written: %2)").arg(path, outcome.reason);
    case FileOutcome::Kept:
        return QStringLiteral("%1 (open with unsaved changes)").arg(path);
    case FileOutcome::NameNotUtf8:
        return QStringLiteral("%1 (its name is not valid UTF-8)").arg(path);
    case FileOutcome::Searched:
        break;
    }
    return {};
}

// One file of a folder run: its name for the user and for the system.
struct FolderFile {
    QString path;
    QByteArray nativePath;
    FileOutcome outcome;
    bool done = false;
};

// A file that is only searched, and named as left alone when it has matches.
FileOutcome searchAndKeep(const FolderFile &file, const FileSearcher &searcher, QByteArray &buffer,
                          FileOutcome::Status keptAs)
{
    FileOutcome outcome = searchNative(file.nativePath, searcher, buffer);
    if (outcome.status == FileOutcome::Searched && !outcome.positions.isEmpty())
        outcome.status = keptAs;
    return outcome;
}

FileOutcome handleFile(const FolderFile &file, const SearchRequest &request, const FileSearcher &searcher,
                       QByteArray &buffer)
{
    if (!request.replace)
        return searchNative(file.nativePath, searcher, buffer);
    // The write routine names files by their text; this one it cannot name.
    if (QFile::encodeName(file.path) != file.nativePath)
        return searchAndKeep(file, searcher, buffer, FileOutcome::NameNotUtf8);
    if (request.keepFiles.contains(QFileInfo(file.path).canonicalFilePath()))
        return searchAndKeep(file, searcher, buffer, FileOutcome::Kept);
    return ReplaceInFile(file.path, searcher.matcher(), request.replacement);
}

// The walk feeds a few reader threads; the outcomes are handed to done in
// the walk's order, so hits arrive sorted whichever reader finishes first.
// After a stop, the files already taken are still handled and reported (a
// replaced file counts), the others are left untouched.
//
// The threads wake each other only when they must: the walk hands files over
// in small batches, the hand-over runs a few times a second (hits go on no
// more often anyway), sooner when readers wait for it or are all gone.
void runFolder(TBVFileFinder &finder, const FileMaskList &masks, const SearchRequest &request,
               const FileSearcher &searcher, std::atomic<bool> &stop,
               const std::function<void(const QString &, FileOutcome &)> &done, const std::function<void()> &idle)
{
    std::mutex mutex;
    std::condition_variable work;   // for the readers: files to take, room ahead, or the end
    std::condition_variable handed; // for the hand-over: readers held up, or all gone
    std::deque<FolderFile> files;   // elements stay where they are while it grows
    size_t next = 0;                // the next file to take
    size_t consumed = 0;            // files handed on
    // Readers stay at most this many files ahead of the hand-over, so the
    // outcomes waiting there stay few.
    constexpr size_t maxAhead = 512;
    constexpr size_t batchSize = 32;
    int held = 0;    // readers waiting for the hand-over to catch up
    bool handOverDue = false; // a reader is held up: the hand-over should run now
    int waiting = 0; // readers waiting for the walk
    bool walkDone = false;
    const int readerCount = qBound(1, QThread::idealThreadCount(), 8);
    int readersLeft = readerCount;

    std::thread walker([&] {
        std::vector<FolderFile> batch;
        auto handOver = [&] {
            if (batch.empty())
                return;
            bool wake = false;
            {
                std::lock_guard<std::mutex> lock(mutex);
                for (FolderFile &file : batch)
                    files.push_back(std::move(file));
                wake = waiting > 0;
            }
            batch.clear();
            if (wake)
                work.notify_all();
        };
        finder.OnFound = [&](TBVFileFinder &sender, const QString &folder, const TSearchRec &info) {
            if (stop.load(std::memory_order_relaxed)) {
                sender.Stop();
                return;
            }
            if (info.Directory || !masks.matches(info.Name))
                return;
            batch.push_back(FolderFile{folder + info.Name, info.NativePath, {}, false});
            if (batch.size() >= batchSize)
                handOver();
        };
        finder.OnNewFolder = [&](TBVFileFinder &sender, const QString &, bool &) {
            handOver();
            if (stop.load(std::memory_order_relaxed))
                sender.Stop();
        };
        finder.Execute();
        handOver();
        {
            std::lock_guard<std::mutex> lock(mutex);
            walkDone = true;
        }
        work.notify_all();
    });

    std::vector<std::thread> readers;
    for (int r = 0; r < readerCount; ++r) {
        readers.emplace_back([&] {
            QByteArray buffer;
            std::unique_lock<std::mutex> lock(mutex);
            for (;;) {
                if (stop.load(std::memory_order_relaxed))
                    break;
                if (next >= files.size()) {
                    if (walkDone)
                        break;
                    ++waiting;
                    work.wait(lock);
                    --waiting;
                    continue;
                }
                if (next >= consumed + maxAhead) {
                    ++held;
                    if (!handOverDue) {
                        handOverDue = true;
                        handed.notify_one();
                    }
                    work.wait(lock);
                    --held;
                    continue;
                }
                FolderFile &file = files[next++];
                lock.unlock();
                FileOutcome outcome = handleFile(file, request, searcher, buffer);
                lock.lock();
                file.outcome = std::move(outcome);
                file.done = true;
            }
            if (--readersLeft == 0)
                handed.notify_one();
        });
    }

    // Every file taken is done by the time the readers are gone, so the
    // files handed on are always the walk's first ones, without a gap.
    size_t i = 0;
    std::vector<FolderFile *> ready;
    for (;;) {
        bool finished = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            handed.wait_for(lock, std::chrono::milliseconds(signalIntervalMs),
                            [&] { return readersLeft == 0 || handOverDue; });
            handOverDue = false;
            while (i < files.size() && files[i].done)
                ready.push_back(&files[i++]);
            finished = readersLeft == 0 && (i >= files.size() || !files[i].done);
        }
        for (FolderFile *file : ready) {
            done(file->path, file->outcome);
            file->outcome = FileOutcome(); // the hits are handed on; free them
        }
        ready.clear();
        if (finished)
            break;
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            consumed = i;
            wake = held > 0;
        }
        if (wake || stop.load(std::memory_order_relaxed))
            work.notify_all(); // readers held up go on; after a stop, waiting readers learn of it
        idle();
    }
    walker.join();
    for (std::thread &reader : readers)
        reader.join();
}

} // namespace

void SearchJob::run(const SearchRequest &request)
{
    const std::shared_ptr<std::atomic<bool>> stopFlag = m_stop;
    const FileSearcher searcher(request.findText, request.matchCase);
    SearchSummary summary;
    FoundHits pending;
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    bool anySent = false;

    auto flush = [&](bool force) {
        if (!force && anySent && sinceSignal.elapsed() < signalIntervalMs)
            return;
        if (!pending.isEmpty()) {
            emit hitsFound(pending);
            pending.clear();
            anySent = true;
        }
        emit progress(summary.filesSearched, summary.hits);
        sinceSignal.restart();
    };
    auto addHits = [&](const QString &label, QList<qint64> &&positions) {
        if (!positions.isEmpty()) {
            summary.hits += positions.size();
            pending.append(FileHits{label, std::move(positions)});
        }
        flush(false);
    };

    if (!request.inFolder) {
        for (const SearchSource &source : request.documents) {
            if (stopFlag->load())
                break;
            addHits(source.label, searcher.matcher().positions(source.text));
            ++summary.filesSearched;
        }
    } else {
        const FileMaskList masks(request.masks);
        TBVFileFinder finder;
        try {
            if (!masks.maskWithFolder().isEmpty())
                finder.setFilename(masks.maskWithFolder()); // refuses it with the finder's own words
            finder.setLocation(request.folder);
        } catch (const EFindFileError &e) {
            summary.error = e.message();
        }
        if (summary.error.isEmpty()) {
            finder.setFilename(QStringLiteral("*.*"));
            finder.setSubfolders(request.subfolders);
            finder.setAttributes(ffNormal | ffReadonly | ffArchive);
            runFolder(
                finder, masks, request, searcher, *stopFlag,
                [&](const QString &path, FileOutcome &outcome) {
                    ++summary.filesSearched;
                    if (request.replace) {
                        // Only what was written counts as replaced.
                        if (outcome.written) {
                            summary.changedFiles.append(path);
                            summary.hits += outcome.replacements;
                        }
                        const QString problem = outcomeText(path, outcome);
                        if (!problem.isEmpty())
                            summary.problems.append(problem);
                        flush(false);
                    } else {
                        addHits(path, std::move(outcome.positions));
                    }
                },
                [&] { flush(false); });
        }
    }
    summary.stopped = stopFlag->load();
    flush(true);
    emit finished(summary);
}

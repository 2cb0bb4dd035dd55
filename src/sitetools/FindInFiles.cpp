#include "sitetools/FindInFiles.h"

#include "core/FileFinder.h"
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
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        bytes = f.readAll();
        if (f.error() == QFileDevice::NoError)
            return true;
    }
    r.status = FileOutcome::Unreadable;
    r.reason = f.errorString();
    return false;
}

// Decodes the bytes with what a later save needs, unless they look binary.
void decodeText(const QByteArray &bytes, ReadFile &r)
{
    if (looksBinaryBlock(bytes.left(firstBlockSize))) {
        r.status = FileOutcome::Binary;
        return;
    }
    r.file = TextCodec::TextFile::fromBytes(bytes, &r.text);
}

ReadFile readTextFile(const QString &path)
{
    ReadFile r;
    QByteArray bytes;
    if (readAllBytes(path, bytes, r))
        decodeText(bytes, r);
    return r;
}

// For searching only the text matters: a file without NUL bytes or a
// byte-order mark that is valid UTF-8 is UTF-8, read without the
// bookkeeping a later save needs. Anything else goes the whole way.
ReadFile readTextForSearch(const QString &path)
{
    ReadFile r;
    QByteArray bytes;
    if (!readAllBytes(path, bytes, r))
        return r;
    const bool hasBom =
        bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    if (!hasBom && !bytes.contains('\0') && QByteArrayView(bytes).isValidUtf8()) {
        r.text = QString::fromUtf8(bytes);
        return r;
    }
    decodeText(bytes, r);
    return r;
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

FileOutcome SearchFile(const QString &path, const TextMatcher &matcher)
{
    FileOutcome outcome;
    ReadFile r = readTextForSearch(path);
    outcome.status = r.status;
    outcome.reason = r.reason;
    if (r.status == FileOutcome::Searched)
        outcome.positions = matcher.positions(r.text);
    return outcome;
}

FileOutcome ReplaceInFile(const QString &path, const TextMatcher &matcher, const QString &replacement)
{
    FileOutcome outcome;
    ReadFile r = readTextFile(path);
    outcome.status = r.status;
    outcome.reason = r.reason;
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
    if (!r.file.isFaithful()) {
        outcome.status = FileOutcome::NotFaithful;
        outcome.reason = QStringLiteral("the file is not valid %1").arg(r.file.format().encoding);
        return outcome;
    }
    const TextCodec::TextFormat &format = r.file.format();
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
    const QByteArray bytes = TextCodec::encodeText(replaced, format.encoding, format.bom);
    QString error;
    if (!TextCodec::saveFileAtomic(path, bytes, &error)) {
        outcome.status = FileOutcome::WriteFailed;
        outcome.reason = error;
    }
    return outcome;
}

SearchJob::SearchJob(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<SearchHits>("SearchHits");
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
    case FileOutcome::WriteFailed:
        return QStringLiteral("%1 (could not be written: %2)").arg(path, outcome.reason);
    case FileOutcome::Kept:
        return QStringLiteral("%1 (open with unsaved changes)").arg(path);
    case FileOutcome::Searched:
    case FileOutcome::Binary:
        break;
    }
    return {};
}

} // namespace

namespace
{

FileOutcome handleFile(const QString &path, const SearchRequest &request, const TextMatcher &matcher)
{
    if (!request.replace)
        return SearchFile(path, matcher);
    if (request.keepFiles.contains(QFileInfo(path).canonicalFilePath())) {
        FileOutcome outcome = SearchFile(path, matcher);
        if (outcome.status == FileOutcome::Searched && !outcome.positions.isEmpty())
            outcome.status = FileOutcome::Kept;
        return outcome;
    }
    return ReplaceInFile(path, matcher, request.replacement);
}

// The walk feeds a few reader threads; the outcomes are handed to done in
// the walk's order, so hits arrive sorted whichever reader finishes first.
// After a stop, the files already handled are still reported (a replaced
// file counts), the others are left untouched.
void runFolder(TBVFileFinder &finder, const FileMaskList &masks, const SearchRequest &request,
               const TextMatcher &matcher, std::atomic<bool> &stop,
               const std::function<void(const QString &, const FileOutcome &)> &done, const std::function<void()> &idle)
{
    struct Slot {
        QString path;
        FileOutcome outcome;
        bool done = false;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Slot> files;
    size_t next = 0;
    size_t consumed = 0;
    // Readers stay at most this many files ahead of the hand-over, so the
    // outcomes waiting there stay few.
    constexpr size_t maxAhead = 256;
    bool walkDone = false;
    int readersLeft = qBound(1, QThread::idealThreadCount(), 8);

    std::thread walker([&] {
        finder.OnFound = [&](TBVFileFinder &sender, const QString &folder, const TSearchRec &info) {
            if (stop.load()) {
                sender.Stop();
                return;
            }
            if (info.Directory || !masks.matches(info.Name))
                return;
            std::lock_guard<std::mutex> lock(mutex);
            files.push_back(Slot{folder + info.Name, {}, false});
            changed.notify_all();
        };
        finder.OnNewFolder = [&](TBVFileFinder &sender, const QString &, bool &) {
            if (stop.load())
                sender.Stop();
        };
        finder.Execute();
        std::lock_guard<std::mutex> lock(mutex);
        walkDone = true;
        changed.notify_all();
    });

    std::vector<std::thread> readers;
    for (int r = readersLeft; r > 0; --r) {
        readers.emplace_back([&] {
            for (;;) {
                Slot *slot = nullptr;
                {
                    std::unique_lock<std::mutex> lock(mutex);
                    changed.wait(lock, [&] {
                        return stop.load() || (next < files.size() && next < consumed + maxAhead) ||
                               (walkDone && next >= files.size());
                    });
                    if (stop.load() || next >= files.size()) {
                        --readersLeft;
                        changed.notify_all();
                        return;
                    }
                    slot = &files[next++];
                }
                FileOutcome outcome = handleFile(slot->path, request, matcher);
                std::lock_guard<std::mutex> lock(mutex);
                slot->outcome = std::move(outcome);
                slot->done = true;
                changed.notify_all();
            }
        });
    }

    size_t i = 0;
    for (;;) {
        Slot *slot = nullptr;
        bool finished = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            const bool ready = changed.wait_for(lock, std::chrono::milliseconds(signalIntervalMs), [&] {
                return (i < files.size() && files[i].done) || readersLeft == 0 || stop.load();
            });
            if (i < files.size() && files[i].done) {
                slot = &files[i];
            } else if (readersLeft == 0) {
                finished = true;
            } else if (!ready) {
                lock.unlock();
                idle();
                continue;
            } else if (stop.load()) {
                // Wait for the readers to put down the files they hold.
                changed.wait(lock, [&] { return readersLeft == 0 || (i < files.size() && files[i].done); });
                if (i < files.size() && files[i].done)
                    slot = &files[i];
                else
                    finished = true;
            }
        }
        if (finished) {
            // After a stop, files handled out of order still count.
            std::lock_guard<std::mutex> lock(mutex);
            for (; i < files.size(); ++i)
                if (files[i].done)
                    done(files[i].path, files[i].outcome);
            break;
        }
        if (slot) {
            done(slot->path, slot->outcome);
            slot->outcome = FileOutcome(); // the hits are handed on; free them
            ++i;
            std::lock_guard<std::mutex> lock(mutex);
            consumed = i;
            changed.notify_all();
        }
    }
    walker.join();
    for (std::thread &reader : readers)
        reader.join();
}

} // namespace

void SearchJob::run(const SearchRequest &request)
{
    const std::shared_ptr<std::atomic<bool>> stopFlag = m_stop;
    const TextMatcher matcher(request.findText, request.matchCase);
    SearchSummary summary;
    SearchHits pending;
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
    auto addHits = [&](const QString &label, const QList<qint64> &positions) {
        for (qint64 p : positions)
            pending.append(SearchHit{label, p});
        summary.hits += positions.size();
        flush(false);
    };

    if (!request.inFolder) {
        for (const SearchSource &source : request.documents) {
            if (stopFlag->load())
                break;
            addHits(source.label, matcher.positions(source.text));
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
                finder, masks, request, matcher, *stopFlag,
                [&](const QString &path, const FileOutcome &outcome) {
                    ++summary.filesSearched;
                    if (request.replace) {
                        if (outcome.status == FileOutcome::Searched && outcome.replacements > 0)
                            summary.changedFiles.append(path);
                        summary.hits += outcome.replacements;
                        const QString problem = outcomeText(path, outcome);
                        if (!problem.isEmpty())
                            summary.problems.append(problem);
                        flush(false);
                    } else {
                        addHits(path, outcome.positions);
                    }
                },
                [&] { flush(false); });
        }
    }
    summary.stopped = stopFlag->load();
    flush(true);
    emit finished(summary);
}

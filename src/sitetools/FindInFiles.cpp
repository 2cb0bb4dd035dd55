#include "sitetools/FindInFiles.h"

#include "core/FileFinder.h"
#include "core/TextCodec.h"
#include "sitetools/FindEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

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

ReadFile readTextFile(const QString &path)
{
    ReadFile r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.status = FileOutcome::Unreadable;
        r.reason = f.errorString();
        return r;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.status = FileOutcome::Unreadable;
        r.reason = f.errorString();
        return r;
    }
    if (looksBinaryBlock(bytes.left(firstBlockSize))) {
        r.status = FileOutcome::Binary;
        return r;
    }
    r.file = TextCodec::TextFile::fromBytes(bytes, &r.text);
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
    ReadFile r = readTextFile(path);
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
            finder.OnFound = [&](TBVFileFinder &sender, const QString &folder, const TSearchRec &info) {
                if (stopFlag->load()) {
                    sender.Stop();
                    return;
                }
                if (info.Directory || !masks.matches(info.Name))
                    return;
                const QString path = folder + info.Name;
                ++summary.filesSearched;
                if (request.replace) {
                    FileOutcome outcome;
                    if (request.keepFiles.contains(QFileInfo(path).canonicalFilePath())) {
                        outcome = SearchFile(path, matcher);
                        if (outcome.status == FileOutcome::Searched && !outcome.positions.isEmpty())
                            outcome.status = FileOutcome::Kept;
                    } else {
                        outcome = ReplaceInFile(path, matcher, request.replacement);
                        if (outcome.status == FileOutcome::Searched && outcome.replacements > 0)
                            summary.changedFiles.append(path);
                    }
                    summary.hits += outcome.replacements;
                    const QString problem = outcomeText(path, outcome);
                    if (!problem.isEmpty())
                        summary.problems.append(problem);
                    flush(false);
                } else {
                    addHits(path, SearchFile(path, matcher).positions);
                }
            };
            finder.OnNewFolder = [&](TBVFileFinder &sender, const QString &, bool &) {
                if (stopFlag->load())
                    sender.Stop();
            };
            finder.Execute();
        }
    }
    summary.stopped = stopFlag->load();
    flush(true);
    emit finished(summary);
}

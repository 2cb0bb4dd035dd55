#pragma once
// Find and replace over documents and folders, run on a worker thread.
//
// Document searches work on copies of the texts taken on the main thread. A
// folder run walks the folder once and tests every file against the whole
// mask list, so a file that several masks match is searched once. Files whose
// first block holds a NUL byte (outside UTF-16 text) are binary and left
// alone. Hits (grouped by file) and progress come back by queued signals, a
// few times a second at most; stop() ends the whole run, and what was found so far is kept.
//
// Replacing rewrites a file through the program's atomic write routine in the
// encoding, byte-order mark and line breaks it had; a file that cannot be read
// faithfully, whose encoding cannot hold the new text, whose name is not
// valid UTF-8 (the write routine cannot name it), or that the caller asks to
// keep, is left alone and named in the summary; so is a binary file that
// holds the find text. The replacements counted
// are those in the files written.

#include "core/SearchHit.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class FileSearcher;
class QThread;
class TextMatcher;

struct SearchSource {
    QString label;
    QString text;
};

struct SearchRequest {
    QString findText;
    bool matchCase = false;
    // Document modes: the texts to search, in order.
    QList<SearchSource> documents;
    // Folder mode.
    bool inFolder = false;
    QString folder;
    QString masks;
    bool subfolders = false;
    // Replace in the folder's files instead of listing hits.
    bool replace = false;
    QString replacement;
    // Files not to rewrite (canonical paths), e.g. open with unsaved edits.
    QSet<QString> keepFiles;
};

struct SearchSummary {
    bool stopped = false;
    qint64 hits = 0; // replace runs: replacements in the files written
    int filesSearched = 0;
    // Replace runs: the files written, and each file left alone with why.
    QStringList changedFiles;
    QStringList problems;
    // A run that could not start (a mask with a folder part).
    QString error;
};
Q_DECLARE_METATYPE(SearchSummary)

// What happened to one file.
struct FileOutcome {
    enum Status { Searched, Unreadable, Binary, NotFaithful, Unencodable, WriteFailed, Kept, NameNotUtf8 };
    Status status = Searched;
    QString reason;
    QList<qint64> positions; // search: the hits
    qsizetype replacements = 0; // replace: the matches, written or not
    bool written = false;       // replace: the file now holds the replaced text
};

// One file searched (see FileSearcher); nativePath, when given, names the
// file as the system spells it (a name that is not valid UTF-8).
FileOutcome SearchFile(const QString &path, const FileSearcher &searcher, const QByteArray &nativePath = {});
// One file's matches replaced and the file rewritten when anything changed.
// The file is read as a search reads it, so what Find lists, Replace changes;
// a file that would not be written back as it was read (broken bytes, or an
// encoding that cannot hold the replacement) is left alone.
FileOutcome ReplaceInFile(const QString &path, const TextMatcher &matcher, const QString &replacement);

class SearchJob : public QObject
{
    Q_OBJECT
public:
    explicit SearchJob(QObject *parent = nullptr);
    ~SearchJob() override; // stops a running search and waits for it

    // Starts a run; false while one is running.
    bool start(const SearchRequest &request);
    void stop();
    bool isRunning() const;

signals:
    // The hits of the files searched since the last signal, in order.
    void hitsFound(const FoundHits &hits);
    void progress(int filesSearched, qint64 hits);
    void finished(const SearchSummary &summary);

private:
    void run(const SearchRequest &request);

    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
};

#pragma once
// Walks a folder, optionally with all its subfolders, and reports every entry
// that matches a file-name pattern and an attribute set. The walk runs inside
// Execute on the caller's thread (a worker thread is fine); Stop may be called
// from a callback or from any other thread.
//
// On Linux the attributes map as: hidden = a name beginning with "." (such
// entries are never reported nor entered), read-only = not writable by this
// process, directory = a folder; archive and system do not exist. A writable
// file is reported when ffNormal is set, a read-only one when ffReadonly is,
// a folder when ffDirectory is. A link below the location is never walked
// into (a link to a folder is reported as a folder, a link to a file as a
// file); a folder that cannot be listed is skipped without OnNewFolder. Each
// folder's entries are reported in sorted (byte) order, before its subfolders
// are searched.

#include <QByteArray>
#include <QFlags>
#include <QString>

#include <atomic>
#include <functional>
#include <stdexcept>

enum TFileAttribute {
    ffNormal = 0x01,
    ffArchive = 0x02,
    ffReadonly = 0x04,
    ffHidden = 0x08,
    ffSystem = 0x10,
    ffDirectory = 0x20,
};
Q_DECLARE_FLAGS(TFileAttributes, TFileAttribute)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileAttributes)

// Raised by the setters of Filename and Location.
class EFindFileError : public std::runtime_error
{
public:
    explicit EFindFileError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// One reported entry: its name (without folder) and whether it is a folder.
// A name that is not valid UTF-8 shows U+FFFD for its broken bytes in Name;
// NativePath still names the entry as the system spells it.
struct TSearchRec
{
    QString Name;
    bool Directory = false;
    QByteArray NativePath; // folder and name, as the system spells them
};

class TBVFileFinder
{
public:
    // folder is absolute and ends with "/".
    using TFoundEvent = std::function<void(TBVFileFinder &sender, const QString &folder,
                                           const TSearchRec &fileInfo)>;
    // Called before a folder's entries are listed; setting ignoreFolder skips
    // the folder and everything below it.
    using TNewFolderEvent =
        std::function<void(TBVFileFinder &sender, const QString &folder, bool &ignoreFolder)>;

    TBVFileFinder();

    TFileAttributes Attributes() const { return m_attributes; }
    void setAttributes(TFileAttributes attributes) { m_attributes = attributes; }

    // "*.*" by default. A value with a folder part throws EFindFileError.
    QString Filename() const { return m_filename; }
    void setFilename(const QString &filename);

    // Empty (the current folder) by default. A value that is not an existing
    // folder throws EFindFileError; one trailing "/" is dropped (not from "/").
    QString Location() const { return m_location; }
    void setLocation(const QString &location);

    bool Subfolders() const { return m_subfolders; }
    void setSubfolders(bool subfolders) { m_subfolders = subfolders; }

    TFoundEvent OnFound;
    TNewFolderEvent OnNewFolder;

    // Runs the search; returns when it has finished or was stopped.
    void Execute();
    // The running search ends after the entry it is handling. The flag stays
    // set until the next Execute clears it.
    void Stop() { m_stopped.store(true, std::memory_order_relaxed); }
    bool isStopped() const { return m_stopped.load(std::memory_order_relaxed); }
    bool isRunning() const { return m_running.load(std::memory_order_acquire); }

    // The pattern Execute searches for a given Filename: "*.*" for an empty
    // name, the name itself when it holds a ".", else the name + ".*".
    static QString normalizedPattern(const QString &filename);

private:
    TFileAttributes m_attributes;
    QString m_filename;
    QString m_location;
    bool m_subfolders = true;
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_running{false};
};

#pragma once
// An ini file with the semantics of the classic profile functions: sections in
// brackets, "key=value" lines, section and key names compared without regard to
// case, values stored verbatim (no quoting, no escaping, backslashes literal;
// as with the profile functions, blanks around a name or value are not part of it).
// Every line the program does not touch stays on disk byte for byte, so comments
// and keys of other versions survive a load and save.
//
// Each write goes to disk at once through the program's write routine
// (FileWrite::replaceFile), so the file is never half written and a failed
// write leaves it as it was. Reads of a missing file give the defaults. Parsed
// content is cached per file and refreshed when the file changes on disk, which
// keeps one-key-at-a-time access cheap.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The content of an ini file held in memory, with the same reads and edits as IniFile
// and the same rules, so a format can be read from bytes and composed into bytes
// without a file (IniFile::writeBatch writes such a composition at once).
class IniText
{
public:
    IniText();
    explicit IniText(const QByteArray &bytes);
    IniText(const IniText &other);
    IniText &operator=(const IniText &other);
    ~IniText();

    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // False only when a section or key name cannot be stored on one line.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool deleteKey(const QString &section, const QString &key);
    bool ensureSection(const QString &section);
    bool eraseSection(const QString &section);
    QString errorString() const { return m_error; }

    // The content as it would stand on disk, untouched lines byte for byte.
    QByteArray bytes() const;

private:
    friend class IniFile;
    struct Data;
    template <typename Edit> bool edit(Edit edit);

    std::unique_ptr<Data> d;
    QString m_error;
};

class IniFile
{
public:
    explicit IniFile(const QString &fileName);

    QString fileName() const { return m_fileName; }

    // Reads. A missing file, section or key gives the default.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    // Decimal (optionally signed) or hexadecimal with "0x" or "$"; anything else,
    // or a number outside 32 bits, gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // Booleans are stored as 1 and 0; only a stored 1 reads as true, a missing or
    // unreadable value gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    // Section names in file order (first spelling of each).
    QStringList sections() const;
    // Key names of a section in file order (first spelling of each).
    QStringList keys(const QString &section) const;

    // Writes return false when the file could not be written (read-only file or
    // folder, full disk, a file too big to be an ini file) or when a section or
    // key name cannot be stored on one line. Line breaks inside a value are
    // stored as blanks so that a value can never start a line of its own.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool deleteKey(const QString &section, const QString &key);
    // Adds an empty section when there is none of that name.
    bool ensureSection(const QString &section);
    // Removes the section header and every line up to the next section.
    bool eraseSection(const QString &section);
    // Makes many edits with one write: the edits run on the file's current content in
    // memory (they must not touch this or any other IniFile meanwhile) and the result is
    // written once, or not at all when edits returns false or the write fails. Composing
    // a whole file this way is not only quicker than key-by-key writes; it can never
    // leave a half-updated file behind.
    bool writeBatch(const std::function<bool(IniText &)> &edits);
    // Why the last write of this object failed ("No space left on device", ...);
    // empty after a write that succeeded.
    QString errorString() const { return m_error; }

    // Files larger than this are not parsed (reads give defaults, writes fail).
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // Forgets every cached file (tests that rewrite files behind our back).
    static void clearCache();

private:
    QString m_fileName;
    QString m_error;
};

#include "platform/IniFile.h"

#include "core/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>

#include <sys/stat.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace
{

// Identity of a file's content as far as stat can tell. Our own writes rename a
// new file into place, so the inode changes with every write we make.
struct FileStamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    qint64 size = 0;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;
    qint64 ctimeSec = 0;
    qint64 ctimeNsec = 0;

    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtimeSec == o.mtimeSec &&
               mtimeNsec == o.mtimeNsec && ctimeSec == o.ctimeSec && ctimeNsec == o.ctimeNsec;
    }
};

FileStamp stampOf(const QString &path)
{
    FileStamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    s.ctimeSec = st.st_ctim.tv_sec;
    s.ctimeNsec = st.st_ctim.tv_nsec;
    return s;
}

enum class LineKind { Other, Section, Key };

struct Line {
    QByteArray raw; // exact bytes on disk, line terminator included
    LineKind kind = LineKind::Other;
    QString name;  // section or key name as spelt in the file (trimmed)
    QString value; // key value (trimmed)
};

struct SectionIndex {
    QString name;
    int header = -1;
    int end = 0;          // one past the last line of the section
    int lastKeyLine = -1; // where a new key goes after
    // Folded key name -> its line, counted from the header: a line added to an earlier
    // section moves the header alone.
    QHash<QString, int> keys;
    QStringList keyOrder;
};

struct Parsed {
    FileStamp stamp;
    bool usable = true; // false: too big or unreadable, so never rewrite it
    QList<Line> lines;
    QByteArray newline = "\n";
    QHash<QString, int> sectionByName; // folded name -> index in sections
    QList<SectionIndex> sections;      // in the order of their headers
    // An edit left the index behind the lines (keys and sections removed): built again
    // before the next use. Added lines update it in place, so that writing a file key by
    // key stays linear in its size.
    bool indexStale = false;
};

QString fold(const QString &s)
{
    return s.toCaseFolded();
}

QString decodeLine(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Older files were written in the Windows code page.
        QStringDecoder ansi("Windows-1252", QStringDecoder::Flag::Stateless);
        return ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
    }
    return text;
}

QByteArray stripTerminator(const QByteArray &raw)
{
    qsizetype n = raw.size();
    if (n > 0 && raw.at(n - 1) == '\n')
        --n;
    if (n > 0 && raw.at(n - 1) == '\r')
        --n;
    return raw.left(n);
}

void classify(Line &line)
{
    const QString text = decodeLine(stripTerminator(line.raw)).trimmed();
    line.kind = LineKind::Other;
    line.name.clear();
    line.value.clear();
    if (text.isEmpty() || text.startsWith(QLatin1Char(';')))
        return;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        line.kind = LineKind::Section;
        line.name = (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
        return;
    }
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return;
    const QString key = text.left(eq).trimmed();
    if (key.isEmpty())
        return;
    line.kind = LineKind::Key;
    line.name = key;
    line.value = text.mid(eq + 1).trimmed();
}

void buildIndex(Parsed &p)
{
    p.indexStale = false;
    p.sections.clear();
    p.sectionByName.clear();
    SectionIndex *open = nullptr; // null before the first section and inside a repeated one
    for (int i = 0; i < p.lines.size(); ++i) {
        const Line &line = p.lines.at(i);
        if (line.kind == LineKind::Section) {
            if (open)
                open->end = i;
            open = nullptr;
            const QString key = fold(line.name);
            // As with the profile functions, only the first section of a name counts.
            if (!p.sectionByName.contains(key)) {
                SectionIndex s;
                s.name = line.name;
                s.header = i;
                s.lastKeyLine = i;
                p.sections.append(s);
                const int index = int(p.sections.size()) - 1;
                p.sectionByName.insert(key, index);
                open = &p.sections[index];
            }
            // A repeated section still ends the previous one; its own lines are left alone.
            continue;
        }
        if (!open)
            continue;
        if (line.kind == LineKind::Key) {
            const QString key = fold(line.name);
            if (!open->keys.contains(key)) {
                open->keys.insert(key, i - open->header);
                open->keyOrder.append(line.name);
            }
            open->lastKeyLine = i;
        }
    }
    if (open)
        open->end = int(p.lines.size());
}

void parseBytes(Parsed &p, const QByteArray &data)
{
    p.lines.clear();
    qsizetype start = 0;
    bool newlineChosen = false;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        qsizetype end = nl < 0 ? data.size() : nl + 1;
        Line line;
        line.raw = data.mid(start, end - start);
        if (!newlineChosen && nl >= 0) {
            p.newline = (nl > start && data.at(nl - 1) == '\r') ? QByteArray("\r\n") : QByteArray("\n");
            newlineChosen = true;
        }
        classify(line);
        p.lines.append(std::move(line));
        start = end;
    }
    buildIndex(p);
}

std::shared_ptr<const Parsed> loadFromDisk(const QString &path, const FileStamp &stamp)
{
    auto p = std::make_shared<Parsed>();
    p->stamp = stamp;
    if (!stamp.exists)
        return p;
    if (stamp.size > IniFile::MaxFileSize) {
        p->usable = false;
        return p;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // A folder of that name, or no permission: give defaults but never overwrite it.
        p->usable = false;
        return p;
    }
    // Read what the file holds, not the limit: QIODevice::read(n) sets aside n
    // bytes first. A file that grows meanwhile, or a device that reports no
    // size, is read on in steps until its end or past the limit.
    QByteArray data;
    qint64 step = std::clamp<qint64>(stamp.size + 1, 4096, IniFile::MaxFileSize + 1);
    while (data.size() <= IniFile::MaxFileSize) {
        const QByteArray part = f.read(std::min<qint64>(step, IniFile::MaxFileSize + 1 - data.size()));
        if (part.isEmpty())
            break;
        data += part;
        step = std::min<qint64>(step * 2, IniFile::MaxFileSize + 1);
    }
    if (data.size() > IniFile::MaxFileSize) {
        p->usable = false;
        return p;
    }
    parseBytes(*p, data);
    return p;
}

QMutex cacheMutex;
QHash<QString, std::shared_ptr<const Parsed>> cache;
constexpr int MaxCachedFiles = 128;

QString cacheKey(const QString &fileName)
{
    return QDir::cleanPath(QFileInfo(fileName).absoluteFilePath());
}

// Caller holds cacheMutex.
std::shared_ptr<const Parsed> currentLocked(const QString &key)
{
    const FileStamp stamp = stampOf(key);
    auto it = cache.constFind(key);
    if (it != cache.constEnd() && (*it)->stamp == stamp)
        return *it;
    auto parsed = loadFromDisk(key, stamp);
    if (cache.size() >= MaxCachedFiles)
        cache.clear();
    cache.insert(key, parsed);
    return parsed;
}

std::shared_ptr<const Parsed> current(const QString &fileName)
{
    const QString key = cacheKey(fileName);
    QMutexLocker lock(&cacheMutex);
    return currentLocked(key);
}

const Line *findKey(const Parsed &p, const QString &section, const QString &key)
{
    auto s = p.sectionByName.constFind(fold(section.trimmed()));
    if (s == p.sectionByName.constEnd())
        return nullptr;
    const SectionIndex &idx = p.sections.at(*s);
    auto k = idx.keys.constFind(fold(key.trimmed()));
    if (k == idx.keys.constEnd())
        return nullptr;
    return &p.lines.at(idx.header + *k);
}

bool validSectionName(const QString &s)
{
    return !s.isEmpty() && !s.contains(QLatin1Char(']')) && !s.contains(QLatin1Char('\n')) &&
           !s.contains(QLatin1Char('\r'));
}

bool validKeyName(const QString &k)
{
    return !k.isEmpty() && !k.contains(QLatin1Char('=')) && !k.contains(QLatin1Char('\n')) &&
           !k.contains(QLatin1Char('\r')) && !k.startsWith(QLatin1Char('[')) && !k.startsWith(QLatin1Char(';'));
}

QString oneLine(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

Line makeLine(const QByteArray &content, const QByteArray &newline)
{
    Line line;
    line.raw = content + newline;
    classify(line);
    return line;
}

void ensureTerminated(Parsed &p)
{
    if (p.lines.isEmpty())
        return;
    Line &last = p.lines.last();
    // A last line ending in a bare CR was read as ending there (CR LF cut short);
    // completing it with LF keeps it that line rather than adding an empty one.
    if (last.raw.endsWith('\r'))
        last.raw += '\n';
    else if (!last.raw.endsWith('\n'))
        last.raw += p.newline;
}

// The edits, each on parsed content; false when it cannot apply, changed when it altered
// anything. Names are checked by the callers.

// A key line added at the end of the keys of section `index`.
void insertKeyLine(Parsed &p, int index, const QString &k, const QString &v)
{
    SectionIndex &idx = p.sections[index];
    const int at = idx.lastKeyLine + 1;
    if (at == p.lines.size())
        ensureTerminated(p);
    p.lines.insert(at, makeLine((k + QLatin1Char('=') + v).toUtf8(), p.newline));
    idx.keys.insert(fold(k), at - idx.header);
    idx.keyOrder.append(k);
    idx.lastKeyLine = at;
    ++idx.end;
    for (qsizetype later = index + 1; later < p.sections.size(); ++later) {
        SectionIndex &s = p.sections[later];
        ++s.header;
        ++s.end;
        ++s.lastKeyLine;
    }
}

// A section header added at the end of the file, with a first key when k is not null.
void appendSection(Parsed &p, const QString &sec, const QString &k, const QString &v)
{
    ensureTerminated(p);
    SectionIndex idx;
    idx.name = sec;
    idx.header = int(p.lines.size());
    idx.lastKeyLine = idx.header;
    p.lines.append(makeLine((QLatin1Char('[') + sec + QLatin1Char(']')).toUtf8(), p.newline));
    if (!k.isNull()) {
        p.lines.append(makeLine((k + QLatin1Char('=') + v).toUtf8(), p.newline));
        idx.keys.insert(fold(k), 1);
        idx.keyOrder.append(k);
        idx.lastKeyLine = idx.header + 1;
    }
    idx.end = int(p.lines.size());
    p.sections.append(idx);
    p.sectionByName.insert(fold(sec), int(p.sections.size()) - 1);
}

bool editWriteString(Parsed &p, const QString &sec, const QString &k, const QString &v, bool &changed)
{
    auto s = p.sectionByName.constFind(fold(sec));
    if (s != p.sectionByName.constEnd()) {
        const SectionIndex &idx = p.sections.at(*s);
        auto existing = idx.keys.constFind(fold(k));
        if (existing != idx.keys.constEnd()) {
            Line &line = p.lines[idx.header + *existing];
            const QByteArray content = (line.name + QLatin1Char('=') + v).toUtf8();
            if (stripTerminator(line.raw) == content)
                return true; // already stored exactly so
            QByteArray terminator = line.raw.mid(stripTerminator(line.raw).size());
            line.raw = content + terminator;
            classify(line);
            changed = true;
            return true;
        }
        insertKeyLine(p, *s, k, v);
        changed = true;
        return true;
    }
    appendSection(p, sec, k, v);
    changed = true;
    return true;
}

bool editDeleteKey(Parsed &p, const QString &sec, const QString &k, bool &changed)
{
    auto s = p.sectionByName.constFind(fold(sec));
    if (s == p.sectionByName.constEnd())
        return true;
    const SectionIndex &idx = p.sections.at(*s);
    auto existing = idx.keys.constFind(fold(k));
    if (existing == idx.keys.constEnd())
        return true;
    p.lines.removeAt(idx.header + *existing);
    p.indexStale = true;
    changed = true;
    return true;
}

bool editEnsureSection(Parsed &p, const QString &sec, bool &changed)
{
    if (p.sectionByName.contains(fold(sec)))
        return true;
    appendSection(p, sec, QString(), QString());
    changed = true;
    return true;
}

bool editEraseSection(Parsed &p, const QString &sec, bool &changed)
{
    auto s = p.sectionByName.constFind(fold(sec));
    if (s == p.sectionByName.constEnd())
        return true;
    const SectionIndex &idx = p.sections.at(*s);
    p.lines.remove(idx.header, idx.end - idx.header);
    p.indexStale = true;
    changed = true;
    return true;
}

QByteArray bytesOf(const Parsed &p)
{
    QByteArray data;
    for (const Line &line : p.lines)
        data += line.raw;
    return data;
}

// Applies an edit to the freshest content of the file and writes it through.
// The edit returns false when it cannot apply and sets changed when it altered anything.
// On failure error gets the reason; the file on disk is then as it was.
template <typename Edit> bool modify(const QString &fileName, QString &error, Edit edit)
{
    error.clear();
    const QString key = cacheKey(fileName);
    QMutexLocker lock(&cacheMutex);
    std::shared_ptr<const Parsed> base = currentLocked(key);
    if (!base->usable) {
        error = QStringLiteral("The file is too large or cannot be read.");
        return false;
    }
    Parsed next = *base;
    bool changed = false;
    if (!edit(next, changed))
        return false;
    if (!changed)
        return true;
    buildIndex(next);

    if (!FileWrite::replaceFile(key, bytesOf(next), &error))
        return false;

    next.stamp = stampOf(key);
    cache.insert(key, std::make_shared<const Parsed>(std::move(next)));
    return true;
}

QString invalidNameReason()
{
    return QStringLiteral("A section or key name cannot be stored on one line.");
}

bool parseInteger(const QString &text, int &result)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    result = int(v);
    return true;
}

// Reads on parsed content, shared by IniFile and IniText.

QString readStringIn(const Parsed &p, const QString &section, const QString &key, const QString &defaultValue)
{
    const Line *line = findKey(p, section, key);
    return line ? line->value : defaultValue;
}

int readIntegerIn(const Parsed &p, const QString &section, const QString &key, int defaultValue)
{
    const Line *line = findKey(p, section, key);
    int v = defaultValue;
    if (line && parseInteger(line->value, v))
        return v;
    return defaultValue;
}

bool sectionExistsIn(const Parsed &p, const QString &section)
{
    return p.sectionByName.contains(fold(section.trimmed()));
}

QStringList sectionsIn(const Parsed &p)
{
    QStringList names;
    names.reserve(p.sections.size());
    for (const SectionIndex &s : p.sections)
        names.append(s.name);
    return names;
}

QStringList keysIn(const Parsed &p, const QString &section)
{
    auto s = p.sectionByName.constFind(fold(section.trimmed()));
    if (s == p.sectionByName.constEnd())
        return {};
    return p.sections.at(*s).keyOrder;
}

// Checks the names of a write; the reason when they cannot be stored.
bool namesUsable(const QString &sec, const QString *key, QString &error)
{
    if (!validSectionName(sec) || (key && !validKeyName(*key))) {
        error = invalidNameReason();
        return false;
    }
    return true;
}

} // namespace

// ---- IniText ---------------------------------------------------------------

struct IniText::Data {
    Parsed parsed;
    bool changed = false;
};

IniText::IniText() : d(std::make_unique<Data>()) {}

IniText::IniText(const QByteArray &bytes) : IniText()
{
    parseBytes(d->parsed, bytes);
}

IniText::IniText(const IniText &other) : d(std::make_unique<Data>(*other.d)), m_error(other.m_error) {}

IniText &IniText::operator=(const IniText &other)
{
    if (this != &other) {
        d = std::make_unique<Data>(*other.d);
        m_error = other.m_error;
    }
    return *this;
}

IniText::~IniText() = default;

QString IniText::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return readStringIn(d->parsed, section, key, defaultValue);
}

int IniText::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return readIntegerIn(d->parsed, section, key, defaultValue);
}

bool IniText::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) == 1;
}

bool IniText::sectionExists(const QString &section) const
{
    return sectionExistsIn(d->parsed, section);
}

bool IniText::valueExists(const QString &section, const QString &key) const
{
    return findKey(d->parsed, section, key) != nullptr;
}

QStringList IniText::sections() const
{
    return sectionsIn(d->parsed);
}

QStringList IniText::keys(const QString &section) const
{
    return keysIn(d->parsed, section);
}

template <typename Edit> bool IniText::edit(Edit edit)
{
    m_error.clear();
    bool changed = false;
    if (!edit(d->parsed, changed))
        return false;
    if (changed) {
        if (d->parsed.indexStale)
            buildIndex(d->parsed);
        d->changed = true;
    }
    return true;
}

bool IniText::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    if (!namesUsable(sec, &k, m_error))
        return false;
    const QString v = oneLine(value);
    return edit([&](Parsed &p, bool &changed) { return editWriteString(p, sec, k, v, changed); });
}

bool IniText::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniText::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniText::deleteKey(const QString &section, const QString &key)
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    return edit([&](Parsed &p, bool &changed) { return editDeleteKey(p, sec, k, changed); });
}

bool IniText::ensureSection(const QString &section)
{
    const QString sec = section.trimmed();
    if (!namesUsable(sec, nullptr, m_error))
        return false;
    return edit([&](Parsed &p, bool &changed) { return editEnsureSection(p, sec, changed); });
}

bool IniText::eraseSection(const QString &section)
{
    const QString sec = section.trimmed();
    return edit([&](Parsed &p, bool &changed) { return editEraseSection(p, sec, changed); });
}

QByteArray IniText::bytes() const
{
    return bytesOf(d->parsed);
}

// ---- IniFile ---------------------------------------------------------------

IniFile::IniFile(const QString &fileName) : m_fileName(fileName) {}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return readStringIn(*current(m_fileName), section, key, defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    return readIntegerIn(*current(m_fileName), section, key, defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) == 1;
}

bool IniFile::sectionExists(const QString &section) const
{
    return sectionExistsIn(*current(m_fileName), section);
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findKey(*current(m_fileName), section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    return sectionsIn(*current(m_fileName));
}

QStringList IniFile::keys(const QString &section) const
{
    return keysIn(*current(m_fileName), section);
}

// Each write is a batch of one edit.
bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return writeBatch([&](IniText &ini) { return ini.writeString(section, key, value); });
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    return writeBatch([&](IniText &ini) { return ini.deleteKey(section, key); });
}

bool IniFile::ensureSection(const QString &section)
{
    return writeBatch([&](IniText &ini) { return ini.ensureSection(section); });
}

bool IniFile::eraseSection(const QString &section)
{
    return writeBatch([&](IniText &ini) { return ini.eraseSection(section); });
}

bool IniFile::writeBatch(const std::function<bool(IniText &)> &edits)
{
    return modify(m_fileName, m_error, [&](Parsed &p, bool &changed) {
        // The edits work on the content modify() handed over; a refused batch is dropped.
        IniText text;
        text.d->parsed = std::move(p);
        if (!edits(text)) {
            m_error =
                text.errorString().isEmpty() ? QStringLiteral("The changes could not be made.") : text.errorString();
            return false;
        }
        p = std::move(text.d->parsed);
        changed = text.d->changed;
        return true;
    });
}

void IniFile::clearCache()
{
    QMutexLocker lock(&cacheMutex);
    cache.clear();
}

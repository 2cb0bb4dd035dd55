/*
 * Keeps registry-style keys and values in an ini file. A backslash-separated key path is a section
 * name and a value name is an entry of that section. Each value is stored as text behind a type
 * prefix, so a read of the wrong type gets its default. Names are percent-encoded so that
 * characters special to the file format survive. The rules are templates shared by RegistryStore,
 * which opens an IniFile on its hive's file in each call and caches nothing, and RegistryText,
 * which works on the content held in m_ini. Key matching for existence, deletion and sub-key
 * listing compares case-folded names.
 */
#include "platform/RegistryStore.h"

#include "platform/AppPaths.h"
#include "platform/IniFile.h"

#include <QMap>

namespace
{

// The type tags that start each stored value; a value without the expected tag reads as the
// default.
const QLatin1String StringPrefix("sz:");
const QLatin1String IntegerPrefix("dword:");
const QLatin1String BinaryPrefix("hex:");

// Joins the key's components with single backslashes, without one at either end.
QString normalizeKey(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\\'));
}

// Characters that would end a component, a section header or a line.
bool needsEncoding(QChar c)
{
    // Only ASCII characters qualify: the separators of paths, sections and entries, the escape
    // character itself, control characters and DEL.
    return c == QLatin1Char('%') || c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(']') ||
           c == QLatin1Char('[') || c == QLatin1Char('=') || c == QLatin1Char(';') || c.unicode() < 0x20 ||
           c.unicode() == 0x7f;
}

QString percentEncode(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Blanks at either end would be trimmed away by the file format.
        const bool edgeBlank = c == QLatin1Char(' ') && (i == 0 || i == name.size() - 1);
        if (needsEncoding(c) || edgeBlank) {
            // Every character that reaches this branch is ASCII, so it becomes a single upper-case
            // "%XX". Example: "a/b" becomes "a%2Fb", and " x" becomes "%20x".
            const QByteArray utf8 = QString(c).toUtf8();
            for (char b : utf8)
                out += QStringLiteral("%%1").arg(uchar(b), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

QString percentDecode(const QString &encoded)
{
    // Any %XX sequence is decoded, including ones the encoder would not have written, so a name
    // typed by hand into the file still reads back.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toUtf8()));
}

// Value names are entries of a section: an empty name (the key's default
// value) is stored as "@", and a real "@" is encoded.
QString encodeValueName(const QString &name)
{
    // Example: "" is stored as "@", "@" as "%40", and "a=b" as "a%3Db".
    if (name.isEmpty())
        return QStringLiteral("@");
    if (name == QLatin1String("@"))
        return QStringLiteral("%40");
    return percentEncode(name);
}

QString decodeValueName(const QString &stored)
{
    if (stored == QLatin1String("@"))
        return QString();
    return percentDecode(stored);
}

// The store's rules over an ini file (IniFile) or its content in memory (IniText):
// both have the same reads and edits.

template <typename Ini> bool keyExistsIn(const Ini &ini, const QString &key)
{
    const QString k = normalizeKey(key);
    // The root always exists.
    if (k.isEmpty())
        return true;
    if (ini.sectionExists(k))
        return true;
    // A key also counts as existing when only sections beneath it exist, even though its own
    // section was never written. Example: the section "A\\B" makes the key "a" exist.
    const QString prefix = k.toCaseFolded() + QLatin1Char('\\');
    const QStringList sections = ini.sections();
    for (const QString &s : sections)
        if (normalizeKey(s).toCaseFolded().startsWith(prefix))
            return true;
    return false;
}

template <typename Ini> bool deleteKeyIn(Ini &ini, const QString &key)
{
    const QString k = normalizeKey(key);
    if (k.isEmpty())
        return false;
    const QString folded = k.toCaseFolded();
    const QString prefix = folded + QLatin1Char('\\');
    bool ok = true;
    const QStringList sections = ini.sections();
    for (const QString &s : sections) {
        const QString n = normalizeKey(s).toCaseFolded();
        if (n == folded || n.startsWith(prefix))
            ok = ini.eraseSection(s) && ok;
    }
    return ok;
}

template <typename Ini> QStringList subKeyNamesIn(const Ini &ini, const QString &key)
{
    const QString k = normalizeKey(key);
    // At the root the prefix is empty and every section matches.
    const QString prefix = k.isEmpty() ? QString() : k.toCaseFolded() + QLatin1Char('\\');
    QMap<QString, QString> names; // folded -> first spelling
    const QStringList sections = ini.sections();
    for (const QString &s : sections) {
        const QString n = normalizeKey(s);
        // Skips a section whose name has nothing after the prefix.
        if (!n.toCaseFolded().startsWith(prefix) || n.size() == prefix.size())
            continue;
        // Only the first component below the key is kept. Example: under key "A", the section
        // "A\\B\\C" yields "B", so an intermediate key without a section of its own is still
        // listed.
        const QString child = n.mid(prefix.size()).section(QLatin1Char('\\'), 0, 0);
        const QString decoded = percentDecode(child);
        // Names that differ only in case collapse to the first spelling met. QMap orders values by
        // the folded name, so the list comes out sorted by it.
        if (!names.contains(decoded.toCaseFolded()))
            names.insert(decoded.toCaseFolded(), decoded);
    }
    return names.values();
}

template <typename Ini> QStringList valueNamesIn(const Ini &ini, const QString &key)
{
    // Entry names come back decoded, and "@" becomes the empty default name again.
    QStringList names = ini.keys(normalizeKey(key));
    for (QString &n : names)
        n = decodeValueName(n);
    return names;
}

template <typename Ini> bool valueExistsIn(const Ini &ini, const QString &key, const QString &name)
{
    return ini.valueExists(normalizeKey(key), encodeValueName(name));
}

template <typename Ini>
QString readStringIn(const Ini &ini, const QString &key, const QString &name, const QString &defaultValue)
{
    // A missing value reads as an empty string, which lacks the prefix and so gives the default.
    const QString stored = ini.readString(normalizeKey(key), encodeValueName(name), QString());
    if (!stored.startsWith(StringPrefix))
        return defaultValue;
    return stored.mid(StringPrefix.size());
}

template <typename Ini> bool writeStringIn(Ini &ini, const QString &key, const QString &name, const QString &value)
{
    // A value lives on one line of the file: text with line breaks is refused rather than altered.
    const QString k = normalizeKey(key);
    if (k.isEmpty() || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        return false;
    // Only the name is encoded; the value text is stored as it is, behind its tag.
    return ini.writeString(k, encodeValueName(name), StringPrefix + value);
}

template <typename Ini> bool deleteValueIn(Ini &ini, const QString &key, const QString &name)
{
    return ini.deleteKey(normalizeKey(key), encodeValueName(name));
}

} // namespace

RegistryStore::RegistryStore(Hive hive) : m_fileName(hiveFileName(hive)) {}

QString RegistryStore::hiveFileName(Hive hive)
{
    // One file per hive in the program folder; any hive other than CurrentUser maps to the machine
    // file.
    return AppPaths::programFolder() +
           (hive == CurrentUser ? QStringLiteral("/HKEY_CURRENT_USER.ini") : QStringLiteral("/HKEY_LOCAL_MACHINE.ini"));
}

QString RegistryStore::encodeKeyName(const QString &name)
{
    return percentEncode(name);
}

QString RegistryStore::decodeKeyName(const QString &encoded)
{
    return percentDecode(encoded);
}

QString RegistryStore::childKey(const QString &parent, const QString &name)
{
    const QString p = normalizeKey(parent);
    const QString child = encodeKeyName(name);
    // The name is encoded, so a backslash inside it stays within one component. Example: parent
    // "Software\\" and name "a\\b" give "Software\\a%5Cb".
    return p.isEmpty() ? child : p + QLatin1Char('\\') + child;
}

bool RegistryStore::keyExists(const QString &key) const
{
    return keyExistsIn(IniFile(m_fileName), key);
}

bool RegistryStore::createKey(const QString &key)
{
    const QString k = normalizeKey(key);
    if (k.isEmpty())
        return false;
    // Creating a key only makes sure its section exists; values already there are untouched.
    return IniFile(m_fileName).ensureSection(k);
}

bool RegistryStore::deleteKey(const QString &key)
{
    IniFile ini(m_fileName);
    return deleteKeyIn(ini, key);
}

QStringList RegistryStore::subKeyNames(const QString &key) const
{
    return subKeyNamesIn(IniFile(m_fileName), key);
}

QStringList RegistryStore::valueNames(const QString &key) const
{
    return valueNamesIn(IniFile(m_fileName), key);
}

bool RegistryStore::valueExists(const QString &key, const QString &name) const
{
    return valueExistsIn(IniFile(m_fileName), key, name);
}

QString RegistryStore::readString(const QString &key, const QString &name, const QString &defaultValue) const
{
    return readStringIn(IniFile(m_fileName), key, name, defaultValue);
}

int RegistryStore::readInteger(const QString &key, const QString &name, int defaultValue) const
{
    const QString stored = IniFile(m_fileName).readString(normalizeKey(key), encodeValueName(name), QString());
    if (!stored.startsWith(IntegerPrefix))
        return defaultValue;
    bool ok = false;
    const int v = stored.mid(IntegerPrefix.size()).toInt(&ok);
    // Example: "dword:42" reads 42, but "dword:12x" or a number outside int range fails toInt and
    // gives the default.
    return ok ? v : defaultValue;
}

QByteArray RegistryStore::readBinary(const QString &key, const QString &name) const
{
    const QString stored = IniFile(m_fileName).readString(normalizeKey(key), encodeValueName(name), QString());
    if (!stored.startsWith(BinaryPrefix))
        return QByteArray();
    return QByteArray::fromHex(stored.mid(BinaryPrefix.size()).toLatin1());
}

bool RegistryStore::writeString(const QString &key, const QString &name, const QString &value)
{
    IniFile ini(m_fileName);
    return writeStringIn(ini, key, name, value);
}

bool RegistryStore::writeInteger(const QString &key, const QString &name, int value)
{
    const QString k = normalizeKey(key);
    if (k.isEmpty())
        return false;
    // Decimal text, the form readInteger's toInt parses back.
    return IniFile(m_fileName).writeString(k, encodeValueName(name), IntegerPrefix + QString::number(value));
}

bool RegistryStore::writeBinary(const QString &key, const QString &name, const QByteArray &value)
{
    const QString k = normalizeKey(key);
    if (k.isEmpty())
        return false;
    // toHex writes two lower-case hex digits per byte with no separators, so the line needs no
    // check for line breaks.
    return IniFile(m_fileName).writeString(k, encodeValueName(name), BinaryPrefix + QString::fromLatin1(value.toHex()));
}

bool RegistryStore::deleteValue(const QString &key, const QString &name)
{
    IniFile ini(m_fileName);
    return deleteValueIn(ini, key, name);
}

// All edits go to m_ini in memory; bytes() returns its current content.
RegistryText::RegistryText(const QByteArray &bytes) : m_ini(bytes) {}

QByteArray RegistryText::bytes() const
{
    return m_ini.bytes();
}

QStringList RegistryText::subKeyNames(const QString &key) const
{
    return subKeyNamesIn(m_ini, key);
}

QStringList RegistryText::valueNames(const QString &key) const
{
    return valueNamesIn(m_ini, key);
}

bool RegistryText::valueExists(const QString &key, const QString &name) const
{
    return valueExistsIn(m_ini, key, name);
}

QString RegistryText::readString(const QString &key, const QString &name, const QString &defaultValue) const
{
    return readStringIn(m_ini, key, name, defaultValue);
}

bool RegistryText::writeString(const QString &key, const QString &name, const QString &value)
{
    return writeStringIn(m_ini, key, name, value);
}

bool RegistryText::deleteValue(const QString &key, const QString &name)
{
    return deleteValueIn(m_ini, key, name);
}

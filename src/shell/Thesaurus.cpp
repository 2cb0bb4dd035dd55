/*
 * Wraps MyThes for word lookups. shared() builds one instance on first use from the installed .idx
 * file and the .dat file beside it. The constructor keeps the MyThes object only when both files
 * exist and the encoding the data declares can be converted, so a null m_thes marks an unusable
 * thesaurus and lookUp returns nothing for it. Each lookup encodes the word into the data's
 * encoding, asks MyThes, and decodes definitions and synonyms back. ThesaurusReplacement turns a
 * chosen synonym into the text to insert.
 */
#include "shell/Thesaurus.h"

#include <mythes.hxx>

#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

Thesaurus &Thesaurus::shared()
{
    // A function-local static is built once, on the first call, and then reused for the rest of
    // the program.
    static Thesaurus thesaurus = [] {
        const QString index = installedIndexFile();
        QString data = index;
        // Only a trailing ".idx" is replaced. An empty index path stays empty, and the constructor
        // then leaves the thesaurus invalid.
        data.replace(QRegularExpression(QStringLiteral("\\.idx$")), QStringLiteral(".dat"));
        return Thesaurus(index, data);
    }();
    return thesaurus;
}

QString Thesaurus::installedIndexFile()
{
    const QString name = QStringLiteral("mythes/th_en_US_v2.idx");
    // The user's data locations are searched first, then XDG_DATA_DIRS (or its usual default),
    // with duplicates skipped. The first folder that holds the file wins.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Test mode hides the user's own data folder, not the system ones.
    for (const QString &folder : qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"))
                                     .split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (!folders.contains(folder))
            folders << folder;
    for (const QString &folder : std::as_const(folders)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

Thesaurus::Thesaurus(const QString &indexFile, const QString &dataFile)
{
    // Returning early leaves m_thes null, so isValid() is false and lookUp gives no meanings.
    if (indexFile.isEmpty() || !QFileInfo(indexFile).isFile() || !QFileInfo(dataFile).isFile())
        return;
    auto thes =
        std::make_unique<MyThes>(QFile::encodeName(indexFile).constData(), QFile::encodeName(dataFile).constData());
    const char *encoding = thes->get_th_encoding();
    if (!encoding || !*encoding)
        return; // the data could not be read
    m_encoding = QString::fromLatin1(encoding).trimmed();
    // Data in an encoding we cannot convert would only give wrong words.
    if (!QStringEncoder(m_encoding.toLatin1().constData()).isValid())
        return;
    m_thes = std::move(thes);
}

Thesaurus::~Thesaurus() = default;

QByteArray Thesaurus::encode(const QString &text) const
{
    QStringEncoder encoder(m_encoding.toLatin1().constData());
    return encoder.encode(text);
}

QString Thesaurus::decode(const char *text) const
{
    QStringDecoder decoder(m_encoding.toLatin1().constData());
    return decoder.decode(QByteArray(text));
}

QList<ThesaurusMeaning> Thesaurus::lookUpExact(const QString &word) const
{
    QList<ThesaurusMeaning> meanings;
    const QByteArray key = encode(word);
    // An empty key has nothing to look up, so MyThes is not called.
    if (key.isEmpty())
        return meanings;
    mentry *entries = nullptr;
    // MyThes allocates the entries array and returns how many meanings it holds. The same count is
    // handed back when freeing them below.
    const int count = m_thes->Lookup(key.constData(), int(key.size()), &entries);
    for (int i = 0; i < count && entries; ++i) {
        ThesaurusMeaning meaning;
        // A missing definition becomes an empty string, and null synonym pointers are skipped.
        meaning.definition = decode(entries[i].defn ? entries[i].defn : "");
        for (int j = 0; j < entries[i].count; ++j)
            if (entries[i].psyns[j])
                meaning.synonyms << decode(entries[i].psyns[j]);
        meanings << meaning;
    }
    if (entries)
        m_thes->CleanUpAfterLookup(&entries, count);
    return meanings;
}

QList<ThesaurusMeaning> Thesaurus::lookUp(const QString &word) const
{
    if (!m_thes)
        return {};
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return {};
    QList<ThesaurusMeaning> meanings = lookUpExact(trimmed);
    // The lower-case retry runs only when it differs from the word: "Happy" with no entry retries
    // as "happy", but "happy" is not looked up twice.
    if (meanings.isEmpty() && trimmed != trimmed.toLower())
        meanings = lookUpExact(trimmed.toLower());
    return meanings;
}

QString ThesaurusReplacement(const QString &original, const QString &synonym)
{
    // Removes each bracketed note along with the spaces before it, so "glad (similar term)"
    // becomes "glad".
    static const QRegularExpression notes(QStringLiteral("\\s*\\([^)]*\\)"));
    QString word = synonym;
    word.remove(notes);
    word = word.trimmed();
    if (word.isEmpty() || original.isEmpty())
        return word;
    // Only letters decide the capitals, so "HAPPY!" counts as all upper case.
    bool hasLetter = false, allUpper = true;
    for (const QChar c : original) {
        if (!c.isLetter())
            continue;
        hasLetter = true;
        if (!c.isUpper())
            allUpper = false;
    }
    // A single capital letter ("I", "A") says nothing beyond its first letter.
    if (hasLetter && allUpper && original.size() > 1)
        return word.toUpper();
    // Both strings are known to be non-empty here. For example, "Happy" with "glad" gives "Glad",
    // and a lone "I" with "me" gives "Me".
    if (original.at(0).isUpper())
        word[0] = word.at(0).toUpper();
    return word;
}

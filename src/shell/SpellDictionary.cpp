/*
 * Wraps one Hunspell instance built from an affix and a dictionary file, extended at construction
 * with the personal list's words, plus a set of words ignored this session. shared() builds one
 * instance from fixed system paths on its first call. If either dictionary file is missing, no
 * Hunspell is made. In that case isCorrect accepts every word and suggest returns nothing, while
 * addToPersonal still writes the list file. PersonalWords and PersonalListWithWord only transform
 * bytes.
 */
#include "shell/SpellDictionary.h"

#include "core/StringUtils.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"

#include <hunspell/hunspell.hxx>

#include <QFile>
#include <QFileInfo>

SpellDictionary &SpellDictionary::shared()
{
    static SpellDictionary dictionary(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                      QStringLiteral("/usr/share/hunspell/en_US.dic"), defaultPersonalListPath());
    return dictionary;
}

QString SpellDictionary::defaultPersonalListPath()
{
    return AppPaths::programFolder() + QStringLiteral("/personal.dic");
}

SpellDictionary::SpellDictionary(const QString &affPath, const QString &dicPath, const QString &personalListPath)
    : m_personalListPath(personalListPath)
{
    // Without both files the personal list is not read either; only its path is kept.
    if (!QFileInfo::exists(affPath) || !QFileInfo::exists(dicPath))
        return;
    m_hunspell =
        std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData());
    QFile personal(personalListPath);
    // A missing or unreadable list simply adds no words.
    if (personal.open(QIODevice::ReadOnly)) {
        for (const QString &word : PersonalWords(personal.readAll()))
            m_hunspell->add(word.toStdString());
    }
}

QStringList PersonalWords(const QByteArray &listBytes)
{
    QStringList words;
    for (const QString &line : TextLines(QString::fromUtf8(listBytes))) {
        const QString word = line.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

QByteArray PersonalListWithWord(const QByteArray &listBytes, const QString &word)
{
    QByteArray list = listBytes;
    // A list already ending in a line break gets none added. "cat"+"dog" and "cat\n"+"dog" both
    // give "cat\ndog\n", an empty list gives "dog\n", and "cat\r" gives "cat\rdog\n".
    if (!list.isEmpty() && !list.endsWith('\n') && !list.endsWith('\r'))
        list += '\n';
    return list + word.toUtf8() + '\n';
}

SpellDictionary::~SpellDictionary() = default;

bool SpellDictionary::isCorrect(const QString &word) const
{
    // Ignored words match by exact case only.
    if (!m_hunspell || m_ignored.contains(word))
        return true;
    return m_hunspell->spell(word.toStdString());
}

QStringList SpellDictionary::suggest(const QString &word) const
{
    QStringList result;
    if (!m_hunspell)
        return result;
    for (const std::string &s : m_hunspell->suggest(word.toStdString()))
        result.append(QString::fromStdString(s));
    return result;
}

void SpellDictionary::ignore(const QString &word)
{
    m_ignored.insert(word);
}

bool SpellDictionary::addToPersonal(const QString &word, QString *error)
{
    // The word is accepted in memory before the file is touched, so a failed read or write still
    // leaves it accepted for this session.
    if (m_hunspell)
        m_hunspell->add(word.toStdString());
    // The whole list is rewritten through the write routine, so a full disk can
    // never leave it cut off half-way through a word.
    QByteArray list;
    QFile personal(m_personalListPath);
    // A missing list file starts from empty bytes, giving a new file holding only the word.
    if (personal.exists()) {
        if (!personal.open(QIODevice::ReadOnly)) {
            if (error)
                *error = personal.errorString();
            return false;
        }
        list = personal.readAll();
        if (personal.error() != QFileDevice::NoError) {
            if (error)
                *error = personal.errorString();
            return false;
        }
        personal.close();
    }
    return TextCodec::saveFileAtomic(m_personalListPath, PersonalListWithWord(list, word), error);
}

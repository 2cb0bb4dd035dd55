#pragma once
// The thesaurus: MyThes over the installed English data (mythes-en-us, found in the
// XDG data folders as mythes/th_en_US_v2.idx and .dat), read in the encoding the data
// declares. Looking a word up gives its meanings, each with its synonyms.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MyThes;

struct ThesaurusMeaning {
    QString definition; // part of speech and the leading synonym, e.g. "(adj) glad"
    QStringList synonyms;
};

class Thesaurus
{
public:
    // The thesaurus shared by the program, loaded on first use.
    static Thesaurus &shared();
    // The index file of the installed data; empty when there is none.
    static QString installedIndexFile();

    Thesaurus(const QString &indexFile, const QString &dataFile);
    ~Thesaurus();

    bool isValid() const { return m_thes != nullptr; }
    QString encoding() const { return m_encoding; }
    // The meanings of the word as written, else of its lower-case form; none when unknown.
    QList<ThesaurusMeaning> lookUp(const QString &word) const;

private:
    QList<ThesaurusMeaning> lookUpExact(const QString &word) const;
    QByteArray encode(const QString &text) const;
    QString decode(const char *text) const;

    std::unique_ptr<MyThes> m_thes;
    QString m_encoding;
};

// The word to put in place of the chosen synonym: its notes in brackets ("(similar
// term)") dropped, and the capitals of the word it replaces kept ("Happy" gives "Glad",
// "HAPPY" gives "GLAD").
QString ThesaurusReplacement(const QString &original, const QString &synonym);

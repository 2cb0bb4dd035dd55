#pragma once
// The spelling dictionary: Hunspell with the installed English dictionary, the
// user's personal word list (a file in the program folder) and the words ignored
// in this session.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

class SpellDictionary
{
public:
    // The dictionary shared by every editor of the process, loaded on first use.
    static SpellDictionary &shared();

    SpellDictionary(const QString &affPath, const QString &dicPath, const QString &personalListPath);
    ~SpellDictionary();

    bool isValid() const { return m_hunspell != nullptr; }
    bool isCorrect(const QString &word) const;
    QStringList suggest(const QString &word) const;
    void ignore(const QString &word);
    // Adds the word to the personal list file; false, with the reason in error, when
    // the file cannot be written (the word is still accepted for this session).
    bool addToPersonal(const QString &word, QString *error = nullptr);
    QString personalListPath() const { return m_personalListPath; }

    static QString defaultPersonalListPath();

private:
    std::unique_ptr<Hunspell> m_hunspell;
    QString m_personalListPath;
    QSet<QString> m_ignored;
};

// The words of a personal list file (UTF-8, one word a line): each line trimmed, empty
// lines skipped.
QStringList PersonalWords(const QByteArray &listBytes);
// The list file with the word added as a line of its own after every byte of the list.
// The word is expected to hold no line break.
QByteArray PersonalListWithWord(const QByteArray &listBytes, const QString &word);

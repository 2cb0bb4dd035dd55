#pragma once
// What the word check needs from a spell checker: whether its dictionaries
// accept a word, and its list of words to flag even when the dictionaries
// accept them.

#include <QString>

class SpellChecker
{
public:
    virtual ~SpellChecker() = default;
    virtual bool accepts(const QString &word) const = 0;
    virtual bool useExcludeWords() const = 0;
    virtual bool isExcludedWord(const QString &word) const = 0;
};

// False when the checker rejects the word, or when its exclusion list is in use
// and holds the word; true otherwise.
bool IsWordCorrect(const SpellChecker &checker, const QString &word);

/*
 * Decides word correctness from dictionary acceptance, then the optional exclusion list.
 */
#include "core/SpellChecker.h"

bool IsWordCorrect(const SpellChecker &checker, const QString &word)
{
    if (!checker.accepts(word))
        return false;
    return !(checker.useExcludeWords() && checker.isExcludedWord(word));
}

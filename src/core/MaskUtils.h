#pragma once

#include <QString>

// True when the file name matches one of the ";"-separated masks of the list.
// Masks are trimmed and empty ones skipped; "*" stands for any run of characters
// and "?" for exactly one; case does not matter. Only the name is matched, so a
// path may be given. An empty list matches nothing.
bool MatchesMaskList(const QString &fileName, const QString &maskList);

// One mask against one name, with the rules above.
bool MatchesMask(const QString &fileName, const QString &mask);

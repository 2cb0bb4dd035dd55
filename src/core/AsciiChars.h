#pragma once
// ASCII character classes as markup takes them, whatever the locale: HTML's white space,
// and letters folded to lower case one byte at a time (tag names, encoding labels).

#include <QChar>

namespace Ascii
{

// Space, tab, line feed, carriage return and form feed; not the vertical tab.
constexpr bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\f';
}

// A to Z as a to z; every other byte as it is.
constexpr char toLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace Ascii

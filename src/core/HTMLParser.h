#pragma once
// Reading tags and attribute values out of page text: the anchors a page offers, the
// pictures it uses, the attributes of its body tag. Works on the plain text with the
// shared tokenizer, so comments, scripts and quoted ">" are handled as a browser would;
// entities are not decoded.
//
// Results hold one value a line. Value lists end every value with "\r\n"; GetTagList
// ends every tag with "\n"; GetTagsByName joins its tags with "\n". ParserListValues
// splits any of them.
//
// Tag names are matched whole and without regard to case ("A" finds <a>, never <abbr>).
// Quoted values lose their quotes, single or double, and keep their blanks; a line break
// inside a value becomes a blank so that every value stays on one line.
//
// The base folder some routines take is where the page lies; it does not change the
// results and may be empty.

#include <QString>
#include <QStringList>

// Every start tag that has at least one attribute with a value, one per line ("\n"),
// its line breaks turned into blanks and runs of blanks folded into one.
QString GetTagList(const QString &text, const QString &baseFolder = {});

// The tags named tagName among GetTagList's, in text order, joined with "\n".
QString GetTagsByName(const QString &tagName, const QString &text, const QString &baseFolder = {});

// The values of attrName in the tags named tagName, each followed by "\r\n".
QString GetTagAttribute(const QString &text, const QString &tagName, const QString &attrName,
                        const QString &baseFolder = {});

// Every name "=" value pair of the tags in the text, each followed by "\r\n"; the names
// as written.
QString GetAttributePairs(const QString &text);

// The names of the page's <a> tags ("\r\n" after each).
QString GetAnchorNames(const QString &text, const QString &baseFolder = {});

// GetAnchorNames of a page file; empty when the file cannot be read.
QString GetAnchorNamesFromFile(const QString &path);

// The first "background" value of the file's body tags; empty when there is none or the
// file cannot be read.
QString GetBodyBackground(const QString &path);

// The files a page uses: the body background and "\n", then the "src" of every <img>
// and the "background" of every <td>, each followed by "\r\n". Values as written in the
// page, duplicates kept. False, with list untouched, when the file cannot be read.
bool GetDependencies(const QString &path, QString &list);

// The values of a result above, split on "\r\n" and "\n". Empty lines inside are kept
// (a page without a background starts its dependencies with one); the empty entry after
// a final separator is not.
QStringList ParserListValues(const QString &list);

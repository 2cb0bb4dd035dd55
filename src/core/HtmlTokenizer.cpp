#include "core/HtmlTokenizer.h"

#include "core/AsciiChars.h"

#include <algorithm>

namespace
{

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

using Ascii::isSpace;

// Elements whose content is text up to their own end tag.
bool hasRawContent(const QString &lowerName)
{
    return lowerName == QLatin1String("script") || lowerName == QLatin1String("style") ||
           lowerName == QLatin1String("textarea") || lowerName == QLatin1String("title") ||
           lowerName == QLatin1String("xmp");
}

} // namespace

const HtmlAttribute *HtmlToken::attribute(const QString &attrName) const
{
    for (const HtmlAttribute &a : attributes) {
        if (a.name.compare(attrName, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

HtmlTokenizer::HtmlTokenizer(const QString &text) : m_text(text) {}

void HtmlTokenizer::seek(qsizetype position)
{
    m_pos = position;
    m_rawEndTag.clear();
}

QList<HtmlToken> HtmlTokenizer::tokenize(const QString &text)
{
    QList<HtmlToken> tokens;
    HtmlTokenizer tokenizer(text);
    HtmlToken token;
    while (tokenizer.next(token))
        tokens.append(token);
    return tokens;
}

bool HtmlTokenizer::next(HtmlToken &token)
{
    token = HtmlToken();
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return false;

    if (!m_rawEndTag.isEmpty() && readRawText(token))
        return true;

    if (m_text.at(m_pos) == QLatin1Char('<') && m_pos + 1 < n) {
        const QChar c = m_text.at(m_pos + 1);
        if (isAsciiLetter(c) && readTag(token))
            return true;
        if (c == QLatin1Char('/') && readEndTag(token))
            return true;
        if (c == QLatin1Char('!')) {
            if (m_text.mid(m_pos + 2, 2) == QLatin1String("--")) {
                // "<!-->" and "<!--->" are complete (empty) comments.
                const qsizetype body = m_pos + 4;
                if (m_text.mid(body, 1) == QLatin1String(">")) {
                    readUntil(token, HtmlToken::Comment, QStringLiteral(">"), body);
                } else if (m_text.mid(body, 2) == QLatin1String("->")) {
                    readUntil(token, HtmlToken::Comment, QStringLiteral("->"), body);
                } else {
                    readUntil(token, HtmlToken::Comment, QStringLiteral("-->"), body);
                }
                return true;
            }
            if (m_text.mid(m_pos + 2, 7).compare(QLatin1String("doctype"), Qt::CaseInsensitive) == 0) {
                readUntil(token, HtmlToken::Doctype, QStringLiteral(">"), m_pos + 2);
                token.name = QStringLiteral("!doctype");
                return true;
            }
            // <![CDATA[ ... ]]> and other declarations: a comment up to ">".
            readUntil(token, HtmlToken::Comment, QStringLiteral(">"), m_pos + 2);
            return true;
        }
        if (c == QLatin1Char('?')) {
            readUntil(token, HtmlToken::ServerCode, QStringLiteral("?>"), m_pos + 2);
            return true;
        }
        if (c == QLatin1Char('%')) {
            readUntil(token, HtmlToken::ServerCode, QStringLiteral("%>"), m_pos + 2);
            return true;
        }
    }
    token = HtmlToken(); // a tag that did not parse may have left parts behind
    readTextRun(token);
    return true;
}

void HtmlTokenizer::readTextRun(HtmlToken &token)
{
    // A "<" that starts no markup is text; the run goes on to the next "<".
    token.type = HtmlToken::Text;
    token.start = m_pos;
    qsizetype p = m_text.indexOf(QLatin1Char('<'), m_pos + 1);
    if (p < 0)
        p = m_text.size();
    token.end = p;
    m_work += p - m_pos;
    m_pos = p;
}

void HtmlTokenizer::readUntil(HtmlToken &token, HtmlToken::Type type, const QString &terminator, qsizetype from)
{
    token.type = type;
    token.start = m_pos;
    const qsizetype p = m_text.indexOf(terminator, from);
    if (p < 0) {
        token.end = m_text.size();
        token.closed = false;
    } else {
        token.end = p + terminator.size();
    }
    m_work += token.end - m_pos;
    m_pos = token.end;
}

qsizetype HtmlTokenizer::lastIndexOf(char16_t c)
{
    const int which = c == u'>' ? 0 : c == u'"' ? 1 : 2;
    if (m_last[which] == -2) {
        m_last[which] = m_text.lastIndexOf(QChar(c));
        m_work += m_text.size();
    }
    return m_last[which];
}

void HtmlTokenizer::markFailed(qsizetype nameEnd)
{
    if (m_failedFrom.empty())
        m_failedFrom.resize(size_t(m_text.size()) + 1);
    for (const qsizetype p : m_visited)
        m_failedFrom[size_t(p)] = true;
    m_failedNameStart = m_pos;
    m_failedNameEnd = nameEnd;
}

bool HtmlTokenizer::readTag(HtmlToken &token)
{
    const qsizetype n = m_text.size();
    ++m_work;
    // Without a ">" after it no tag closes. A "<" inside the name of a tag that did not
    // close has a name that ends where that one's did, and goes on from there alike.
    if (lastIndexOf(u'>') < m_pos || (m_pos > m_failedNameStart && m_pos < m_failedNameEnd))
        return false;
    qsizetype p = m_pos + 1;
    const qsizetype nameStart = p;
    while (p < n && !isSpace(m_text.at(p)) && m_text.at(p) != QLatin1Char('/') && m_text.at(p) != QLatin1Char('>'))
        ++p;
    const qsizetype nameEnd = p;
    token.type = HtmlToken::StartTag;
    token.start = m_pos;

    // Whether the tag closes from a place between attributes depends on that place
    // alone: the places of a tag that did not close are remembered.
    m_visited.clear();
    qsizetype seen = p; // the furthest character looked at
    bool closed = false;
    for (;;) {
        if (p < n && !m_failedFrom.empty() && m_failedFrom[size_t(p)])
            break;
        m_visited.push_back(p);
        while (p < n && (isSpace(m_text.at(p)) || m_text.at(p) == QLatin1Char('/'))) {
            if (m_text.at(p) == QLatin1Char('/') && p + 1 < n && m_text.at(p + 1) == QLatin1Char('>'))
                token.selfClosing = true;
            ++p;
        }
        seen = p;
        if (p >= n) {
            // The text ended inside the tag: keep it as text rather than lose it.
            break;
        }
        if (m_text.at(p) == QLatin1Char('>')) {
            ++p;
            closed = true;
            break;
        }
        HtmlAttribute attr;
        attr.nameStart = p;
        // A name may start with "=", which is then part of it.
        ++p;
        while (p < n && !isSpace(m_text.at(p)) && m_text.at(p) != QLatin1Char('/') &&
               m_text.at(p) != QLatin1Char('>') && m_text.at(p) != QLatin1Char('='))
            ++p;
        attr.nameLength = p - attr.nameStart;
        attr.name = m_text.mid(attr.nameStart, attr.nameLength).toLower();
        attr.end = p;
        qsizetype q = p;
        while (q < n && isSpace(m_text.at(q)))
            ++q;
        seen = q;
        if (q < n && m_text.at(q) == QLatin1Char('=')) {
            ++q;
            while (q < n && isSpace(m_text.at(q)))
                ++q;
            seen = q;
            if (q >= n)
                break;
            attr.hasValue = true;
            const QChar c = m_text.at(q);
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                if (lastIndexOf(c.unicode()) <= q)
                    break; // unclosed quote: not a tag
                const qsizetype close = m_text.indexOf(c, q + 1);
                attr.quote = c;
                attr.valueStart = q + 1;
                attr.valueLength = close - q - 1;
                p = close + 1;
            } else if (c == QLatin1Char('>')) {
                // "a=>" : an empty value; the ">" closes the tag.
                attr.valueStart = q;
                attr.valueLength = 0;
                p = q;
            } else {
                attr.valueStart = q;
                while (q < n && !isSpace(m_text.at(q)) && m_text.at(q) != QLatin1Char('>'))
                    ++q;
                attr.valueLength = q - attr.valueStart;
                p = q;
            }
            attr.value = m_text.mid(attr.valueStart, attr.valueLength);
            attr.end = p;
        }
        token.attributes.append(attr);
    }
    m_work += std::max(p, seen) - m_pos;
    if (!closed) {
        markFailed(nameEnd);
        return false;
    }
    token.name = m_text.mid(nameStart, nameEnd - nameStart).toLower();
    token.end = p;
    m_pos = p;
    if (!token.selfClosing && hasRawContent(token.name))
        m_rawEndTag = token.name;
    return true;
}

bool HtmlTokenizer::readEndTag(HtmlToken &token)
{
    const qsizetype n = m_text.size();
    qsizetype p = m_pos + 2;
    if (p >= n)
        return false;
    if (m_text.at(p) == QLatin1Char('>')) {
        // "</>" is dropped by browsers; keep it as a comment so it is not lost.
        readUntil(token, HtmlToken::Comment, QStringLiteral(">"), p);
        return true;
    }
    if (!isAsciiLetter(m_text.at(p))) {
        readUntil(token, HtmlToken::Comment, QStringLiteral(">"), p);
        return true;
    }
    // Without a ">" after it, it is text.
    if (lastIndexOf(u'>') < p)
        return false;
    const qsizetype nameStart = p;
    while (p < n && !isSpace(m_text.at(p)) && m_text.at(p) != QLatin1Char('/') && m_text.at(p) != QLatin1Char('>'))
        ++p;
    const qsizetype close = m_text.indexOf(QLatin1Char('>'), p);
    m_work += close + 1 - m_pos;
    token.type = HtmlToken::EndTag;
    token.start = m_pos;
    token.end = close + 1;
    token.name = m_text.mid(nameStart, p - nameStart).toLower();
    m_pos = token.end;
    return true;
}

bool HtmlTokenizer::readRawText(HtmlToken &token)
{
    // The content runs to "</name" followed by a blank, "/" or ">".
    const qsizetype n = m_text.size();
    const QString endTag = QLatin1String("</") + m_rawEndTag;
    qsizetype p = m_pos;
    qsizetype found = -1;
    while ((p = m_text.indexOf(endTag, p, Qt::CaseInsensitive)) >= 0) {
        const qsizetype after = p + endTag.size();
        if (after >= n || isSpace(m_text.at(after)) || m_text.at(after) == QLatin1Char('/') ||
            m_text.at(after) == QLatin1Char('>')) {
            found = p;
            break;
        }
        p = after;
    }
    m_rawEndTag.clear();
    const qsizetype end = found < 0 ? n : found;
    m_work += std::min(n, end + endTag.size()) - m_pos;
    if (end == m_pos)
        return false; // empty content: go on with the end tag
    token.type = HtmlToken::Text;
    token.rawText = true;
    token.start = m_pos;
    token.end = end;
    m_pos = end;
    return true;
}

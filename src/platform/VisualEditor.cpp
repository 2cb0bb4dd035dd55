/*
 * Implements the mirror side of VisualElement. Attributes are looked up and edited with names
 * compared without regard to case. The inline style attribute is parsed into name/value pairs,
 * changed, and written back as one text. VisualSelection::nearest and the non-virtual VisualEditor
 * helpers read only the selection mirror, so they answer synchronously.
 */
#include "platform/VisualEditor.h"

#include "core/PathNames.h"

#include <QUrl>

bool VisualElement::hasAttribute(const QString &name) const
{
    // With duplicate names, the first match in document order wins; attribute() below follows the
    // same rule.
    for (const VisualAttribute &a : attributes)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString VisualElement::attribute(const QString &name) const
{
    for (const VisualAttribute &a : attributes)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return a.value;
    return QString();
}

QString VisualElement::styleProperty(const QString &name) const
{
    // The style text is parsed again on each call; a missing style attribute reads as empty,
    // giving no properties.
    const QList<VisualAttribute> props = parseInlineStyle(attribute(QStringLiteral("style")));
    for (const VisualAttribute &p : props)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    return QString();
}

// An existing attribute keeps its spelling and position; only a new one is appended, lower-cased
// as the header requires.
void VisualElement::setAttribute(const QString &name, const QString &value)
{
    for (VisualAttribute &a : attributes) {
        if (a.name.compare(name, Qt::CaseInsensitive) == 0) {
            a.value = value;
            return;
        }
    }
    attributes.append({name.toLower(), value});
}

// Only the first match is removed; a later duplicate stays.
void VisualElement::removeAttribute(const QString &name)
{
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        if (attributes.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            attributes.removeAt(i);
            return;
        }
    }
}

void VisualElement::setStyleProperty(const QString &name, const QString &value)
{
    QList<VisualAttribute> props = parseInlineStyle(attribute(QStringLiteral("style")));
    bool found = false;
    // The loop does not stop at a match, so every duplicate is set: "color: red; COLOR: blue" with
    // color green gives two green entries.
    for (VisualAttribute &p : props) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = value;
            found = true;
        }
    }
    if (!found)
        props.append({name.toLower(), value});
    // Joining rewrites the spacing, so "width:10px;height:2px" comes back as "width: 10px; height:
    // 2px;".
    setAttribute(QStringLiteral("style"), joinInlineStyle(props));
}

void VisualElement::removeStyleProperty(const QString &name)
{
    // Without this check, removing a property would create an empty style attribute.
    if (!hasAttribute(QStringLiteral("style")))
        return;
    QList<VisualAttribute> props = parseInlineStyle(attribute(QStringLiteral("style")));
    props.removeIf([&](const VisualAttribute &p) { return p.name.compare(name, Qt::CaseInsensitive) == 0; });
    // A browser keeps an emptied style attribute; so does the mirror.
    setAttribute(QStringLiteral("style"), joinInlineStyle(props));
}

QList<VisualAttribute> parseInlineStyle(const QString &style)
{
    QList<VisualAttribute> result;
    // Declarations are split at ";" outside quotes and parentheses (url(a;b) stays whole).
    QString current;
    QChar quote;
    int depth = 0;
    auto flush = [&]() {
        const qsizetype colon = current.indexOf(QLatin1Char(':'));
        if (colon > 0) {
            const QString name = current.left(colon).trimmed().toLower();
            const QString value = current.mid(colon + 1).trimmed();
            if (!name.isEmpty())
                result.append({name, value});
        }
        current.clear();
    };
    for (const QChar c : style) {
        // Inside quotes only the closing quote counts, so "content: 'a;b'; color: red" gives two
        // declarations. A ")" at depth 0 is kept as text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && depth > 0) {
            --depth;
        } else if (c == QLatin1Char(';') && depth == 0) {
            flush();
            continue;
        }
        current.append(c);
    }
    // Flushes a last declaration that has no ";"; after a trailing ";" current is empty and
    // nothing is added.
    flush();
    return result;
}

QString joinInlineStyle(const QList<VisualAttribute> &properties)
{
    QStringList parts;
    for (const VisualAttribute &p : properties)
        parts.append(p.name + QStringLiteral(": ") + p.value + QLatin1Char(';'));
    return parts.join(QLatin1Char(' '));
}

const VisualElement *VisualSelection::nearest(const QString &tagName) const
{
    // The chain lists the selected element first, so the first match is the nearest one.
    for (const VisualElement &e : chain)
        if (e.tagName.compare(tagName, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

QString VisualEditor::selectedTagName() const
{
    const VisualSelection &s = selection();
    return s.element() ? s.element()->tagName : QString();
}

QString VisualEditor::selectedElementName() const
{
    const VisualSelection &s = selection();
    return s.element() ? s.element()->attribute(QStringLiteral("name")) : QString();
}

bool VisualEditor::selectionLink(QString *href, QString *target) const
{
    const VisualSelection &s = selection();
    const VisualElement *link = s.nearest(QStringLiteral("a"));
    if (!link)
        return false;
    QString h = link->attribute(QStringLiteral("href"));
    // Two prefixes are tried: the base folder as a file URL first, then as a plain path. Either
    // comparison is case-sensitive.
    const QString base = IncludeBackslash(baseFolder());
    if (!base.isEmpty()) {
        const QString baseUrl = QUrl::fromLocalFile(base).toString();
        if (h.startsWith(baseUrl))
            h = h.mid(baseUrl.size());
        else if (h.startsWith(base))
            h = h.mid(base.size());
    }
    // The link is still reported when both out-pointers are null.
    if (href)
        *href = h;
    if (target)
        *target = link->attribute(QStringLiteral("target"));
    return true;
}

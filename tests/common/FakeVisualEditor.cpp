#include "FakeVisualEditor.h"

#include <QMetaObject>
#include <QSet>

namespace
{

// Void elements get no children and no end tag, both when parsing and when writing.
const QSet<QString> &voidElements()
{
    static const QSet<QString> set = {QStringLiteral("area"),  QStringLiteral("base"),  QStringLiteral("br"),
                                      QStringLiteral("col"),   QStringLiteral("embed"), QStringLiteral("hr"),
                                      QStringLiteral("img"),   QStringLiteral("input"), QStringLiteral("link"),
                                      QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"),
                                      QStringLiteral("track"), QStringLiteral("wbr")};
    return set;
}

// The content of these tags is taken up to the matching end tag without looking for tags inside
// it.
bool isRawText(const QString &tag)
{
    return tag == QLatin1String("script") || tag == QLatin1String("style") || tag == QLatin1String("textarea") ||
           tag == QLatin1String("title");
}

QString escapeText(const QString &s)
{
    QString r = s;
    // The ampersand is replaced first, so the entities added next are not escaped twice: "a<b&c"
    // becomes "a&lt;b&amp;c".
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    r.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return r;
}

QString escapeAttribute(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    r.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return r;
}

QString decodeEntities(const QString &s)
{
    // Text without an ampersand is returned as it is, with no copy made.
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString r = s;
    r.replace(QLatin1String("&lt;"), QLatin1String("<"));
    r.replace(QLatin1String("&gt;"), QLatin1String(">"));
    r.replace(QLatin1String("&quot;"), QLatin1String("\""));
    r.replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)));
    // "&amp;" is decoded last, so "&amp;lt;" gives "&lt;" and not "<". Only these five named
    // entities are decoded; numeric references stay as written.
    r.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return r;
}

// An input whose type is not in this set is mirrored as type "text".
const QSet<QString> &inputTypes()
{
    static const QSet<QString> set = {
        QStringLiteral("hidden"), QStringLiteral("text"),  QStringLiteral("search"),   QStringLiteral("tel"),
        QStringLiteral("url"),    QStringLiteral("email"), QStringLiteral("password"), QStringLiteral("date"),
        QStringLiteral("month"),  QStringLiteral("week"),  QStringLiteral("time"),     QStringLiteral("datetime-local"),
        QStringLiteral("number"), QStringLiteral("range"), QStringLiteral("color"),    QStringLiteral("checkbox"),
        QStringLiteral("radio"),  QStringLiteral("file"),  QStringLiteral("submit"),   QStringLiteral("image"),
        QStringLiteral("reset"),  QStringLiteral("button")};
    return set;
}

QString attr(const QList<VisualAttribute> &attrs, const QString &name)
{
    // The first attribute with the name wins. A missing attribute gives a null string.
    for (const VisualAttribute &a : attrs)
        if (a.name == name)
            return a.value;
    return QString();
}

// The page as the design round trip reads it (what the web view's script reports).
void appendItems(const FakeVisualEditor::Node *node, DesignRoundTrip::Items *items)
{
    using DesignRoundTrip::Item;
    Item item;
    switch (node->kind) {
    case FakeVisualEditor::Node::Doctype:
        item.kind = Item::Doctype;
        items->push_back(item);
        return;
    case FakeVisualEditor::Node::Comment:
        // A server-code comment starts with the mark. Its id is read from the characters after the
        // mark up to U+E003, and text that is not a number gives 0.
        if (node->text.startsWith(QChar(DesignRoundTrip::ServerCommentMark))) {
            item.kind = Item::Server;
            item.id = node->text.mid(1, node->text.indexOf(QChar(0xE003)) - 1).toInt();
        } else {
            item.kind = Item::Comment;
            item.data = node->text;
        }
        items->push_back(item);
        return;
    case FakeVisualEditor::Node::Text: {
        const QString parent = node->parent ? node->parent->tag : QString();
        // Text under script or style is Raw, the same rule outerHtml uses to leave it unescaped.
        item.kind = parent == QLatin1String("script") || parent == QLatin1String("style") ? Item::Raw : Item::Text;
        item.data = node->text;
        items->push_back(item);
        return;
    }
    case FakeVisualEditor::Node::Element:
        break;
    }
    // The #document root adds no item of its own, only its children.
    const bool document = node->tag == QLatin1String("#document");
    if (!document) {
        // Elements with a source id become Start/End items that the write-back matches to the
        // source. Elements made by edits have none, so they go out as literal Markup text.
        if (node->sourceId > 0) {
            item.kind = Item::Start;
            item.id = node->sourceId;
            item.tag = node->tag;
            for (const VisualAttribute &a : node->attributes)
                item.attributes.append({a.name, a.value});
        } else {
            item.kind = Item::Markup;
            item.data = QLatin1Char('<') + node->tag;
            for (const VisualAttribute &a : node->attributes)
                item.data += QLatin1Char(' ') + a.name + QStringLiteral("=\"") + escapeAttribute(a.value) +
                             QLatin1Char('"');
            item.data += QLatin1Char('>');
        }
        items->push_back(item);
        if (voidElements().contains(node->tag))
            return;
    }
    // Children are walked in order, so the items follow document order.
    for (const auto &child : node->children)
        appendItems(child.get(), items);
    if (document)
        return;
    Item end;
    if (node->sourceId > 0) {
        end.kind = Item::End;
        end.id = node->sourceId;
        end.tag = node->tag;
    } else {
        end.kind = Item::Markup;
        end.data = QStringLiteral("</") + node->tag + QLatin1Char('>');
    }
    items->push_back(end);
}

DesignRoundTrip::Items itemsOf(const FakeVisualEditor::Node *root)
{
    DesignRoundTrip::Items items;
    // A null root gives an empty list.
    if (root)
        appendItems(root, &items);
    return items;
}

// Walks the tree in document order.
template <typename F> bool walk(FakeVisualEditor::Node *node, F &&visit)
{
    // This is a pre-order walk that stops at the first visit returning true, and true is passed up
    // so callers can stop searching.
    if (visit(node))
        return true;
    for (auto &child : node->children)
        if (walk(child.get(), visit))
            return true;
    return false;
}

} // namespace

FakeVisualEditor::FakeVisualEditor(QObject *parent) : VisualEditor(parent)
{
    // The constructor loads an empty page, so the tree, the page and the baseline exist before any
    // test loads its own.
    newDocument();
}

FakeVisualEditor::~FakeVisualEditor() = default;

// current is the open element that new nodes go into. Tags never closed stay open until the end.
// m_nextId is not reset here, so ids keep growing across loads and a selection id from an earlier
// page finds nothing.
std::unique_ptr<FakeVisualEditor::Node> FakeVisualEditor::parse(const QString &html)
{
    auto root = std::make_unique<Node>();
    root->kind = Node::Element;
    root->tag = QStringLiteral("#document");
    Node *current = root.get();
    // The raw pointer is returned because ownership moves into the parent's list.
    auto add = [&](std::unique_ptr<Node> n) {
        n->parent = current;
        n->id = m_nextId++;
        Node *raw = n.get();
        current->children.push_back(std::move(n));
        return raw;
    };
    auto addText = [&](const QString &text) {
        if (text.isEmpty())
            return;
        auto n = std::make_unique<Node>();
        n->kind = Node::Text;
        // As a browser reads it: every line break is one line feed.
        n->text = decodeEntities(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        add(std::move(n));
    };
    // This closes the nearest open element with the tag, along with everything open inside it.
    // "<b><i>x</b>" closes both. An end tag that matches nothing open is ignored.
    auto closeTo = [&](const QString &tag) {
        for (Node *n = current; n && n != root.get(); n = n->parent) {
            if (n->tag == tag) {
                current = n->parent;
                return;
            }
        }
    };

    const qsizetype len = html.size();
    qsizetype i = 0;
    while (i < len) {
        const qsizetype lt = html.indexOf(QLatin1Char('<'), i);
        if (lt < 0) {
            addText(html.mid(i));
            break;
        }
        addText(html.mid(i, lt - i));
        if (html.mid(lt, 4) == QLatin1String("<!--")) {
            // A comment with no "-->" runs to the end of the text.
            qsizetype end = html.indexOf(QLatin1String("-->"), lt + 4);
            if (end < 0)
                end = len;
            auto n = std::make_unique<Node>();
            n->kind = Node::Comment;
            n->text = html.mid(lt + 4, end - lt - 4);
            add(std::move(n));
            i = qMin(len, end + 3);
            continue;
        }
        // Any other "<!" becomes a Doctype holding the text between "<!" and ">": "<!DOCTYPE
        // html>" gives "DOCTYPE html".
        if (lt + 1 < len && html.at(lt + 1) == QLatin1Char('!')) {
            qsizetype end = html.indexOf(QLatin1Char('>'), lt);
            if (end < 0)
                end = len;
            auto n = std::make_unique<Node>();
            n->kind = Node::Doctype;
            n->text = html.mid(lt + 2, end - lt - 2);
            add(std::move(n));
            i = end + 1;
            continue;
        }
        const bool closing = lt + 1 < len && html.at(lt + 1) == QLatin1Char('/');
        qsizetype p = lt + (closing ? 2 : 1);
        const qsizetype nameStart = p;
        while (p < len && (html.at(p).isLetterOrNumber() || html.at(p) == QLatin1Char('-')))
            ++p;
        const QString tag = html.mid(nameStart, p - nameStart).toLower();
        // A "<" with no name after it, as in "a < b", is kept as text, and parsing goes on at the
        // next character.
        if (tag.isEmpty()) {
            addText(QStringLiteral("<"));
            i = lt + 1;
            continue;
        }
        QList<VisualAttribute> attrs;
        int sourceId = 0;
        // Attributes up to the closing ">" (quoted values may hold ">").
        while (p < len && html.at(p) != QLatin1Char('>')) {
            // Skipping "/" lets "<br/>" and "<img src=x />" parse.
            if (html.at(p).isSpace() || html.at(p) == QLatin1Char('/')) {
                ++p;
                continue;
            }
            const qsizetype ns = p;
            while (p < len && !html.at(p).isSpace() && html.at(p) != QLatin1Char('=') &&
                   html.at(p) != QLatin1Char('>') && html.at(p) != QLatin1Char('/'))
                ++p;
            const QString name = html.mid(ns, p - ns).toLower();
            QString value;
            while (p < len && html.at(p).isSpace())
                ++p;
            if (p < len && html.at(p) == QLatin1Char('=')) {
                ++p;
                while (p < len && html.at(p).isSpace())
                    ++p;
                if (p < len && (html.at(p) == QLatin1Char('"') || html.at(p) == QLatin1Char('\''))) {
                    const QChar q = html.at(p);
                    // A value with no closing quote takes the rest of the text.
                    qsizetype end = html.indexOf(q, p + 1);
                    if (end < 0)
                        end = len;
                    value = decodeEntities(html.mid(p + 1, end - p - 1));
                    p = end + 1;
                } else {
                    const qsizetype vs = p;
                    while (p < len && !html.at(p).isSpace() && html.at(p) != QLatin1Char('>'))
                        ++p;
                    value = decodeEntities(html.mid(vs, p - vs));
                }
            }
            // The round trip's identity attribute is taken out of the list and kept as sourceId.
            // Of two attributes with the same name, only the first is kept.
            if (name == QLatin1String(DesignRoundTrip::IdAttribute))
                sourceId = value.toInt();
            else if (!name.isEmpty() && std::none_of(attrs.cbegin(), attrs.cend(),
                                                     [&](const VisualAttribute &a) { return a.name == name; }))
                attrs.append({name, value});
        }
        // qMin keeps the position at the end when the tag has no closing ">".
        i = qMin(len, p + 1);
        if (closing) {
            closeTo(tag);
            continue;
        }
        // The few implied end tags the tests meet.
        if ((tag == QLatin1String("td") || tag == QLatin1String("th")) &&
            (current->tag == QLatin1String("td") || current->tag == QLatin1String("th")))
            current = current->parent;
        // "<tr>" closes an open cell and then its row, so "<tr><td>a<tr>" gives two sibling rows.
        // Only the directly open element is checked.
        if (tag == QLatin1String("tr")) {
            if (current->tag == QLatin1String("td") || current->tag == QLatin1String("th"))
                current = current->parent;
            if (current->tag == QLatin1String("tr"))
                current = current->parent;
        }
        // A new li, p or option closes an open one of the same tag, but only when that one is the
        // directly open element.
        if ((tag == QLatin1String("li") && current->tag == QLatin1String("li")) ||
            (tag == QLatin1String("p") && current->tag == QLatin1String("p")) ||
            (tag == QLatin1String("option") && current->tag == QLatin1String("option")))
            current = current->parent;
        auto n = std::make_unique<Node>();
        n->kind = Node::Element;
        n->tag = tag;
        n->attributes = attrs;
        n->sourceId = sourceId;
        Node *element = add(std::move(n));
        // A void element is never made current, so what follows it goes to its parent.
        if (voidElements().contains(tag))
            continue;
        // The end tag is searched for without regard to case. Its ">" is skipped, and the element
        // stays closed. Empty content makes no text node. The text node is linked by hand because
        // current is not the raw element.
        if (isRawText(tag)) {
            const QString endTag = QStringLiteral("</") + tag;
            qsizetype end = html.indexOf(endTag, i, Qt::CaseInsensitive);
            if (end < 0)
                end = len;
            if (end > i) {
                auto t = std::make_unique<Node>();
                t->kind = Node::Text;
                const QString raw = html.mid(i, end - i);
                // Entities are decoded in textarea and title only. Script and style text is kept
                // byte for byte.
                t->text = tag == QLatin1String("textarea") || tag == QLatin1String("title") ? decodeEntities(raw) : raw;
                t->parent = element;
                t->id = m_nextId++;
                element->children.push_back(std::move(t));
            }
            const qsizetype close = html.indexOf(QLatin1Char('>'), end);
            i = close < 0 ? len : close + 1;
            continue;
        }
        current = element;
    }
    return root;
}

// Output is always lower-case tags with attributes in stored order and double quotes. Comment and
// doctype text is written back without escaping.
QString FakeVisualEditor::outerHtml(const Node *node)
{
    switch (node->kind) {
    case Node::Text:
        if (node->parent &&
            (node->parent->tag == QLatin1String("script") || node->parent->tag == QLatin1String("style")))
            return node->text;
        return escapeText(node->text);
    case Node::Comment:
        return QStringLiteral("<!--") + node->text + QStringLiteral("-->");
    case Node::Doctype:
        return QStringLiteral("<!") + node->text + QStringLiteral(">");
    case Node::Element:
        break;
    }
    // The root writes only its children, so html() has no #document wrapper.
    if (node->tag == QLatin1String("#document"))
        return innerHtml(node);
    QString s = QLatin1Char('<') + node->tag;
    for (const VisualAttribute &a : node->attributes)
        s += QLatin1Char(' ') + a.name + QStringLiteral("=\"") + escapeAttribute(a.value) + QLatin1Char('"');
    s += QLatin1Char('>');
    if (voidElements().contains(node->tag))
        return s;
    return s + innerHtml(node) + QStringLiteral("</") + node->tag + QLatin1Char('>');
}

QString FakeVisualEditor::innerHtml(const Node *node)
{
    // For a comment, the inner HTML is its text.
    if (node->kind == Node::Comment)
        return node->text;
    QString s;
    for (const auto &child : node->children)
        s += outerHtml(child.get());
    return s;
}

QString FakeVisualEditor::textContent(const Node *node)
{
    if (node->kind == Node::Text)
        return node->text;
    // Comments and doctypes add no text.
    if (node->kind != Node::Element)
        return QString();
    QString s;
    for (const auto &child : node->children)
        s += textContent(child.get());
    return s;
}

void FakeVisualEditor::loadSource(const QString &html, const QString &baseFolder)
{
    // The earlier page's design document is dropped before the new page replaces it.
    forgetPageDocument();
    m_source = html;
    m_baseFolder = baseFolder;
    // The copy the web view would load: each source start tag carries its identity.
    m_page = std::make_unique<DesignRoundTrip::Page>(html);
    m_root = parse(m_page->designHtml());
    // The baseline for requestSource: the items as first loaded, before any edit.
    m_loadedItems = itemsOf(m_root.get());
    m_selectedId = 0;
    m_control = false;
    m_writes.clear();
    m_commands.clear();
    rebuildMirror();
    // This emits modifiedChanged only if the previous page was modified.
    setModified(false);
    // loadFinished is queued, so a caller can connect after calling loadSource and still receive
    // it.
    QMetaObject::invokeMethod(
        this, [this]() { emit loadFinished(true); }, Qt::QueuedConnection);
}

void FakeVisualEditor::newDocument()
{
    loadSource(QStringLiteral("<html><head></head><body></body></html>"), QString());
}

void FakeVisualEditor::requestSource(QObject *context, SourceCallback done, WrittenMarkup written)
{
    // The callback is queued too. It is dropped if the context object dies before it runs.
    const QString text = m_modified ? m_page->writeBack(m_loadedItems, itemsOf(m_root.get()), written) : m_source;
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        this,
        [guard, done, text]() {
            if (guard)
                done(true, text);
        },
        Qt::QueuedConnection);
}

void FakeVisualEditor::setModified(bool modified)
{
    // The signal is emitted only on a real change.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

QString FakeVisualEditor::documentTitle() const
{
    const Node *title = find(QStringLiteral("title"));
    return title ? textContent(title) : QString();
}

// index counts from 0 among matches in document order. Tag names match regardless of case.
// "comment" matches comment nodes instead of elements.
FakeVisualEditor::Node *FakeVisualEditor::findMutable(const QString &tagName, int index) const
{
    if (!m_root)
        return nullptr;
    const QString tag = tagName.toLower();
    const bool comment = tag == QLatin1String("comment");
    Node *found = nullptr;
    int seen = 0;
    walk(m_root.get(), [&](Node *n) {
        const bool match = comment ? n->kind == Node::Comment : (n->kind == Node::Element && n->tag == tag);
        if (match && seen++ == index) {
            found = n;
            return true;
        }
        return false;
    });
    return found;
}

const FakeVisualEditor::Node *FakeVisualEditor::find(const QString &tagName, int index) const
{
    return findMutable(tagName, index);
}

QString FakeVisualEditor::attributeOf(const QString &tagName, int index, const QString &name) const
{
    const Node *n = find(tagName, index);
    // The name is lowered because parse stores attribute names in lower case.
    return n ? attr(n->attributes, name.toLower()) : QString();
}

bool FakeVisualEditor::hasAttributeOf(const QString &tagName, int index, const QString &name) const
{
    const Node *n = find(tagName, index);
    if (!n)
        return false;
    return std::any_of(n->attributes.cbegin(), n->attributes.cend(),
                       [&](const VisualAttribute &a) { return a.name == name.toLower(); });
}

QString FakeVisualEditor::html() const
{
    return m_root ? outerHtml(m_root.get()) : QString();
}

// Selecting the already selected element emits elementChanged instead of selectionChanged. control
// asks for a control selection, which carries the element's outer HTML.
bool FakeVisualEditor::select(const QString &tagName, int index, bool control)
{
    Node *n = findMutable(tagName, index);
    if (!n)
        return false;
    const bool changed = n->id != m_selectedId;
    m_selectedId = n->id;
    m_control = control;
    rebuildMirror();
    if (changed)
        emit selectionChanged();
    else
        emit elementChanged();
    return true;
}

void FakeVisualEditor::selectNone()
{
    // This always emits, even when nothing was selected.
    m_selectedId = 0;
    rebuildMirror();
    emit selectionChanged();
}

FakeVisualEditor::Node *FakeVisualEditor::selectedNode() const
{
    // The node is found again by id, so it is null after a reload or when its element was
    // replaced.
    if (!m_selectedId || !m_root)
        return nullptr;
    Node *found = nullptr;
    walk(m_root.get(), [&](Node *n) {
        if (n->id == m_selectedId) {
            found = n;
            return true;
        }
        return false;
    });
    return found;
}

// The chain runs from the selected node up to the root, innermost first, and leaves out #document:
// a b in a p in body gives b, p, body, html. Only the innermost entry gets innerHtml and
// innerText.
void FakeVisualEditor::rebuildMirror()
{
    m_selection = VisualSelection();
    Node *n = selectedNode();
    if (!n)
        return;
    m_selection.controlSelection = m_control;
    m_selection.selectedHtml = m_control ? outerHtml(n) : QString();
    for (Node *e = n; e && e != m_root.get(); e = e->parent) {
        VisualElement v;
        v.id = e->id;
        if (e->kind == Node::Comment) {
            v.tagName = QStringLiteral("comment");
        } else {
            v.tagName = e->tag;
            v.attributes = e->attributes;
        }
        if (v.tagName == QLatin1String("input")) {
            const QString t = attr(e->attributes, QStringLiteral("type")).toLower();
            v.inputType = inputTypes().contains(t) ? t : QStringLiteral("text");
        }
        if (e == n) {
            v.innerHtml = innerHtml(e);
            v.innerText = textContent(e);
        }
        m_selection.chain.append(v);
    }
}

// This is the shared ending of attribute, style and text edits: log, refresh the mirror, mark
// modified, then emit elementChanged.
void FakeVisualEditor::touched(const QString &write)
{
    m_writes.append(write);
    rebuildMirror();
    setModified(true);
    emit elementChanged();
}

void FakeVisualEditor::setAttribute(const QString &name, const QString &value)
{
    // The edit goes through VisualElement, so the attribute and style rules are the editor's own.
    // Only elements are changed.
    Node *n = selectedNode();
    if (!n || n->kind != Node::Element)
        return;
    VisualElement e;
    e.attributes = n->attributes;
    e.setAttribute(name, value);
    n->attributes = e.attributes;
    touched(QStringLiteral("set %1=%2").arg(name.toLower(), value));
}

void FakeVisualEditor::removeAttribute(const QString &name)
{
    Node *n = selectedNode();
    if (!n || n->kind != Node::Element)
        return;
    VisualElement e;
    e.attributes = n->attributes;
    e.removeAttribute(name);
    n->attributes = e.attributes;
    touched(QStringLiteral("remove %1").arg(name.toLower()));
}

void FakeVisualEditor::setStyleProperty(const QString &name, const QString &value)
{
    Node *n = selectedNode();
    if (!n || n->kind != Node::Element)
        return;
    VisualElement e;
    e.attributes = n->attributes;
    e.setStyleProperty(name, value);
    n->attributes = e.attributes;
    touched(QStringLiteral("style %1=%2").arg(name.toLower(), value));
}

void FakeVisualEditor::removeStyleProperty(const QString &name)
{
    Node *n = selectedNode();
    if (!n || n->kind != Node::Element)
        return;
    VisualElement e;
    e.attributes = n->attributes;
    e.removeStyleProperty(name);
    n->attributes = e.attributes;
    touched(QStringLiteral("unstyle %1").arg(name.toLower()));
}

void FakeVisualEditor::setTextContent(const QString &text)
{
    Node *n = selectedNode();
    if (!n || n->kind != Node::Element)
        return;
    // All children are replaced. An empty text leaves the element empty.
    n->children.clear();
    if (!text.isEmpty()) {
        auto t = std::make_unique<Node>();
        t->kind = Node::Text;
        t->text = text;
        t->parent = n;
        t->id = m_nextId++;
        n->children.push_back(std::move(t));
    }
    touched(QStringLiteral("text %1").arg(text));
}

void FakeVisualEditor::replaceSelectedElement(const QString &tagName, const QList<VisualAttribute> &attributes)
{
    Node *n = selectedNode();
    // The root has no parent and is never replaced. The replacement starts with no children, and
    // the old subtree is destroyed with it. Its sourceId is 0, so it writes back as Markup.
    if (!n || !n->parent)
        return;
    auto replacement = std::make_unique<Node>();
    replacement->kind = Node::Element;
    replacement->tag = tagName.toLower();
    for (const VisualAttribute &a : attributes)
        replacement->attributes.append({a.name.toLower(), a.value});
    replacement->parent = n->parent;
    replacement->id = m_nextId++;
    const quint64 newId = replacement->id;
    for (auto &slot : n->parent->children) {
        if (slot.get() == n) {
            slot = std::move(replacement);
            break;
        }
    }
    // The selection moves to the replacement's new id. The old id no longer exists.
    m_selectedId = newId;
    QStringList desc;
    for (const VisualAttribute &a : attributes)
        desc.append(a.name + QLatin1Char('=') + a.value);
    m_writes.append(QStringLiteral("replace %1 %2").arg(tagName.toLower(), desc.join(QLatin1Char(' '))));
    rebuildMirror();
    setModified(true);
    emit selectionChanged();
}

void FakeVisualEditor::execCommand(const QString &command, const QString &value)
{
    // Commands are only logged. The tree does not change, so insertHtml, makeLink and table edits
    // leave html() as it was.
    m_commands.append(value.isEmpty() ? command : command + QLatin1Char(' ') + value);
    setModified(true);
}

void FakeVisualEditor::insertHtml(const QString &html)
{
    execCommand(QStringLiteral("insertHTML"), html);
}

void FakeVisualEditor::makeLink(const QString &href, const QString &target)
{
    // Trimming drops the trailing space when the target is empty.
    m_commands.append(QStringLiteral("createLink %1 %2").arg(href, target).trimmed());
    setModified(true);
}

void FakeVisualEditor::setBodyAttribute(const QString &name, const QString &value)
{
    Node *body = findMutable(QStringLiteral("body"), 0);
    if (!body)
        return;
    // Unlike the selection edits, this neither refreshes the mirror nor emits elementChanged.
    VisualElement e;
    e.attributes = body->attributes;
    e.setAttribute(name, value);
    body->attributes = e.attributes;
    m_writes.append(QStringLiteral("body %1=%2").arg(name.toLower(), value));
    setModified(true);
}

void FakeVisualEditor::setDocumentTitle(const QString &title)
{
    Node *t = findMutable(QStringLiteral("title"), 0);
    // A page without a title element changes nothing and logs nothing.
    if (!t)
        return;
    t->children.clear();
    auto text = std::make_unique<Node>();
    text->kind = Node::Text;
    text->text = title;
    text->parent = t;
    text->id = m_nextId++;
    t->children.push_back(std::move(text));
    m_writes.append(QStringLiteral("title %1").arg(title));
    setModified(true);
}

void FakeVisualEditor::moveCaretToPoint(const QPoint &point)
{
    // Moving the caret is logged but does not mark the page modified.
    m_commands.append(QStringLiteral("caret %1,%2").arg(point.x()).arg(point.y()));
}

void FakeVisualEditor::endObjectSelection()
{
    m_control = false;
    m_commands.append(QStringLiteral("endObjectSelection"));
    rebuildMirror();
}

void FakeVisualEditor::editTable(TableEdit edit)
{
    // Names are indexed by the enum's integer value, so their order follows the TableEdit values.
    static const char *const names[] = {"insertColumn", "insertRow",  "deleteColumns",
                                        "deleteRows",   "mergeCells", "splitCell"};
    m_commands.append(QStringLiteral("table ") + QLatin1String(names[int(edit)]));
    setModified(true);
}

void FakeVisualEditor::toggleAbsolutePosition()
{
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    // Each style call below goes through touched, so one toggle logs "absolute" and then three
    // style writes or removals.
    m_commands.append(QStringLiteral("absolute"));
    // Without a layout the element stands at the origin.
    if (e->styleProperty(QStringLiteral("position")).compare(QLatin1String("absolute"), Qt::CaseInsensitive) == 0) {
        for (const char *name : {"position", "left", "top"})
            removeStyleProperty(QLatin1String(name));
    } else {
        setStyleProperty(QStringLiteral("position"), QStringLiteral("absolute"));
        setStyleProperty(QStringLiteral("left"), QStringLiteral("0px"));
        setStyleProperty(QStringLiteral("top"), QStringLiteral("0px"));
    }
}

void FakeVisualEditor::setDisplayAid(DisplayAid aid, bool on)
{
    static const char *const names[] = {"borders", "details", "lineBreaks"};
    // m_aids keeps the latest state of each aid. Display aids do not mark the page modified.
    m_aids.insert(int(aid), on);
    m_commands.append(QStringLiteral("aid %1 %2").arg(QLatin1String(names[int(aid)]), on ? "on" : "off"));
}

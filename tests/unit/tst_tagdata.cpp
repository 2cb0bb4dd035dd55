// The shipped Tags page data and special-characters table checked against the W3C DTDs
// (Debian's w3c-sgml-lib), read with libxml2: each XHTML tag file is an XHTML 1.0 Strict
// element with exactly its declared attributes, each such element has a file; each HTML
// tag file is an HTML 4.01 element whose attributes XHTML 1.0 Frameset declares too (a
// few HTML-only ones aside); the table's entities are those of the HTML 4.01 entity sets.

#include "TestSupport.h"

#include "core/CharacterEntities.h"
#include "shell/tsTabRoutines.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace
{

// One element's declaration from a DTD: empty is set when its content model is EMPTY, and required
// holds the names declared #REQUIRED.
struct ElementDecl {
    bool empty = false;
    QStringList attributes; // in declaration order, "xml:lang" with its prefix
    QSet<QString> required;
};

// W3C_DTD_DIR overrides the folder; when it is unset or empty, the Debian install path is used.
QString dtdFolder()
{
    const QString folder = qEnvironmentVariable("W3C_DTD_DIR");
    return folder.isEmpty() ? QStringLiteral("/usr/share/xml/w3c-sgml-lib/schema/dtd") : folder;
}

// Parses an external DTD with libxml2 and walks its top-level declarations. If parsing fails, the
// map comes back empty and the size checks in initTestCase catch it. Both branches go through
// operator[], so an attribute list declared before its element still lands on the same entry.
QMap<QString, ElementDecl> readDtd(const QString &path)
{
    QMap<QString, ElementDecl> elements;
    xmlDtdPtr dtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar *>(QFile::encodeName(path).constData()));
    if (!dtd)
        return elements;
    for (xmlNodePtr node = dtd->children; node; node = node->next) {
        if (node->type == XML_ELEMENT_DECL) {
            auto *element = reinterpret_cast<xmlElementPtr>(node);
            elements[QString::fromUtf8(reinterpret_cast<const char *>(element->name))].empty =
                element->etype == XML_ELEMENT_TYPE_EMPTY;
        } else if (node->type == XML_ATTRIBUTE_DECL) {
            auto *attribute = reinterpret_cast<xmlAttributePtr>(node);
            QString name = QString::fromUtf8(reinterpret_cast<const char *>(attribute->name));
            // Prefixed names are joined back into forms such as "xml:lang", so they compare equal
            // to the names written in the tag files.
            if (attribute->prefix)
                name = QString::fromUtf8(reinterpret_cast<const char *>(attribute->prefix)) + QLatin1Char(':') + name;
            ElementDecl &decl = elements[QString::fromUtf8(reinterpret_cast<const char *>(attribute->elem))];
            decl.attributes.append(name);
            if (attribute->def == XML_ATTRIBUTE_REQUIRED)
                decl.required.insert(name);
        }
    }
    // The names were already copied into QStrings, so the libxml2 strings are no longer used once
    // the DTD is freed.
    xmlFreeDtd(dtd);
    return elements;
}

// Returns an empty list if the file can't be opened, the single marker "non-ASCII" if any byte is
// above 127, and otherwise the lines split on CRLF, without the empty item after a final CRLF. A
// file with bare LF endings comes back as one line and fails the later comparisons.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 127)
            return {QStringLiteral("non-ASCII")};
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList tagFiles(const QString &folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.ttg")}, QDir::Files, QDir::Name);
    return names;
}

// When TESSALINE_DATA_DIR is unset, this is empty and the data folders below are looked for under
// the root directory.
QString dataFolder()
{
    return qEnvironmentVariable("TESSALINE_DATA_DIR");
}

} // namespace

class TestTagData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void xhtmlFilesAreStrictElements();
    void htmlFilesAreHtml401Elements();
    void specialCharacterEntities();

private:
    // Filled once in initTestCase and only read by the test slots after it.
    QMap<QString, ElementDecl> m_strict, m_frameset;
};

void TestTagData::initTestCase()
{
    xmlInitParser();
    const QString folder = dtdFolder() + QStringLiteral("/REC-xhtml1-20020801/");
    // Checking the file first gives a clear message instead of a failure on the counts below.
    QVERIFY2(QFile::exists(folder + QStringLiteral("xhtml1-strict.dtd")), "w3c-sgml-lib is not installed");
    m_strict = readDtd(folder + QStringLiteral("xhtml1-strict.dtd"));
    m_frameset = readDtd(folder + QStringLiteral("xhtml1-frameset.dtd"));
    QCOMPARE(m_strict.size(), 77);
    QCOMPARE(m_frameset.size(), 91);
}

void TestTagData::xhtmlFilesAreStrictElements()
{
    const QString folder = dataFolder() + QStringLiteral("/XHTMLdata/");
    QStringList files = tagFiles(folder);
    // comment.ttg is no element, so it is removed before the loop; it holds just the quoted
    // comment delimiters.
    QVERIFY(files.removeOne(QStringLiteral("comment.ttg")));
    QCOMPARE(fileLines(folder + QStringLiteral("comment.ttg")), QStringList{QStringLiteral("\"<!--\",\"-->\"")});
    QSet<QString> listed;
    for (const QString &file : std::as_const(files)) {
        const QString element = file.chopped(4);
        QVERIFY2(m_strict.contains(element), qPrintable(file));
        listed.insert(element);
        const ElementDecl &decl = m_strict.value(element);
        const QStringList lines = fileLines(folder + file);
        // Files that can't be read or that hold non-ASCII bytes fail here, with the file named in
        // the message.
        QVERIFY2(!lines.isEmpty() && lines.first() != QLatin1String("non-ASCII"), qPrintable(file));

        // The expected attributes are the DTD's, in order, minus xmlns and xml:space. Each
        // required attribute also goes into the first line as name=''. For example, an empty
        // element x with required a gives "<x a='' />" in quotes, while a non-empty one gives "<x
        // a=''>","</x>".
        QStringList expectedAttributes;
        QString required;
        for (const QString &name : decl.attributes) {
            if (name == QLatin1String("xmlns") || name == QLatin1String("xml:space"))
                continue;
            expectedAttributes.append(name);
            if (decl.required.contains(name))
                required += QLatin1Char(' ') + name + QStringLiteral("=''");
        }
        const QString firstLine = decl.empty ? QStringLiteral("\"<%1%2 />\"").arg(element, required)
                                             : QStringLiteral("\"<%1%2>\",\"</%1>\"").arg(element, required);
        QCOMPARE(lines.first(), firstLine);

        QStringList attributes;
        // The remaining lines are attributes and must match the DTD's declaration order exactly,
        // not just as a set.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const TagData::AttributeFields fields = TagData::SplitAttributeLine(lines.at(i));
            attributes.append(fields.name);
            // XML writes every attribute with a value.
            QCOMPARE(fields.type, QStringLiteral("Text"));
            QVERIFY(TagData::AttributeNodeText(lines.at(i)).endsWith(QStringLiteral("=\"\"")));
        }
        QCOMPARE(attributes, expectedAttributes);
    }
    // Every listed name is in m_strict, so equal sizes mean every Strict element has a file.
    QCOMPARE(listed.size(), m_strict.size());
}

void TestTagData::htmlFilesAreHtml401Elements()
{
    // Declared by HTML 4.01 and not by XHTML 1.0, which drops them.
    const QMap<QString, QStringList> htmlOnly{
        {QStringLiteral("html"), {QStringLiteral("version")}},
        {QStringLiteral("input"), {QStringLiteral("ismap")}},
        {QStringLiteral("table"), {QStringLiteral("datapagesize")}},
        {QStringLiteral("script"), {QStringLiteral("event"), QStringLiteral("for")}}};
    const QString folder = dataFolder() + QStringLiteral("/tagdata/");
    const QStringList files = tagFiles(folder);
    // File names are unique and each is checked against m_frameset, so 91, the Frameset count from
    // initTestCase, means every Frameset element has a file.
    QCOMPARE(files.size(), 91);
    int flags = 0;
    for (const QString &file : files) {
        const QString element = file.chopped(4);
        QVERIFY2(m_frameset.contains(element), qPrintable(file));
        const ElementDecl &decl = m_frameset.value(element);
        const QStringList lines = fileLines(folder + file);
        QVERIFY2(!lines.isEmpty() && lines.first() != QLatin1String("non-ASCII"), qPrintable(file));
        const QString tag = TagData::TagLineText(lines.first());
        QVERIFY2(tag.startsWith(QLatin1Char('<') + element), qPrintable(tag));
        // The tag text ends with a closing tag exactly when the DTD does not declare the element
        // EMPTY.
        QCOMPARE(tag.endsWith(QStringLiteral("</") + element + QLatin1Char('>')), !decl.empty);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const TagData::AttributeFields fields = TagData::SplitAttributeLine(lines.at(i));
            // HTML tag files may spell attributes in upper case, while the DTD names are lower
            // case.
            const QString name = fields.name.toLower();
            // htmlOnly.value gives an empty list for elements it doesn't name, so only the listed
            // exceptions are let through.
            QVERIFY2(decl.attributes.contains(name) || htmlOnly.value(element).contains(name),
                     qPrintable(element + QLatin1Char(' ') + name));
            // A boolean is written bare: its one allowed value is its own name.
            if (fields.type == QLatin1String("Flag")) {
                QCOMPARE(fields.kind.toLower(), name);
                ++flags;
            }
        }
    }
    // This makes sure the Flag branch ran at all, so a change to how types are read can't silently
    // skip it.
    QVERIFY(flags > 10);
}

void TestTagData::specialCharacterEntities()
{
    // The HTML 4.01 entity sets: name -> code point.
    QMap<QString, uint> entities;
    // Only entities defined as decimal character references are picked up; for example, a
    // declaration of nbsp as "&#160;" gives nbsp mapped to 160.
    const QRegularExpression declaration(QStringLiteral("<!ENTITY\\s+(\\w+)\\s+CDATA\\s+\"&#(\\d+);\""));
    for (const char *set : {"HTMLlat1.ent", "HTMLspecial.ent", "HTMLsymbol.ent"}) {
        QFile file(dtdFolder() + QStringLiteral("/REC-html401-19991224/") + QString::fromLatin1(set));
        QVERIFY2(file.open(QIODevice::ReadOnly), set);
        const QString text = QString::fromLatin1(file.readAll());
        for (auto it = declaration.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            entities.insert(match.captured(1), match.captured(2).toUInt());
        }
    }
    // This guards against the pattern matching nothing, which would make every row below fail for
    // an unclear reason.
    QVERIFY(entities.size() > 250);
    const QList<SpecialCharRow> rows = ReadSpecialCharRows(dataFolder() + QStringLiteral("/specchar.dat"));
    QCOMPARE(rows.size(), 64);
    for (const SpecialCharRow &row : rows) {
        // The entity is written like "&nbsp;": mid(1) drops the '&' and chopped(1) drops the ';',
        // leaving "nbsp".
        const QString name = row.entity.mid(1).chopped(1);
        QVERIFY2(entities.contains(name), qPrintable(row.entity));
        // toUcs4 joins surrogate pairs, so the first code point is compared; an empty character
        // gives 0 from value(0) and fails.
        QCOMPARE(row.character.toUcs4().value(0), entities.value(name));
    }
}

TESSALINE_TEST_MAIN(TestTagData, QCoreApplication)
#include "tst_tagdata.moc"

// A value the user types goes into the page escaped for where it lands: every dialog and
// builder that writes such a value is given one with "&", quotes and angle brackets, and
// the page reads it back unchanged, through the tokenizer and through the design view's
// property panels. Entities the user typed on purpose stay as typed.

#include "TestSupport.h"

#include "DesignPanelSupport.h"
#include "app/EditCommands.h"
#include "authoring/FontMarkup.h"
#include "authoring/FormMarkup.h"
#include "authoring/FrameDesigner.h"
#include "authoring/HTMLUtils.h"
#include "authoring/ImageMarkup.h"
#include "authoring/LinkMarkup.h"
#include "authoring/RuleMarkup.h"
#include "authoring/SoundForm.h"
#include "core/HtmlTokenizer.h"
#include "core/MarkupEscape.h"
#include "design/DHTMLPropCheckbox.h"
#include "design/DHTMLPropForm.h"
#include "design/DHTMLPropImage.h"
#include "design/DHTMLPropLink.h"
#include "sitetools/QuickStartPage.h"
#include "core/CharacterEntities.h"

#include <QApplication>
#include <QComboBox>
#include <QUrl>

#include <functional>

namespace
{

// kValue holds an ampersand, a double quote and both angle brackets. A builder that writes it
// unescaped leaves it verbatim in the markup, and valuesReadBackUnchanged rejects that before it
// reads anything back.
const QString kValue = QStringLiteral("a & \"b\" <c>");

// Where a value lands: an attribute of the first <tag> ("meta[name=description]": the
// first with that attribute value), or ("#text") the text after it.
struct Landing {
    // builder becomes the data-row title in valuesReadBackUnchanged_data, so each entry needs its
    // own name to tell failures apart.
    const char *builder;
    // markup runs twice per row: once with kValue, and once with a value holding the entity
    // "&copy;".
    std::function<QString(const QString &value)> markup;
    // tag is a plain element name or "name[attr=value]". readBackFrom splits it at "[" and only
    // accepts a start tag whose attr matches value exactly, so "meta[name=description]" skips any
    // earlier <meta> with another name.
    const char *tag;
    // The attribute "#text" makes readBackFrom read the text token right after the start tag
    // instead of an attribute.
    const char *attribute;
    // What the page reads back for the value (a file name becomes a URL, ...).
    std::function<QString(const QString &value)> readBack;
    // The design panel's reading of the element, when a panel shows the field.
    std::function<QString(const QString &page)> panel;
};

// Read-back for rows where the page should hold exactly what was typed.
QString same(const QString &value)
{
    return value;
}

// A file name as the address it becomes: percent-encoded.
QString asUrl(const QString &fileName)
{
    // toPercentEncoding, given no exception lists, encodes every byte outside the unreserved set.
    // So kValue + ".png" becomes "a%20%26%20%22b%22%20%3Cc%3E.png": space, "&", quote, "<" and ">"
    // are encoded, the dot is not.
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

// Builds a panel reader. It places a Panel over the page for the given tag, finds the child box by
// object name and returns what it shows. Box defaults to QLineEdit, and a QComboBox is read
// through currentText.
template <typename Panel, typename Box = QLineEdit>
std::function<QString(const QString &)> panelBox(const char *tag, const char *box)
{
    // tag and box are captured as raw pointers. Every row passes string literals, which live as
    // long as the static table.
    return [tag, box](const QString &page) {
        PanelOver<Panel> p(page, QString::fromLatin1(tag));
        Box *b = p.template child<Box>(box);
        // A missing box yields a marker string, so the QCOMPARE against kValue fails and shows
        // "<no box>" instead of dereferencing null.
        if (!b)
            return QStringLiteral("<no box>");
        // if constexpr compiles only the branch for the chosen Box, since QComboBox has no text()
        // and QLineEdit has no currentText().
        if constexpr (std::is_same_v<Box, QComboBox>)
            return b->currentText();
        else
            return b->text();
    };
}

// Starts from a complete image with a fixed path, base, width, height and border, so only the
// named field carries the test value. An unrecognised field leaves all defaults. For "file" the
// value sits inside "/site/…png", while the row expects src to be only the percent-encoded file
// name, which is the path taken relative to urlBase's folder.
ImageValues image(const QString &field, const QString &value)
{
    ImageValues v;
    v.picturePath = QStringLiteral("/site/logo.png");
    v.urlBase = QStringLiteral("/site/page.html");
    v.width = QStringLiteral("10");
    v.height = QStringLiteral("10");
    v.border = QStringLiteral("0");
    if (field == QLatin1String("alt"))
        v.altText = value;
    else if (field == QLatin1String("width"))
        v.width = value;
    else if (field == QLatin1String("height"))
        v.height = value;
    else if (field == QLatin1String("border"))
        v.border = value;
    else if (field == QLatin1String("link"))
        v.linkTo = value;
    else if (field == QLatin1String("file"))
        v.picturePath = QStringLiteral("/site/") + value + QStringLiteral(".png");
    return v;
}

// rows holds one {item, value} pair, so the list or group has a single entry whose text and value
// are set separately.
FormListValues formList(FormListKind kind, const QString &name, const QString &item, const QString &value)
{
    FormListValues v;
    v.kind = kind;
    v.name = name;
    v.rows = {{item, value}};
    return v;
}

// Only the Top frame gets the name and source under test; the other frames keep what the model
// gives them.
QString frameset(const QString &name, const QString &source)
{
    FrameModel model;
    model.setStyle(3); // header and main frame
    model.frame(FrameModel::Top).name = name;
    model.frame(FrameModel::Top).source = source;
    return BuildFramesetHtml(model);
}

// redirect is switched on for every field, so each generated page has the refresh meta. Only the
// named field carries the value; an unknown field sets none.
QuickStartState quickStart(const char *field, const QString &value)
{
    QuickStartState s;
    s.redirect = true;
    const QByteArray f(field);
    if (f == "title")
        s.title = value;
    else if (f == "description")
        s.description = value;
    else if (f == "keywords")
        s.keywords = value;
    else if (f == "redirect")
        s.redirectUrl = value;
    return s;
}

// A function-local static, built once on first call, so the index used by the data function and
// the test refers to the same entry every time.
const QList<Landing> &landings()
{
    using P = TDHTMLPropImage;
    // Fields in order: builder, markup, tag, attribute, readBack, panel. A null panel skips the
    // panel check. Some rows read a different element than the panel does: "image: link" reads <a
    // href> while its panel sits on the <img>.
    static const QList<Landing> table = {
        {"link: URL", [](const QString &v) { return LinkStartTag({v, {}, {}, false, {}}) + AnchorEndTag(); }, "a",
         "href", same, panelBox<TDHTMLPropLink>("a", "hrefBox")},
        {"link: typed target",
         [](const QString &v) { return LinkStartTag({QStringLiteral("x.html"), v, {}, false, {}}) + AnchorEndTag(); },
         "a", "target", same, panelBox<TDHTMLPropLink, QComboBox>("a", "targetBox")},
        {"link: title",
         [](const QString &v) { return LinkStartTag({QStringLiteral("x.html"), {}, v, false, {}}) + AnchorEndTag(); },
         "a", "title", same, nullptr},
        {"anchor: name", [](const QString &v) { return AnchorStartTag(v) + AnchorEndTag(); }, "a", "name", same,
         nullptr},
        {"e-mail: address", [](const QString &v) { return EmailStartTag({v, {}, false, {}}) + AnchorEndTag(); }, "a",
         "href", [](const QString &v) { return QStringLiteral("mailto:") + v; }, nullptr},
        {"image: alt text", [](const QString &v) { return BuildImageMarkup(image(QStringLiteral("alt"), v)); }, "img",
         "alt", same, panelBox<P>("img", "altBox")},
        {"image: width", [](const QString &v) { return BuildImageMarkup(image(QStringLiteral("width"), v)); }, "img",
         "width", same, panelBox<P>("img", "widthBox")},
        {"image: height", [](const QString &v) { return BuildImageMarkup(image(QStringLiteral("height"), v)); }, "img",
         "height", same, panelBox<P>("img", "heightBox")},
        {"image: border", [](const QString &v) { return BuildImageMarkup(image(QStringLiteral("border"), v)); }, "img",
         "border", same, panelBox<P>("img", "borderBox")},
        {"image: link", [](const QString &v) { return BuildImageMarkup(image(QStringLiteral("link"), v)); }, "a",
         "href", same, panelBox<P>("img", "linkBox")},
        {"image: picture file name",
         [](const QString &v) { return BuildImageMarkup(image(QStringLiteral("file"), v)); }, "img", "src",
         [](const QString &v) { return asUrl(v + QStringLiteral(".png")); }, nullptr},
        {"font: face",
         [](const QString &v) {
             FontValues f;
             f.font1 = v;
             // Start and end tags are joined so the tokenizer sees a whole element.
             const TagMarkup tags = BuildFontTags(f);
             return tags.start + tags.end;
         },
         "font", "face", same, nullptr},
        {"rule: pixel width",
         [](const QString &v) {
             RuleValues r;
             // With percent off, the width comes from pixelText.
             r.percent = false;
             r.pixelText = v;
             return BuildRuleTag(r);
         },
         "hr", "width", same, nullptr},
        {"rule: thickness",
         [](const QString &v) {
             RuleValues r;
             r.thicknessText = v;
             return BuildRuleTag(r);
         },
         "hr", "size", same, nullptr},
        {"sound: file name", [](const QString &v) { return SoundInsertMarkup(v + QStringLiteral(".wav"), QString()); },
         "embed", "src", [](const QString &v) { return asUrl(v + QStringLiteral(".wav")); }, nullptr},
        {"flash: file name",
         [](const QString &v) {
             // The path wraps the value in "/movies/" and ".swf", yet the row expects the <param>
             // value to be just the percent-encoded file name.
             return FlashObjectHTML(QStringLiteral("/movies/") + v + QStringLiteral(".swf"), QStringLiteral("1"),
                                    QStringLiteral("1"), false);
         },
         "param", "value", [](const QString &v) { return asUrl(v + QStringLiteral(".swf")); }, nullptr},
        {"flash: width",
         [](const QString &v) { return FlashObjectHTML(QStringLiteral("m.swf"), QStringLiteral("1"), v, false); },
         "object", "width", same, nullptr},
        {"form: action",
         [](const QString &v) {
             // The value under test is the third member; the other two are fixed for every run.
             const TagMarkup tags = BuildFormTags({true, -1, v});
             return tags.start + tags.end;
         },
         "form", "action", same, panelBox<TDHTMLPropForm>("form", "actionBox")},
        {"drop-down: name",
         [](const QString &v) {
             // A single option "i" with an empty value, so only the <select> name carries the test
             // value.
             const TagMarkup t = BuildFormList(formList(FormListKind::DropDown, v, QStringLiteral("i"), {}));
             return t.start + t.end;
         },
         "select", "name", same, nullptr},
        {"drop-down: option value",
         [](const QString &v) {
             const TagMarkup t = BuildFormList(formList(FormListKind::DropDown, QStringLiteral("n"), {}, v));
             return t.start + t.end;
         },
         "option", "value", same, nullptr},
        {"drop-down: option text",
         [](const QString &v) {
             const TagMarkup t = BuildFormList(formList(FormListKind::ListBox, QStringLiteral("n"), v, {}));
             return t.start + t.end;
         },
         "option", "#text", same, nullptr},
        {"radio group: value",
         [](const QString &v) {
             // Only the start markup is kept; the row reads the <input>'s value, and the next row
             // reads the text token after it.
             return BuildFormList(formList(FormListKind::RadioGroup, QStringLiteral("n"), QStringLiteral("i"), v))
                 .start;
         },
         "input", "value", same, panelBox<TDHTMLPropCheckbox>("input", "valueBox")},
        {"radio group: item text",
         [](const QString &v) {
             return BuildFormList(formList(FormListKind::RadioGroup, QStringLiteral("n"), v, QStringLiteral("1")))
                 .start;
         },
         "input", "#text", same, nullptr},
        {"frames: name", [](const QString &v) { return frameset(v, QStringLiteral("top.html")); }, "frame", "name",
         same, nullptr},
        {"frames: source", [](const QString &v) { return frameset(QStringLiteral("top"), v); }, "frame", "src", same,
         nullptr},
        {"quick start: title", [](const QString &v) { return GenerateQuickPage(quickStart("title", v)); }, "title",
         "#text", same, nullptr},
        {"quick start: description",
         [](const QString &v) { return GenerateQuickPage(quickStart("description", v)); }, "meta[name=description]", "content",
         same, nullptr},
        {"quick start: redirect address",
         [](const QString &v) { return GenerateQuickPage(quickStart("redirect", v)); }, "meta[http-equiv=refresh]",
         "content",
         [](const QString &v) { return QStringLiteral("5; url=") + v; }, nullptr},
        {"paste lines as table: cell", [](const QString &v) { return LinesToTable(v); }, "td", "#text", same,
         nullptr},
    };
    return table;
}

// The first <tag> that has the attribute (or, for "#text", the first <tag>).
QString readBackFrom(const QString &markup, const QString &where, const QString &attribute)
{
    // "meta[http-equiv=refresh]": bracket is 4, tag is "meta", mid(5).chopped(1) is
    // "http-equiv=refresh", and the split gives ["http-equiv", "refresh"].
    const qsizetype bracket = where.indexOf(QLatin1Char('['));
    const QString tag = bracket < 0 ? where : where.left(bracket);
    const QStringList filter =
        bracket < 0 ? QStringList() : where.mid(bracket + 1).chopped(1).split(QLatin1Char('='));
    const QList<HtmlToken> tokens = HtmlTokenizer::tokenize(markup);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const HtmlToken &t = tokens.at(i);
        // Names are compared exactly, so the table's lower-case tags must match the case the
        // tokenizer reports.
        if (t.type != HtmlToken::StartTag || t.name != tag)
            continue;
        if (filter.size() == 2) {
            // The filter compares the attribute value as stored, without decoding references.
            const HtmlAttribute *key = t.attribute(filter.at(0));
            if (!key || key->value != filter.at(1))
                continue;
        }
        if (attribute == QLatin1String("#text")) {
            // Text is cut from the markup by the token's start and length, then decoded in the
            // default place. If the start tag is followed directly by another tag, the empty
            // string fails against any non-empty expected value.
            if (i + 1 < tokens.size() && tokens.at(i + 1).type == HtmlToken::Text)
                return DecodeCharacterReferences(markup.mid(tokens.at(i + 1).start, tokens.at(i + 1).length()));
            return QString();
        }
        // A matching tag without the attribute is skipped, so a later tag of the same name can
        // still supply it. Values are decoded as attribute values.
        if (const HtmlAttribute *a = t.attribute(attribute))
            return DecodeCharacterReferences(a->value, ReferencePlace::AttributeValue);
    }
    // The marker names both the lookup and the attribute, so a failed QCOMPARE shows which one
    // found nothing.
    return QStringLiteral("<no %1 %2>").arg(where, attribute);
}

} // namespace

// escapers checks the two escape functions on fixed strings. valuesReadBackUnchanged runs every
// landing row through its builder, the tokenizer and, where there is one, a design panel.
class TestMarkupValues : public QObject
{
    Q_OBJECT

private slots:
    void escapers_data();
    void escapers();
    void valuesReadBackUnchanged_data();
    void valuesReadBackUnchanged();
};

void TestMarkupValues::escapers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    // Each row gives the typed value, its attribute-escaped form and its text-escaped form.
    QTest::newRow("plain") << "Our logo"
                           << "Our logo"
                           << "Our logo";
    // A double quote is escaped only in attribute values; text keeps it as typed.
    QTest::newRow("ampersand and quotes") << "Our logo & \"mark\""
                                          << "Our logo &amp; &quot;mark&quot;"
                                          << "Our logo &amp; \"mark\"";
    QTest::newRow("angle brackets") << "blue & <x>"
                                    << "blue &amp; &lt;x&gt;"
                                    << "blue &amp; &lt;x&gt;";
    // Well-formed named, decimal and hexadecimal references pass through both escapers unchanged.
    QTest::newRow("typed entities stay") << "&copy; 2024 &#169; &#xA9;"
                                         << "&copy; 2024 &#169; &#xA9;"
                                         << "&copy; 2024 &#169; &#xA9;";
    // "&y" has no terminating semicolon, so its "&" is escaped.
    QTest::newRow("not an entity: no semicolon") << "a.php?x=1&y=2"
                                                 << "a.php?x=1&amp;y=2"
                                                 << "a.php?x=1&amp;y=2";
    // "&;", "&#;", "&#x;" and "& amp;" lack a name or digits, so each "&" becomes "&amp;".
    QTest::newRow("not an entity: empty or bad") << "&; &#; &#x; & amp;"
                                                 << "&amp;; &amp;#; &amp;#x; &amp; amp;"
                                                 << "&amp;; &amp;#; &amp;#x; &amp; amp;";
    QTest::newRow("ampersand at the end") << "R&"
                                          << "R&amp;"
                                          << "R&amp;";
    // A single quote is never escaped, so escaped attribute values only hold inside double quotes.
    QTest::newRow("single quote left") << "it's"
                                       << "it's"
                                       << "it's";
}

void TestMarkupValues::escapers()
{
    QFETCH(QString, value);
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    QCOMPARE(EscapeAttributeValue(value), attribute);
    QCOMPARE(EscapeTextValue(value), text);
}

void TestMarkupValues::valuesReadBackUnchanged_data()
{
    QTest::addColumn<int>("row");
    // The row passes an index, an int column type, and the test looks the Landing up again in the
    // same static table.
    for (int i = 0; i < landings().size(); ++i)
        QTest::newRow(landings().at(i).builder) << i;
}

void TestMarkupValues::valuesReadBackUnchanged()
{
    QFETCH(int, row);
    const Landing &l = landings().at(row);
    const QString markup = l.markup(kValue);
    // If the raw value appears anywhere in the markup, the builder skipped escaping. The failure
    // message prints the markup.
    QVERIFY2(!markup.contains(kValue), qPrintable(markup));
    const QString tag = QString::fromLatin1(l.tag);
    const QString attribute = QString::fromLatin1(l.attribute);
    // Compares the decoded value with the row's expected form. For "sound: file name" that is
    // "a%20%26%20%22b%22%20%3Cc%3E.wav".
    QCOMPARE(readBackFrom(markup, tag, attribute), l.readBack(kValue));
    // An entity the user typed stays one: it reads back as its character.
    QCOMPARE(readBackFrom(l.markup(QStringLiteral("&copy; me")), tag, attribute),
             l.readBack(QStringLiteral("&copy; me")).replace(QStringLiteral("&copy;"), QStringLiteral("\u00A9")));
    // A panel must show exactly what was typed, not the read-back form. The fragment is wrapped in
    // html and body so the panel gets a whole page.
    if (l.panel)
        QCOMPARE(l.panel(QStringLiteral("<html><body>") + markup + QStringLiteral("</body></html>")), kValue);
}

// A QApplication is needed because the panel checks create widgets.
TESSALINE_TEST_MAIN(TestMarkupValues, QApplication)
#include "tst_markupvalues.moc"

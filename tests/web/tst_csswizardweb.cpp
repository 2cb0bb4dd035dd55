// What the style sheet wizard writes is CSS a browser engine accepts: every declaration
// of a set of choices that together use each property the wizard can write survives
// being given to an element's style, so none is dropped as invalid.

#include "TestSupport.h"
#include "WebProbes.h"

#include "authoring/StyleMarkup.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QWebEngineView>

// Registers CssChoices with Qt's meta-type system so it can be carried in a QVariant.
Q_DECLARE_METATYPE(CssChoices)

namespace
{

// The property names of a declarations text ("name: value;name: value;").
QStringList propertyNames(const QString &declarations)
{
    // Splitting on ";" and skipping empty parts drops the empty piece after the trailing ";". Only
    // the text before the first ":" is kept, so a colon inside a value does not matter; for
    // example "color: red;background: url(a:b);" gives color and background.
    QStringList names;
    for (const QString &declaration : declarations.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << declaration.section(QLatin1Char(':'), 0, 0).trimmed();
    return names;
}

QString jsString(const QString &text)
{
    // Encodes the text as a one-element JSON array, whose element is a quoted and escaped string
    // literal that a script can read; for example a"b becomes ["a\"b"].
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Removing the first and last byte strips the brackets and leaves "a\"b", with its quotes
    // kept.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

// One view and one div are shared by every row; each row's cssText assignment replaces the
// declarations of the row before.
class TestCssWizardWeb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyDeclarationIsValidCss_data();
    void everyDeclarationIsValidCss();
    void everyPropertyIsCovered();

private:
    // The three choice sets must together write every property that everyPropertyIsCovered lists.
    QList<CssChoices> cases() const;
    std::unique_ptr<QWebEngineView> m_view;
};

QList<CssChoices> TestCssWizardWeb::cases() const
{
    QList<CssChoices> all;
    {
        // The first set covers fonts, colours and a background image with a repeat, an attachment
        // and a position in percent.
        CssChoices c;
        c.font1 = QStringLiteral("DejaVu Sans");
        c.font2 = QStringLiteral("3rd Font");
        c.generic = QStringLiteral("Sans-serif");
        c.sizeMode = CssChoices::SizeMode::Pixels;
        c.pixelSize = ListChoice::entry(QStringLiteral("12"));
        c.weight = ListChoice::entry(QStringLiteral("700 - Bold"));
        c.style = ListChoice::entry(QStringLiteral("italic"));
        c.decoration = ListChoice::entry(QStringLiteral("underline"));
        c.transform = ListChoice::entry(QStringLiteral("uppercase"));
        c.variant = ListChoice::entry(QStringLiteral("small-caps"));
        c.foreColor = QColor(255, 0, 0);
        c.backColor = QColor(0, 0, 255);
        c.image = QStringLiteral("back.png");
        c.repeat = ListChoice::entry(QStringLiteral("repeat-x"));
        c.attachment = ListChoice::entry(QStringLiteral("fixed"));
        c.positionMode = CssChoices::PositionMode::Percentage;
        c.positionX = 10;
        c.positionY = 20;
        all << c;
    }
    {
        // The second set covers percentage size, indent, line height, vertical and horizontal
        // alignment, spacing, float and clear, and a keyword background position.
        CssChoices c;
        c.sizeMode = CssChoices::SizeMode::Percentage;
        c.percentSize = ListChoice::entry(QStringLiteral("80"));
        c.indentMode = CssChoices::IndentMode::Length;
        c.indent = 20;
        c.lineHeightMode = CssChoices::LineHeightMode::Multiplier;
        c.lineHeight = 2;
        c.vertical = true;
        c.verticalKeyword = QStringLiteral("text-top");
        c.horizontal = ListChoice::entry(QStringLiteral("justify"));
        c.wordSpacingOn = true;
        c.wordSpacing = 3;
        c.letterSpacingOn = true;
        c.letterSpacing = 1;
        c.floatSide = ListChoice::entry(QStringLiteral("left"));
        c.clear = ListChoice::entry(QStringLiteral("both"));
        // A blank in the image name has to be quoted or escaped in a url() value for the
        // declaration to stay valid.
        c.image = QStringLiteral("a b.gif");
        c.positionMode = CssChoices::PositionMode::Keyword;
        c.keywordX = QStringLiteral("left");
        c.keywordY = QStringLiteral("bottom");
        // Every margin and padding is switched on, then two margins are changed to auto and
        // percentage so that each length mode appears.
        for (auto &m : c.margins)
            m = {true, CssChoices::LengthMode::Absolute, 4};
        c.margins[0].mode = CssChoices::LengthMode::Auto;
        c.margins[4].mode = CssChoices::LengthMode::Percentage;
        for (auto &p : c.paddings)
            p = {true, CssChoices::LengthMode::Percentage, 2};
        // The four borders mix width modes, keyword widths, styles and an optional colour, and one
        // of them has width 0 with no style or colour.
        c.borders[0] = {true, CssChoices::BorderWidthMode::Absolute, 0, QString(), QString(), std::nullopt};
        c.borders[1] = {true,
                        CssChoices::BorderWidthMode::Fixed,
                        0,
                        QStringLiteral("thin"),
                        QStringLiteral("groove"),
                        QColor(255, 0, 0)};
        c.borders[2] = {
            true, CssChoices::BorderWidthMode::Absolute, 3, QString(), QStringLiteral("none"), QColor(0, 128, 0)};
        c.borders[3] = {
            true,        CssChoices::BorderWidthMode::Fixed, 0, QStringLiteral("medium"), QStringLiteral("dashed"),
            std::nullopt};
        all << c;
    }
    {
        // The third set covers the remaining modes: absolute keyword size, percentage indent and
        // line height, and a vertical alignment in percent.
        CssChoices c;
        c.sizeMode = CssChoices::SizeMode::Absolute;
        c.absoluteSize = QStringLiteral("x-large");
        c.indentMode = CssChoices::IndentMode::Percentage;
        c.indent = 5;
        c.lineHeightMode = CssChoices::LineHeightMode::Percentage;
        c.lineHeight = 150;
        c.vertical = true;
        c.verticalPercentage = true;
        c.verticalPercent = 30;
        // An apostrophe and parentheses must likewise be quoted or escaped inside url().
        c.image = QStringLiteral("it's (1).jpg");
        c.positionMode = CssChoices::PositionMode::Absolute;
        c.positionX = 5;
        c.positionY = 7;
        // margins[5] is switched on here by itself, with an absolute length of 100.
        c.margins[5] = {true, CssChoices::LengthMode::Absolute, 100};
        all << c;
    }
    return all;
}

void TestCssWizardWeb::initTestCase()
{
    m_view = std::make_unique<QWebEngineView>();
    QSignalSpy loaded(m_view.get(), &QWebEngineView::loadFinished);
    // The div with id t is the element every row writes its styles to.
    m_view->setHtml(QStringLiteral("<!DOCTYPE html><html><body><div id=\"t\">x</div></body></html>"));
    // The load must both finish within 20 seconds and report success, or no row can run.
    QVERIFY(loaded.wait(20000));
    QVERIFY(loaded.first().first().toBool());
}

void TestCssWizardWeb::cleanupTestCase()
{
    m_view.reset();
}

void TestCssWizardWeb::everyDeclarationIsValidCss_data()
{
    QTest::addColumn<QString>("declarations");
    const QList<CssChoices> all = cases();
    // There is one row per choice set, numbered from 1, and it carries the declarations text built
    // from that set.
    for (int i = 0; i < all.size(); ++i)
        QTest::newRow(qPrintable(QStringLiteral("choices %1").arg(i + 1))) << BuildCssDeclarations(all.at(i));
}

void TestCssWizardWeb::everyDeclarationIsValidCss()
{
    QFETCH(QString, declarations);
    QVERIFY(!declarations.isEmpty());
    const QStringList names = propertyNames(declarations);
    // The engine parses cssText and drops any declaration it rejects. The script then returns the
    // space-joined names whose value reads back as empty, so an empty answer means every
    // declaration was kept.
    QString script = QStringLiteral("(function() { var e = document.getElementById('t'); e.style.cssText = ") +
                     jsString(declarations) + QStringLiteral("; return [");
    for (const QString &name : names)
        script += jsString(name) + QLatin1Char(',');
    // JavaScript allows the trailing comma that the loop above leaves in the array.
    script += QStringLiteral("].filter(function(p) { return e.style.getPropertyValue(p) === ''; }).join(' '); })()");
    const QVariant missing = WebProbes::evaluate(m_view.get(), script);
    // An invalid result means the script gave no answer, which is told apart from an empty list of
    // dropped names.
    QVERIFY2(missing.isValid(), "the page did not answer");
    QVERIFY2(missing.toString().isEmpty(),
             qPrintable(QStringLiteral("dropped: ") + missing.toString() + QStringLiteral(" from ") + declarations));
}

void TestCssWizardWeb::everyPropertyIsCovered()
{
    // The cases above use every property the wizard writes.
    QSet<QString> used;
    // This collects the union of property names over all three sets. A listed property that no set
    // writes fails the test; a property that is written but not listed does not.
    for (const CssChoices &c : cases())
        for (const QString &name : propertyNames(BuildCssDeclarations(c)))
            used.insert(name);
    const QStringList wizardProperties = {"font-family",
                                          "font-size",
                                          "font-weight",
                                          "font-style",
                                          "text-decoration",
                                          "text-transform",
                                          "font-variant",
                                          "color",
                                          "background",
                                          "background-image",
                                          "background-repeat",
                                          "background-attachment",
                                          "background-position",
                                          "text-indent",
                                          "line-height",
                                          "vertical-align",
                                          "text-align",
                                          "word-spacing",
                                          "letter-spacing",
                                          "float",
                                          "clear",
                                          "margin-left",
                                          "margin-right",
                                          "margin-top",
                                          "margin-bottom",
                                          "width",
                                          "height",
                                          "padding-left",
                                          "padding-right",
                                          "padding-top",
                                          "padding-bottom",
                                          "border-left",
                                          "border-right",
                                          "border-top",
                                          "border-bottom"};
    for (const QString &property : wizardProperties)
        QVERIFY2(used.contains(property), qPrintable(property));
}

TESSALINE_TEST_MAIN(TestCssWizardWeb, QApplication)
#include "tst_csswizardweb.moc"

/*
 * Shows tidy's options across three tabs, writes them into a configuration file in a run folder,
 * runs tidy there, and closes once tidy has ended or has failed in a way that ends the run.
 * ExecuteCodeCleaner makes the temporary run folder and writes the prepared document into it. It
 * then opens the dialog, and after "Cool" it reads tidy's exit code, log and rewritten file to
 * decide whether to replace the caller's text. The dialog accepts only from the process callbacks,
 * so a cancelled or failed run leaves the text untouched. The program name and timeout live in
 * CodeCleaner statics that every later run reads.
 */
#include "sitetools/TidyForm.h"

#include "authoring/DialogSupport.h"
#include "core/RegularFile.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/FormWidgets.h"
#include "shell/SettingsKeys.h"
#include "shell/tsEditorConst.h"
#include "sitetools/CdataMarkers.h"
#include "sitetools/CleanErrForm.h"
#include "sitetools/CleanerMarkup.h"
#include "sitetools/process.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace CodeCleaner
{

namespace
{
// Function-local static, so it exists from first use; an empty value means "use the default
// program".
QString &programOverride()
{
    static QString program;
    return program;
}
// Milliseconds a run may take, starting at 60000 (60 seconds) until SetTimeout changes it.
int &timeoutMs()
{
    static int ms = 60000;
    return ms;
}
} // namespace

// An empty override falls back to the bare name "tidy", which startRun then looks up on the search
// path.
QString Program()
{
    return programOverride().isEmpty() ? QStringLiteral("tidy") : programOverride();
}

// Passing an empty string returns to the default "tidy".
void SetProgram(const QString &program)
{
    programOverride() = program;
}

int Timeout()
{
    return timeoutMs();
}

// Zero or negative values restore the default, so SetTimeout(0) gives 60000 while SetTimeout(5000)
// gives 5000.
void SetTimeout(int milliseconds)
{
    timeoutMs() = milliseconds > 0 ? milliseconds : 60000;
}

} // namespace CodeCleaner

namespace
{

// The title of every message box the cleaner shows, from both the dialog and ExecuteCodeCleaner.
const QString kCleanerCaption = QStringLiteral("Code Cleaner");

// What each option does, in tidy 5.6's terms.
namespace Describe
{
// Each text below is tied to its controls by the constructor's describe calls. It appears in the
// description box when the mouse enters or moves over one of those controls.
const QString Wrap = QStringLiteral(
    "Wrap: the right margin for line wrapping. tidy breaks lines longer than this many columns between words; "
    "0 turns wrapping off.");
const QString TabSize = QStringLiteral(
    "Tab Spaces: the number of columns between tab stops, used for the columns tidy names in its messages. "
    "Tabs in the document are kept, so that preformatted text and form fields do not change.");
const QString WrapAttributes = QStringLiteral(
    "Wrap Attributes: lets tidy wrap inside attribute values that are too long for the wrap margin. When off, "
    "an attribute value is never split across lines.");
const QString Indent = QStringLiteral(
    "Indent: how the contents of block elements are indented. Yes indents the contents of every block "
    "element; Auto indents only where it helps, keeping elements whose contents are short on one line; No "
    "does not indent.");
const QString IndentSpaces =
    QStringLiteral("Indent Spaces: how many spaces each level of indenting adds, when indenting is on.");
const QString IndentAttributes = QStringLiteral(
    "Indent Attributes: puts each attribute of a tag on a line of its own, lined up under the first one.");
const QString HideEndTags = QStringLiteral(
    "Hide End Tags: leaves out the tags HTML allows to be omitted: the end tags of elements such as <p>, "
    "<li>, <dt>, <dd>, <option>, <tr>, <td> and <th>, and the tags of <html>, <head> and <body>. Ignored for "
    "XML output.");
const QString NumericEntities = QStringLiteral(
    "Numeric Entities: writes characters that need an entity in the numeric form (&#233;) instead of the "
    "named one (&eacute;). &amp;, &lt;, &gt; and &quot; stay named.");
const QString QuoteMarks = QStringLiteral(
    "Quote Marks: writes the double quote character \" in text as &quot; and the apostrophe ' as &#39;.");
const QString QuoteNbsp =
    QStringLiteral("Quote nbsp: writes non-breaking spaces as the entity &nbsp; instead of the character itself.");
const QString QuoteAmpersand =
    QStringLiteral("Quote Ampersand: writes an ampersand that does not start an entity as &amp;.");
const QString BreakBeforeBr = QStringLiteral("Break Before <br>: starts a new line before each <br> tag.");
const QString WrapScriptLiterals = QStringLiteral(
    "Wrap Script Literals: lets tidy wrap long string literals in script attributes, continuing the string on "
    "the next line after a backslash.");
const QString DocType = QStringLiteral(
    "Doc Type: the document type declaration of the cleaned document. Omit leaves it out; Auto chooses one "
    "that fits the content (<!DOCTYPE html> for an HTML5 page); Strict writes the HTML 4.01 Strict "
    "declaration; Loose writes the HTML 4.01 Transitional one.");
const QString CharEncoding = QStringLiteral(
    "Character Encoding: how characters beyond plain ASCII are written in the cleaned document. ASCII writes "
    "them as entities; Latin1 keeps those of ISO-8859-1 and writes the others as entities; UTF8 keeps every "
    "character; Raw passes the characters through untouched; ISO2022 is written as UTF8.");
const QString FixBackslash = QStringLiteral("Fix Backslash: replaces backslashes in URLs with forward slashes.");
const QString UppercaseTags =
    QStringLiteral("Uppercase Tags: writes element names in upper case; when off they are written in lower case.");
const QString UppercaseAttributes = QStringLiteral(
    "Uppercase Attributes: writes attribute names in upper case; when off they are written in lower case.");
const QString Clean = QStringLiteral(
    "Clean and Convert to CSS: replaces presentational tags and attributes, such as <font>, <center> and "
    "align, with style rules added to the page's head and class attributes. This also replaces font tags.");
// Describes a box that the constructor disables; setOptions and options() never read or write
// chkDropFontTags, so it has no effect on the run.
const QString DropFontTags = QStringLiteral(
    "Drop Font Tags: not offered by the installed tidy. \"Clean and Convert to CSS\" replaces font tags with "
    "style rules.");
const QString FixBadComments =
    QStringLiteral("Fix Bad Comment Tags: replaces unexpected hyphens inside comments with \"=\" characters, so that "
                   "adjacent hyphens do not end the comment early.");
const QString InputXml = QStringLiteral("Input XML: reads the document as well-formed XML instead of HTML.");
const QString OutputXml = QStringLiteral(
    "Output XML: writes well-formed XML. Unless Output XHTML is also chosen, named HTML entities are written "
    "as numeric ones.");
const QString AddXmlDecl = QStringLiteral(
    "Add XML PI: puts the XML declaration <?xml version=\"1.0\"?> at the top when writing XML or XHTML.");
const QString OutputXhtml = QStringLiteral(
    "Output XHTML: writes the document as XHTML: lower-case tags, empty elements closed, every attribute "
    "value quoted, and style sheets and scripts inside CDATA markers written in comments, so that they work "
    "whether the page is read as HTML or as XML.");
const QString WrapAsp = QStringLiteral("Wrap ASP: lets tidy wrap text inside ASP blocks (<% ... %>).");
const QString WrapJste = QStringLiteral("Wrap JSTE: lets tidy wrap text inside JSTE blocks (<# ... #>).");
const QString WrapPhp = QStringLiteral("Wrap PHP: lets tidy wrap text inside PHP blocks (<?php ... ?>).");
} // namespace Describe

// The accessible name drops '&' mnemonic markers, so a caption "&Clean" would be announced as
// "Clean".
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return box;
}

// Unlike checkBox, the caption is used unchanged as the accessible name.
QRadioButton *radio(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(caption);
    return button;
}

// The validator limits typing to whole numbers from 0 to 99999. The value is still handed on as
// text, so an empty box yields an empty option string.
QLineEdit *numberBox(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleName);
    box->setValidator(new QIntValidator(0, 99999, box));
    box->setMaximumWidth(80);
    return box;
}

} // namespace

// Builds the note, the description box and the three tabs. It then ties each control to its
// description text and loads the default Options, so the form never shows unset controls.
TfrmTidy::TfrmTidy(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmTidy"));
    setWindowTitle(QStringLiteral("Code Cleaner - Document Clean Up, Convert and Fix"));
    setAccessibleName(windowTitle());

    auto *layout = new QVBoxLayout(this);
    lblNote = new QLabel(
        QStringLiteral("The Code Cleaner will ALWAYS reformat your document tags due to its parsing of the tags. "
                       "If you don't like the outcome of the clean up, simply select UNDO from the Edit menu."),
        this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    lblNote->setAccessibleName(lblNote->text());
    layout->addWidget(lblNote);
    lblHint = new QLabel(QStringLiteral("Place the mouse over an item for a detailed description."), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setAccessibleName(lblHint->text());
    layout->addWidget(lblHint);
    txtDesc = new QPlainTextEdit(this);
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    txtDesc->setAccessibleName(QStringLiteral("Description"));
    txtDesc->setReadOnly(true);
    txtDesc->setFixedHeight(72);
    layout->addWidget(txtDesc);

    pageControl = new QTabWidget(this);
    pageControl->setObjectName(QStringLiteral("pageControl"));
    pageControl->setAccessibleName(QStringLiteral("Code Cleaner options"));
    layout->addWidget(pageControl);

    // Layout, Fix and Convert.
    auto *layoutPage = new QWidget(pageControl);
    layoutPage->setObjectName(QStringLiteral("tsLayout"));
    layoutPage->setAccessibleName(QStringLiteral("Layout, Fix and Convert"));
    auto *grid = new QGridLayout(layoutPage);
    // Wrap and Tab Spaces share one row spanning both grid columns, above the check boxes and the
    // Indent group.
    auto *lblWrap = new QLabel(QStringLiteral("Wrap:"), layoutPage);
    txtWrap = numberBox(layoutPage, "txtWrap", QStringLiteral("Wrap"));
    lblWrap->setBuddy(txtWrap);
    auto *lblTab = new QLabel(QStringLiteral("Tab Spaces:"), layoutPage);
    txtTabSize = numberBox(layoutPage, "txtTabSize", QStringLiteral("Tab Spaces"));
    lblTab->setBuddy(txtTabSize);
    auto *numbers = new QHBoxLayout;
    numbers->addWidget(lblWrap);
    numbers->addWidget(txtWrap);
    numbers->addSpacing(16);
    numbers->addWidget(lblTab);
    numbers->addWidget(txtTabSize);
    numbers->addStretch();
    grid->addLayout(numbers, 0, 0, 1, 2);

    chkWrapAttributes = checkBox(layoutPage, "chkWrapAttributes", QStringLiteral("Wrap Attributes"));
    chkWrapScriptLiterals = checkBox(layoutPage, "chkWrapScriptLiterals", QStringLiteral("Wrap Script Literals"));
    chkNumericEntities = checkBox(layoutPage, "chkNumericEntities", QStringLiteral("Numeric Entities"));
    chkQuoteMarks = checkBox(layoutPage, "chkQuoteMarks", QStringLiteral("Quote Marks"));
    chkQuoteNbsp = checkBox(layoutPage, "chkQuoteNbsp", QStringLiteral("Quote nbsp"));
    chkQuoteAmpersand = checkBox(layoutPage, "chkQuoteAmpersand", QStringLiteral("Quote Ampersand"));
    chkBreakBeforeBr = checkBox(layoutPage, "chkBreakBeforeBr", QStringLiteral("Break Before <br>"));
    chkFixBackslash = checkBox(layoutPage, "chkFixBackslash", QStringLiteral("Fix Backslash"));
    chkUppercaseTags = checkBox(layoutPage, "chkUppercaseTags", QStringLiteral("Uppercase Tags"));
    chkUppercaseAttributes = checkBox(layoutPage, "chkUppercaseAttributes", QStringLiteral("Uppercase Attributes"));
    chkClean = checkBox(layoutPage, "chkClean", QStringLiteral("Clean and Convert to CSS"));
    chkDropFontTags = checkBox(layoutPage, "chkDropFontTags", QStringLiteral("Drop Font Tags"));
    // The installed tidy has no such option; cleaning replaces font tags.
    chkDropFontTags->setEnabled(false);
    chkFixBadComments = checkBox(layoutPage, "chkFixBadComments", QStringLiteral("Fix Bad Comment Tags"));
    chkHideEndTags = checkBox(layoutPage, "chkHideEndTags", QStringLiteral("Hide End Tags"));
    // The order of this list fixes each box's place in the column layout below.
    const QList<QCheckBox *> boxes{chkWrapAttributes, chkWrapScriptLiterals,  chkNumericEntities, chkQuoteMarks,
                                   chkQuoteNbsp,      chkQuoteAmpersand,      chkBreakBeforeBr,   chkFixBackslash,
                                   chkUppercaseTags,  chkUppercaseAttributes, chkClean,           chkDropFontTags,
                                   chkFixBadComments, chkHideEndTags};
    // Boxes fill columns of seven: row n % 7, column n / 7. With 14 boxes that makes two columns;
    // n = 9 (Uppercase Attributes) lands at row 2, column 1. A 15th box would open a third column.
    auto *boxColumn = new QGridLayout;
    for (int n = 0; n < boxes.size(); ++n)
        boxColumn->addWidget(boxes.at(n), n % 7, n / 7);
    grid->addLayout(boxColumn, 1, 0);

    auto *indentGroup = new QGroupBox(QStringLiteral("Indent"), layoutPage);
    indentGroup->setObjectName(QStringLiteral("grpIndent"));
    indentGroup->setAccessibleName(QStringLiteral("Indent"));
    auto *indentLayout = new QGridLayout(indentGroup);
    rbIndentAuto = radio(indentGroup, "rbIndentAuto", QStringLiteral("Auto"));
    rbIndentYes = radio(indentGroup, "rbIndentYes", QStringLiteral("Yes"));
    rbIndentNo = radio(indentGroup, "rbIndentNo", QStringLiteral("No"));
    indentLayout->addWidget(new QLabel(QStringLiteral("Indent:"), indentGroup), 0, 0);
    indentLayout->addWidget(rbIndentAuto, 0, 1);
    indentLayout->addWidget(rbIndentYes, 0, 2);
    indentLayout->addWidget(rbIndentNo, 0, 3);
    lblIndentSpaces = new QLabel(QStringLiteral("Indent Spaces:"), indentGroup);
    lblIndentSpaces->setObjectName(QStringLiteral("lblIndentSpaces"));
    txtIndent = numberBox(indentGroup, "txtIndent", QStringLiteral("Indent Spaces"));
    lblIndentSpaces->setBuddy(txtIndent);
    indentLayout->addWidget(lblIndentSpaces, 1, 0);
    indentLayout->addWidget(txtIndent, 1, 1, 1, 2);
    chkIndentAttributes = checkBox(indentGroup, "chkIndentAttributes", QStringLiteral("Indent Attributes"));
    indentLayout->addWidget(chkIndentAttributes, 2, 0, 1, 4);
    // The Indent group sits to the right of the check box columns, pinned to the top of its cell.
    grid->addWidget(indentGroup, 1, 1, Qt::AlignTop);
    // The '&' makes L the tab's mnemonic, and the trailing spaces widen the tab label.
    pageControl->addTab(layoutPage, QStringLiteral("&Layout, Fix and Convert    "));

    // Document.
    auto *documentPage = new QWidget(pageControl);
    documentPage->setObjectName(QStringLiteral("tsDocument"));
    documentPage->setAccessibleName(QStringLiteral("Document"));
    auto *documentLayout = new QVBoxLayout(documentPage);
    auto *documentGroup = new QGroupBox(QStringLiteral("Document"), documentPage);
    documentGroup->setObjectName(QStringLiteral("grpDocument"));
    documentGroup->setAccessibleName(QStringLiteral("Document"));
    auto *documentGrid = new QGridLayout(documentGroup);
    rbDocOmit = radio(documentGroup, "rbDocOmit", QStringLiteral("Omit"));
    rbDocAuto = radio(documentGroup, "rbDocAuto", QStringLiteral("Auto"));
    rbDocStrict = radio(documentGroup, "rbDocStrict", QStringLiteral("Strict"));
    rbDocLoose = radio(documentGroup, "rbDocLoose", QStringLiteral("Loose"));
    rbEncASCII = radio(documentGroup, "rbEncASCII", QStringLiteral("ASCII"));
    rbEncRaw = radio(documentGroup, "rbEncRaw", QStringLiteral("Raw"));
    rbEncLatin1 = radio(documentGroup, "rbEncLatin1", QStringLiteral("Latin1"));
    rbEncISO2022 = radio(documentGroup, "rbEncISO2022", QStringLiteral("ISO2022"));
    rbEncUTF8 = radio(documentGroup, "rbEncUTF8", QStringLiteral("UTF8"));
    // All nine radios share one parent group box, so Qt's auto-exclusivity would treat them as a
    // single set. The two button groups make the doc type and the encoding separate choices.
    auto *docTypes = new QButtonGroup(this);
    auto *encodings = new QButtonGroup(this);
    documentGrid->addWidget(new QLabel(QStringLiteral("Doc Type:"), documentGroup), 0, 0);
    // The column counter is reused for the encoding row after being reset.
    int column = 1;
    for (QRadioButton *button : {rbDocOmit, rbDocAuto, rbDocStrict, rbDocLoose}) {
        docTypes->addButton(button);
        documentGrid->addWidget(button, 0, column++);
    }
    documentGrid->addWidget(new QLabel(QStringLiteral("Character Encoding:"), documentGroup), 1, 0);
    column = 1;
    for (QRadioButton *button : {rbEncASCII, rbEncRaw, rbEncLatin1, rbEncISO2022, rbEncUTF8}) {
        encodings->addButton(button);
        documentGrid->addWidget(button, 1, column++);
    }
    documentLayout->addWidget(documentGroup);
    documentLayout->addStretch();
    pageControl->addTab(documentPage, QStringLiteral("&Document    "));

    // ASP & XML.
    auto *xmlPage = new QWidget(pageControl);
    xmlPage->setObjectName(QStringLiteral("tsAspXml"));
    xmlPage->setAccessibleName(QStringLiteral("ASP & XML"));
    auto *xmlLayout = new QGridLayout(xmlPage);
    chkWrapAsp = checkBox(xmlPage, "chkWrapAsp", QStringLiteral("Wrap ASP"));
    chkWrapJste = checkBox(xmlPage, "chkWrapJste", QStringLiteral("Wrap JSTE"));
    chkWrapPhp = checkBox(xmlPage, "chkWrapPhp", QStringLiteral("Wrap PHP"));
    chkInputXml = checkBox(xmlPage, "chkInputXml", QStringLiteral("Input XML"));
    chkOutputXml = checkBox(xmlPage, "chkOutputXml", QStringLiteral("Output XML"));
    chkAddXmlDecl = checkBox(xmlPage, "chkAddXmlDecl", QStringLiteral("Add XML PI"));
    chkOutputXhtml = checkBox(xmlPage, "chkOutputXhtml", QStringLiteral("Output XHTML"));
    // Two independent columns, each counting rows from 0: wrap options on the left, XML options on
    // the right.
    int row = 0;
    for (QCheckBox *box : {chkWrapAsp, chkWrapJste, chkWrapPhp})
        xmlLayout->addWidget(box, row++, 0);
    row = 0;
    for (QCheckBox *box : {chkInputXml, chkOutputXml, chkAddXmlDecl, chkOutputXhtml})
        xmlLayout->addWidget(box, row++, 1);
    // Row 4 is the first empty row; stretching it keeps the boxes packed at the top of the tab.
    xmlLayout->setRowStretch(4, 1);
    // "&&" shows a literal ampersand in the label, while "&A" makes A the mnemonic.
    pageControl->addTab(xmlPage, QStringLiteral("&ASP && XML    "));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Button captions come from DialogSupport; the accessible names are set afterwards so they
    // stay fixed whatever captions it chooses.
    DialogSupport::setCoolCaptions(btnOk, btnCancel);
    btnOk->setAccessibleName(QStringLiteral("Cool"));
    btnCancel->setAccessibleName(QStringLiteral("No Way!"));
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // "Cool" starts the run instead of accepting. The dialog is accepted only from the process
    // callbacks in startRun.
    connect(btnOk, &QPushButton::clicked, this, &TfrmTidy::startRun);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTidy::reject);

    // Labels get the same text as their fields, so hovering either one explains the option.
    describe(txtWrap, Describe::Wrap);
    describe(lblWrap, Describe::Wrap);
    describe(txtTabSize, Describe::TabSize);
    describe(lblTab, Describe::TabSize);
    describe(chkWrapAttributes, Describe::WrapAttributes);
    describe(chkWrapScriptLiterals, Describe::WrapScriptLiterals);
    describe(chkNumericEntities, Describe::NumericEntities);
    describe(chkQuoteMarks, Describe::QuoteMarks);
    describe(chkQuoteNbsp, Describe::QuoteNbsp);
    describe(chkQuoteAmpersand, Describe::QuoteAmpersand);
    describe(chkBreakBeforeBr, Describe::BreakBeforeBr);
    describe(chkFixBackslash, Describe::FixBackslash);
    describe(chkUppercaseTags, Describe::UppercaseTags);
    describe(chkUppercaseAttributes, Describe::UppercaseAttributes);
    describe(chkClean, Describe::Clean);
    describe(chkDropFontTags, Describe::DropFontTags);
    describe(chkFixBadComments, Describe::FixBadComments);
    describe(chkHideEndTags, Describe::HideEndTags);
    for (QRadioButton *button : {rbIndentAuto, rbIndentYes, rbIndentNo})
        describe(button, Describe::Indent);
    describe(txtIndent, Describe::IndentSpaces);
    describe(lblIndentSpaces, Describe::IndentSpaces);
    describe(chkIndentAttributes, Describe::IndentAttributes);
    for (QRadioButton *button : {rbDocOmit, rbDocAuto, rbDocStrict, rbDocLoose})
        describe(button, Describe::DocType);
    for (QRadioButton *button : {rbEncASCII, rbEncRaw, rbEncLatin1, rbEncISO2022, rbEncUTF8})
        describe(button, Describe::CharEncoding);
    describe(chkWrapAsp, Describe::WrapAsp);
    describe(chkWrapJste, Describe::WrapJste);
    describe(chkWrapPhp, Describe::WrapPhp);
    describe(chkInputXml, Describe::InputXml);
    describe(chkOutputXml, Describe::OutputXml);
    describe(chkAddXmlDecl, Describe::AddXmlDecl);
    describe(chkOutputXhtml, Describe::OutputXhtml);
    // These widgets map to an empty text, so moving onto the background, the notes or the buttons
    // clears the description box.
    for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(pageControl), layoutPage, documentPage,
                            xmlPage, static_cast<QWidget *>(lblNote), static_cast<QWidget *>(lblHint),
                            static_cast<QWidget *>(btnOk), static_cast<QWidget *>(btnCancel)})
        clearsDescription(widget);

    // Only the "No" state matters to updateIndentControls, but any toggle may change it, so all
    // three radios are connected.
    for (QRadioButton *button : {rbIndentAuto, rbIndentYes, rbIndentNo})
        connect(button, &QRadioButton::toggled, this, &TfrmTidy::updateIndentControls);
    // Runs after every control exists, because setOptions touches each of them and ends with
    // updateIndentControls.
    setOptions(CodeCleaner::Options());
    resizeToDesign(this);
}

// Restores the wait cursor and re-enables the form if the dialog is destroyed mid-run; otherwise
// the application-wide override cursor would remain.
TfrmTidy::~TfrmTidy()
{
    // The process goes with the dialog; its end must not reach a half-destroyed form.
    if (m_process)
        disconnect(m_process, nullptr, this, nullptr);
    endRunState();
}

// QHash::insert replaces an earlier text for the same widget, so the last describe call for a
// widget wins.
void TfrmTidy::describe(QWidget *widget, const QString &text)
{
    m_descriptions.insert(widget, text);
    widget->installEventFilter(this);
}

void TfrmTidy::clearsDescription(QWidget *widget)
{
    describe(widget, QString());
}

// Mouse moves arrive continually over one control. Comparing first avoids resetting the box's
// contents for every move.
void TfrmTidy::setDescription(const QString &text)
{
    if (txtDesc->toPlainText() != text)
        txtDesc->setPlainText(text);
}

QString TfrmTidy::description() const
{
    return txtDesc->toPlainText();
}

// Only Enter and MouseMove on a described widget change the box. Every event is still passed on to
// QDialog's filter, so no event is consumed here.
bool TfrmTidy::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        const auto found = m_descriptions.constFind(watched);
        if (found != m_descriptions.constEnd())
            setDescription(found.value());
    }
    return QDialog::eventFilter(watched, event);
}

// Auto and Yes both count as indenting; only No disables the spacing field, its label and Indent
// Attributes.
void TfrmTidy::updateIndentControls()
{
    const bool indenting = !rbIndentNo->isChecked();
    lblIndentSpaces->setEnabled(indenting);
    txtIndent->setEnabled(indenting);
    chkIndentAttributes->setEnabled(indenting);
}

// Checking one radio unchecks the others in its button group, so each choice ends with exactly one
// checked button.
void TfrmTidy::setOptions(const CodeCleaner::Options &o)
{
    using namespace CodeCleaner;
    txtWrap->setText(o.wrap);
    txtTabSize->setText(o.tabSize);
    txtIndent->setText(o.indentSpaces);
    chkWrapAttributes->setChecked(o.wrapAttributes);
    chkWrapScriptLiterals->setChecked(o.wrapScriptLiterals);
    chkNumericEntities->setChecked(o.numericEntities);
    chkQuoteMarks->setChecked(o.quoteMarks);
    chkQuoteNbsp->setChecked(o.quoteNbsp);
    chkQuoteAmpersand->setChecked(o.quoteAmpersand);
    chkBreakBeforeBr->setChecked(o.breakBeforeBr);
    chkFixBackslash->setChecked(o.fixBackslash);
    chkUppercaseTags->setChecked(o.uppercaseTags);
    chkUppercaseAttributes->setChecked(o.uppercaseAttributes);
    chkClean->setChecked(o.clean);
    chkFixBadComments->setChecked(o.fixBadComments);
    chkHideEndTags->setChecked(o.hideEndTags);
    chkIndentAttributes->setChecked(o.indentAttributes);
    (o.indent == Indent::Auto ? rbIndentAuto : o.indent == Indent::Yes ? rbIndentYes : rbIndentNo)->setChecked(true);
    // These arrays are indexed by the enum's integer value, so they must list the buttons in the
    // same order as DocType and Encoding declare their values.
    QRadioButton *docTypes[] = {rbDocOmit, rbDocAuto, rbDocStrict, rbDocLoose};
    docTypes[int(o.docType)]->setChecked(true);
    QRadioButton *encodings[] = {rbEncASCII, rbEncRaw, rbEncLatin1, rbEncISO2022, rbEncUTF8};
    encodings[int(o.encoding)]->setChecked(true);
    chkWrapAsp->setChecked(o.wrapAsp);
    chkWrapJste->setChecked(o.wrapJste);
    chkWrapPhp->setChecked(o.wrapPhp);
    chkInputXml->setChecked(o.inputXml);
    chkOutputXml->setChecked(o.outputXml);
    chkAddXmlDecl->setChecked(o.addXmlDecl);
    chkOutputXhtml->setChecked(o.outputXhtml);
    updateIndentControls();
}

// Reads every control back into a fresh Options; chkDropFontTags is not read.
CodeCleaner::Options TfrmTidy::options() const
{
    using namespace CodeCleaner;
    Options o;
    o.wrap = txtWrap->text();
    o.tabSize = txtTabSize->text();
    o.indentSpaces = txtIndent->text();
    o.wrapAttributes = chkWrapAttributes->isChecked();
    o.wrapScriptLiterals = chkWrapScriptLiterals->isChecked();
    o.numericEntities = chkNumericEntities->isChecked();
    o.quoteMarks = chkQuoteMarks->isChecked();
    o.quoteNbsp = chkQuoteNbsp->isChecked();
    o.quoteAmpersand = chkQuoteAmpersand->isChecked();
    o.breakBeforeBr = chkBreakBeforeBr->isChecked();
    o.fixBackslash = chkFixBackslash->isChecked();
    o.uppercaseTags = chkUppercaseTags->isChecked();
    o.uppercaseAttributes = chkUppercaseAttributes->isChecked();
    o.clean = chkClean->isChecked();
    o.fixBadComments = chkFixBadComments->isChecked();
    o.hideEndTags = chkHideEndTags->isChecked();
    o.indentAttributes = chkIndentAttributes->isChecked();
    // A group with nothing checked falls to its last choice: Indent No, DocType Omit, Encoding
    // ASCII.
    o.indent = rbIndentAuto->isChecked() ? Indent::Auto : rbIndentYes->isChecked() ? Indent::Yes : Indent::No;
    o.docType = rbDocAuto->isChecked()     ? DocType::Auto
                : rbDocStrict->isChecked() ? DocType::Strict
                : rbDocLoose->isChecked()  ? DocType::Loose
                                           : DocType::Omit;
    o.encoding = rbEncRaw->isChecked()       ? Encoding::Raw
                 : rbEncLatin1->isChecked()  ? Encoding::Latin1
                 : rbEncISO2022->isChecked() ? Encoding::ISO2022
                 : rbEncUTF8->isChecked()    ? Encoding::UTF8
                                             : Encoding::ASCII;
    o.wrapAsp = chkWrapAsp->isChecked();
    o.wrapJste = chkWrapJste->isChecked();
    o.wrapPhp = chkWrapPhp->isChecked();
    o.inputXml = chkInputXml->isChecked();
    o.outputXml = chkOutputXml->isChecked();
    o.addXmlDecl = chkAddXmlDecl->isChecked();
    o.outputXhtml = chkOutputXhtml->isChecked();
    return o;
}

// False with no process object, and also while a created process is not running, such as after a
// failed start.
bool TfrmTidy::isRunning() const
{
    return m_process && m_process->isRunning();
}

// Safe to call repeatedly. m_cursorSet pairs each setOverrideCursor with exactly one restore,
// since the overrides stack. The null checks let the destructor call it too.
void TfrmTidy::endRunState()
{
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    if (pageControl)
        pageControl->setEnabled(true);
    if (btnOk)
        btnOk->setEnabled(true);
}

// A second click during a run is ignored, and any refusal before the run leaves the form editable.
void TfrmTidy::startRun()
{
    if (isRunning())
        return;
    const QString program = CodeCleaner::Program();
    // A name containing '/' is taken as a path and not searched for. For example "tidy" must be on
    // the search path, while "/opt/tools/tidy" goes straight to the process, whose failed signal
    // reports a missing file.
    if (!program.contains(QLatin1Char('/')) && QStandardPaths::findExecutable(program).isEmpty()) {
        prompts().message(kCleanerCaption,
                          QStringLiteral("The Code Cleaner needs the program \"%1\", which was not found. Install "
                                         "the Debian package \"tidy\" (for example with \"sudo apt install tidy\").")
                              .arg(program),
                          PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    QString error;
    // The configuration goes into the run folder under a fixed name. An unset folder (setRunFolder
    // never called) refuses the run, like a failed write.
    const QString configPath = QDir(m_folder).filePath(QLatin1String(CodeCleaner::ConfigFileName));
    if (m_folder.isEmpty() || !TextCodec::saveFileAtomic(configPath, CodeCleaner::ConfigFile(options()), &error)) {
        prompts().message(kCleanerCaption,
                          QStringLiteral("The Code Cleaner's configuration could not be written: %1").arg(error),
                          PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }

    // From here until endRunState, the options and "Cool" are locked and the wait cursor shows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_cursorSet = true;
    pageControl->setEnabled(false);
    btnOk->setEnabled(false);

    // Drops the runner left by an earlier attempt, for example one that failed to start, before
    // making a new one parented to the dialog.
    delete m_process;
    auto *process = new TProcess(this);
    m_process = process;
    process->setProgram(program);
    // Both file names are relative and resolve in the run folder set as the directory below.
    // ExecuteCodeCleaner reads the cleaned document back from the same text file.
    process->setArguments({QStringLiteral("-config"), QLatin1String(CodeCleaner::ConfigFileName),
                           QLatin1String(CodeCleaner::TextFileName)});
    process->setDirectory(m_folder);
    process->setShowWindow(TProcess::swHide);
    process->setWait(true);
    process->setTimeout(CodeCleaner::Timeout());
    // Any exit code ends the run here. Its meaning (0 and 1 usable, 2 refused) is decided by
    // ExecuteCodeCleaner after exec returns.
    connect(process, &TProcess::OnFinished, this, [this, configPath](TProcess *, quint32 exitCode) {
        endRunState();
        QFile::remove(configPath);
        m_exitCode = exitCode;
        m_failureReason.clear();
        accept();
    });
    // The configuration file is removed on both paths, so a retry writes it afresh.
    connect(process, &TProcess::failed, this,
            [this, configPath](TProcess *, TProcess::Failure failure, const QString &reason) {
                endRunState();
                QFile::remove(configPath);
                // Only a failure to start keeps the dialog open. Every other failure closes it
                // with the reason, which ExecuteCodeCleaner shows as "not changed".
                if (failure == TProcess::Failure::FailedToStart) {
                    // Back to editing: the user may change nothing and give up, or try again.
                    prompts().message(kCleanerCaption, reason, PromptIcon::Error, PromptButtons::Ok, this);
                    return;
                }
                m_failureReason = reason;
                accept();
            });
    process->Run();
}

// Cancel during a run deletes the runner, then endRunState unlocks the form and clears the wait
// cursor before closing.
void TfrmTidy::reject()
{
    if (m_process) {
        // Deleting the runner ends tidy and waits for it, so no late write-back
        // reaches the run's folder after the dialog is gone.
        disconnect(m_process, nullptr, this, nullptr);
        delete m_process;
    }
    endRunState();
    QDialog::reject();
}

// Returns true only when text has been replaced by the cleaned result. Every other path shows a
// message, or the cleaner log, and leaves text as it was. The temporary folder is removed when
// folder goes out of scope.
bool ExecuteCodeCleaner(QString &text, const QString &documentEncoding, const QString &fileName)
{
    QWidget *owner = DialogSupport::dialogOwner();
    const QString base = AppPaths::tempFolder();
    std::unique_ptr<QTemporaryDir> folder;
    // With no temp base the folder stays null, and the message below is shown without a reason.
    if (!base.isEmpty())
        folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/clean-XXXXXX"));
    if (!folder || !folder->isValid()) {
        prompts().message(kCleanerCaption,
                          QStringLiteral("The Code Cleaner could not make its working folder%1.")
                              .arg(folder ? QStringLiteral(": ") + folder->errorString() : QString()),
                          PromptIcon::Error, PromptButtons::Ok, owner);
        return false;
    }
    const QString textPath = folder->filePath(QLatin1String(CodeCleaner::TextFileName));
    const QString logPath = folder->filePath(QLatin1String(CodeCleaner::LogFileName));
    QString error;
    // The document is prepared and handed to tidy as UTF-8, whatever its own encoding is.
    if (!TextCodec::saveFileAtomic(textPath, CodeCleaner::PrepareForTidy(text).toUtf8(), &error)) {
        prompts().message(kCleanerCaption,
                          QStringLiteral("The document could not be handed to the Code Cleaner: %1").arg(error),
                          PromptIcon::Error, PromptButtons::Ok, owner);
        return false;
    }

    auto form = std::make_unique<TfrmTidy>(owner);
    form->setRunFolder(folder->path());
    // Only the encoding and doc type start from the document and the settings; every other option
    // starts at the Options default.
    CodeCleaner::Options start;
    start.encoding = CodeCleaner::EncodingForDocument(documentEncoding);
    start.docType = CodeCleaner::DocTypeFromName(SettingsKeys::CleanerDocType.read(IniFileName));
    form->setOptions(start);
    // Accepted comes only from the process callbacks, so Esc, "No Way!" and the close box all
    // return false.
    if (form->exec() != QDialog::Accepted)
        return false;
    // The document type the user ran with is the next run's start.
    SettingsKeys::CleanerDocType.write(IniFileName, CodeCleaner::DocTypeName(form->options().docType));
    // These values are copied out before form.reset(). Destroying the form also destroys its
    // process, which is its child.
    const CodeCleaner::Encoding encoding = form->options().encoding;
    const bool outputXhtml = form->options().outputXhtml;
    const quint32 exitCode = form->exitCode();
    const QString reason = form->failureReason();
    form.reset();

    const QString unchanged = QStringLiteral("\n\nThe document was not changed.");
    // A non-empty reason means the run failed after starting, so there is no output worth reading.
    if (!reason.isEmpty()) {
        prompts().message(kCleanerCaption, reason + unchanged, PromptIcon::Error, PromptButtons::Ok, owner);
        return false;
    }

    // The log is read first because both the refusal path and the success path may show it.
    QByteArray log;
    ReadRegularFile(logPath, &log); // no log is an empty one
    const QString shown = CodeCleaner::LogForDisplay(QString::fromUtf8(log));

    if (exitCode == 2) {
        // tidy refused: the page has errors it will not guess about.
        if (!shown.isEmpty())
            ShowCleanerLog(shown);
        else
            prompts().message(kCleanerCaption, QStringLiteral("The Code Cleaner found errors it could not fix.") + unchanged,
                              PromptIcon::Warning, PromptButtons::Ok, owner);
        return false;
    }
    // Exit codes 0 and 1 are both treated as usable output; any other code, such as 3, leaves the
    // document unchanged.
    if (exitCode != 0 && exitCode != 1) {
        prompts().message(
            kCleanerCaption,
            QStringLiteral("The program \"%1\" ended with exit code %2.").arg(CodeCleaner::Program()).arg(exitCode) +
                unchanged,
            PromptIcon::Error, PromptButtons::Ok, owner);
        return false;
    }

    QByteArray cleaned;
    QString unreadable;
    if (!ReadRegularFile(textPath, &cleaned, &unreadable)) {
        prompts().message(kCleanerCaption,
                          QStringLiteral("The cleaned document could not be read: %1").arg(unreadable) + unchanged,
                          PromptIcon::Error, PromptButtons::Ok, owner);
        return false;
    }
    // On success the log is still shown when it has content, for example the warnings behind exit
    // code 1.
    if (!shown.isEmpty())
        ShowCleanerLog(shown);
    // Decoding uses the encoding chosen in the dialog, the one tidy wrote with, not the document's
    // own.
    QString decoded = CodeCleaner::DecodeCleanedText(cleaned, encoding);
    // For XHTML output the CDATA markers in style and script blocks are mended, passing along
    // whether the original page reads as XML.
    if (outputXhtml)
        decoded = CdataMarkers::Mend(decoded, CdataMarkers::ReadAsXml(fileName, text));
    // Both steps compare tidy's output with the original text: textarea values from the original
    // are restored first, then duplicate ids are handled. Only after both does text receive the
    // result.
    text = CodeCleaner::DropAddedDuplicateIds(text, CodeCleaner::RestoreTextareaValues(text, decoded));
    return true;
}

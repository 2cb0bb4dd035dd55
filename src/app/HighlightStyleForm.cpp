/*
 * Edits a highlighting script: font, size, paper colour, each lexer style's colour, bold and
 * italic, and for HTML the colours of style sheet parts inside pages. Each choice is written into
 * m_script, and most choices then rebuild the sample's lexer from the script through
 * refreshSample. m_lexer, the lexer made last, supplies the style names and the values shown for
 * anything the script leaves unset. m_filling stops the change handlers from writing those shown
 * values back into the script while the controls are being filled.
 */
#include "app/HighlightStyleForm.h"

#include "shell/CommandDialogs.h"
#include "authoring/DialogSupport.h"
#include "shell/ParserScript.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

using DialogSupport::named;

// Scintilla numbers styles 0..127 for a lexer's own use (32..39 are its fixed ones).
constexpr int LexerStyleCount = 128;

// Any lexer name other than html, css or perl gets the plain sample.
QString sampleFor(const QString &lexer)
{
    if (lexer == QLatin1String("html"))
        return QStringLiteral("<!-- a comment -->\n<html>\n<head>\n<style>\nbody { color: #000080; } /* note */\n"
                              "</style>\n<script>\nvar count = 10; // a comment\n</script>\n</head>\n"
                              "<body bgcolor=\"#FFFFFF\">\n<p align='center'>Text &amp; more</p>\n"
                              "<?php echo \"hello\"; ?>\n</body>\n</html>\n");
    if (lexer == QLatin1String("css"))
        return QStringLiteral("/* a comment */\n@import url(\"base.css\");\nbody, p.note {\n  color: #000080;\n"
                              "  margin: 0 auto !important;\n}\n");
    if (lexer == QLatin1String("perl"))
        return QStringLiteral("#!/usr/bin/perl\n# a comment\nmy $name = \"world\";\nprint \"Hello, $name\\n\";\n"
                              "if ($name =~ /w(or)ld/) { exit 0; }\n");
    return QStringLiteral("Plain text has one style.\nIt shows the font and the paper.\n");
}

// An invalid colour means the script leaves it unset: the button shows "(default)" and drops its
// style sheet. A valid one shows its upper-case hex name on that background, with white text below
// lightness 128 and black otherwise; #000080 has lightness (128 + 0) / 2 = 64, so its text is
// white.
void showColour(QPushButton *button, const QColor &colour)
{
    button->setText(colour.isValid() ? colour.name().toUpper() : QStringLiteral("(default)"));
    button->setStyleSheet(colour.isValid() ? QStringLiteral("background-color: %1; color: %2;")
                                                 .arg(colour.name(), colour.lightness() < 128 ? QStringLiteral("white")
                                                                                              : QStringLiteral("black"))
                                           : QString());
}

} // namespace

TfrmHighlightStyle::TfrmHighlightStyle(const ParserScriptEdit &script, QWidget *owner)
    : QDialog(owner), m_script(script)
{
    setObjectName(QStringLiteral("frmHighlightStyle"));
    setWindowTitle(QStringLiteral("Editor Highlighting"));
    setAccessibleName(QStringLiteral("Editor Highlighting"));

    auto *layout = new QVBoxLayout(this);
    auto *fontRow = new QHBoxLayout;
    cboFont = named(new QFontComboBox, "cboFont", QStringLiteral("Font"));
    cboFont->setFontFilters(QFontComboBox::MonospacedFonts);
    spnFontSize = named(new QSpinBox, "spnFontSize", QStringLiteral("Font size"));
    spnFontSize->setRange(6, 48);
    btnPaper = named(new QPushButton, "btnPaper", QStringLiteral("Paper colour"));
    auto *fontLabel = new QLabel(QStringLiteral("&Font:"));
    fontLabel->setBuddy(cboFont);
    auto *sizeLabel = new QLabel(QStringLiteral("&Size:"));
    sizeLabel->setBuddy(spnFontSize);
    auto *paperLabel = new QLabel(QStringLiteral("&Paper:"));
    paperLabel->setBuddy(btnPaper);
    fontRow->addWidget(fontLabel);
    fontRow->addWidget(cboFont, 1);
    fontRow->addWidget(sizeLabel);
    fontRow->addWidget(spnFontSize);
    fontRow->addWidget(paperLabel);
    fontRow->addWidget(btnPaper);
    layout->addLayout(fontRow);

    auto *middle = new QHBoxLayout;
    auto *stylesBox = new QGroupBox(QStringLiteral("Styles"));
    stylesBox->setObjectName(QStringLiteral("grpStyles"));
    stylesBox->setAccessibleName(QStringLiteral("Styles"));
    auto *stylesLayout = new QGridLayout(stylesBox);
    lstStyles = named(new QListWidget, "lstStyles", QStringLiteral("Styles"));
    btnStyleColour = named(new QPushButton, "btnStyleColour", QStringLiteral("Style colour"));
    chkBold = named(new QCheckBox(QStringLiteral("&Bold")), "chkBold", QStringLiteral("Bold"));
    chkItalic = named(new QCheckBox(QStringLiteral("&Italic")), "chkItalic", QStringLiteral("Italic"));
    stylesLayout->addWidget(lstStyles, 0, 0, 4, 1);
    stylesLayout->addWidget(new QLabel(QStringLiteral("Colour:")), 0, 1);
    stylesLayout->addWidget(btnStyleColour, 1, 1);
    stylesLayout->addWidget(chkBold, 2, 1);
    stylesLayout->addWidget(chkItalic, 3, 1);
    middle->addWidget(stylesBox, 2);

    auto *cssBox = new QGroupBox(QStringLiteral("Style Sheets in Pages"));
    cssBox->setObjectName(QStringLiteral("grpEmbeddedCss"));
    cssBox->setAccessibleName(QStringLiteral("Style Sheets in Pages"));
    auto *cssLayout = new QVBoxLayout(cssBox);
    lstEmbeddedCss = named(new QListWidget, "lstEmbeddedCss", QStringLiteral("Style sheet parts"));
    btnCssColour = named(new QPushButton, "btnCssColour", QStringLiteral("Style sheet part colour"));
    cssLayout->addWidget(lstEmbeddedCss);
    cssLayout->addWidget(btnCssColour);
    middle->addWidget(cssBox, 1);
    layout->addLayout(middle);

    memoSample = named(new QsciScintilla, "memoSample", QStringLiteral("Sample"));
    memoSample->setText(sampleFor(m_script.lexerName()));
    memoSample->setReadOnly(true);
    memoSample->setMinimumHeight(160);
    layout->addWidget(memoSample, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons->button(QDialogButtonBox::Cancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The values the script leaves open show what the editor uses.
    refreshSample();
    m_filling = true;
    // refreshSample has just made m_lexer, so the default font is the lexer's; with no lexer
    // (plain text) it is the sample editor's own font.
    const QFont font = m_lexer ? m_lexer->defaultFont() : memoSample->font();
    // An empty font name or a size of zero or less counts as unset, and the editor's value is
    // shown instead; a size of 0 shows the default font's point size, which the spin box clamps to
    // 6..48.
    cboFont->setCurrentFont(m_script.font().isEmpty() ? font : QFont(m_script.font()));
    spnFontSize->setValue(m_script.fontSize() > 0 ? m_script.fontSize() : font.pointSize());
    showColour(btnPaper, m_script.paper());
    if (m_lexer) {
        // Only style numbers with a non-empty description get an item, and the number is kept in
        // UserRole, so list rows and style numbers need not match.
        for (int n = 0; n < LexerStyleCount; ++n) {
            const QString description = m_lexer->description(n);
            if (description.isEmpty())
                continue;
            auto *item = new QListWidgetItem(description, lstStyles);
            item->setData(Qt::UserRole, n);
        }
    }
    // The style sheet box is shown only for the html lexer; for any other lexer its list stays
    // empty and its handlers find no current item.
    const bool html = m_script.lexerName() == QLatin1String("html");
    cssBox->setVisible(html);
    if (html)
        for (const QString &part : ParserScriptEdit::embeddedCssParts()) {
            auto *item = new QListWidgetItem(part, lstEmbeddedCss);
            item->setData(Qt::UserRole, part);
        }
    // Without a lexer the style list is empty, so the whole group is disabled.
    stylesBox->setEnabled(m_lexer != nullptr);
    m_filling = false;

    // The handlers are connected only after the controls are filled, so filling writes nothing
    // into the script.
    connect(cboFont, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        if (m_filling)
            return;
        m_script.setFont(f.family());
        refreshSample();
    });
    connect(spnFontSize, &QSpinBox::valueChanged, this, [this](int size) {
        if (m_filling)
            return;
        m_script.setFontSize(size);
        refreshSample();
    });
    connect(btnPaper, &QPushButton::clicked, this, &TfrmHighlightStyle::choosePaper);
    connect(lstStyles, &QListWidget::currentRowChanged, this, &TfrmHighlightStyle::styleSelected);
    connect(btnStyleColour, &QPushButton::clicked, this, &TfrmHighlightStyle::chooseStyleColour);
    connect(chkBold, &QCheckBox::toggled, this, &TfrmHighlightStyle::flagsChanged);
    connect(chkItalic, &QCheckBox::toggled, this, &TfrmHighlightStyle::flagsChanged);
    // With no current part the button shows "(default)"; otherwise it shows the script's colour
    // for that part, or "(default)" when the script has none.
    connect(lstEmbeddedCss, &QListWidget::currentRowChanged, this, [this] {
        const QListWidgetItem *item = lstEmbeddedCss->currentItem();
        showColour(btnCssColour,
                   item ? m_script.embeddedCss(item->data(Qt::UserRole).toString()).value_or(QColor()) : QColor());
    });
    connect(btnCssColour, &QPushButton::clicked, this, &TfrmHighlightStyle::chooseCssColour);
    // Choosing the first rows after connecting makes the selection handlers fill the colour
    // buttons and check boxes for them.
    if (lstStyles->count() > 0)
        lstStyles->setCurrentRow(0);
    if (lstEmbeddedCss->count() > 0)
        lstEmbeddedCss->setCurrentRow(0);
}

TfrmHighlightStyle::~TfrmHighlightStyle() = default;

// Searches by the style number kept in UserRole, not by row; false when the lexer gives that
// number no description.
bool TfrmHighlightStyle::selectStyle(int number)
{
    for (int row = 0; row < lstStyles->count(); ++row)
        if (lstStyles->item(row)->data(Qt::UserRole).toInt() == number) {
            lstStyles->setCurrentRow(row);
            return true;
        }
    return false;
}

// The script's own style wins; otherwise the lexer's colour and font flags are used, and with no
// lexer a default-made Style.
ParserScriptEdit::Style TfrmHighlightStyle::currentStyle(int number) const
{
    if (const auto own = m_script.style(number))
        return *own;
    ParserScriptEdit::Style style;
    if (m_lexer) {
        style.colour = m_lexer->color(number);
        style.bold = m_lexer->font(number).bold();
        style.italic = m_lexer->font(number).italic();
    }
    return style;
}

void TfrmHighlightStyle::styleSelected()
{
    const QListWidgetItem *item = lstStyles->currentItem();
    if (!item)
        return;
    const ParserScriptEdit::Style style = currentStyle(item->data(Qt::UserRole).toInt());
    // Without m_filling, setChecked would fire toggled into flagsChanged and store the shown lexer
    // defaults as the style's own value.
    m_filling = true;
    showColour(btnStyleColour, style.colour);
    chkBold->setChecked(style.bold);
    chkItalic->setChecked(style.italic);
    m_filling = false;
}

void TfrmHighlightStyle::chooseStyleColour()
{
    const QListWidgetItem *item = lstStyles->currentItem();
    if (!item)
        return;
    const int number = item->data(Qt::UserRole).toInt();
    // The whole style is written back, so choosing a colour also stores the current bold and
    // italic, whether they came from the script or from the lexer.
    ParserScriptEdit::Style style = currentStyle(number);
    const std::optional<QColor> chosen = commandDialogs().pickColor(this, style.colour);
    // A cancelled picker returns no value and changes nothing.
    if (!chosen)
        return;
    style.colour = *chosen;
    m_script.setStyle(number, style);
    showColour(btnStyleColour, style.colour);
    refreshSample();
}

void TfrmHighlightStyle::flagsChanged()
{
    const QListWidgetItem *item = lstStyles->currentItem();
    if (m_filling || !item)
        return;
    const int number = item->data(Qt::UserRole).toInt();
    // Both flags are read from the boxes, not only the one toggled, and the colour comes from
    // currentStyle.
    ParserScriptEdit::Style style = currentStyle(number);
    style.bold = chkBold->isChecked();
    style.italic = chkItalic->isChecked();
    m_script.setStyle(number, style);
    refreshSample();
}

void TfrmHighlightStyle::choosePaper()
{
    const std::optional<QColor> chosen = commandDialogs().pickColor(this, m_script.paper());
    if (!chosen)
        return;
    m_script.setPaper(*chosen);
    showColour(btnPaper, *chosen);
    refreshSample();
}

void TfrmHighlightStyle::chooseCssColour()
{
    const QListWidgetItem *item = lstEmbeddedCss->currentItem();
    if (!item)
        return;
    const QString part = item->data(Qt::UserRole).toString();
    const std::optional<QColor> chosen =
        commandDialogs().pickColor(this, m_script.embeddedCss(part).value_or(QColor()));
    if (!chosen)
        return;
    m_script.setEmbeddedCss(part, *chosen);
    // Unlike the other choices, this one does not rebuild the sample.
    showColour(btnCssColour, *chosen);
}

void TfrmHighlightStyle::refreshSample()
{
    // The sample is coloured by the same reader the editor uses.
    ParserScript reader;
    // A fresh reader and lexer are made on every call, so the sample always follows the script's
    // current values.
    reader.setScript(m_script);
    QsciLexer *lexer = reader.createLexer(memoSample);
    // The old lexer is taken before setLexer replaces it and is deleted through the event loop
    // afterwards; if createLexer hands back the same object, it is kept.
    QsciLexer *previous = memoSample->lexer();
    memoSample->setLexer(lexer);
    // A null lexer means plain text, and applyPlain styles the sample directly.
    if (!lexer)
        reader.applyPlain(memoSample);
    if (previous && previous != lexer)
        previous->deleteLater();
    // m_lexer follows the lexer now shown, so currentStyle and the default values read the
    // script's latest result.
    m_lexer = lexer;
}

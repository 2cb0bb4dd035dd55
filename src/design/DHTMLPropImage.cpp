/*
 * Property panel for an img element. The constructor lays out two rows of fields and wires each
 * one to write its attribute back to the selected element; every write is skipped while Updating()
 * is set, so a refresh does not echo values back. RefreshFromElement fills the fields from that
 * element. The link field goes through linkChanged, where an OnLink handler can act before the
 * editor makes the link. The browse button goes through browse, where an OnBeforeBrowseForFile
 * handler gets the request before the replaceable OpenFile dialog is used.
 */
#include "design/DHTMLPropImage.h"

#include "design/ProfDHTMLEditUtils.h"
#include "shell/FileDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Converts the pipe-separated caption/mask list used by browse into a Qt name filter. For "Gif and
// Jpeg (*.gif, *.jpg)|*.gif;*.jpg;*.jpeg" the caption is cut before " (" and the masks are joined
// by spaces, giving "Gif and Jpeg (*.gif *.jpg *.jpeg)". "All Files (*.*)|*.*" becomes "All Files
// (*)".
QString toQtFilter(const QString &filter)
{
    // "Caption|mask;mask|Caption|mask" to "Caption (mask mask);;Caption (mask)".
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Pairs are read two at a time, so a last caption with no mask after it is dropped, and an
    // empty input yields an empty filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString masks = parts.at(i + 1);
        masks.replace(QLatin1Char(';'), QLatin1Char(' '));
        masks.replace(QLatin1String("*.*"), QLatin1String("*"));
        QString caption = parts.at(i);
        // A caption that starts with " (" at position 0 is kept whole; only a later parenthesis is
        // cut off as the old mask list.
        const qsizetype paren = caption.indexOf(QLatin1String(" ("));
        if (paren > 0)
            caption = caption.left(paren);
        out.append(caption + QStringLiteral(" (") + masks + QLatin1Char(')'));
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace

TDHTMLPropImage::TDHTMLPropImage(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("img");
    AddLabel(QStringLiteral("Image Name: "), RowTop1, 4, RowHeight, 90);
    AddLabel(QStringLiteral("W:"), RowTop1, 102, RowHeight, 12);
    m_width = AddEdit(RowTop1, 122, RowHeight, 45);
    AddLabel(QStringLiteral("Src:"), RowTop1, 175, RowHeight, 24);
    m_src = AddEdit(RowTop1, 207, RowHeight, 110);
    m_browse = AddButton(QStringLiteral("..."), RowTop1, 325, RowHeight, 18);
    AddLabel(QStringLiteral("Align:"), RowTop1, 351, RowHeight, 30);
    m_align = AddComboBox(RowTop1, 389, RowHeight, 110);
    AddLabel(QStringLiteral("Layer:"), RowTop1, 507, RowHeight, 40);
    m_up = AddButton(QStringLiteral("Up"), RowTop1, 555, RowHeight, 40);
    m_up->setToolTip(QStringLiteral("Move Up One Layer"));
    m_down = AddButton(QStringLiteral("Down"), RowTop1, 603, RowHeight, 40);
    m_down->setToolTip(QStringLiteral("Move Down One Layer"));

    // The name box sits under the "Image Name" label, in the second row.
    m_name = AddEdit(RowTop2, 4, RowHeight, 90);
    AddLabel(QStringLiteral("H:"), RowTop2, 102, RowHeight, 12);
    m_height = AddEdit(RowTop2, 122, RowHeight, 45);
    AddLabel(QStringLiteral("Link:"), RowTop2, 175, RowHeight, 24);
    m_link = AddEdit(RowTop2, 207, RowHeight, 110);
    AddLabel(QStringLiteral("Alt:"), RowTop2, 351, RowHeight, 30);
    m_alt = AddEdit(RowTop2, 389, RowHeight, 110);
    AddLabel(QStringLiteral("Border:"), RowTop2, 507, RowHeight, 40);
    m_border = AddEdit(RowTop2, 555, RowHeight, 24);

    m_name->setObjectName(QStringLiteral("nameBox"));
    m_width->setObjectName(QStringLiteral("widthBox"));
    m_height->setObjectName(QStringLiteral("heightBox"));
    m_src->setObjectName(QStringLiteral("srcBox"));
    m_link->setObjectName(QStringLiteral("linkBox"));
    m_alt->setObjectName(QStringLiteral("altBox"));
    m_border->setObjectName(QStringLiteral("borderBox"));
    m_align->setObjectName(QStringLiteral("alignBox"));
    m_browse->setObjectName(QStringLiteral("browseButton"));
    m_up->setObjectName(QStringLiteral("upButton"));
    m_down->setObjectName(QStringLiteral("downButton"));

    makeNumberBox(m_width, false);
    makeNumberBox(m_height, false);

    // Ties one line edit to one attribute. The attribute name is captured by value, so each
    // connection keeps its own name.
    auto writes = [this](QLineEdit *edit, const QString &attribute) {
        connect(edit, &QLineEdit::textChanged, this, [this, attribute](const QString &text) {
            if (!Updating())
                SetElementAttribute(attribute, text);
        });
    };
    writes(m_name, QStringLiteral("name"));
    writes(m_width, QStringLiteral("width"));
    writes(m_height, QStringLiteral("height"));
    writes(m_src, QStringLiteral("src"));
    writes(m_alt, QStringLiteral("alt"));
    writes(m_border, QStringLiteral("border"));
    // Align rows carry the attribute value as item data. Having no chosen row writes an empty
    // value, and so does the first "Browser Default" row.
    connect(m_align, &QComboBox::editTextChanged, this, [this]() {
        if (Updating())
            return;
        const int row = chosenRow(m_align);
        SetElementAttribute(QStringLiteral("align"), row < 0 ? QString() : m_align->itemData(row).toString());
    });
    connect(m_link, &QLineEdit::textChanged, this, &TDHTMLPropImage::linkChanged);
    connect(m_browse, &QPushButton::clicked, this, &TDHTMLPropImage::browse);
    // The layer buttons are enabled only for positioned elements (see RefreshFromElement).
    connect(m_up, &QPushButton::clicked, this, [this]() { StepLayer(DHTMLEdit(), true); });
    connect(m_down, &QPushButton::clicked, this, [this]() { StepLayer(DHTMLEdit(), false); });

    // Default file chooser. An empty return means cancelled or nothing selected, and browse then
    // leaves the source box as it is.
    OpenFile = [this](const QString &fileName, const QString &initialFolder, const QString &filter) {
        const auto dialog = FileDialogs::make(this, QString(), initialFolder, toQtFilter(filter));
        if (!fileName.isEmpty())
            dialog->selectFile(fileName);
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return QString();
        return dialog->selectedFiles().first();
    };
}

void TDHTMLPropImage::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope scope(this);
    // The name is shown before the element check, so it updates even when no element is selected.
    showText(m_name, DHTMLEdit()->selectedElementName());
    const VisualElement *e = selectedElement();
    if (!e)
        return;
    showText(m_width, e->attribute(QStringLiteral("width")));
    showText(m_height, e->attribute(QStringLiteral("height")));
    showText(m_src, e->attribute(QStringLiteral("src")));
    // The align list is filled on the first refresh only. Later refreshes just pick the row that
    // matches the element's align value.
    if (m_align->count() == 0) {
        const QList<QPair<QString, QString>> rows = {{QStringLiteral("Browser Default"), QString()},
                                                     {QStringLiteral("Baseline"), QStringLiteral("baseline")},
                                                     {QStringLiteral("Top"), QStringLiteral("top")},
                                                     {QStringLiteral("Middle"), QStringLiteral("middle")},
                                                     {QStringLiteral("Bottom"), QStringLiteral("bottom")},
                                                     {QStringLiteral("Text Top"), QStringLiteral("texttop")},
                                                     {QStringLiteral("Absolute Middle"), QStringLiteral("absmiddle")},
                                                     {QStringLiteral("Absolute Bottom"), QStringLiteral("absbottom")},
                                                     {QStringLiteral("Left"), QStringLiteral("left")},
                                                     {QStringLiteral("Right"), QStringLiteral("right")}};
        for (const auto &row : rows)
            m_align->addItem(row.first, row.second);
    }
    showListValue(m_align, e->attribute(QStringLiteral("align")));
    QString href;
    // With no link around the selection, the box shows empty rather than whatever selectionLink
    // left in href.
    if (!DHTMLEdit()->selectionLink(&href, nullptr))
        href.clear();
    showText(m_link, href);
    showText(m_alt, e->attribute(QStringLiteral("alt")));
    showText(m_border, e->attribute(QStringLiteral("border")));
    const bool positioned = IsPositionedElement(DHTMLEdit());
    m_up->setEnabled(positioned);
    m_down->setEnabled(positioned);
}

void TDHTMLPropImage::linkChanged()
{
    if (Updating())
        return;
    // The scope stays set while the link is made, so the other fields' change handlers skip their
    // writes meanwhile.
    UpdatingScope scope(this);
    VisualEditor *editor = DHTMLEdit();
    if (!editor)
        return;
    QString href = m_link->text();
    bool handled = false;
    // A handler that sets handled takes over the link entirely. Otherwise the editor makes the
    // link, but only when its createLink command is enabled.
    if (OnLink)
        OnLink(this, href, handled);
    if (!handled && editor->commandEnabled(QStringLiteral("createLink")))
        editor->makeLink(href, QString());
}

void TDHTMLPropImage::browse()
{
    QString fileName = m_src->text();
    // The folder is the source path up to and including its last slash, so "img/logo.gif" starts
    // in "img/". A name without a slash gives no folder.
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    QString initialFolder = slash >= 0 ? fileName.left(slash + 1) : QString();
    QString filter = QStringLiteral("Gif and Jpeg (*.gif, *.jpg)|*.gif;*.jpg;*.jpeg|Bitmap (*.bmp)|*.bmp|"
                                    "Windows Meta File (*.wmf)|*.wmf|All Files (*.*)|*.*");
    bool handled = false;
    // The handler may rewrite the name, folder and filter. If it sets handled, its fileName goes
    // into the source box even when empty, which in turn writes the src attribute.
    if (OnBeforeBrowseForFile)
        OnBeforeBrowseForFile(this, fileName, initialFolder, filter, handled);
    if (handled) {
        m_src->setText(fileName);
        return;
    }
    // Setting the box text fires its textChanged handler, which writes the src attribute.
    const QString chosen = OpenFile ? OpenFile(fileName, initialFolder, filter) : QString();
    if (!chosen.isEmpty())
        m_src->setText(chosen);
}

/*
 * The list dialog. The constructor builds the header and item boxes, the import button, the
 * list-type buttons and five bullet-style buttons. Each type change calls ListTypeChange, which
 * asks ListStyleCaptions for that type's captions and shows, relabels or hides the style buttons
 * and the header. values() gathers the type, style index, header and item lines; OK turns them
 * into ListText through BuildList and then accepts. InsertListDialog preloads the selection's
 * lines into the item box and returns the list as the start text with an empty end text. Cancel is
 * the default button.
 */
#include "authoring/ListForm.h"

#include "authoring/DialogSupport.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/tsEditorConst.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Enter in the header box moves on to the items, as the next thing to type; it does not
// press the dialog's default button (which cancels) and lose what was typed.
class ListHeaderEnterFilter : public QObject
{
public:
    // The filter's parent is the header box, so it is deleted along with that box.
    ListHeaderEnterFilter(QWidget *next, QObject *parent) : QObject(parent), m_next(next) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The key is consumed, so the dialog never sees it. Tab focus reason makes the
                // item box take focus as if Tab had been pressed.
                m_next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_next;
};

} // namespace

TfrmList::TfrmList(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmList"));
    setWindowTitle(QStringLiteral("Insert List"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    auto *layout = new QHBoxLayout;
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(layout, 1);

    auto *left = new QVBoxLayout;
    layout->addLayout(left, 1);
    lblListHeader = new QLabel(QStringLiteral("List Header Text"), this);
    lblListHeader->setObjectName(QStringLiteral("lblListHeader"));
    txtHeader = new QLineEdit(this);
    txtHeader->setObjectName(QStringLiteral("txtHeader"));
    lblListHeader->setBuddy(txtHeader);
    left->addWidget(lblListHeader);
    left->addWidget(txtHeader);
    auto *itemsLabel = new QLabel(QStringLiteral("Enter each list item on a separate line:"), this);
    memList = new QPlainTextEdit(this);
    memList->setObjectName(QStringLiteral("memList"));
    memList->setLineWrapMode(QPlainTextEdit::NoWrap);
    memList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    itemsLabel->setBuddy(memList);
    left->addWidget(itemsLabel);
    left->addWidget(memList, 1);
    btnImport = new QPushButton(QStringLiteral("Import List..."), this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    left->addWidget(btnImport, 0, Qt::AlignLeft);

    auto *right = new QVBoxLayout;
    layout->addLayout(right);
    auto *typeGroup = new QGroupBox(QStringLiteral("List Type"), this);
    auto *typeLayout = new QVBoxLayout(typeGroup);
    const auto option = [](QVBoxLayout *groupLayout, const QString &caption, const char *name) {
        return DialogSupport::addNamedButton<QRadioButton>(groupLayout, caption, name);
    };
    optTypeBullet = option(typeLayout, QStringLiteral("Bulleted"), "optTypeBullet");
    optTypeNum = option(typeLayout, QStringLiteral("Numbered"), "optTypeNum");
    optTypeDef = option(typeLayout, QStringLiteral("Definition"), "optTypeDef");
    optTypeNone = option(typeLayout, QStringLiteral("None, Just add list items"), "optTypeNone");
    optTypeBullet->setChecked(true);
    right->addWidget(typeGroup);
    grpStyle = new QGroupBox(QStringLiteral("Bullet Style"), this);
    grpStyle->setObjectName(QStringLiteral("grpStyle"));
    auto *styleLayout = new QVBoxLayout(grpStyle);
    // The style buttons start without captions; ListTypeChange labels them for the chosen type.
    optStyle1 = option(styleLayout, QString(), "optStyle1");
    optStyle2 = option(styleLayout, QString(), "optStyle2");
    optStyle3 = option(styleLayout, QString(), "optStyle3");
    optStyle4 = option(styleLayout, QString(), "optStyle4");
    optStyle5 = option(styleLayout, QString(), "optStyle5");
    // The order of m_styles gives the 0-based index that values() stores as the style.
    m_styles = {optStyle1, optStyle2, optStyle3, optStyle4, optStyle5};
    right->addWidget(grpStyle);
    right->addStretch(1);

    const auto buttons = DialogSupport::addDialogButtons(this, outer);
    btnHelp = buttons.btnHelp;
    btnOk = buttons.btnOK;
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons.btnCancel;
    // Enter outside the item box and the header box cancels, as Esc does.
    txtHeader->installEventFilter(new ListHeaderEnterFilter(memList, txtHeader));
    // Without default or auto-default, OK is not pressed by Enter even when it has focus. Enter
    // reaches Cancel instead.
    btnOk->setDefault(false);
    btnOk->setAutoDefault(false);
    btnCancel->setDefault(true);
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::List);

    for (QRadioButton *type : {optTypeBullet, optTypeNum, optTypeDef, optTypeNone})
        connect(type, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ListTypeChange();
        });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });

    // Called once here so the initial bulleted type gets its captions and header state before the
    // first show.
    ListTypeChange();
    resize(440, 320);
    setMinimumSize(minimumSizeHint().expandedTo(QSize(420, 320)));
}

ListType TfrmList::listType() const
{
    if (optTypeNum->isChecked())
        return ListType::Numbered;
    if (optTypeDef->isChecked())
        return ListType::Definition;
    if (optTypeNone->isChecked())
        return ListType::None;
    return ListType::Bulleted;
}

void TfrmList::ListTypeChange()
{
    const QStringList captions = ListStyleCaptions(listType());
    // A type with no captions hides the style group and disables the header, since the header is
    // only used with styled lists.
    const bool styled = !captions.isEmpty();
    grpStyle->setVisible(styled);
    lblListHeader->setEnabled(styled);
    txtHeader->setEnabled(styled);
    if (!styled)
        return;
    // Buttons past the caption count are hidden and emptied. For example, with three captions,
    // buttons 4 and 5 disappear.
    for (int i = 0; i < m_styles.size(); ++i) {
        m_styles.at(i)->setVisible(i < captions.size());
        m_styles.at(i)->setText(i < captions.size() ? captions.at(i) : QString());
    }
    // Every type change resets the style to the first entry.
    optStyle1->setChecked(true);
}

ListValues TfrmList::values() const
{
    ListValues v;
    v.type = listType();
    // If no style button is checked, style keeps its ListValues default.
    for (int i = 0; i < m_styles.size(); ++i)
        if (m_styles.at(i)->isChecked())
            v.style = i;
    v.header = txtHeader->text();
    // The raw text: the plain-text form turns no-break spaces into blanks.
    v.lines = ListLines(memList->document()->toRawText());
    return v;
}

bool TfrmList::importFile(const QString &fileName)
{
    // A missing path, or one that is not a regular file, returns false without a message.
    if (!QFileInfo(fileName).isFile())
        return false;
    QFile file(fileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // This catches both a failed open (the file is not open) and a read error (the error is set);
    // either way the item box is left unchanged.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        prompts().message(
            QStringLiteral("Error"),
            QStringLiteral("The list could not be imported from \"%1\":\n%2").arg(fileName, file.errorString()),
            PromptIcon::Error, PromptButtons::Ok, this);
        return false;
    }
    // ImportedListLines turns the bytes into lines, which replace the item box's contents, one
    // item per line.
    memList->setPlainText(ImportedListLines(bytes).join(QLatin1Char('\n')));
    return true;
}

void TfrmList::btnImportClick()
{
    const QStringList files =
        commandDialogs().openFileNames(this, QStringLiteral("Select a File to Import"), CurrentWorkingFolder(),
                                       QStringLiteral("Text Files|*.txt|All Files|*.*"), false);
    // Only the first chosen file is imported. A cancelled dialog gives an empty list, and nothing
    // changes.
    if (!files.isEmpty())
        importFile(files.first());
}

void TfrmList::btnOkClick()
{
    // ListText is filled before accept(), so it is ready when InsertListDialog reads it back.
    ListText = BuildList(values());
    accept();
}

bool InsertListDialog(const QString &selection, QString &startText, QString &endText)
{
    return DialogSupport::runDialog<TfrmList>(
        [&](TfrmList &form) {
            // An empty selection leaves the box empty. Otherwise ListLines splits the selection,
            // and each line becomes one item line.
            if (!selection.isEmpty())
                form.memList->setPlainText(ListLines(selection).join(QLatin1Char('\n')));
        },
        [&](TfrmList &form) {
            startText = form.ListText;
            // The whole list travels as the start text, and the end text is always emptied.
            endText.clear();
        });
}

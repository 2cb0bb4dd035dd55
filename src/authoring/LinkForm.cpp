/*
 * The link dialog and its helpers. The constructor builds the link-text editor, the address box
 * with its browse button, the target and title boxes, the shared status-message group and the
 * button row. On the first show, FormShow fills the target list and the address history. OK builds
 * StartTag and EndTag from values(), adds the address to the history and accepts. InsertLinkDialog
 * gives the form the settings' link history, the document file and the selection, then reads back
 * the tags and the edited link text. The free functions choose the browse folder, make a browsed
 * file relative, and wire the status-message check box and its quote filter.
 */
#include "authoring/LinkForm.h"

#include "authoring/DialogSupport.h"
#include "core/PathNames.h"
#include "shell/EditorSettings.h"
#include "shell/FileDialogs.h"
#include "shell/FormWidgets.h"
#include "shell/tsEditorConst.h"
#include "shell/tsLinks.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr HelpTopic kLinkHelpTopic = HelpTopic::Link;

} // namespace

TfrmLink::TfrmLink(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmLink"));
    setWindowTitle(QStringLiteral("Insert Link"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setMinimumSize(400, 350);
    resize(402, 350);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Link Text:"), this));
    synEdit = new QsciScintilla(this);
    synEdit->setObjectName(QStringLiteral("synEdit"));
    DialogSupport::prepareMarkupEdit(synEdit);
    layout->addWidget(synEdit, 1);

    auto *urlGroup = new QGroupBox(QStringLiteral("URL to Link to:"), this);
    auto *urlForm = new QFormLayout(urlGroup);
    cboURL = new QComboBox(urlGroup);
    cboURL->setObjectName(QStringLiteral("cboURL"));
    cboURL->setEditable(true);
    cboURL->setInsertPolicy(QComboBox::NoInsert);
    btnBrowse = new QToolButton(urlGroup);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnBrowse->setToolTip(QStringLiteral("Browse"));
    auto *urlRow = new QHBoxLayout;
    urlRow->addWidget(cboURL, 1);
    urlRow->addWidget(btnBrowse);
    urlForm->addRow(QStringLiteral("URL:"), urlRow);
    cboTarget = new QComboBox(urlGroup);
    cboTarget->setObjectName(QStringLiteral("cboTarget"));
    cboTarget->setEditable(true);
    cboTarget->setInsertPolicy(QComboBox::NoInsert);
    // The list is still empty here, so only the edit text is set; FormShow keeps it as the typed
    // target when it fills the entries.
    cboTarget->setEditText(LinkTargetItems().constFirst());
    urlForm->addRow(QStringLiteral("Target:"), cboTarget);
    // The box starts out holding its hint. eventFilter clears it on the first focus, and
    // LinkStartTag treats the hint as no title.
    txtTitle = new QLineEdit(LinkTitleHint(), urlGroup);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setToolTip(LinkTitleHint());
    txtTitle->installEventFilter(this);
    urlForm->addRow(QStringLiteral("Title:"), txtTitle);
    layout->addWidget(urlGroup);

    const auto message = AddStatusMessageGroup(this, layout);
    chkMessage = message.chkMessage;
    lblMessage = message.lblMessage;
    txtMessage = message.txtMessage;

    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;

    connect(btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    DialogSupport::connectHelp(this, btnHelp, kLinkHelpTopic);
    // Never smaller than the controls need: a smaller window squeezes the boxes.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // The window starts at the 402x350 design size, or larger when the controls' minimum needs it.
    resizeToDesign(this, size().expandedTo(minimumSize()));
}

void TfrmLink::setLinkText(const QString &selection)
{
    synEdit->setText(LinkTextIn(selection));
}

QString TfrmLink::linkText() const
{
    return LinkTextOut(synEdit->text());
}

LinkValues TfrmLink::values() const
{
    LinkValues v;
    v.url = cboURL->currentText();
    v.target = cboTarget->currentText();
    v.title = txtTitle->text();
    v.showMessage = chkMessage->isChecked();
    v.message = txtMessage->text();
    return v;
}

void TfrmLink::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown limits FormShow to the first show, so hiding and showing the dialog again does not
    // append the history a second time.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmLink::FormShow()
{
    // The typed target is saved before clear() and put back after addItems. Adding items to an
    // empty combo box selects the first one, which would otherwise replace the shown text.
    const QString typedTarget = cboTarget->currentText();
    cboTarget->clear();
    cboTarget->addItems(LinkTargetItems());
    cboTarget->setEditText(typedTarget);
    if (m_links) {
        const QString typedUrl = cboURL->currentText();
        // History entries that are blank after trimming are skipped. The address text is restored
        // for the same reason as the target text.
        for (const QString &link : m_links->Links()) {
            if (!link.trimmed().isEmpty())
                cboURL->addItem(link);
        }
        cboURL->setEditText(typedUrl);
    }
    // With link text already present the user starts at the address; with none, at the link text.
    if (!synEdit->text().isEmpty())
        cboURL->setFocus();
    else
        synEdit->setFocus();
}

bool TfrmLink::eventFilter(QObject *watched, QEvent *event)
{
    // The box is cleared only while it still shows the hint, so a typed title survives later focus
    // changes. The event is always passed on, so the box still takes focus.
    if (watched == txtTitle && event->type() == QEvent::FocusIn && txtTitle->text() == LinkTitleHint())
        txtTitle->clear();
    return QDialog::eventFilter(watched, event);
}

void TfrmLink::btnBrowseClick()
{
    const QString folder = LinkBrowseFolder(m_documentFile, CurrentWorkingFolder());
    const QString file = FileDialogs::openFileName(this, QString(), folder, QStringLiteral("All Files (*)"));
    // An empty name means the file dialog was cancelled; the address box is then left unchanged.
    if (file.isEmpty())
        return;
    cboURL->setEditText(LinkBrowseURL(file, folder));
}

void TfrmLink::btnOKClick()
{
    // The current address joins the history before the tags are built, whatever text it holds.
    if (m_links)
        m_links->AddLink(cboURL->currentText());
    // OK is wired here rather than straight to accept(), so StartTag and EndTag are filled before
    // the dialog closes.
    StartTag = LinkStartTag(values());
    EndTag = AnchorEndTag();
    accept();
}

QString LinkBrowseFolder(const QString &documentFile, const QString &workingFolder)
{
    // A document with no file name, or one whose file does not exist, starts browsing in the
    // working folder.
    if (!documentFile.isEmpty() && QFileInfo(documentFile).isFile())
        return QFileInfo(documentFile).absolutePath();
    return workingFolder;
}

QString LinkBrowseURL(const QString &chosenFile, const QString &startFolder)
{
    // Relative to a file in the start folder; the name itself does not matter.
    const QString base = startFolder.isEmpty() ? QString() : QDir(startFolder).filePath(QStringLiteral("_"));
    QString url = MakeRelativeURL(chosenFile, base);
    url.remove(QLatin1Char('"'));
    return url;
}

StatusMessageGroup AddStatusMessageGroup(QWidget *parent, QBoxLayout *layout)
{
    StatusMessageGroup g;
    auto *group = new QGroupBox(QStringLiteral("Status Window Message:"), parent);
    auto *groupLayout = new QVBoxLayout(group);
    g.chkMessage = new QCheckBox(QStringLiteral("Show Status Window Message On MouseOver"), group);
    g.chkMessage->setObjectName(QStringLiteral("chkMessage"));
    g.lblMessage = new QLabel(QStringLiteral("Web Browser Window Message"), group);
    g.lblMessage->setObjectName(QStringLiteral("lblMessage"));
    g.txtMessage = new QLineEdit(group);
    g.txtMessage->setObjectName(QStringLiteral("txtMessage"));
    groupLayout->addWidget(g.chkMessage);
    groupLayout->addWidget(g.lblMessage);
    groupLayout->addWidget(g.txtMessage);
    // The wiring runs once the widgets exist, so the check box's initial state is applied to the
    // label and the box right away.
    SetupStatusMessage(g.chkMessage, g.lblMessage, g.txtMessage);
    layout->addWidget(group);
    return g;
}

void SetupStatusMessage(QCheckBox *check, QLabel *label, QLineEdit *message)
{
    // The Disabled Base colour is what the box shows while disabled. Setting it to the Button
    // colour when off gives the button-face look. When on, it copies the active Base colour.
    const auto apply = [label, message](bool on) {
        label->setEnabled(on);
        message->setEnabled(on);
        QPalette palette = message->palette();
        const QColor base =
            on ? palette.color(QPalette::Active, QPalette::Base) : palette.color(QPalette::Active, QPalette::Button);
        palette.setColor(QPalette::Disabled, QPalette::Base, base);
        message->setPalette(palette);
    };
    // The check box starts unchecked, so this first call disables the label and box until it is
    // ticked.
    apply(check->isChecked());
    // The connection's context is the message box, so it ends when that box is destroyed.
    QObject::connect(check, &QCheckBox::toggled, message, apply);
    QObject::connect(message, &QLineEdit::textChanged, message, [message](const QString &text) {
        // setText below emits textChanged again. The second call finds no quotes and returns here,
        // so there is no loop, and text without quotes is never rewritten.
        if (!text.contains(QLatin1Char('\'')) && !text.contains(QLatin1Char('"')))
            return;
        // For example, "ab'c" with the cursor at 3 becomes "abc" with the cursor at 2.
        const FilteredMessage filtered = FilterStatusMessage(text, message->cursorPosition());
        message->setText(filtered.text);
        message->setCursorPosition(filtered.cursor);
    });
}

bool InsertLinkDialog(QString &startTag, QString &linkText, QString &endTag, const QString &documentFile)
{
    return DialogSupport::runDialog<TfrmLink>(
        [&](TfrmLink &form) {
            // With no AppSettings the form gets no history; FormShow and OK then skip the address
            // list.
            form.setLinks(AppSettings ? AppSettings->Links() : nullptr);
            form.setDocumentFile(documentFile);
            // The selection goes in through linkText, and on OK the edited text comes back through
            // the same parameter.
            form.setLinkText(linkText);
        },
        [&](TfrmLink &form) {
            startTag = form.StartTag;
            linkText = form.linkText();
            endTag = form.EndTag;
        });
}

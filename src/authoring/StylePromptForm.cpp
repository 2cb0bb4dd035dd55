/*
 * The style prompt asks for a new class name or an HTML tag, then runs the style sheet wizard and
 * hands back a selector with its declarations. The constructor lays out the grid and wires both
 * radio buttons to optionClick, which enables only the field of the checked option. The tag list
 * is filled from the tag folder's *.ttg files the first time the dialog is shown. btnOkClick
 * refuses a blank name and runs ExecuteCSSWizard with Prefix; Selector and Declarations are set
 * only when the wizard returns true, and a cancelled wizard rejects the prompt as well.
 */
#include "authoring/StylePromptForm.h"

#include "authoring/CSSWizardForm.h"
#include "authoring/DialogSupport.h"
#include "authoring/StyleMarkup.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The last four characters (".ttg") are cut off each match, so "table.ttg" gives "table". Hidden
// and system files count too, and the order ignores case.
QStringList StyleTagNames(const QString &folder)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList(
        {QStringLiteral("*.ttg")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files)
        names << file.left(file.size() - 4);
    return names;
}

TfrmStylePrompt::TfrmStylePrompt(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmStylePrompt"));
    setWindowTitle(QStringLiteral("Style Sheet"));
    setAccessibleName(windowTitle());
    // This is only the default: fillTags reads m_tagFolder at the first show, so setTagFolder
    // called before then replaces it.
    m_tagFolder = QDir(AppPaths::dataFolder()).filePath(QStringLiteral("tagdata"));
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    optClass = new QRadioButton(QStringLiteral("New Style Sheet Class:"), this);
    optClass->setObjectName(QStringLiteral("optClass"));
    optClass->setChecked(true);
    txtClass = new QLineEdit(this);
    txtClass->setObjectName(QStringLiteral("txtClass"));
    txtClass->setAccessibleName(QStringLiteral("New Style Sheet Class"));
    optTag = new QRadioButton(QStringLiteral("Apply Style Sheet to HTML Tag:"), this);
    optTag->setObjectName(QStringLiteral("optTag"));
    cboTags = new QComboBox(this);
    cboTags->setObjectName(QStringLiteral("cboTags"));
    cboTags->setAccessibleName(QStringLiteral("Apply Style Sheet to HTML Tag"));
    // With NoInsert, a typed tag becomes currentText but is never added to the list.
    cboTags->setEditable(true);
    cboTags->setMaxVisibleItems(16);
    cboTags->setInsertPolicy(QComboBox::NoInsert);
    // The tag list starts disabled to match optClass being checked, since toggled only fires on
    // later changes.
    cboTags->setEnabled(false);
    layout->addWidget(optClass, 0, 0);
    layout->addWidget(txtClass, 0, 1);
    layout->addWidget(optTag, 1, 0);
    layout->addWidget(cboTags, 1, 1);
    auto *buttons = new QVBoxLayout;
    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    DialogSupport::setCoolCaptions(btnOk, btnCancel);
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons, 0, 2, 2, 1);

    // Both buttons are connected, so one switch of the exclusive pair may call optionClick twice;
    // it reads both states, so the outcome is the same.
    connect(optClass, &QRadioButton::toggled, this, [this] { optionClick(); });
    connect(optTag, &QRadioButton::toggled, this, [this] { optionClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtClass->setFocus();
}

void TfrmStylePrompt::showEvent(QShowEvent *event)
{
    // The base handler runs first; the flag keeps a second showing from adding the tags again.
    QDialog::showEvent(event);
    // Filled once: the prompt is shown again whenever the user comes back to it.
    if (!m_tagsFilled)
        fillTags();
}

void TfrmStylePrompt::fillTags()
{
    m_tagsFilled = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    cboTags->addItems(StyleTagNames(m_tagFolder));
    QApplication::restoreOverrideCursor();
    // Selecting the first entry keeps currentText from being empty whenever any tag file exists.
    if (cboTags->count() > 0)
        cboTags->setCurrentIndex(0);
}

void TfrmStylePrompt::optionClick()
{
    txtClass->setEnabled(optClass->isChecked());
    cboTags->setEnabled(optTag->isChecked());
}

void TfrmStylePrompt::btnOkClick()
{
    const bool isClass = optClass->isChecked();
    // The name is checked trimmed but passed on untrimmed.
    const QString name = isClass ? txtClass->text() : cboTags->currentText();
    // "." alone or no selector at all would put invalid CSS into the page.
    if (name.trimmed().isEmpty()) {
        prompts().message(windowTitle(),
                          isClass ? QStringLiteral("Please enter a name for the new class.")
                                  : QStringLiteral("Please choose the HTML tag the style applies to."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        (isClass ? static_cast<QWidget *>(txtClass) : cboTags)->setFocus();
        return;
    }
    QString declarations;
    // The wizard's declarations are used only on true; on false the prompt closes as rejected, not
    // back at the name fields.
    if (!ExecuteCSSWizard(Prefix, declarations)) {
        reject();
        return;
    }
    // A class gives "." plus the name, and a tag its lower-case form, e.g. "H1" gives "h1".
    Selector = StyleRuleSelector(isClass, name);
    Declarations = declarations;
    accept();
}

bool ExecuteStylePrompt(const QString &prefix, QString &selector, QString &declarations)
{
    // The first callback sets Prefix before the dialog runs; the second copies both results into
    // the caller's strings.
    return DialogSupport::runDialog<TfrmStylePrompt>([&](TfrmStylePrompt &form) { form.Prefix = prefix; },
                                                     [&](TfrmStylePrompt &form) {
                                                         selector = form.Selector;
                                                         declarations = form.Declarations;
                                                     });
}

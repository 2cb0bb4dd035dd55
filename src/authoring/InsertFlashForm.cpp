/*
 * Builds the Flash insert dialog in code and turns its fields into markup through FlashObjectHTML.
 * ExecuteFlashInsert runs it through DialogSupport::runDialog and, on acceptance, hands the markup
 * back as start text with an empty end text. The OK button starts disabled and follows the file
 * name box, enabled only while it holds non-blank text. Browsing fills that box with the first
 * file picked, starting in the working folder taken when the dialog was built.
 */
#include "authoring/InsertFlashForm.h"

#include "authoring/DialogSupport.h"
#include "authoring/HTMLUtils.h"
#include "shell/CommandDialogs.h"
#include "shell/tsEditorConst.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// The start folder is read once here, so every browse during this dialog's life starts in the same
// folder.
TfrmInsertFlash::TfrmInsertFlash(QWidget *owner) : QDialog(owner), m_startFolder(CurrentWorkingFolder())
{
    setObjectName(QStringLiteral("frmInsertFlash"));
    setWindowTitle(QStringLiteral("Insert Flash Animation Tag"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    auto *fileLabel = new QLabel(QStringLiteral("Flash File Name:"), this);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(QStringLiteral("txtFileName"));
    fileLabel->setBuddy(txtFileName);
    btnBrowse = new QToolButton(this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnBrowse->setToolTip(QStringLiteral("Browse"));
    btnBrowse->setAccessibleName(QStringLiteral("Browse"));
    grid->addWidget(fileLabel, 0, 0);
    // The name box spans columns 1 to 4 so it lines up with the height, width and loop controls of
    // the row below; Browse sits in column 5.
    grid->addWidget(txtFileName, 0, 1, 1, 4);
    grid->addWidget(btnBrowse, 0, 5);
    txtHeight = new QLineEdit(this);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    txtWidth = new QLineEdit(this);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    auto *heightLabel = new QLabel(QStringLiteral("Height:"), this);
    heightLabel->setBuddy(txtHeight);
    auto *widthLabel = new QLabel(QStringLiteral("Width:"), this);
    widthLabel->setBuddy(txtWidth);
    chkLoop = new QCheckBox(QStringLiteral("Loop"), this);
    chkLoop->setObjectName(QStringLiteral("chkLoop"));
    grid->addWidget(heightLabel, 1, 0);
    grid->addWidget(txtHeight, 1, 1);
    grid->addWidget(widthLabel, 1, 2);
    grid->addWidget(txtWidth, 1, 3);
    grid->addWidget(chkLoop, 1, 4);

    // The shared button row; this dialog has no help.
    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    // Deleting the help button takes it out of the shared row; only OK and Cancel are kept from
    // the returned set.
    delete buttons.btnHelp;
    btnOk = buttons.btnOK;
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // textChanged fires only on a change, and the box starts empty, so OK must start disabled
    // here.
    btnOk->setEnabled(false);
    btnCancel = buttons.btnCancel;

    connect(txtFileName, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnOk->setEnabled(!text.trimmed().isEmpty()); });
    connect(btnBrowse, &QToolButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    resize(414, 104);
    // The minimum comes from the layout's hint, so the dialog cannot be shrunk past its controls.
    setMinimumSize(minimumSizeHint());
}

QString TfrmInsertFlash::markup() const
{
    // Height is passed before width; this order must stay in step with FlashObjectHTML's
    // parameters.
    return FlashObjectHTML(txtFileName->text(), txtHeight->text(), txtWidth->text(), chkLoop->isChecked());
}

void TfrmInsertFlash::btnBrowseClick()
{
    const QStringList files = commandDialogs().openFileNames(
        this, QString(), m_startFolder, QStringLiteral("Shockwave Flash Files (*.swf)|*.swf"), false);
    if (!files.isEmpty())
        txtFileName->setText(files.first());
}

bool ExecuteFlashInsert(QString &startText, QString &endText)
{
    // Nothing is set up before the dialog runs; the second callback reads the markup, and the end
    // text is cleared because the object has nothing to wrap.
    return DialogSupport::runDialog<TfrmInsertFlash>([](TfrmInsertFlash &) {},
                                                     [&](TfrmInsertFlash &form) {
                                                         startText = form.markup();
                                                         endText.clear();
                                                     });
}

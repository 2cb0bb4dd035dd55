/*
 * Builds and runs the anchor dialog. The constructor lays out an explanation, a literal example
 * link, the name box and a Help/OK/Cancel row. OK and Cancel only accept or reject; no tag is
 * built inside the form. InsertTargetDialog passes DialogSupport::runDialog an empty setup step
 * and a read-back step, which turns the typed name into the anchor start tag and sets the closing
 * tag.
 */
#include "authoring/InsertTargetForm.h"

#include "authoring/DialogSupport.h"
#include "authoring/LinkMarkup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmInsertTarget::TfrmInsertTarget(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmInsertTarget"));
    setWindowTitle(QStringLiteral("Insert Target"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    // A single-border window as big as its texts need: the explanation wraps at the width
    // its own size hint gives, so no line of it is cut off.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *explanation = new QLabel(QStringLiteral("Type the name for the target. Targets are used with links to jump "
                                                  "to a position in a document.\n\nAn example link for a target with "
                                                  "the Name \"Chapter2\" would be:"),
                                   this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *example = new QLabel(QStringLiteral("<a href=\"contents.html#Chapter2\">Chapter2</a>"), this);
    // The example holds an anchor tag, so rich-text detection would render it as a link; plain
    // text shows the markup itself.
    example->setTextFormat(Qt::PlainText);
    layout->addWidget(example);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Target Name:"), this));
    txtTarget = new QLineEdit(this);
    txtTarget->setObjectName(QStringLiteral("txtTarget"));
    row->addWidget(txtTarget, 1);
    layout->addLayout(row);

    auto *buttons = new QHBoxLayout;
    btnHelp = new QToolButton(this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnHelp->setToolTip(QStringLiteral("Help"));
    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    DialogSupport::setCoolCaptions(btnOk, btnCancel);
    // As the default button, OK is pressed by Enter in the name box, so typing a name and pressing
    // Enter accepts.
    btnOk->setDefault(true);
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // These only close the dialog with its result; InsertTargetDialog reads txtTarget afterwards.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::Target);
    // Focus starts in the name box so the name can be typed at once.
    txtTarget->setFocus();
}

bool InsertTargetDialog(QString &startTag, QString &endTag)
{
    // The name is not trimmed or checked here: whatever is in the box, including an empty string,
    // goes to AnchorStartTag unchanged.
    return DialogSupport::runDialog<TfrmInsertTarget>([](TfrmInsertTarget &) {},
                                                      [&](TfrmInsertTarget &form) {
                                                          startTag = AnchorStartTag(form.txtTarget->text());
                                                          endTag = AnchorEndTag();
                                                      });
}

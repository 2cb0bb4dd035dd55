/*
 * Builds the Insert Form dialog and turns its choices into form markup. values() reads the method
 * button, the encoding index and the action text into a FormValues. The OK handler passes that to
 * BuildFormTags and stores the start and end texts on the dialog before accepting.
 * ExecuteFormInsert presets the action box in its setup step and copies the stored texts back to
 * the caller in its result step.
 */
#include "authoring/FormsForm.h"

#include "authoring/DialogSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmFormInsert::TfrmFormInsert(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFormInsert"));
    setWindowTitle(QStringLiteral("Insert Form"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    auto *methodGroup = new QGroupBox(QStringLiteral("Form METHOD"), this);
    auto *methodLayout = new QVBoxLayout(methodGroup);
    optPost = DialogSupport::addNamedButton<QRadioButton>(methodLayout, QStringLiteral("POST"), "optPost");
    optGet = DialogSupport::addNamedButton<QRadioButton>(methodLayout, QStringLiteral("GET"), "optGet");
    // POST starts checked, matching FormValues' default; values() reads only this button, so GET
    // is simply the state where it is unchecked.
    optPost->setChecked(true);
    top->addWidget(methodGroup);

    auto *encoding = new QVBoxLayout;
    // The stretch factor of 1 gives the encoding column the width the method group does not need.
    top->addLayout(encoding, 1);
    auto *methodLabel = new QLabel(QStringLiteral("MIME POST Method (ENCTYPE):"), this);
    cboMethod = new QComboBox(this);
    cboMethod->setObjectName(QStringLiteral("cboMethod"));
    cboMethod->addItems(FormEncodingItems());
    // No encoding is shown at first, so values() reports -1 and no enctype is written unless the
    // user picks one.
    cboMethod->setCurrentIndex(-1);
    methodLabel->setBuddy(cboMethod);
    encoding->addWidget(methodLabel);
    encoding->addWidget(cboMethod);
    encoding->addStretch(1);

    auto *urlLabel = new QLabel(QStringLiteral("Form contents go to the following URL (ACTION):"), this);
    txtUrl = new QLineEdit(this);
    txtUrl->setObjectName(QStringLiteral("txtUrl"));
    urlLabel->setBuddy(txtUrl);
    layout->addWidget(urlLabel);
    layout->addWidget(txtUrl);
    layout->addWidget(new QLabel(QStringLiteral("(for example: /cgi-bin/formmail.pl)"), this));

    const auto buttons = DialogSupport::addDialogButtons(this, layout);
    btnHelp = buttons.btnHelp;
    btnOk = buttons.btnOK;
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = buttons.btnCancel;
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::FormInsert);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        // The texts are stored before accept() so they are already set when the caller's result
        // step reads them.
        const TagMarkup tags = BuildFormTags(values());
        StartText = tags.start;
        EndText = tags.end;
        accept();
    });
    resize(349, 193);
    // The layout's minimum size hint becomes the floor, so the dialog cannot be shrunk below its
    // controls.
    setMinimumSize(minimumSizeHint());
}

FormValues TfrmFormInsert::values() const
{
    // The brace order follows FormValues' fields: post, encoding, action.
    return {optPost->isChecked(), cboMethod->currentIndex(), txtUrl->text()};
}

bool ExecuteFormInsert(const QString &presetAction, QString &startText, QString &endText)
{
    return DialogSupport::runDialog<TfrmFormInsert>([&](TfrmFormInsert &form) { form.txtUrl->setText(presetAction); },
                                                    [&](TfrmFormInsert &form) {
                                                        startText = form.StartText;
                                                        endText = form.EndText;
                                                    });
}

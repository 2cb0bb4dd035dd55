/*
 * Builds the page transition wizard as three pages in a stacked widget; Back and Next move between
 * them. The third page reuses four direction radios for every effect: lstTransTypeClick relabels,
 * shows or hides them from TransitionDirections whenever the effect row changes. Finish passes the
 * checked event, the duration text, the effect and any visible checked direction to
 * BuildTransitionTag, keeps the result in Tag and accepts. ExecutePageTransition runs the dialog
 * and copies Tag out.
 */
#include "authoring/PageTransForm.h"

#include "authoring/DialogSupport.h"
#include "authoring/StyleMarkup.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    // Plain text keeps the "<head></head>" in the introduction visible as written; rich text would
    // read it as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *picture(QStyle::StandardPixmap which, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Standard style icons at 32 x 32, top-aligned so they sit beside the first line of their
    // text.
    label->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
    label->setAlignment(Qt::AlignTop);
    return label;
}

QRadioButton *radio(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

} // namespace

TfrmPageTrans::TfrmPageTrans(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPageTrans"));
    setWindowTitle(QStringLiteral("Page Transition Wizard"));
    setAccessibleName(windowTitle());
    // Only a title bar and a close button; no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    // The 385-pixel width is also the width used below to measure how tall the wrapped texts need
    // to be.
    pages->setMinimumSize(385, 240);
    layout->addWidget(pages, 1);

    // Step 1: what transitions are, and where they work.
    auto *intro = new QWidget(pages);
    intro->setObjectName(QStringLiteral("pnlStep1"));
    auto *introLayout = new QGridLayout(intro);
    // Column 0 holds the icons and column 1 the texts; row 1 has text only.
    introLayout->addWidget(picture(QStyle::SP_MessageBoxInformation, intro), 0, 0);
    introLayout->addWidget(wrapped(QStringLiteral("Page Transitions may only work in Internet Explorer, other "
                                                  "browsers may ignore the tag."),
                                   intro),
                           0, 1);
    auto *texts = new QVBoxLayout;
    texts->addWidget(wrapped(QStringLiteral("These are movie-like effects that can occur when the user surfs to your "
                                            "page or away from it. Place them in the <head></head> tag of your "
                                            "document."),
                             intro));
    texts->addWidget(wrapped(QStringLiteral("Interpage transitions make it possible to provide visual effects to the "
                                            "entire window as a Web page is loaded or exited."),
                             intro));
    texts->addWidget(wrapped(QStringLiteral("Just as programs such as PowerPoint\u00AE allow for transitions between "
                                            "slides, you can provide wipes, fades, and other transitions."),
                             intro));
    introLayout->addLayout(texts, 1, 1);
    introLayout->addWidget(picture(QStyle::SP_MessageBoxWarning, intro), 2, 0);
    introLayout->addWidget(wrapped(QStringLiteral("NOTE: Internet Explorer does not support page transitions for "
                                                  "individual frames pages. (The transition will not work while the "
                                                  "page is in a frameset.)"),
                                   intro),
                           2, 1);
    // The stretch row takes the spare height, so the texts stay at the top.
    introLayout->setRowStretch(3, 1);
    pages->addWidget(intro);

    // Step 2: event and duration.
    auto *timing = new QWidget(pages);
    timing->setObjectName(QStringLiteral("pnlStep2"));
    auto *timingLayout = new QVBoxLayout(timing);
    timingLayout->addWidget(new QLabel(QStringLiteral("Event to Apply Transition Effect to:"), timing));
    optPageEnter = radio(QStringLiteral("Page-Enter"), "optPageEnter", timing);
    optPageExit = radio(QStringLiteral("Page-Exit"), "optPageExit", timing);
    optSiteEnter = radio(QStringLiteral("Site-Enter"), "optSiteEnter", timing);
    optSiteExit = radio(QStringLiteral("Site-Exit"), "optSiteExit", timing);
    for (QRadioButton *option : {optPageEnter, optPageExit, optSiteEnter, optSiteExit})
        timingLayout->addWidget(option);
    // Page-Enter starts checked, and chosenEvent falls back to it if nothing is checked.
    optPageEnter->setChecked(true);
    auto *line = new QFrame(timing);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    timingLayout->addWidget(line);
    auto *durationLabel = new QLabel(QStringLiteral("Duration of the transition (0 to 30 seconds):"), timing);
    timingLayout->addWidget(durationLabel);
    auto *durationRow = new QHBoxLayout;
    spinDuration = new QSpinBox(timing);
    spinDuration->setObjectName(QStringLiteral("spinDuration"));
    spinDuration->setAccessibleName(QStringLiteral("Duration of the transition"));
    // 0 to 30 seconds, starting at 2; transitionTag uses the box's text, not its number.
    spinDuration->setRange(0, 30);
    spinDuration->setValue(2);
    durationLabel->setBuddy(spinDuration);
    durationRow->addWidget(spinDuration);
    durationRow->addWidget(new QLabel(QStringLiteral("Seconds"), timing));
    durationRow->addStretch(1);
    timingLayout->addLayout(durationRow);
    timingLayout->addWidget(wrapped(QStringLiteral("Typical transition times are 2 or 3 seconds. Transition times "
                                                   "longer than this may make the page appear too slow."),
                                    timing));
    timingLayout->addStretch(1);
    pages->addWidget(timing);

    // Step 3: effect and direction.
    auto *effect = new QWidget(pages);
    effect->setObjectName(QStringLiteral("pnlStep3"));
    auto *effectLayout = new QGridLayout(effect);
    auto *typeLabel = new QLabel(QStringLiteral("Transition Type:"), effect);
    effectLayout->addWidget(typeLabel, 0, 0);
    lstTransType = new QListWidget(effect);
    lstTransType->setObjectName(QStringLiteral("lstTransType"));
    lstTransType->setAccessibleName(QStringLiteral("Transition Type"));
    lstTransType->addItems(TransitionEffects());
    lstTransType->setCurrentRow(0);
    typeLabel->setBuddy(lstTransType);
    effectLayout->addWidget(lstTransType, 1, 0);
    auto *directions = new QVBoxLayout;
    lblOption = new QLabel(effect);
    lblOption->setObjectName(QStringLiteral("lblOption"));
    directions->addWidget(lblOption);
    // The group keeps the four direction buttons mutually exclusive.
    auto *directionGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optDir[size_t(i)] = new QRadioButton(effect);
        optDir[size_t(i)]->setObjectName(QStringLiteral("optDir%1").arg(i + 1));
        directionGroup->addButton(optDir[size_t(i)]);
        directions->addWidget(optDir[size_t(i)]);
    }
    directions->addStretch(1);
    effectLayout->addLayout(directions, 1, 1);
    pages->addWidget(effect);
    // Tall enough for the wrapped texts at the narrowest, whatever the font's size.
    int pagesHeight = 240;
    for (int i = 0; i < pages->count(); ++i)
        if (QLayout *pageLayout = pages->widget(i)->layout(); pageLayout && pageLayout->hasHeightForWidth())
            pagesHeight = std::max(pagesHeight, pageLayout->totalHeightForWidth(385));
    pages->setMinimumHeight(pagesHeight);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnBack = new QPushButton(QStringLiteral("&Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnNext = new QPushButton(QStringLiteral("&Next"), this);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnFinish = new QPushButton(QStringLiteral("&Finish"), this);
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *button : {btnBack, btnNext, btnFinish, btnCancel}) {
        // Without auto-default, Enter goes only to the button that showStep makes default, not to
        // whichever button has focus.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    // showStep clamps the index, so Back on the first step and Next on the last step stay put.
    connect(btnBack, &QPushButton::clicked, this, [this] { showStep(step() - 1); });
    connect(btnNext, &QPushButton::clicked, this, [this] { showStep(step() + 1); });
    connect(btnFinish, &QPushButton::clicked, this, [this] {
        // Tag is filled before accept so that it can be read once the dialog has closed.
        Tag = transitionTag();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstTransType, &QListWidget::currentRowChanged, this, [this] { lstTransTypeClick(); });
    // Called once here so the direction area matches row 0 before any row change.
    lstTransTypeClick();
    showStep(0);
}

int TfrmPageTrans::step() const
{
    return pages->currentIndex();
}

void TfrmPageTrans::showStep(int index)
{
    // Keeps the index in 0 to 2; for example, Next on step 2 asks for 3 and stays on 2.
    index = qBound(0, index, 2);
    pages->setCurrentIndex(index);
    btnBack->setEnabled(index > 0);
    btnNext->setEnabled(index < 2);
    btnFinish->setEnabled(index == 2);
    (index < 2 ? btnNext : btnFinish)->setDefault(true);
}

void TfrmPageTrans::lstTransTypeClick()
{
    const QListWidgetItem *item = lstTransType->currentItem();
    // With no current item, the effect name is empty.
    const QStringList directions = TransitionDirections(item ? item->text() : QString());
    lblOption->setText(directions.isEmpty() ? QStringLiteral("No Additional Options") : QStringLiteral("Direction:"));
    for (int i = 0; i < 4; ++i) {
        QRadioButton *option = optDir[size_t(i)];
        // Buttons beyond the number of directions are hidden; the shown ones take the direction
        // names in order.
        option->setVisible(i < directions.size());
        if (i < directions.size())
            option->setText(directions.at(i));
    }
    // Each new effect with directions starts with its first direction checked. With none, the
    // hidden buttons keep their old check, which chosenDirection ignores.
    if (!directions.isEmpty())
        optDir[0]->setChecked(true);
}

QString TfrmPageTrans::chosenEvent() const
{
    for (QRadioButton *option : {optPageEnter, optPageExit, optSiteEnter, optSiteExit})
        if (option->isChecked())
            return option->text();
    return optPageEnter->text();
}

QString TfrmPageTrans::chosenDirection() const
{
    for (QRadioButton *option : optDir)
        if (!option->isHidden() && option->isChecked())
            return option->text();
    return QString();
}

QString TfrmPageTrans::transitionTag() const
{
    const QListWidgetItem *item = lstTransType->currentItem();
    // The effect falls back to "Blend" when no row is current; the direction is empty when the
    // effect has none.
    return BuildTransitionTag(chosenEvent(), spinDuration->text(), item ? item->text() : QStringLiteral("Blend"),
                              chosenDirection());
}

bool ExecutePageTransition(QString &tag)
{
    // Nothing is set up before the run; the second callback copies Tag into the caller's string.
    return DialogSupport::runDialog<TfrmPageTrans>([](TfrmPageTrans &) {},
                                                   [&](TfrmPageTrans &form) { tag = form.Tag; });
}

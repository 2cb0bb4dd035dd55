/*
 * A dialog over a Thesaurus held by reference, so that thesaurus must outlive the dialog. Data
 * moves one way through the widgets: lookUp fills the meanings from the typed word, and the
 * current meaning fills the synonyms through showSynonyms. The current synonym then puts its
 * note-free text into txtReplace, and Replace is enabled only while that box holds non-blank text.
 * After the dialog is accepted, replacement() gives the replace box's text with the original
 * word's capitals.
 */
#include "shell/ThesaurusForm.h"

#include "shell/FormWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// What a synonym line shows without its notes, for the replacement box.
QString plainSynonym(const QString &synonym)
{
    // With an empty original, ThesaurusReplacement skips the capitals step and only drops notes,
    // so "glad (similar term)" shows as "glad".
    return ThesaurusReplacement(QString(), synonym);
}

} // namespace

// m_original stays the word passed in even if txtWord is retyped, so replacement() always copies
// the capitals of the word being replaced.
TfrmThesaurus::TfrmThesaurus(const Thesaurus &thesaurus, const QString &word, QWidget *parent)
    : QDialog(parent), m_thesaurus(thesaurus), m_original(word)
{
    setObjectName(QStringLiteral("frmThesaurus"));
    setWindowTitle(QStringLiteral("Thesaurus"));
    setAccessibleName(windowTitle());

    txtWord = new QLineEdit(word, this);
    txtWord->setObjectName(QStringLiteral("txtWord"));
    txtWord->setAccessibleName(QStringLiteral("Look up"));
    lstMeanings = new QListWidget(this);
    lstMeanings->setObjectName(QStringLiteral("lstMeanings"));
    lstMeanings->setAccessibleName(QStringLiteral("Meanings"));
    lstSynonyms = new QListWidget(this);
    lstSynonyms->setObjectName(QStringLiteral("lstSynonyms"));
    lstSynonyms->setAccessibleName(QStringLiteral("Synonyms"));
    txtReplace = new QLineEdit(this);
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    txtReplace->setAccessibleName(QStringLiteral("Replace with"));
    btnLookUp = makeFormButton("btnLookUp", QStringLiteral("&Look Up"), this);
    btnReplace = makeFormButton("btnReplace", QStringLiteral("&Replace"), this);
    btnCancel = makeFormButton("btnCancel", QStringLiteral("Cancel"), this);

    auto *lookUpLabel = new QLabel(QStringLiteral("Look up:"), this);
    lookUpLabel->setBuddy(txtWord);
    auto *replaceLabel = new QLabel(QStringLiteral("Replace with:"), this);
    replaceLabel->setBuddy(txtReplace);
    auto *grid = new QGridLayout;
    grid->addWidget(lookUpLabel, 0, 0);
    grid->addWidget(txtWord, 0, 1);
    grid->addWidget(btnLookUp, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Meanings:"), this), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Synonyms:"), this), 1, 2);
    grid->addWidget(lstMeanings, 2, 0, 1, 2);
    grid->addWidget(lstSynonyms, 2, 2);
    grid->addWidget(replaceLabel, 3, 0);
    grid->addWidget(txtReplace, 3, 1, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(rightAlignedButtons({btnReplace, btnCancel}));

    connect(btnLookUp, &QPushButton::clicked, this, &TfrmThesaurus::lookUp);
    connect(txtWord, &QLineEdit::returnPressed, this, &TfrmThesaurus::lookUp);
    connect(lstMeanings, &QListWidget::currentRowChanged, this, &TfrmThesaurus::showSynonyms);
    connect(lstSynonyms, &QListWidget::currentTextChanged, this,
            [this](const QString &text) { txtReplace->setText(plainSynonym(text)); });
    connect(txtReplace, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnReplace->setEnabled(!text.trimmed().isEmpty()); });
    connect(btnReplace, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Replace starts disabled. The lookUp call below enables it once a synonym fills the replace
    // box.
    btnReplace->setEnabled(false);
    // This runs after the connections are made, so the first meaning and synonym selections flow
    // through to the lists and the replace box.
    lookUp();
}

void TfrmThesaurus::lookUp()
{
    m_meanings = m_thesaurus.lookUp(txtWord->text());
    lstMeanings->clear();
    lstSynonyms->clear();
    if (m_meanings.isEmpty()) {
        // The placeholder has no item flags, so it cannot be selected. With m_meanings empty,
        // showSynonyms would reject its row anyway.
        auto *none = new QListWidgetItem(QStringLiteral("(No meanings found)"), lstMeanings);
        none->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const ThesaurusMeaning &meaning : std::as_const(m_meanings))
        lstMeanings->addItem(meaning.definition);
    // Selecting row 0 emits currentRowChanged, which fills the synonyms for the first meaning.
    lstMeanings->setCurrentRow(0);
}

void TfrmThesaurus::showSynonyms(int meaning)
{
    lstSynonyms->clear();
    // Clearing lstMeanings reports row -1, and this check turns that into an empty synonym list.
    if (meaning < 0 || meaning >= m_meanings.size())
        return;
    lstSynonyms->addItems(m_meanings.at(meaning).synonyms);
    // A meaning without synonyms leaves no current row, so the replace box keeps whatever text it
    // had.
    if (lstSynonyms->count() > 0)
        lstSynonyms->setCurrentRow(0);
}

QString TfrmThesaurus::replacement() const
{
    // The typed text is used rather than the selected synonym, so the user's edits in the box are
    // kept.
    return ThesaurusReplacement(m_original, txtReplace->text());
}

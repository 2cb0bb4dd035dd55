#pragma once
// The thesaurus window: the word looked up, its meanings and the synonyms of the chosen
// meaning, the word to put in, and Look Up, Replace and Cancel.

#include "shell/Thesaurus.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmThesaurus : public QDialog
{
    Q_OBJECT

public:
    TfrmThesaurus(const Thesaurus &thesaurus, const QString &word, QWidget *parent = nullptr);

    // Looks the typed word up and lists its meanings.
    void lookUp();
    // The text to put in place of the original word (its capitals kept).
    QString replacement() const;
    QString originalWord() const { return m_original; }
    const QList<ThesaurusMeaning> &meanings() const { return m_meanings; }

    QLineEdit *txtWord = nullptr;
    QListWidget *lstMeanings = nullptr;
    QListWidget *lstSynonyms = nullptr;
    QLineEdit *txtReplace = nullptr;
    QPushButton *btnLookUp = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void showSynonyms(int meaning);

    const Thesaurus &m_thesaurus;
    QString m_original;
    QList<ThesaurusMeaning> m_meanings;
};

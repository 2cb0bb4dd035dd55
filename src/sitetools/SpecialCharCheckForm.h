#pragma once
// "Checking for Special Characters": walks the code editor's text, stops at every
// character listed in the special-characters table, selects it and offers to replace it
// by its entity. The walk is a small state machine driven by the buttons, so the dialog
// never spins an event loop of its own.

#include "core/CharacterEntities.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;
class TSynMemo;

class TfrmSpecialCharCheck : public QDialog
{
    Q_OBJECT
public:
    enum class State { Idle, Running, Waiting, Finished, Aborted };

    // rows: the table to check against, in file order.
    TfrmSpecialCharCheck(TSynMemo *editor, const QList<SpecialCharRow> &rows, QWidget *owner = nullptr);

    State state() const { return m_state; }

    QLabel *lblPrompt = nullptr;
    QProgressBar *StatusBar = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnIgnore = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void reject() override;

signals:
    // A character is selected and offered (for watchers such as tests).
    void offered(const QString &character, const QString &entity);
    void finished(bool aborted);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void start();
    // Finds the next listed character from m_pos on and offers it, or finishes.
    void advance();
    // Offers the next row of the character at m_pos, or moves on.
    void offerNextRow();
    void replaceClicked();
    void ignoreClicked();
    void cancelClicked();
    void finish(bool aborted);
    void setAnswering(bool on);

    QPointer<TSynMemo> m_editor;
    QList<SpecialCharRow> m_rows;
    QHash<char32_t, QList<int>> m_rowsOf; // character -> its rows, in file order
    State m_state = State::Idle;
    QString m_text;      // the editor's text as the walk sees it
    qsizetype m_pos = 0; // index into m_text of the character offered
    qsizetype m_charLength = 1;
    QList<int> m_pendingRows;
    int m_currentRow = -1;
};

// Runs the check on the editor with the shipped table, modally. Always false.
bool ExecuteSpecialCharCheck(TSynMemo *editor);

#pragma once
// The page transition wizard: three steps (introduction, event and duration, effect and
// direction) that write one transition meta tag for the page head.

#include <QDialog>
#include <QString>

#include <array>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

class TfrmPageTrans : public QDialog
{
public:
    explicit TfrmPageTrans(QWidget *owner = nullptr);

    // The tag for the current choices.
    QString transitionTag() const;
    int step() const;

    QStackedWidget *pages;
    QRadioButton *optPageEnter;
    QRadioButton *optPageExit;
    QRadioButton *optSiteEnter;
    QRadioButton *optSiteExit;
    QSpinBox *spinDuration;
    QListWidget *lstTransType;
    QLabel *lblOption;
    std::array<QRadioButton *, 4> optDir;
    QPushButton *btnBack;
    QPushButton *btnNext;
    QPushButton *btnFinish;
    QPushButton *btnCancel;

    // Filled by Finish.
    QString Tag;

private:
    void showStep(int index);
    void lstTransTypeClick();
    QString chosenEvent() const;
    QString chosenDirection() const;
};

// On Finish: the meta tag.
bool ExecutePageTransition(QString &tag);

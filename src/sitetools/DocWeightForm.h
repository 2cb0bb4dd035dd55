#pragma once
// "Document Weight": the sizes of a saved page and of the files it uses, and how long
// they would take to download.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

class TfrmDocWeight : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDocWeight(QWidget *owner = nullptr);

    // Fills the dialog for a page file; false (start values kept) when it cannot be read.
    bool load(const QString &pagePath);

    QTreeWidget *lvResults = nullptr;
    QLineEdit *txtDeps = nullptr;
    QLineEdit *txtDoc = nullptr;
    QLineEdit *txtTotal = nullptr;
    QLineEdit *txt288 = nullptr;
    QLineEdit *txt566 = nullptr;
    QLineEdit *txt144 = nullptr;
    QPushButton *btnClose = nullptr;
};

// Shows the weight of the page file modally; a page that cannot be read is reported
// and the dialog shows its start values.
void ExecuteDocWeight(const QString &pagePath);

#pragma once
// "Document Dependencies": a saved page's background picture, the files it uses and the
// pages it links to, which can be copied as a list.

#include <QDialog>

class QPushButton;
class QTreeWidget;

class TfrmDocDep : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDocDep(QWidget *owner = nullptr);

    // Builds the tree for a page file; false when the page cannot be read (the tree then
    // holds only its background part).
    bool load(const QString &pagePath);
    QString copyText() const { return m_copyText; }

    QTreeWidget *tvDeps = nullptr;
    QPushButton *btnCopy = nullptr;
    QPushButton *btnClose = nullptr;

private:
    void copyList();
    QString m_copyText;
};

// Builds the tree for the page file and shows it modally.
void ExecuteDocDep(const QString &pagePath);

#pragma once
// The table designer's two small questions: into how many rows and columns to split the
// selected cells, and which of the clipboard's forms to paste.

#include <QDialog>
#include <QStringList>

class QListWidget;
class QSpinBox;

class TfrmSplitCells : public QDialog
{
public:
    explicit TfrmSplitCells(QWidget *owner = nullptr);
    int rows() const;
    int columns() const;

    QSpinBox *spinRows;
    QSpinBox *spinColumns;
};

class TfrmPasteSpecial : public QDialog
{
public:
    TfrmPasteSpecial(const QStringList &forms, QWidget *owner = nullptr);
    // The chosen entry, -1 for none.
    int choice() const;

    QListWidget *lstForms;
};

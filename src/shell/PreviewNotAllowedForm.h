#pragma once
// The notice shown when a file type may not be previewed or edited in the visual editor.

#include <QDialog>

class QLabel;
class QPushButton;

class TfrmPreviewNotAllowed : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPreviewNotAllowed(QWidget *parent = nullptr);

    QLabel *imgNote = nullptr;
    QLabel *lblNote = nullptr;
    QLabel *lblPreferences = nullptr;
    QPushButton *btnOK = nullptr;
};

#pragma once
// "Edit Site Map Item": the text and target of one link of the site map.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmSiteMapItemProp : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSiteMapItemProp(QWidget *owner = nullptr);

    QLabel *lblFile = nullptr;
    QLineEdit *editText = nullptr;
    QLineEdit *editURL = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

// True, with text and url changed, when the user confirmed.
bool EditSiteMapItem(const QString &filePath, QString &linkText, QString &linkURL, QWidget *owner = nullptr);

#pragma once
// The "Find in" group that Extended Find and Extended Find and Replace share:
// the scope (current document, all open documents or a folder) and, for a
// folder, its path, file types and subfolders, with the "Match case" box
// above it. Both dialogs derive from it, so the controls are their members.

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class QWidget;
struct SearchRequest;

// Names the widget for lookups (objectName) and for assistive technology.
template <typename W> W *namedFindWidget(W *widget, const char *name, const QString &accessible);

struct FindWhereBox {
    QCheckBox *chkMatchCase = nullptr;
    QGroupBox *grpFindWhere = nullptr;
    QRadioButton *optCurrentDoc = nullptr;
    QRadioButton *optAllOpen = nullptr;
    QRadioButton *optInFolder = nullptr;
    QLineEdit *txtFolder = nullptr;
    QToolButton *btnBrowse = nullptr;
    QLabel *lblFileTypes = nullptr;
    QComboBox *cboFileTypes = nullptr;
    QCheckBox *chkSubfolders = nullptr;
    // Rows 0-6 are taken; a dialog may add its own below.
    QGridLayout *findWhereLayout = nullptr;

    // Creates "Match case" and the group with its controls on dialog, the
    // group laid out; the dialog places both in its own layout.
    void createFindWhere(QWidget *dialog);

    // The first state: HTML file types, and the current document when there
    // is one open, otherwise the folder with the document scopes disabled.
    void setInitialScope(bool documentsOpen) const;
    // The controls that only mean something for a folder search.
    QList<QWidget *> folderControls() const;
    // Lets the user pick the folder, starting at the one typed in when it exists.
    void browseForFolder(QWidget *owner, const QString &title) const;
    // False, after telling the user, when the folder typed in does not exist.
    bool checkFolder(QWidget *owner) const;
    // Fills in the folder search from the controls.
    void fillFolderRequest(SearchRequest &request) const;
};

template <typename W> W *namedFindWidget(W *widget, const char *name, const QString &accessible)
{
    widget->setObjectName(QLatin1String(name));
    widget->setAccessibleName(accessible);
    return widget;
}

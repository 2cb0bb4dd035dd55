#pragma once
// The DHTML menu designer: build a tree of menu items, choose colours and layout, preview
// the drop-down menu in the browser, save and open designs as menu files, and on OK hand
// back the menu script. The dialog mirrors a MenuModel, which holds the item rules, and
// a MenuOptions, read from and written to its controls.

#include "authoring/DHTMLMenuModel.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TColorPickerButton;

// "Home", "Links" and "Contact" in the main menu's colours (Links as under the mouse),
// "Products" and "Support" in the sub-menu's (Support as under the mouse).
class TMenuColorSample : public QWidget
{
public:
    explicit TMenuColorSample(QWidget *parent = nullptr);
    void setColors(const MenuOptions &options);
    const MenuOptions &colors() const { return m_options; }
    QSize sizeHint() const override { return QSize(430, 30); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MenuOptions m_options;
};

class TfrmDHTMLMenu : public QDialog
{
public:
    explicit TfrmDHTMLMenu(QWidget *owner = nullptr);

    const MenuModel &model() const { return m_model; }
    // The options as the controls hold them; setting them fills the controls.
    MenuOptions options() const;
    void setOptions(const MenuOptions &options);
    // The script OK produced; empty until then.
    QString resultText() const { return m_result; }
    QString menuFileName() const { return m_menuFile; }
    // The menu has items and differs from the one last saved or opened (or, before either,
    // from the empty design the dialog opened with).
    bool hasUnsavedChanges() const;
    // Esc, Cancel and the close box: a changed menu is asked about first.
    void reject() override;

    QTabWidget *PageControl1;
    QWidget *tsDesigner;
    QWidget *tsColors;
    QWidget *tsOptions;

    QTreeWidget *tvMenu;
    QPushButton *btnAddRootItem;
    QPushButton *btnAddSubItem;
    QPushButton *btnAddSibling;
    QPushButton *btnDeleteItem;
    QLabel *lblCaption;
    QLineEdit *txtCaption;
    QLabel *lblLink;
    QLineEdit *txtLink;
    QLabel *lblHeight;
    QSpinBox *spinHeight;
    QPushButton *btnApplyToAllH;
    QLabel *lblWidth;
    QSpinBox *spinWidth;
    QPushButton *btnApplyToAllW;

    TColorPickerButton *cpbMainBG, *cpbMainMOBG, *cpbMainFont, *cpbMainFontMO, *cpbMainBorder;
    TColorPickerButton *cpbSubBG, *cpbSubMOBG, *cpbSubFont, *cpbSubFontMO, *cpbSubBorder;
    QLineEdit *txtMainBG, *txtMainMOBG, *txtMainFont, *txtMainFontMO, *txtMainBorder;
    QLineEdit *txtSubBG, *txtSubMOBG, *txtSubFont, *txtSubFontMO, *txtSubBorder;
    QPushButton *btnCopyMain;
    TMenuColorSample *pnlSample;

    QRadioButton *optMenuH, *optMenuV;
    QComboBox *cboMenuTextAlign, *cboAlignHorizontal, *cboAlignVertical;
    QSpinBox *spinMenuTop, *spinMenuLeft, *spinLeftPadding, *spinTopPadding, *spinBorderWidth;
    QRadioButton *optOnMouseOver, *optOnClick;
    QLineEdit *txtFontName;
    QPushButton *btnBrowseFont;
    QSpinBox *spinFontSize;
    QCheckBox *chkBold, *chkItalic;
    QRadioButton *optArrowNone, *optArrowLight, *optArrowDark;
    QCheckBox *chkKeepHighlighted, *chkBorderBetween;

    QPushButton *btnSave;
    QPushButton *btnOpen;
    QPushButton *btnPreview;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QToolButton *btnHelp;

    // The item of the tree that shows a model item.
    QTreeWidgetItem *treeItem(const MenuNode *node) const;
    MenuNode *selectedNode() const;

private:
    QWidget *buildDesignerPage();
    QWidget *buildColorsPage();
    QWidget *buildOptionsPage();

    void addItem(MenuNode *node, bool scroll);
    void refreshItemControls();
    void rebuildTree();
    void captionChanged(const QString &text);
    void linkChanged(const QString &text);
    void dimensionChanged(bool height);
    void deleteItem();
    void browseFont();
    void colorButtonChanged();
    void hexEdited(QLineEdit *box, TColorPickerButton *button);
    void fillHexBoxes();
    void copyMain();
    void repaintSample();

    // The filled template, or false after telling the user the template is missing.
    bool fillTemplate(QString &text);
    void okClicked();
    void previewClicked();
    void saveClicked();
    void openClicked();
    void setMenuFile(const QString &path);
    // Asks about unsaved changes; true when the menu may go.
    bool confirmDiscard();

    MenuModel m_model;
    QString m_menuFile;
    QString m_result;
    // The design last saved or opened, as its menu file would hold it.
    QByteArray m_savedDesign;
    // Set while the item controls are loaded from a selection, so that what a box
    // shows for an item it does not apply to is never stored.
    bool m_loading = false;
};

// Runs the designer; on OK the menu script and true.
bool ExecuteDHTMLMenu(QString &text);

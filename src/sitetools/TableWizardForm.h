#pragma once
// The table designer: a modal window in which the user builds tables visually (rows,
// columns, merged and split cells, alignment, colours, text styles, pictures), saves and
// reopens designs as *.ttd files, previews them, and on "Cool" hands back the body of the
// design's HTML.

#include "sitetools/TableDesign.h"

#include <QDialog>
#include <QHash>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class QTextCharFormat;
class QToolBar;
class QToolButton;
class TableDesignDocument;
class TableDesignSurface;
class TfrmNewTable;

// The preview tab's browser lives in the web layer, which the program hands in at start.
struct TableDesignerPreview {
    std::function<QWidget *(QWidget *parent)> create;
    std::function<void(QWidget *browser, const QString &file)> show;
};
void setTableDesignerPreview(const TableDesignerPreview &preview);

class TfrmTableWizard : public QDialog
{
    Q_OBJECT

public:
    // fileName: the page the table is for; pictures are located relative to its folder (an
    // empty name gives absolute "file://" locations).
    explicit TfrmTableWizard(const QString &fileName, QWidget *owner = nullptr);
    ~TfrmTableWizard() override;

    TableDesignDocument *document() const { return m_document; }
    TableDesignSurface *surface() const { return rvMain; }
    // An item by its object name ("miMergeCells"), for the menus, toolbars and tests.
    QAction *action(const QString &name) const { return m_actions.value(name); }
    QString designName() const { return m_designName; }
    // The exported body after "Cool".
    QString resultText() const { return m_result; }
    QWidget *previewBrowser() const { return m_browser; }
    QString previewFile() const;

    // The command-state refresh.
    void UpdateCommandStates();
    // The design differs from the one last saved, opened or started with.
    bool hasUnsavedChanges() const;
    // Esc, "No Way!", Exit and the close box: a changed design is asked about first.
    void reject() override;

    QMenuBar *mainMenu;
    QToolBar *tbEdit;
    QToolBar *tbFormat;
    QToolBar *tbTable;
    QToolButton *btnModifyCells;
    QMenu *pmEditor;
    QTabWidget *pcMain;
    QWidget *tsPreview;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *addItem(const char *name, const QString &text, void (TfrmTableWizard::*slot)(),
                     const QKeySequence &shortcut = QKeySequence());
    void buildMenus();
    void buildToolbars();
    void firstActivation();

    // File
    void newDesign();
    void openDesign();
    void saveDesign();
    void saveDesignAs();
    bool writeDesign(const QString &path);
    void preview();
    // Edit
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void pasteSpecial();
    void deleteSelection();
    // The selected text or the selected cells' text removed, as a step of that name.
    void removeSelection(const QString &name);
    void pasteParagraphs(const QList<TableDesigns::Paragraph> &paragraphs);
    // Insert and Format
    void insertImage();
    void bold();
    void italic();
    void underline();
    void font();
    void fillColor();
    void styleText(const QString &name, const std::function<void(TableDesigns::TextStyle &)> &change,
                   const std::function<void(QTextCharFormat &)> &editorChange);
    // Table
    void insertTable();
    void tableProperties();
    void insertColumnLeft();
    void insertColumnRight();
    void insertRowAbove();
    void insertRowBelow();
    void deleteRows();
    void deleteColumns();
    void selectTable();
    void selectColumn();
    void selectRow();
    void selectCell();
    void alignTop();
    void alignMiddle();
    void alignBottom();
    void alignDefault();
    void splitCells();
    void mergeCells();
    // A step on the caret's table with its range; false from the change records nothing.
    void tableStep(const QString &name,
                   const std::function<bool(TableDesigns::Design &, int block, const TableDesigns::CellRange &,
                                            TableDesigns::Caret &)> &change);
    void alignCells(const QString &name, TableDesigns::VAlign align);

    void setDesignName(const QString &name);
    // Asks about unsaved changes; true when the design may go.
    bool confirmDiscard();
    // The design as it is now counts as saved.
    void markSaved();
    QString exportPage(bool forPreview) const;
    void cool();
    void showPopup(const QPoint &at);

    TableDesignDocument *m_document;
    TableDesignSurface *rvMain;
    QWidget *m_browser = nullptr;
    QHash<QString, QAction *> m_actions;
    QString m_designName;
    QString m_pictureBase;
    QString m_result;
    TableDesigns::Design m_savedDesign;
    bool m_firstActivation = true;
    bool m_loading = false;
};

// Runs the designer for the page; true exactly on "Cool", with html holding the body.
bool ExecuteTableDesigner(const QString &fileName, QString &html, QWidget *owner = nullptr);

// The width box text of the table properties dialog for a signed width: "33 %" for
// percent, the number for pixels, empty for none.
QString TableWidthText(int bestWidth);
// The dialog's values put on a table's properties (the border group only with a border colour).
void ApplyTableDialog(TableDesigns::TableProperties &properties, const TfrmNewTable &dialog);

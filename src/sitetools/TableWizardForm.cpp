/*
 * Runs a modal table designer: a TableDesignDocument holds the design and its undo history, and a
 * TableDesignSurface (rvMain) shows and edits it. Every command is a QAction that addItem
 * registers by object name, so the menus, toolbars and popup menu all fetch the same items through
 * action(). A command either changes the focused text editor, naming the step with
 * setNextEditName, or copies the design, changes the copy and hands it to apply, mostly through
 * tableStep, and then puts the caret back. UpdateCommandStates refreshes enabled and checked
 * states whenever the caret, the design, the undo index or the clipboard changes. "Cool" stores
 * the exported page body as the result that ExecuteTableDesigner hands back.
 */
#include "sitetools/TableWizardForm.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DesignerChanges.h"
#include "authoring/DialogSupport.h"
#include "authoring/NewTableForm.h"
#include "core/FileWrite.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/ColorValue.h"
#include "shell/CommandDialogs.h"
#include "shell/PictureFiles.h"
#include "shell/tsEditorConst.h"
#include "sitetools/TableDesignDialogs.h"
#include "sitetools/TableDesignExport.h"
#include "sitetools/TableDesignFile.h"
#include "sitetools/TableDesignText.h"
#include "sitetools/TableDesignUndo.h"
#include "sitetools/TableDesignViews.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextImageFormat>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

using namespace TableDesigns;

namespace
{

// The name a design carries while no file belongs to it; startFolder and saveDesign test for it to
// tell a new design from a saved one.
const QString Untitled = QStringLiteral("Untitled");
// Filters are written as "description|patterns", the form the command dialogs are given.
const QString DesignFilter = QStringLiteral("Tessaline Table File (*.ttd)|*.ttd");
const QString ImageFilter = QStringLiteral("Image Files (*.jpg;*.jpeg;*.gif)|*.jpg;*.jpeg;*.gif");
// The names Paste Special offers; pasteSpecial compares the chosen entry against DesignForm to
// pick the clipboard form.
const QString PlainTextForm = QStringLiteral("Unformatted Text");
const QString DesignForm = QStringLiteral("Table Designer Text");

// A function-local static, so one preview factory serves every designer window and is built on
// first use; setTableDesignerPreview overwrites it and preview() reads its create and show
// members.
TableDesignerPreview &previewFactory()
{
    static TableDesignerPreview preview;
    return preview;
}

// The folder a file dialog starts in: the design's own folder, else the working folder.
QString startFolder(const QString &designName)
{
    // A path is never equal to Untitled, so every saved or opened design starts the dialog in its
    // own folder.
    if (designName != Untitled)
        return QFileInfo(designName).absolutePath();
    return CurrentWorkingFolder();
}

// Every run of the cells of a range.
void forEachRun(Table &table, const CellRange &range, const std::function<void(TextStyle &)> &change)
{
    // Only text runs are restyled; pictures and other inline kinds keep whatever they hold.
    forEachCell(table, range, [&change](Cell &cell) {
        for (Paragraph &p : cell.paragraphs)
            for (Inline &item : p.items)
                if (item.kind == Inline::Text)
                    change(item.style);
    });
}

// Plain text as paragraphs, one a line.
QList<Paragraph> plainParagraphs(const QString &text)
{
    QList<Paragraph> paragraphs;
    // "\r\n" comes first among the alternatives, so a CRLF pair counts as one break: "a\r\n\r\nb"
    // gives three paragraphs ("a", an empty one, "b") rather than five, and a trailing newline
    // adds one empty paragraph at the end.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        paragraphs.append(
            Paragraph{ParagraphStyle::Normal, line.isEmpty() ? QList<Inline>() : QList<Inline>{Inline::run(line)}});
    return paragraphs;
}

} // namespace

void setTableDesignerPreview(const TableDesignerPreview &preview)
{
    // Replaces the shared factory; a window that has already built its browser keeps that browser
    // but uses the new show for each later preview.
    previewFactory() = preview;
}

// Negative widths are percentages and positive ones pixels: -50 gives "50 %", 640 gives "640", and
// 0 gives an empty string. The value is widened to qint64 before negating, so the smallest int
// does not overflow.
QString TableWidthText(int bestWidth)
{
    if (bestWidth < 0)
        return QString::number(-qint64(bestWidth)) + QStringLiteral(" %");
    if (bestWidth > 0)
        return QString::number(bestWidth);
    return QString();
}

// Copies the new-table dialog's settings into table properties. A background of None stores an
// invalid QColor, meaning no fill, and the one spacing value feeds both the horizontal and the
// vertical spacing.
void ApplyTableDialog(TableProperties &p, const TfrmNewTable &dialog)
{
    const ColorValue background = dialog.backgroundColor();
    p.color = background == ColorValues::None ? QColor() : ColorValueToQColor(background);
    p.cellHSpacing = dialog.cellSpacing();
    p.cellVSpacing = dialog.cellSpacing();
    p.cellPadding = dialog.cellPadding();
    p.borderWidth = dialog.borderWidth();
    const ColorValue border = dialog.borderColor();
    // With no border colour chosen, the border and cell-border styles and colours are left as they
    // were, so Table Properties keeps an existing border unchanged.
    if (border != ColorValues::None) {
        const QColor color = ColorValueToQColor(border);
        p.borderStyle = BorderStyle::Color;
        p.borderLightColor = color;
        p.borderColor = color;
        p.cellBorderStyle = BorderStyle::LoweredColor;
        p.cellBorderColor = color;
        p.cellBorderLightColor = color;
        p.cellBorderWidth = 1;
    }
    p.bestWidth = dialog.tableWidth();
}

// m_document is parented to the dialog and so lives exactly as long as it does; fileName becomes
// the base that exported picture paths are made relative to.
TfrmTableWizard::TfrmTableWizard(const QString &fileName, QWidget *owner)
    : QDialog(owner), m_document(new TableDesignDocument(this)), m_pictureBase(fileName)
{
    setObjectName(QStringLiteral("frmTableWizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(592, 491);
    // The document holds an empty design before the surface is created, so the surface builds from
    // a valid design.
    m_document->reset(Design());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    mainMenu = new QMenuBar(this);
    mainMenu->setObjectName(QStringLiteral("mainMenu"));
    mainMenu->setAccessibleName(QStringLiteral("Menu"));
    layout->setMenuBar(mainMenu);

    rvMain = new TableDesignSurface(m_document, this);
    // buildToolbars looks up the actions that buildMenus creates, so the menus must be built
    // first.
    buildMenus();
    buildToolbars();
    // A row each, so every button shows at the window's first size.
    for (QToolBar *toolbar : {tbEdit, tbFormat, tbTable}) {
        auto *row = new QHBoxLayout;
        row->addWidget(toolbar);
        row->addStretch(1);
        layout->addLayout(row);
    }

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setAccessibleName(QStringLiteral("Design and preview"));
    pcMain->addTab(rvMain, QStringLiteral("Table Design"));
    tsPreview = new QWidget(pcMain);
    tsPreview->setObjectName(QStringLiteral("tsPreview"));
    tsPreview->setAccessibleName(QStringLiteral("Preview"));
    auto *previewLayout = new QVBoxLayout(tsPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    pcMain->addTab(tsPreview, QStringLiteral("Preview"));
    // The main panel stays hidden until the first activation.
    pcMain->setVisible(false);
    layout->addWidget(pcMain, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = DialogSupport::named(new QPushButton(QStringLiteral("Cool"), this), "btnOk", QStringLiteral("Cool"));
    btnCancel =
        DialogSupport::named(new QPushButton(QStringLiteral("No Way!"), this), "btnCancel", QStringLiteral("No Way!"));
    // Neither button becomes the default one on taking focus, so Enter pressed in the dialog does
    // not press Cool or No Way! through them.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &TfrmTableWizard::cool);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Opening the preview tab, by a click or by preview() switching tabs, exports and shows the
    // page; preview() returns right after switching, so the page is built only once.
    connect(pcMain, &QTabWidget::currentChanged, this, [this](int index) {
        if (pcMain->widget(index) == tsPreview)
            preview();
    });
    // Each source that can change what a command may do triggers a refresh: the caret, the design,
    // the undo position and the clipboard contents.
    connect(rvMain, &TableDesignSurface::caretChanged, this, &TfrmTableWizard::UpdateCommandStates);
    connect(rvMain, &TableDesignSurface::contextMenuWanted, this, &TfrmTableWizard::showPopup);
    connect(m_document, &TableDesignDocument::changed, this, &TfrmTableWizard::UpdateCommandStates);
    connect(m_document->undoStack(), &QUndoStack::indexChanged, this, &TfrmTableWizard::UpdateCommandStates);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmTableWizard::UpdateCommandStates);

    // The name is set, and the empty design marked as saved, before the first refresh, so a new
    // window starts titled "Untitled" with nothing to save.
    setDesignName(Untitled);
    setAccessibleName(QStringLiteral("Tessaline Table Designer"));
    markSaved();
    UpdateCommandStates();
}

TfrmTableWizard::~TfrmTableWizard()
{
    // The history clears itself as it goes, after this window's own parts are gone.
    m_document->undoStack()->disconnect(this);
    m_document->disconnect(this);
    QApplication::clipboard()->disconnect(this);
}

// Creates a named command item. WindowShortcut lets its key work anywhere in this window, and
// adding the item to the dialog itself keeps the shortcut live even when no menu shows it. The
// item is stored in m_actions under its object name, which is how action() finds it later.
QAction *TfrmTableWizard::addItem(const char *name, const QString &text, void (TfrmTableWizard::*slot)(),
                                  const QKeySequence &shortcut)
{
    auto *item = new QAction(text, this);
    item->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::WindowShortcut);
    }
    connect(item, &QAction::triggered, this, slot);
    addAction(item);
    m_actions.insert(item->objectName(), item);
    return item;
}

void TfrmTableWizard::buildMenus()
{
    QMenu *file = mainMenu->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addAction(addItem("miNew", QStringLiteral("New"), &TfrmTableWizard::newDesign));
    file->addSeparator();
    file->addAction(addItem("miOpen", QStringLiteral("&Open..."), &TfrmTableWizard::openDesign));
    file->addAction(addItem("miSave", QStringLiteral("&Save...."), &TfrmTableWizard::saveDesign));
    file->addAction(addItem("miSaveAs", QStringLiteral("Save &As..."), &TfrmTableWizard::saveDesignAs));
    file->addSeparator();
    file->addAction(addItem("miPreview", QStringLiteral("Preview"), &TfrmTableWizard::preview));
    file->addSeparator();
    // Exit goes through reject, so unsaved changes are offered for saving first.
    QAction *exit = addItem("miExit", QStringLiteral("E&xit"), &TfrmTableWizard::reject);
    file->addAction(exit);

    QMenu *edit = mainMenu->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addAction(
        addItem("miUndo", QStringLiteral("U&ndo"), &TfrmTableWizard::undo, QKeySequence(Qt::CTRL | Qt::Key_Z)));
    edit->addAction(
        addItem("miRedo", QStringLiteral("&Redo"), &TfrmTableWizard::redo, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    edit->addSeparator();
    edit->addAction(
        addItem("miCut", QStringLiteral("C&ut"), &TfrmTableWizard::cut, QKeySequence(Qt::CTRL | Qt::Key_X)));
    edit->addAction(
        addItem("miCopy", QStringLiteral("C&opy"), &TfrmTableWizard::copy, QKeySequence(Qt::CTRL | Qt::Key_C)));
    edit->addAction(
        addItem("miPaste", QStringLiteral("&Paste"), &TfrmTableWizard::paste, QKeySequence(Qt::CTRL | Qt::Key_V)));
    edit->addAction(addItem("miPasteSpecial", QStringLiteral("Paste Special..."), &TfrmTableWizard::pasteSpecial));
    edit->addAction(addItem("miDelete", QStringLiteral("De&lete"), &TfrmTableWizard::deleteSelection,
                            QKeySequence(Qt::CTRL | Qt::Key_Delete)));

    QMenu *insert = mainMenu->addMenu(QStringLiteral("&Insert"));
    insert->setObjectName(QStringLiteral("mnuInsert"));
    insert->addAction(addItem("miInsertImage", QStringLiteral("Insert Image..."), &TfrmTableWizard::insertImage));

    QMenu *format = mainMenu->addMenu(QStringLiteral("F&ormat"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    // These items are checkable, so triggering them flips the check mark before bold(), italic()
    // or underline() reads it.
    for (QAction *item : {addItem("miBold", QStringLiteral("&Bold"), &TfrmTableWizard::bold),
                          addItem("miItalic", QStringLiteral("Italic"), &TfrmTableWizard::italic),
                          addItem("miUnderline", QStringLiteral("Underline"), &TfrmTableWizard::underline)}) {
        item->setCheckable(true);
        format->addAction(item);
    }
    format->addSeparator();
    format->addAction(addItem("miFont", QStringLiteral("Font..."), &TfrmTableWizard::font));
    format->addSeparator();
    format->addAction(
        addItem("miFillColor", QStringLiteral("Fill Color (background Color)..."), &TfrmTableWizard::fillColor));

    QMenu *table = mainMenu->addMenu(QStringLiteral("&Table"));
    table->setObjectName(QStringLiteral("mnuTable"));
    table->addAction(addItem("miInsertTable", QStringLiteral("&Insert Table..."), &TfrmTableWizard::insertTable));
    table->addAction(
        addItem("miTableProperties", QStringLiteral("Table Properties..."), &TfrmTableWizard::tableProperties));
    table->addSeparator();
    table->addAction(
        addItem("miInsertColLeft", QStringLiteral("Insert Column Left"), &TfrmTableWizard::insertColumnLeft));
    table->addAction(
        addItem("miInsertColRight", QStringLiteral("Insert Column Right"), &TfrmTableWizard::insertColumnRight));
    table->addSeparator();
    table->addAction(addItem("miInsertRowAbove", QStringLiteral("Insert Row Above"), &TfrmTableWizard::insertRowAbove));
    table->addAction(addItem("miInsertRowBelow", QStringLiteral("Insert Row Below"), &TfrmTableWizard::insertRowBelow));
    table->addSeparator();
    table->addAction(addItem("miDeleteRows", QStringLiteral("Delete Row(s)"), &TfrmTableWizard::deleteRows));
    table->addAction(addItem("miDeleteCols", QStringLiteral("Delete Column(s)"), &TfrmTableWizard::deleteColumns));
    table->addSeparator();
    QMenu *select = table->addMenu(QStringLiteral("Select"));
    select->setObjectName(QStringLiteral("mnuSelect"));
    select->addAction(addItem("miSelectTable", QStringLiteral("Select Table"), &TfrmTableWizard::selectTable));
    select->addAction(addItem("miSelectCol", QStringLiteral("Select Column"), &TfrmTableWizard::selectColumn));
    select->addAction(addItem("miSelectRow", QStringLiteral("Select Row"), &TfrmTableWizard::selectRow));
    select->addAction(addItem("miSelectCell", QStringLiteral("Select Cell"), &TfrmTableWizard::selectCell));
    table->addSeparator();
    QMenu *align = table->addMenu(QStringLiteral("Align Cell Contents"));
    align->setObjectName(QStringLiteral("mnuAlign"));
    align->addAction(addItem("miAlignTop", QStringLiteral("Align Cell Contents to Top"), &TfrmTableWizard::alignTop));
    align->addAction(
        addItem("miAlignMiddle", QStringLiteral("Align Cell Contents to Middle"), &TfrmTableWizard::alignMiddle));
    align->addAction(
        addItem("miAlignBottom", QStringLiteral("Align Cell Contents to Bottom"), &TfrmTableWizard::alignBottom));
    align->addAction(
        addItem("miAlignDefault", QStringLiteral("Default Cell Vertical Alignment"), &TfrmTableWizard::alignDefault));
    table->addSeparator();
    table->addAction(addItem("miSplitCells", QStringLiteral("Split Cells..."), &TfrmTableWizard::splitCells));
    table->addAction(addItem("miMergeCells", QStringLiteral("Merge Cells"), &TfrmTableWizard::mergeCells));

    pmEditor = new QMenu(this);
    pmEditor->setObjectName(QStringLiteral("pmEditor"));
    pmEditor->setAccessibleName(QStringLiteral("Editor menu"));
    // An empty name stands for a separator. The popup reuses the same item objects as the menus,
    // so their enabled and checked states carry over, and the whole Table menu is added as a
    // submenu.
    for (const char *name : {"miUndo", "miRedo", "", "miCut", "miCopy", "miPaste", "miPasteSpecial", "", "miFont",
                             "miFillColor", "miBold", "miItalic", "miUnderline", ""}) {
        if (*name)
            pmEditor->addAction(action(QString::fromLatin1(name)));
        else
            pmEditor->addSeparator();
    }
    pmEditor->addMenu(table);
}

void TfrmTableWizard::buildToolbars()
{
    // Short captions on the buttons; the menus keep the full ones.
    for (const auto &[name, caption] :
         {std::pair{"miSave", "Save"}, std::pair{"miUndo", "Undo"}, std::pair{"miRedo", "Redo"},
          std::pair{"miFillColor", "Fill Color"}, std::pair{"miInsertImage", "Image"}})
        action(QString::fromLatin1(name))->setIconText(QString::fromLatin1(caption));
    // Builds a text-only toolbar from named items; a name that addItem never registered is not
    // checked for here.
    auto bar = [this](const char *name, const QString &title, std::initializer_list<const char *> items) {
        auto *toolbar = new QToolBar(title, this);
        toolbar->setObjectName(QString::fromLatin1(name));
        toolbar->setAccessibleName(title);
        toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (const char *item : items)
            toolbar->addAction(action(QString::fromLatin1(item)));
        return toolbar;
    };
    tbEdit = bar("tbEdit", QStringLiteral("Edit"),
                 {"miNew", "miOpen", "miSave", "miUndo", "miRedo", "miCut", "miCopy", "miPaste"});
    tbFormat = bar("tbFormat", QStringLiteral("Format"),
                   {"miInsertImage", "miBold", "miItalic", "miUnderline", "miFont", "miFillColor"});
    tbTable = bar("tbTable", QStringLiteral("Table"), {"miInsertTable", "miTableProperties"});
    // The toolbar's cell menu reuses the Table menu's items, and InstantPopup opens it on a plain
    // click rather than after a press-and-hold.
    auto *cells = new QMenu(QStringLiteral("Modify Table Cells"), this);
    cells->setObjectName(QStringLiteral("pmModifyCells"));
    for (const char *item : {"miInsertColLeft", "miInsertColRight", "miInsertRowAbove", "miInsertRowBelow",
                             "miDeleteRows", "miDeleteCols", "miMergeCells", "miSplitCells"})
        cells->addAction(action(QString::fromLatin1(item)));
    btnModifyCells = new QToolButton(tbTable);
    btnModifyCells->setObjectName(QStringLiteral("btnModifyCells"));
    btnModifyCells->setText(QStringLiteral("Modify Table Cells"));
    btnModifyCells->setAccessibleName(QStringLiteral("Modify Table Cells"));
    btnModifyCells->setMenu(cells);
    btnModifyCells->setPopupMode(QToolButton::InstantPopup);
    tbTable->addWidget(btnModifyCells);
}

// Only the first show centres the window and schedules firstActivation; later shows, such as
// restoring from a minimised state, do nothing more.
void TfrmTableWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    // Centres over the owner's top-level window when there is one, otherwise over the free area of
    // the dialog's screen.
    if (QWidget *owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
    else if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // After the window is up, so the properties dialog opens over it.
    QTimer::singleShot(0, this, &TfrmTableWizard::firstActivation);
}

void TfrmTableWizard::firstActivation()
{
    // Opens the new-table dialog at once; cancelling it leaves the empty design in place.
    insertTable();
    // The table asked for on opening is where the user starts, not a change to keep.
    markSaved();
    // The panel is shown only now, and setCaret is called again with the current caret so the
    // caret is displayed in views that have just become visible.
    pcMain->setVisible(true);
    rvMain->setFocus();
    rvMain->setCaret(rvMain->caret());
}

void TfrmTableWizard::setDesignName(const QString &name)
{
    m_designName = name;
    setWindowTitle(QStringLiteral("Tessaline Table Designer - ") + name);
}

bool TfrmTableWizard::hasUnsavedChanges() const
{
    // Whole designs are compared by value, so undoing back to the saved state counts as having
    // nothing unsaved.
    return m_document->design() != m_savedDesign;
}

void TfrmTableWizard::markSaved()
{
    m_savedDesign = m_document->design();
}

bool TfrmTableWizard::confirmDiscard()
{
    // The check and the save are handed over as callbacks, so saving runs only if the shared
    // prompt asks for it.
    return DesignerChanges::confirmDiscard(
        this, [this] { return hasUnsavedChanges(); }, [this] { saveDesign(); });
}

void TfrmTableWizard::reject()
{
    if (confirmDiscard())
        QDialog::reject();
}

void TfrmTableWizard::UpdateCommandStates()
{
    // Signals can arrive during construction, before buildMenus has created any item, so an empty
    // item map means there is nothing to update yet.
    if (m_actions.isEmpty())
        return;
    const Design &design = m_document->design();
    const Caret &caret = rvMain->caret();
    // While a design is being replaced or loaded the table items keep their states; newDesign and
    // openDesign refresh everything once m_loading is cleared.
    if (!m_loading) {
        const CommandState state = commandState(design, caret);
        for (const char *name : {"miInsertRowAbove", "miInsertRowBelow", "miInsertColLeft", "miInsertColRight",
                                 "miDeleteRows", "miDeleteCols"})
            action(QString::fromLatin1(name))->setEnabled(state.inTable && state.hasRange);
        action(QStringLiteral("miMergeCells"))->setEnabled(state.inTable && state.canMerge);
        action(QStringLiteral("miSplitCells"))->setEnabled(state.inTable && state.canSplit);
        action(QStringLiteral("miTableProperties"))->setEnabled(state.inTable);
    }
    QUndoStack *stack = m_document->undoStack();
    QAction *undoItem = action(QStringLiteral("miUndo"));
    undoItem->setEnabled(stack->canUndo());
    // The undo and redo items take their captions from the document, so the menu, tooltip and
    // status text name the step they would undo or redo.
    undoItem->setText(m_document->undoCaption());
    undoItem->setToolTip(undoItem->text());
    undoItem->setStatusTip(undoItem->text());
    QAction *redoItem = action(QStringLiteral("miRedo"));
    redoItem->setEnabled(stack->canRedo());
    redoItem->setText(m_document->redoCaption());
    redoItem->setToolTip(redoItem->text());
    redoItem->setStatusTip(redoItem->text());

    // A selection: text selected in an editor, or cells selected in a table.
    QTextEdit *editor = rvMain->focusedEditor();
    // With an editor focused, the selection is its selected text; otherwise it is whether
    // commandState reports a cell range at the caret.
    const bool selection = editor ? editor->textCursor().hasSelection() : commandState(design, caret).hasRange;
    for (const char *name : {"miCopy", "miCut", "miDelete"})
        action(QString::fromLatin1(name))->setEnabled(selection);

    TextStyle style;
    if (editor) {
        // The check marks follow the focused editor's current character format, otherwise the
        // first text run found in the caret's cell.
        style = TableDesignText::textStyle(editor->currentCharFormat());
    } else if (caret.inCell && caret.block < design.blocks.size() &&
               design.blocks[caret.block].kind == Block::TableBlock) {
        const Table &table = design.blocks[caret.block].table;
        // The caret's cell is read at the position originOf gives, so a caret inside a merged area
        // reads the merged cell's text.
        const Table::Position at = table.originOf(caret.row, caret.column);
        for (const Paragraph &p : table.at(at.row, at.column).paragraphs)
            for (const Inline &item : p.items)
                if (item.kind == Inline::Text) {
                    style = item.style;
                    break;
                }
    }
    action(QStringLiteral("miBold"))->setChecked(style.bold);
    action(QStringLiteral("miItalic"))->setChecked(style.italic);
    action(QStringLiteral("miUnderline"))->setChecked(style.underline);
}

void TfrmTableWizard::showPopup(const QPoint &at)
{
    // The popup shares its items with the menus, so their states are refreshed before it is shown.
    UpdateCommandStates();
    pmEditor->popup(at);
}

// --- File --------------------------------------------------------------------------------

void TfrmTableWizard::newDesign()
{
    // Asks about unsaved changes before clearing the design; declining leaves everything as it
    // was.
    if (!confirmDiscard())
        return;
    m_loading = true;
    setDesignName(Untitled);
    Design fresh;
    // The new design keeps the table counter of the old one, so table numbering continues rather
    // than restarting.
    fresh.tableCounter = m_document->design().tableCounter;
    m_document->reset(fresh);
    markSaved();
    // A default Caret puts the caret back at the start of the new design.
    rvMain->setCaret(Caret());
    m_loading = false;
    UpdateCommandStates();
}

void TfrmTableWizard::openDesign()
{
    if (!confirmDiscard())
        return;
    m_loading = true;
    // Only the first chosen file is used; cancelling leaves the design untouched but still clears
    // m_loading below.
    const QStringList chosen =
        commandDialogs().openFileNames(this, QStringLiteral("Open"), startFolder(m_designName), DesignFilter, false);
    if (!chosen.isEmpty()) {
        const QString path = chosen.first();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QFile file(path);
        TableDesignFile::ReadResult read;
        if (file.open(QIODevice::ReadOnly))
            read = TableDesignFile::parse(file.read(TableDesignFile::MaxFileSize + 1));
        else
            read.problems = QStringList{QStringLiteral("the file cannot be read;")};
        QApplication::restoreOverrideCursor();
        if (read.design) {
            // The design is replaced only by a file that was read whole.
            Design design = *read.design;
            // The counter never goes backwards: a file saved with a lower count keeps the higher
            // one already reached in this window.
            design.tableCounter = std::max(design.tableCounter, m_document->design().tableCounter);
            m_document->reset(design);
            markSaved();
            rvMain->setCaret(Caret());
            setDesignName(QFileInfo(path).absoluteFilePath());
        } else {
            // Any problem list, a failed open included, becomes a single error message, and the
            // current design stays as it was.
            prompts().message(QStringLiteral("Error"), TableDesignFile::loadingMessage(read.problems),
                              PromptIcon::Error, PromptButtons::Ok, this);
        }
    }
    m_loading = false;
    UpdateCommandStates();
}

void TfrmTableWizard::saveDesign()
{
    // An untitled design has no file yet, so Save turns into Save As.
    if (m_designName == Untitled) {
        saveDesignAs();
        return;
    }
    writeDesign(m_designName);
}

void TfrmTableWizard::saveDesignAs()
{
    const QString path = commandDialogs().saveFileName(this, QStringLiteral("Save"), startFolder(m_designName),
                                                       DesignFilter, {QStringLiteral("ttd")});
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The title and the save target change only after the file was written, so a failed Save As
    // keeps the old name.
    if (writeDesign(path))
        setDesignName(QFileInfo(path).absoluteFilePath());
}

bool TfrmTableWizard::writeDesign(const QString &path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only a successful write marks the design as saved; after a failure the design still counts
    // as changed.
    const bool written = FileWrite::replaceFile(path, TableDesignFile::write(m_document->design()));
    QApplication::restoreOverrideCursor();
    if (written)
        markSaved();
    else
        prompts().message(QStringLiteral("Error"), QStringLiteral("Error during saving"), PromptIcon::Error,
                          PromptButtons::Ok, this);
    return written;
}

QString TfrmTableWizard::exportPage(bool forPreview) const
{
    // The preview page is written to the temp folder, so it needs absolute picture paths; the
    // result handed back to the caller uses paths relative to the base given to the constructor.
    return ExportTableDesign(m_document->design(),
                             forPreview ? PictureLocations::Absolute : PictureLocations::RelativeToBase, m_pictureBase);
}

QString TfrmTableWizard::previewFile() const
{
    const QString folder = AppPaths::tempFolder();
    // Without a temp folder the name is empty, and preview reports that as a save error.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/~temp.html");
}

void TfrmTableWizard::preview()
{
    if (pcMain->currentWidget() != tsPreview) {
        // Switching tabs comes back here.
        pcMain->setCurrentWidget(tsPreview);
        return;
    }
    const QString file = previewFile();
    QString error;
    // The write error, when there is one, is added after a carriage return in parentheses under
    // the main message.
    if (file.isEmpty() || !FileWrite::replaceFile(file, exportPage(true).toUtf8(), &error)) {
        prompts().message(QStringLiteral("Error"),
                          QStringLiteral("Error during saving") +
                              (error.isEmpty() ? QString() : QStringLiteral("\r(") + error + QLatin1Char(')')),
                          PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    const TableDesignerPreview &factory = previewFactory();
    // The browser is created once, lazily, and only when the factory can create one; each later
    // preview just shows the rewritten file in it.
    if (!m_browser && factory.create) {
        m_browser = factory.create(tsPreview);
        m_browser->setObjectName(QStringLiteral("wbPreview"));
        tsPreview->layout()->addWidget(m_browser);
    }
    if (m_browser && factory.show)
        factory.show(m_browser, file);
}

void TfrmTableWizard::cool()
{
    // The body comes straight from the export, so "Cool" always carries it.
    m_result = ExtractBody(exportPage(false));
    accept();
}

// --- Edit --------------------------------------------------------------------------------

void TfrmTableWizard::undo()
{
    m_document->undoStack()->undo();
    // The undo step changes the design and the caret, so the command states are refreshed straight
    // away.
    UpdateCommandStates();
}

void TfrmTableWizard::redo()
{
    m_document->undoStack()->redo();
    UpdateCommandStates();
}

void TfrmTableWizard::copy()
{
    QList<Paragraph> paragraphs;
    QString html;
    // Copies either the focused editor's selected text or every cell of the caret's cell range;
    // with neither, the clipboard is left as it was.
    if (QTextEdit *editor = rvMain->focusedEditor()) {
        const QTextCursor cursor = editor->textCursor();
        if (!cursor.hasSelection())
            return;
        paragraphs = TableDesignText::selectedParagraphs(cursor);
    } else {
        const CommandState state = commandState(m_document->design(), rvMain->caret());
        if (!state.range)
            return;
        const Table &table = m_document->design().blocks[rvMain->caret().block].table;
        const CellRange r = *state.range;
        // Cells are gathered row by row, and cells covered by a merge are skipped: with rows 0–1
        // and columns 0–1 where cell (0,0) spans two columns, the paragraphs of (0,0), (1,0) and
        // (1,1) are copied.
        for (int row = r.top; row <= r.bottom; ++row)
            for (int column = r.left; column <= r.right; ++column)
                if (!table.at(row, column).isCovered())
                    paragraphs += table.at(row, column).paragraphs;
    }
    Design fragment;
    // The fragment is cleared so it holds only the copied paragraphs, one paragraph block each,
    // before it is exported to HTML.
    fragment.blocks.clear();
    for (const Paragraph &p : paragraphs)
        fragment.blocks.append(Block::of(p));
    // Three forms go onto the clipboard: the designer's own fragment for pasting back without
    // loss, the exported HTML body, and plain text.
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(TableDesignFile::FragmentMimeType), TableDesignFile::writeFragment(paragraphs));
    data->setHtml(ExtractBody(ExportTableDesign(fragment, PictureLocations::Absolute, QString())));
    data->setText(TableDesignText::plainText(paragraphs));
    // The clipboard takes ownership of the MIME data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

void TfrmTableWizard::cut()
{
    // Copies first, then removes the same selection as a step named "Cut"; with nothing selected
    // both calls return without a change.
    copy();
    removeSelection(QStringLiteral("Cut"));
}

void TfrmTableWizard::deleteSelection()
{
    removeSelection(QStringLiteral("Delete"));
}

void TfrmTableWizard::removeSelection(const QString &name)
{
    if (QTextEdit *editor = rvMain->focusedEditor()) {
        QTextCursor cursor = editor->textCursor();
        if (!cursor.hasSelection())
            return;
        // The surface reads the editor's change back into the design as a step under this name;
        // the name is cleared right after, so later typing is recorded as typing again.
        rvMain->setNextEditName(name);
        cursor.removeSelectedText();
        rvMain->setNextEditName(QString());
        return;
    }
    tableStep(name, [](Design &d, int block, const CellRange &r, Caret &) {
        // Each cell of the range is emptied to a single empty paragraph rather than to none, so
        // every cell keeps at least one paragraph.
        forEachCell(d.blocks[block].table, r, [](Cell &cell) { cell.paragraphs = {Paragraph()}; });
        return true;
    });
}

void TfrmTableWizard::pasteParagraphs(const QList<Paragraph> &paragraphs)
{
    // An empty list would add nothing, so no step is recorded for it.
    if (paragraphs.isEmpty())
        return;
    if (QTextEdit *editor = rvMain->focusedEditor()) {
        QTextCursor cursor = editor->textCursor();
        rvMain->setNextEditName(QStringLiteral("Paste"));
        TableDesignText::insert(cursor, paragraphs);
        rvMain->setNextEditName(QString());
        // The cursor is moved past the inserted text and given back to the editor, so the caret
        // ends after the pasted text.
        editor->setTextCursor(cursor);
        return;
    }
    // Into the caret's cell, after its text.
    tableStep(QStringLiteral("Paste"), [&paragraphs](Design &d, int block, const CellRange &r, Caret &) {
        Cell &cell = d.blocks[block].table.at(r.top, r.left);
        // A cell holding only one empty paragraph is replaced outright, so pasting into a blank
        // cell leaves no empty line above the pasted text.
        if (cell.paragraphs.size() == 1 && cell.paragraphs.first().isEmpty())
            cell.paragraphs = paragraphs;
        else
            cell.paragraphs += paragraphs;
        return true;
    });
}

void TfrmTableWizard::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // The designer's own fragment is preferred over plain text; HTML alone on the clipboard is not
    // pasted.
    if (const auto ours =
            TableDesignFile::parseFragment(data->data(QString::fromLatin1(TableDesignFile::FragmentMimeType)))) {
        pasteParagraphs(*ours);
        return;
    }
    if (data->hasText())
        pasteParagraphs(plainParagraphs(data->text()));
}

void TfrmTableWizard::pasteSpecial()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    // Only forms actually present are offered; with neither form present, no dialog opens.
    const auto ours =
        TableDesignFile::parseFragment(data->data(QString::fromLatin1(TableDesignFile::FragmentMimeType)));
    QStringList forms;
    if (ours)
        forms.append(DesignForm);
    if (data->hasText())
        forms.append(PlainTextForm);
    if (forms.isEmpty())
        return;
    TfrmPasteSpecial dialog(forms, this);
    // A negative choice means no entry was picked.
    if (dialog.exec() != QDialog::Accepted || dialog.choice() < 0)
        return;
    // DesignForm is in the list only when the fragment parsed, so ours holds a value whenever this
    // branch is taken.
    if (forms.at(dialog.choice()) == DesignForm) {
        pasteParagraphs(*ours);
        return;
    }
    pasteParagraphs(plainParagraphs(data->text()));
}

// --- Insert and Format -------------------------------------------------------------------

void TfrmTableWizard::insertImage()
{
    const QStringList chosen = commandDialogs().openFileNames(this, QStringLiteral("Insert Image"),
                                                              startFolder(m_designName), ImageFilter, false);
    if (chosen.isEmpty())
        return;
    // The picture is recorded under its absolute path, which the export later writes as absolute
    // or relative to the base.
    const QString path = QFileInfo(chosen.first()).absoluteFilePath();
    // A GIF shows its first frame, without animation.
    PictureReader file(path);
    const QSize size = file.storedSize();
    // A picture is refused when its stored size is empty or either side exceeds MaxPictureSide,
    // for example 5000 by 10 when 5000 is over the limit.
    if (size.isEmpty() || size.width() > TableDesignFile::MaxPictureSide ||
        size.height() > TableDesignFile::MaxPictureSide) {
        // A picture refused as damaged or too large says so under the message.
        const QString text = QStringLiteral("Image loading error") +
                             (file.damagedOrTooLarge() ? QStringLiteral("\n\n") + file.error() : QString());
        prompts().message(QStringLiteral("Error"), text, PromptIcon::Error, PromptButtons::Ok, this);
        return;
    }
    const Inline picture = Inline::picture(path, size.width(), size.height());
    if (QTextEdit *editor = rvMain->focusedEditor()) {
        QTextCursor cursor = editor->textCursor();
        rvMain->setNextEditName(QStringLiteral("Insert Image"));
        TableDesignText::insert(cursor, {Paragraph{ParagraphStyle::Normal, {picture}}});
        rvMain->setNextEditName(QString());
        return;
    }
    // Without a focused editor the picture is appended to the caret's block: to the last paragraph
    // of the caret's cell, read at originOf's position, in a table, or to the paragraph itself
    // otherwise.
    const Caret caret = rvMain->caret();
    Design design = m_document->design();
    if (caret.block >= design.blocks.size())
        return;
    Block &block = design.blocks[caret.block];
    if (block.kind == Block::TableBlock) {
        const Table::Position at = block.table.originOf(caret.row, caret.column);
        block.table.at(at.row, at.column).paragraphs.last().items.append(picture);
    } else {
        block.paragraph.items.append(picture);
    }
    // The picture goes in as one undo step named "Insert Image", and the caret is put back where
    // it was.
    m_document->apply(QStringLiteral("Insert Image"), design);
    rvMain->setCaret(caret);
}

// Applies one style change either to the focused editor, as a merge of just the changed
// properties, or to every text run of the caret's cell range as a single table step.
void TfrmTableWizard::styleText(const QString &name, const std::function<void(TextStyle &)> &change,
                                const std::function<void(QTextCharFormat &)> &editorChange)
{
    if (QTextEdit *editor = rvMain->focusedEditor()) {
        QTextCharFormat format;
        editorChange(format);
        rvMain->setNextEditName(name);
        editor->mergeCurrentCharFormat(format);
        rvMain->setNextEditName(QString());
        // The check marks are refreshed after the editor change so they follow the new format.
        UpdateCommandStates();
        return;
    }
    tableStep(name, [&change](Design &d, int block, const CellRange &r, Caret &) {
        forEachRun(d.blocks[block].table, r, change);
        return true;
    });
}

void TfrmTableWizard::bold()
{
    // The item has already flipped its check mark, so isChecked is the state being applied.
    const bool on = action(QStringLiteral("miBold"))->isChecked();
    styleText(
        QStringLiteral("Bold"), [on](TextStyle &s) { s.bold = on; },
        [on](QTextCharFormat &f) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
}

void TfrmTableWizard::italic()
{
    const bool on = action(QStringLiteral("miItalic"))->isChecked();
    styleText(
        QStringLiteral("Italic"), [on](TextStyle &s) { s.italic = on; },
        [on](QTextCharFormat &f) { f.setFontItalic(on); });
}

void TfrmTableWizard::underline()
{
    const bool on = action(QStringLiteral("miUnderline"))->isChecked();
    styleText(
        QStringLiteral("Underline"), [on](TextStyle &s) { s.underline = on; },
        [on](QTextCharFormat &f) { f.setFontUnderline(on); });
}

void TfrmTableWizard::font()
{
    QTextEdit *editor = rvMain->focusedEditor();
    // The font dialog starts from the focused editor's current format, otherwise from a default
    // TextStyle.
    const TextStyle current = editor ? TableDesignText::textStyle(editor->currentCharFormat()) : TextStyle();
    QFont initial(current.face, current.size);
    initial.setBold(current.bold);
    initial.setItalic(current.italic);
    initial.setUnderline(current.underline);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, this, QStringLiteral("Font"));
    if (!ok)
        return;
    auto apply = [&chosen](TextStyle &s) {
        s.face = chosen.family();
        // A chosen font sized in pixels reports a point size of -1, so the run keeps its own size;
        // the result is kept within 1 to 1000 points, so 1200 becomes 1000.
        s.size = qBound(1, chosen.pointSize() > 0 ? chosen.pointSize() : s.size, 1000);
        s.bold = chosen.bold();
        s.italic = chosen.italic();
        s.underline = chosen.underline();
    };
    // The editor format starts from the current style with the choice applied, so all five font
    // properties are set on the text.
    styleText(QStringLiteral("Font"), apply, [&](QTextCharFormat &f) {
        TextStyle s = current;
        apply(s);
        f.setFontFamilies({s.face});
        f.setFontPointSize(s.size);
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
    });
}

void TfrmTableWizard::fillColor()
{
    const Caret caret = rvMain->caret();
    const CommandState state = commandState(m_document->design(), caret);
    QTextEdit *editor = rvMain->focusedEditor();
    // In a table the selected cells are filled; elsewhere the selected text's background.
    const bool cells = state.inTable && state.range;
    // The picker starts at the fill of the range's top-left cell, read at originOf's position, or
    // at white when that cell has none.
    QColor initial = Qt::white;
    if (cells) {
        const Table &table = m_document->design().blocks[caret.block].table;
        const Table::Position at = table.originOf(state.range->top, state.range->left);
        if (table.at(at.row, at.column).fill.isValid())
            initial = table.at(at.row, at.column).fill;
    }
    const std::optional<QColor> chosen = commandDialogs().pickColor(this, initial);
    if (!chosen)
        return;
    const QColor color = *chosen;
    if (cells) {
        tableStep(QStringLiteral("Fill Color"), [&color](Design &d, int block, const CellRange &r, Caret &) {
            setCellFill(d.blocks[block].table, r, color);
            return true;
        });
        return;
    }
    if (editor) {
        QTextCharFormat format;
        format.setBackground(color);
        rvMain->setNextEditName(QStringLiteral("Fill Color"));
        editor->mergeCurrentCharFormat(format);
        rvMain->setNextEditName(QString());
    }
}

// --- Table -------------------------------------------------------------------------------

void TfrmTableWizard::insertTable()
{
    TfrmNewTable dialog(this);
    dialog.setWindowTitle(QStringLiteral("Insert New Table"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    Table table = Table::grid(dialog.rows(), dialog.columns());
    // A grid that comes back with no cells is not inserted and no step is recorded.
    if (table.cells.isEmpty())
        return;
    ApplyTableDialog(table.properties, dialog);
    Design design = m_document->design();
    // insertTable returns the index of the new table's block, and the caret goes into that table;
    // its row and column keep the defaults of Caret.
    const int at = TableDesigns::insertTable(design, rvMain->caret().block, table);
    m_document->apply(QStringLiteral("Insert Table"), design);
    Caret caret;
    caret.block = at;
    caret.inCell = true;
    rvMain->setCaret(caret);
    UpdateCommandStates();
}

void TfrmTableWizard::tableProperties()
{
    const Caret caret = rvMain->caret();
    const Design &current = m_document->design();
    // The command needs the caret in a table block; otherwise the user is only told to select one.
    if (caret.block < 0 || caret.block >= current.blocks.size() ||
        current.blocks[caret.block].kind != Block::TableBlock) {
        prompts().message(QString(), QStringLiteral("Please select a table"), PromptIcon::None, PromptButtons::Ok,
                          this);
        return;
    }
    const Table &table = current.blocks[caret.block].table;
    const TableProperties &p = table.properties;
    TfrmNewTable dialog(this);
    dialog.setWindowTitle(QStringLiteral("Table Properties"));
    dialog.spinRows->setValue(table.rowCount());
    dialog.spinCols->setValue(table.columnCount());
    // The size is shown but cannot be changed here; ApplyTableDialog does not read the counts.
    dialog.spinRows->setEnabled(false);
    dialog.spinCols->setEnabled(false);
    if (p.color.isValid())
        dialog.cpbColor->setColor(QColorToColorValue(p.color));
    // Only the horizontal spacing is shown, and ApplyTableDialog writes the dialog's value to
    // both, so pressing OK sets the vertical spacing equal to it.
    dialog.spinCellSpacing->setValue(p.cellHSpacing);
    dialog.spinCellPadding->setValue(p.cellPadding);
    if (p.borderColor.isValid())
        dialog.cpbBorder->setColor(QColorToColorValue(p.borderColor));
    dialog.spinBorderWidth->setValue(p.borderWidth);
    // A negative best width is a percentage and selects the percent option; zero or more selects
    // pixels, where zero shows an empty box.
    if (p.bestWidth < 0) {
        dialog.optPercent->setChecked(true);
        // A width that is no entry of the list shows as the box's text, so OK keeps it.
        const QString text = TableWidthText(p.bestWidth);
        const int entry = dialog.cboWidth->findText(text);
        if (entry >= 0)
            dialog.cboWidth->setCurrentIndex(entry);
        else
            dialog.cboWidth->setEditText(text);
    } else {
        dialog.optPixels->setChecked(true);
        dialog.txtWidth->setText(TableWidthText(p.bestWidth));
    }
    // The pickers count a preset colour as chosen, so OK keeps it.
    if (p.color.isValid())
        emit dialog.cpbColor->colorPicked(dialog.cpbColor->color());
    if (p.borderColor.isValid())
        emit dialog.cpbBorder->colorPicked(dialog.cpbBorder->color());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog's settings are applied to a copy of the design, which becomes a single "Table
    // Properties" step.
    Design design = m_document->design();
    ApplyTableDialog(design.blocks[caret.block].table.properties, dialog);
    m_document->apply(QStringLiteral("Table Properties"), design);
    rvMain->setCaret(caret);
}

// Runs one table command as one undo step. The change gets a copy of the design, the caret's block
// and cell range, and a copy of the caret it may move. A false return drops both copies, so
// neither the design nor the caret changes; otherwise the copy is applied under name and the moved
// caret shown.
void TfrmTableWizard::tableStep(const QString &name,
                                const std::function<bool(Design &, int, const CellRange &, Caret &)> &change)
{
    Caret caret = rvMain->caret();
    const CommandState state = commandState(m_document->design(), caret);
    // Without a caret in a table and a cell range, nothing runs.
    if (!state.inTable || !state.range)
        return;
    Design design = m_document->design();
    if (!change(design, caret.block, *state.range, caret))
        return;
    m_document->apply(name, design);
    rvMain->setCaret(caret);
    UpdateCommandStates();
}

void TfrmTableWizard::insertColumnLeft()
{
    tableStep(QStringLiteral("Insert Column Left"), [](Design &d, int b, const CellRange &r, Caret &c) {
        // The new column goes in at the range's left edge, pushing the caret's cell one to the
        // right: with r.left 2, the old cell at column 2 moves to column 3.
        c.column = r.left + 1;
        c.selection.reset();
        return TableDesigns::insertColumns(d.blocks[b].table, r.left, 1);
    });
}

void TfrmTableWizard::insertColumnRight()
{
    tableStep(QStringLiteral("Insert Column Right"), [](Design &d, int b, const CellRange &r, Caret &c) {
        c.selection.reset();
        // Inserting right of the range leaves every cell at or before r.right where it was, so the
        // caret's column needs no change.
        return TableDesigns::insertColumns(d.blocks[b].table, r.right + 1, 1);
    });
}

void TfrmTableWizard::insertRowAbove()
{
    tableStep(QStringLiteral("Insert Row Above"), [](Design &d, int b, const CellRange &r, Caret &c) {
        // The new row goes in at the range's top edge, so the cell at r.top moves down one row and
        // the caret follows it.
        c.row = r.top + 1;
        c.selection.reset();
        return TableDesigns::insertRows(d.blocks[b].table, r.top, 1);
    });
}

void TfrmTableWizard::insertRowBelow()
{
    tableStep(QStringLiteral("Insert Row Below"), [](Design &d, int b, const CellRange &r, Caret &c) {
        c.selection.reset();
        return TableDesigns::insertRows(d.blocks[b].table, r.bottom + 1, 1);
    });
}

namespace
{

// Deleting every row or column of a table deletes the table.
bool removeTable(Design &d, int block, Caret &caret)
{
    // The design always keeps at least one block: removing its only block adds a default one.
    d.blocks.removeAt(block);
    if (d.blocks.isEmpty())
        d.blocks.append(Block());
    caret = Caret();
    // The caret goes to the block now at the removed index, or to the last block when the removed
    // one was last: removing block 2 of 3 leaves 2 blocks and puts the caret on block 1.
    caret.block = std::min(block, int(d.blocks.size()) - 1);
    return true;
}

} // namespace

void TfrmTableWizard::deleteRows()
{
    tableStep(QStringLiteral("Delete Row(s)"), [](Design &d, int b, const CellRange &r, Caret &c) {
        Table &table = d.blocks[b].table;
        // A range covering every row deletes the whole table block instead.
        if (r.rowCount() >= table.rowCount())
            return removeTable(d, b, c);
        // The caret lands on the row that follows the deleted rows, or on the new last row: with 5
        // rows and rows 3–4 deleted, min(3, 5 − 2 − 1) gives row 2.
        c.row = std::min(r.top, table.rowCount() - r.rowCount() - 1);
        c.selection.reset();
        return TableDesigns::deleteRows(table, r.top, r.rowCount());
    });
}

void TfrmTableWizard::deleteColumns()
{
    tableStep(QStringLiteral("Delete Column(s)"), [](Design &d, int b, const CellRange &r, Caret &c) {
        Table &table = d.blocks[b].table;
        // A range covering every column deletes the whole table block instead.
        if (r.columnCount() >= table.columnCount())
            return removeTable(d, b, c);
        // Same rule as for rows: with 4 columns and columns 1–3 deleted, min(1, 4 − 3 − 1) gives
        // column 0.
        c.column = std::min(r.left, table.columnCount() - r.columnCount() - 1);
        c.selection.reset();
        return TableDesigns::deleteColumns(table, r.left, r.columnCount());
    });
}

void TfrmTableWizard::selectTable()
{
    const CommandState state = commandState(m_document->design(), rvMain->caret());
    // Selecting the whole table needs only a caret in a table, while the row, column and cell
    // selections below need a cell range.
    if (state.inTable)
        rvMain->selectRange(TableDesigns::selectTable(m_document->design().blocks[rvMain->caret().block].table));
}

void TfrmTableWizard::selectColumn()
{
    const CommandState state = commandState(m_document->design(), rvMain->caret());
    if (state.range)
        rvMain->selectRange(selectColumns(m_document->design().blocks[rvMain->caret().block].table, *state.range));
}

void TfrmTableWizard::selectRow()
{
    const CommandState state = commandState(m_document->design(), rvMain->caret());
    if (state.range)
        rvMain->selectRange(selectRows(m_document->design().blocks[rvMain->caret().block].table, *state.range));
}

void TfrmTableWizard::selectCell()
{
    const Caret caret = rvMain->caret();
    const CommandState state = commandState(m_document->design(), caret);
    if (state.range)
        rvMain->selectRange(
            TableDesigns::selectCell(m_document->design().blocks[caret.block].table, caret.row, caret.column));
}

void TfrmTableWizard::alignCells(const QString &name, VAlign align)
{
    // Every cell of the range gets the same vertical alignment as one named step.
    tableStep(name, [align](Design &d, int b, const CellRange &r, Caret &) {
        setVAlign(d.blocks[b].table, r, align);
        return true;
    });
}

void TfrmTableWizard::alignTop()
{
    alignCells(QStringLiteral("Align Cell Contents to Top"), VAlign::Top);
}

void TfrmTableWizard::alignMiddle()
{
    alignCells(QStringLiteral("Align Cell Contents to Middle"), VAlign::Middle);
}

void TfrmTableWizard::alignBottom()
{
    alignCells(QStringLiteral("Align Cell Contents to Bottom"), VAlign::Bottom);
}

void TfrmTableWizard::alignDefault()
{
    alignCells(QStringLiteral("Default Cell Vertical Alignment"), VAlign::Default);
}

void TfrmTableWizard::mergeCells()
{
    tableStep(QStringLiteral("Merge Cells"), [](Design &d, int b, const CellRange &r, Caret &c) {
        // The merged cell takes the range's top-left position, so the caret goes there and the old
        // selection is dropped.
        c.row = r.top;
        c.column = r.left;
        c.selection.reset();
        return TableDesigns::mergeCells(d.blocks[b].table, r);
    });
}

void TfrmTableWizard::splitCells()
{
    const CommandState state = commandState(m_document->design(), rvMain->caret());
    // The split dialog opens only when commandState allows a split, so the user is never asked for
    // sizes that cannot be used.
    if (!state.canSplit)
        return;
    TfrmSplitCells dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const int rows = dialog.rows();
    const int columns = dialog.columns();
    tableStep(QStringLiteral("Split Cells"), [rows, columns](Design &d, int b, const CellRange &r, Caret &c) {
        Table &table = d.blocks[b].table;
        // Several selected cells are first made one, which is then split.
        if (canMerge(table, r) && !TableDesigns::mergeCells(table, r))
            return false;
        c.row = r.top;
        c.column = r.left;
        c.selection.reset();
        // The top-left cell, now holding the whole range, is split into the chosen number of rows
        // and columns.
        return splitCell(table, r.top, r.left, rows, columns);
    });
}

bool ExecuteTableDesigner(const QString &fileName, QString &html, QWidget *owner)
{
    // Without an owner the dialog is parented to DialogSupport's default owner window.
    TfrmTableWizard wizard(fileName, owner ? owner : DialogSupport::dialogOwner());
    if (wizard.exec() != QDialog::Accepted)
        return false;
    html = wizard.resultText();
    return true;
}

/*
 * Runs a three-tab designer for a DHTML menu: a tree of MenuNode records owned by m_model, colour
 * pickers and option controls that together form a MenuOptions, and footer buttons that save,
 * open, preview or insert the result. Each tree item stores a raw pointer to its MenuNode, which
 * nodeOf recovers. The selected item's controls write straight into that node, with m_loading
 * suppressing the write-back while refreshItemControls fills them. options() and setOptions()
 * translate between the widgets and MenuOptions, and fillTemplate merges the template, the model
 * and the options into the script used by OK and Preview. Unsaved changes are found by comparing a
 * fresh WriteMenuFile serialisation with m_savedDesign, a snapshot taken at construction and after
 * every save or open.
 */
#include "authoring/DHTMLMenuForm.h"

#include "authoring/ColorPickerButton.h"
#include "authoring/DHTMLMenuScript.h"
#include "authoring/DesignerChanges.h"
#include "authoring/DialogSupport.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/GeneralUtils.h"
#include "shell/SettingsKeys.h"
#include "shell/SmallPrompts.h"
#include "shell/tsEditorConst.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <climits>
#include <functional>

using DialogSupport::named;

namespace
{

// Used as the window title and as the prefix that setMenuFile extends with the file path.
const QString kCaption = QStringLiteral("Tessaline DHTML Menu Designer");
// Description and pattern separated by "|", passed to commandDialogs for both saving and opening.
const QString kFilter = QStringLiteral("Tessaline DHTML Menu (*.mnu)|*.mnu");

// Names the box, then sets the range before the value, because QSpinBox clamps to its current
// range. With the default 0..99 range, a value of 300 set first would be stored as 99.
QSpinBox *spinBox(const char *name, const QString &accessible, int minimum, int maximum, int value, QWidget *parent)
{
    auto *box = named(new QSpinBox(parent), name, accessible);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

// "No bounds": the whole range of the item and offset numbers.
QSpinBox *unboundedSpin(const char *name, const QString &accessible, int value, QWidget *parent)
{
    // Gives the item and offset boxes the whole int range, so any stored value shows unclamped.
    return spinBox(name, accessible, INT_MIN, INT_MAX, value, parent);
}

// A drop-down list of fixed entries with the first one chosen.
QComboBox *firstChosenList(const char *name, const QString &accessible, const QStringList &entries, QWidget *parent)
{
    // Index 0 is only a starting point; setOptions later chooses the real entry by index.
    auto *box = named(new QComboBox(parent), name, accessible);
    box->addItems(entries);
    box->setCurrentIndex(0);
    return box;
}

QLabel *label(const char *name, const QString &text, QWidget *buddy, QWidget *parent)
{
    // The label's accessible name is its own text; a buddy is set only when given, so the label's
    // mnemonic moves focus to that control.
    auto *l = named(new QLabel(text, parent), name, text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

MenuNode *nodeOf(const QTreeWidgetItem *item)
{
    // Reverses the quintptr that addItem and rebuildTree store in UserRole; a null item gives
    // null. The pointer is owned by m_model, so a tree item must be gone before its record is
    // removed.
    return item ? reinterpret_cast<MenuNode *>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

} // namespace

// ---- The colour sample -----------------------------------------------------

TMenuColorSample::TMenuColorSample(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlSample"));
    setAccessibleName(QStringLiteral("Menu Color Sample"));
    setMinimumSize(sizeHint());
}

void TMenuColorSample::setColors(const MenuOptions &options)
{
    // Keeps its own copy so later repaints use the last options given.
    m_options = options;
    update();
}

void TMenuColorSample::paintEvent(QPaintEvent *)
{
    struct Box {
        const char *text;
        ColorValue background, font, border;
    };
    const MenuOptions &o = m_options;
    // Five sample boxes: three main-menu items (normal, mouse-over, normal), then a sub-menu item
    // in its normal state and one in its mouse-over state.
    const Box boxes[] = {
        {"Home", o.mainBG, o.mainFont, o.mainBorder},     {"Links", o.mainMOBG, o.mainFontMO, o.mainBorder},
        {"Contact", o.mainBG, o.mainFont, o.mainBorder},  {"Products", o.subBG, o.subFont, o.subBorder},
        {"Support", o.subMOBG, o.subFontMO, o.subBorder},
    };
    QPainter painter(this);
    const int gap = 8;
    // Five boxes share the width with four gaps between them, one pixel held back for the outline.
    // At width 400: (400 - 1 - 32) / 5 = 73, so the boxes start at 0, 81, 162, 243 and 324, and
    // the last ends at 397.
    const int w = (width() - 1 - gap * 4) / 5;
    // One pixel less than the height, because drawRect with a one-pixel pen draws the outline one
    // pixel past the rectangle's size.
    const int h = height() - 1;
    for (int i = 0; i < 5; ++i) {
        const QRect r(i * (w + gap), 0, w, h);
        // Each ColorValue goes through ColorToRGB before becoming a QColor, for the border, the
        // fill and the text alike.
        painter.setPen(ColorValueToQColor(ColorToRGB(boxes[i].border)));
        painter.setBrush(ColorValueToQColor(ColorToRGB(boxes[i].background)));
        painter.drawRect(r);
        painter.setPen(ColorValueToQColor(ColorToRGB(boxes[i].font)));
        painter.drawText(r, Qt::AlignCenter, QString::fromLatin1(boxes[i].text));
    }
}

// ---- The dialog ------------------------------------------------------------

TfrmDHTMLMenu::TfrmDHTMLMenu(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmDHTMLMenu"));
    setAccessibleName(kCaption);
    setWindowTitle(kCaption);
    // Only a title bar and a close button are requested for the window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    PageControl1 = named(new QTabWidget(this), "PageControl1", QStringLiteral("Menu designer pages"));
    tsDesigner = buildDesignerPage();
    tsColors = buildColorsPage();
    tsOptions = buildOptionsPage();
    PageControl1->addTab(tsDesigner, QStringLiteral("Menu Designer"));
    PageControl1->addTab(tsColors, QStringLiteral("Menu Colors"));
    PageControl1->addTab(tsOptions, QStringLiteral("Options"));
    PageControl1->setCurrentIndex(0);
    // Hex typing does not repaint the sample, so the sample is refreshed whenever the tab whose
    // object name is "tsColors" becomes current.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget()->objectName() == QLatin1String("tsColors"))
            repaintSample();
    });

    btnSave = named(new QPushButton(QStringLiteral("Save Menu..."), this), "btnSave", QStringLiteral("Save Menu"));
    btnOpen = named(new QPushButton(QStringLiteral("Open Menu..."), this), "btnOpen", QStringLiteral("Open Menu"));
    btnPreview = named(new QPushButton(QStringLiteral("Preview"), this), "btnPreview", QStringLiteral("Preview"));
    btnOk = named(new QPushButton(QStringLiteral("OK"), this), "btnOk", QStringLiteral("OK"));
    btnCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel", QStringLiteral("Cancel"));
    btnHelp = named(new QToolButton(this), "btnHelp", QStringLiteral("Help"));
    btnHelp->setText(QStringLiteral("?"));
    // Enter in the dialog presses OK, which goes to okClicked.
    btnOk->setDefault(true);
    btnOk->setAutoDefault(true);
    connect(btnSave, &QPushButton::clicked, this, &TfrmDHTMLMenu::saveClicked);
    connect(btnOpen, &QPushButton::clicked, this, &TfrmDHTMLMenu::openClicked);
    connect(btnPreview, &QPushButton::clicked, this, &TfrmDHTMLMenu::previewClicked);
    connect(btnOk, &QPushButton::clicked, this, &TfrmDHTMLMenu::okClicked);
    // QDialog::reject is virtual, so this connection reaches the override below, which asks about
    // unsaved changes.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::DhtmlMenu);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnPreview);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto *main = new QVBoxLayout(this);
    main->addWidget(PageControl1, 1);
    main->addLayout(buttons);

    // Fills every control from a default MenuOptions, which options() needs before the snapshot
    // below. refreshItemControls then disables the item controls, since nothing is selected yet.
    setOptions(MenuOptions());
    refreshItemControls();
    // Starting snapshot of the empty design, the baseline for hasUnsavedChanges.
    m_savedDesign = WriteMenuFile(m_model, options());
    // At least 650 by 395, or larger if the layout asks for more.
    resize(QSize(650, 395).expandedTo(sizeHint()));
}

QWidget *TfrmDHTMLMenu::buildDesignerPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsDesigner"));

    tvMenu = named(new QTreeWidget(page), "tvMenu", QStringLiteral("Your Menu"));
    tvMenu->setHeaderHidden(true);
    tvMenu->setColumnCount(1);
    // The tree cannot be edited in place; captions change only through txtCaption, which keeps
    // node->text and the item text in step.
    tvMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    tvMenu->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *lblMenu = label("lblMenu", QStringLiteral("Your Menu:"), tvMenu, page);
    // Every change of selection reloads the item controls from the newly selected node.
    connect(tvMenu, &QTreeWidget::currentItemChanged, this, [this] { refreshItemControls(); });

    btnAddRootItem = named(new QPushButton(QStringLiteral("Add Root Item"), page), "btnAddRootItem",
                           QStringLiteral("Add Root Item"));
    btnAddSubItem =
        named(new QPushButton(QStringLiteral("Add Sub Item"), page), "btnAddSubItem", QStringLiteral("Add Sub Item"));
    btnAddSibling =
        named(new QPushButton(QStringLiteral("Add Sibling"), page), "btnAddSibling", QStringLiteral("Add Sibling"));
    btnDeleteItem =
        named(new QPushButton(QStringLiteral("Delete Item"), page), "btnDeleteItem", QStringLiteral("Delete Item"));
    connect(btnAddRootItem, &QPushButton::clicked, this, [this] { addItem(m_model.addRootItem(), false); });
    // These two buttons are enabled only while a node is selected. A null result from the model
    // makes addItem just refresh the controls.
    connect(btnAddSubItem, &QPushButton::clicked, this, [this] { addItem(m_model.addSubItem(selectedNode()), true); });
    connect(btnAddSibling, &QPushButton::clicked, this, [this] { addItem(m_model.addSibling(selectedNode()), true); });
    connect(btnDeleteItem, &QPushButton::clicked, this, &TfrmDHTMLMenu::deleteItem);

    // The title keeps its trailing space, but the accessible name does not.
    auto *group = named(new QGroupBox(QStringLiteral("Selected Menu Item "), page), "grpSelected",
                        QStringLiteral("Selected Menu Item"));
    txtCaption = named(new QLineEdit(group), "txtCaption", QStringLiteral("Text"));
    lblCaption = label("lblCaption", QStringLiteral("Text:"), txtCaption, group);
    txtLink = named(new QLineEdit(group), "txtLink", QStringLiteral("Link"));
    lblLink = label("lblLink", QStringLiteral("Link:"), txtLink, group);
    // Starts at height 20 and width 80; refreshItemControls replaces these as soon as an item is
    // selected.
    spinHeight = unboundedSpin("spinHeight", QStringLiteral("Height"), 20, group);
    lblHeight = label("lblHeight", QStringLiteral("Height:"), spinHeight, group);
    btnApplyToAllH = named(new QPushButton(QStringLiteral("Apply to All"), group), "btnApplyToAllH",
                           QStringLiteral("Apply height to all"));
    spinWidth = unboundedSpin("spinWidth", QStringLiteral("Width"), 80, group);
    lblWidth = label("lblWidth", QStringLiteral("Width:"), spinWidth, group);
    btnApplyToAllW = named(new QPushButton(QStringLiteral("Apply to All"), group), "btnApplyToAllW",
                           QStringLiteral("Apply width to all"));
    connect(txtCaption, &QLineEdit::textChanged, this, &TfrmDHTMLMenu::captionChanged);
    connect(txtLink, &QLineEdit::textChanged, this, &TfrmDHTMLMenu::linkChanged);
    // valueChanged also fires when refreshItemControls sets the boxes; dimensionChanged ignores
    // those changes through m_loading.
    connect(spinHeight, &QSpinBox::valueChanged, this, [this] { dimensionChanged(true); });
    connect(spinWidth, &QSpinBox::valueChanged, this, [this] { dimensionChanged(false); });
    // Spreads the selected record's stored height, which dimensionChanged has already updated from
    // the box. The button is disabled when height does not apply.
    connect(btnApplyToAllH, &QPushButton::clicked, this, [this] {
        if (MenuNode *node = selectedNode())
            m_model.applyHeightToAll(node->rec.height);
    });
    connect(btnApplyToAllW, &QPushButton::clicked, this, [this] {
        if (MenuNode *node = selectedNode())
            m_model.applyWidthToAll(node->rec.width);
    });

    auto *grid = new QGridLayout(group);
    grid->addWidget(lblCaption, 0, 0);
    grid->addWidget(txtCaption, 0, 1, 1, 2);
    grid->addWidget(lblLink, 1, 0);
    grid->addWidget(txtLink, 1, 1, 1, 2);
    grid->addWidget(lblHeight, 2, 0);
    grid->addWidget(spinHeight, 2, 1);
    grid->addWidget(btnApplyToAllH, 2, 2);
    grid->addWidget(lblWidth, 3, 0);
    grid->addWidget(spinWidth, 3, 1);
    grid->addWidget(btnApplyToAllW, 3, 2);
    grid->setRowStretch(4, 1);

    auto *tree = new QVBoxLayout;
    tree->addWidget(lblMenu);
    tree->addWidget(tvMenu, 1);
    auto *adds = new QVBoxLayout;
    adds->addWidget(btnAddRootItem);
    adds->addWidget(btnAddSubItem);
    adds->addWidget(btnAddSibling);
    adds->addWidget(btnDeleteItem);
    adds->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(tree, 1);
    layout->addLayout(adds);
    layout->addWidget(group, 1);
    return page;
}

QWidget *TfrmDHTMLMenu::buildColorsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsColors"));
    // No default entry, because defaultText is empty, plus a "Custom Color" entry and the system
    // colours, so a picker never offers "no colour".
    const TColorPickerButton::Options pickerOptions{QString(), QStringLiteral("Custom Color"), true};
    const QStringList rows = {QStringLiteral("Background Color:"), QStringLiteral("MouseOver Background Color:"),
                              QStringLiteral("Font Color:"), QStringLiteral("MouseOver Font Color:"),
                              QStringLiteral("Border Color:")};
    // Paired index by index with rows, which gives object names such as cpbMainBG and txtMainBG.
    const char *suffixes[] = {"BG", "MOBG", "Font", "FontMO", "Border"};

    const auto buildGroup = [&](const QString &title, const char *prefix, TColorPickerButton **pickers,
                                QLineEdit **boxes) {
        auto *group = new QGroupBox(title, page);
        // Object names come out as grpMainColors and grpSubColors.
        group->setObjectName(QStringLiteral("grp%1Colors").arg(QString::fromLatin1(prefix)));
        group->setAccessibleName(title.trimmed());
        auto *grid = new QGridLayout(group);
        // Row 0 holds only the "Hex" heading above column 2, so the colour rows are 1 to 5.
        grid->addWidget(new QLabel(QStringLiteral("Hex"), group), 0, 2);
        for (int i = 0; i < 5; ++i) {
            const QString suffix = QString::fromLatin1(suffixes[i]);
            // chopped(1) drops the trailing colon, giving accessible names such as "Main
            // Background Color".
            const QString accessible = QString::fromLatin1(prefix) + QLatin1Char(' ') + rows.at(i).chopped(1);
            auto *picker = new TColorPickerButton(pickerOptions, group);
            picker->setObjectName(QStringLiteral("cpb") + QString::fromLatin1(prefix) + suffix);
            picker->setAccessibleName(accessible);
            auto *box = new QLineEdit(group);
            box->setObjectName(QStringLiteral("txt") + QString::fromLatin1(prefix) + suffix);
            box->setAccessibleName(accessible + QStringLiteral(" hex"));
            // Six characters: one RRGGBB hex value with no prefix.
            box->setMaxLength(6);
            auto *l = new QLabel(rows.at(i), group);
            l->setBuddy(picker);
            grid->addWidget(l, i + 1, 0);
            grid->addWidget(picker, i + 1, 1);
            grid->addWidget(box, i + 1, 2);
            // colorPicked fires only when the user picks from the menu, not on setColor, so code
            // that calls setColor must refresh the sample and the hex boxes itself.
            connect(picker, &TColorPickerButton::colorPicked, this, &TfrmDHTMLMenu::colorButtonChanged);
            // textEdited, not textChanged, fires only for user typing, so fillHexBoxes can setText
            // without feeding back into hexEdited.
            connect(box, &QLineEdit::textEdited, this, [this, box, picker] { hexEdited(box, picker); });
            pickers[i] = picker;
            boxes[i] = box;
        }
        return group;
    };

    // Filled by buildGroup in the order of suffixes: background, mouse-over background, font,
    // mouse-over font, border.
    TColorPickerButton *main[5];
    QLineEdit *mainHex[5];
    TColorPickerButton *sub[5];
    QLineEdit *subHex[5];
    auto *mainGroup = buildGroup(QStringLiteral("Main Menu Colors "), "Main", main, mainHex);
    auto *subGroup = buildGroup(QStringLiteral("Sub Menu Colors"), "Sub", sub, subHex);
    cpbMainBG = main[0], cpbMainMOBG = main[1], cpbMainFont = main[2], cpbMainFontMO = main[3], cpbMainBorder = main[4];
    txtMainBG = mainHex[0], txtMainMOBG = mainHex[1], txtMainFont = mainHex[2], txtMainFontMO = mainHex[3],
    txtMainBorder = mainHex[4];
    cpbSubBG = sub[0], cpbSubMOBG = sub[1], cpbSubFont = sub[2], cpbSubFontMO = sub[3], cpbSubBorder = sub[4];
    txtSubBG = subHex[0], txtSubMOBG = subHex[1], txtSubFont = subHex[2], txtSubFontMO = subHex[3],
    txtSubBorder = subHex[4];

    btnCopyMain = named(new QPushButton(QStringLiteral(">> Copy Main >>"), subGroup), "btnCopyMain",
                        QStringLiteral("Copy main colors"));
    // The layout is the QGridLayout that buildGroup created; row 6 sits below the five colour rows
    // and spans all three columns.
    static_cast<QGridLayout *>(subGroup->layout())->addWidget(btnCopyMain, 6, 0, 1, 3);
    connect(btnCopyMain, &QPushButton::clicked, this, &TfrmDHTMLMenu::copyMain);

    pnlSample = new TMenuColorSample(page);
    auto *groups = new QHBoxLayout;
    groups->addWidget(mainGroup);
    groups->addWidget(subGroup);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(groups);
    layout->addWidget(label("lblSample", QStringLiteral("Menu Color Sample:"), pnlSample, page));
    layout->addWidget(pnlSample);
    layout->addStretch();
    return page;
}

QWidget *TfrmDHTMLMenu::buildOptionsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tsOptions"));
    // Default options supply the starting spin values; the constructor's setOptions call sets
    // every control again afterwards.
    const MenuOptions d;

    auto *general = named(new QGroupBox(QStringLiteral("General "), page), "grpGeneral", QStringLiteral("General"));
    optMenuH = named(new QRadioButton(QStringLiteral("Horizontal"), general), "optMenuH", QStringLiteral("Horizontal"));
    optMenuV = named(new QRadioButton(QStringLiteral("Vertical"), general), "optMenuV", QStringLiteral("Vertical"));
    // The two radio buttons share one parent widget, which makes them mutually exclusive and lets
    // them fill one grid cell with one label.
    auto *menuType = new QWidget(general);
    menuType->setObjectName(QStringLiteral("pnlMenuType"));
    auto *typeRow = new QHBoxLayout(menuType);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(optMenuH);
    typeRow->addWidget(optMenuV);
    cboMenuTextAlign =
        firstChosenList("cboMenuTextAlign", QStringLiteral("Menu Text Alignment"), MenuTextAlignNames(), general);
    cboAlignHorizontal =
        firstChosenList("cboAlignHorizontal", QStringLiteral("Horizontal Alignment"), MenuHorizontalAlignNames(), general);
    cboAlignVertical =
        firstChosenList("cboAlignVertical", QStringLiteral("Vertical Alignment"), MenuVerticalAlignNames(), general);
    spinMenuTop = unboundedSpin("spinMenuTop", QStringLiteral("Menu Top"), d.menuTop, general);
    spinMenuLeft = unboundedSpin("spinMenuLeft", QStringLiteral("Menu Left"), d.menuLeft, general);
    spinLeftPadding = unboundedSpin("spinLeftPadding", QStringLiteral("Left Padding"), d.leftPadding, general);
    spinTopPadding = unboundedSpin("spinTopPadding", QStringLiteral("Top Padding"), d.topPadding, general);
    // Unlike the other spin boxes, border width and font size are bounded, from 0 to their maxima.
    spinBorderWidth =
        spinBox("spinBorderWidth", QStringLiteral("Border Width"), 0, MaxBorderWidth, d.borderWidth, general);
    auto *grid = new QGridLayout(general);
    // Puts a buddied label in column 0 and its control in column 1 of row r.
    const auto row = [&](int r, const char *name, const QString &text, QWidget *control) {
        grid->addWidget(label(name, text, control, general), r, 0);
        grid->addWidget(control, r, 1);
    };
    row(0, "lblMenuType", QStringLiteral("Menu Type:"), menuType);
    row(1, "lblMenuTextAlign", QStringLiteral("Menu Text Alignment:"), cboMenuTextAlign);
    row(2, "lblAlignHorizontal", QStringLiteral("Horizontal Alignment:"), cboAlignHorizontal);
    row(3, "lblAlignVertical", QStringLiteral("Vertical Alignment:"), cboAlignVertical);
    row(4, "lblMenuTop", QStringLiteral("Menu Top:"), spinMenuTop);
    row(5, "lblMenuLeft", QStringLiteral("Menu Left:"), spinMenuLeft);
    row(6, "lblLeftPadding", QStringLiteral("Left Padding:"), spinLeftPadding);
    row(7, "lblTopPadding", QStringLiteral("Top Padding:"), spinTopPadding);
    row(8, "lblBorderWidth", QStringLiteral("Border Width:"), spinBorderWidth);

    auto *unfold = named(new QGroupBox(QStringLiteral("Sub Menus Unfold On "), page), "grpUnfold",
                         QStringLiteral("Sub Menus Unfold On"));
    // Radio buttons placed in the same group box exclude each other, so exactly one unfold mode
    // and one arrow style can be checked.
    optOnMouseOver =
        named(new QRadioButton(QStringLiteral("OnMouseOver"), unfold), "optOnMouseOver", QStringLiteral("OnMouseOver"));
    optOnClick = named(new QRadioButton(QStringLiteral("OnClick"), unfold), "optOnClick", QStringLiteral("OnClick"));
    auto *unfoldRow = new QHBoxLayout(unfold);
    unfoldRow->addWidget(optOnMouseOver);
    unfoldRow->addWidget(optOnClick);

    auto *font =
        named(new QGroupBox(QStringLiteral("Menu Item Font"), page), "grpFont", QStringLiteral("Menu Item Font"));
    txtFontName = named(new QLineEdit(font), "txtFontName", QStringLiteral("Font Name"));
    btnBrowseFont = named(new QPushButton(QStringLiteral("..."), font), "btnBrowseFont", QStringLiteral("Choose font"));
    spinFontSize = spinBox("spinFontSize", QStringLiteral("Font Size"), 0, MaxFontSize, d.fontSize, font);
    chkBold = named(new QCheckBox(QStringLiteral("Bold"), font), "chkBold", QStringLiteral("Bold"));
    chkItalic = named(new QCheckBox(QStringLiteral("Italic"), font), "chkItalic", QStringLiteral("Italic"));
    connect(btnBrowseFont, &QPushButton::clicked, this, &TfrmDHTMLMenu::browseFont);
    auto *fontGrid = new QGridLayout(font);
    fontGrid->addWidget(label("lblFontName", QStringLiteral("Font Name:"), txtFontName, font), 0, 0);
    fontGrid->addWidget(txtFontName, 0, 1);
    fontGrid->addWidget(btnBrowseFont, 0, 2);
    fontGrid->addWidget(label("lblFontSize", QStringLiteral("Font Size:"), spinFontSize, font), 1, 0);
    fontGrid->addWidget(spinFontSize, 1, 1);
    auto *styles = new QHBoxLayout;
    styles->addWidget(chkBold);
    styles->addWidget(chkItalic);
    fontGrid->addLayout(styles, 2, 1);

    auto *arrows =
        named(new QGroupBox(QStringLiteral("Menu Arrows "), page), "grpArrows", QStringLiteral("Menu Arrows"));
    optArrowNone =
        named(new QRadioButton(QStringLiteral("No Arrows"), arrows), "optArrowNone", QStringLiteral("No Arrows"));
    optArrowLight = named(new QRadioButton(QStringLiteral("Light Arrows"), arrows), "optArrowLight",
                          QStringLiteral("Light Arrows"));
    optArrowDark =
        named(new QRadioButton(QStringLiteral("Dark Arrows"), arrows), "optArrowDark", QStringLiteral("Dark Arrows"));
    auto *arrowRow = new QHBoxLayout(arrows);
    arrowRow->addWidget(optArrowNone);
    arrowRow->addWidget(optArrowLight);
    arrowRow->addWidget(optArrowDark);

    // These two check boxes sit directly on the page, outside any group box.
    chkKeepHighlighted = named(new QCheckBox(QStringLiteral("Keep Selected Path Highlighted"), page),
                               "chkKeepHighlighted", QStringLiteral("Keep Selected Path Highlighted"));
    chkBorderBetween = named(new QCheckBox(QStringLiteral("Border Between Menu Items"), page), "chkBorderBetween",
                             QStringLiteral("Border Between Menu Items"));

    auto *right = new QVBoxLayout;
    right->addWidget(unfold);
    right->addWidget(font);
    right->addWidget(arrows);
    right->addWidget(chkKeepHighlighted);
    right->addWidget(chkBorderBetween);
    right->addStretch();
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(general);
    layout->addLayout(right);
    return page;
}

// ---- Options ---------------------------------------------------------------

MenuOptions TfrmDHTMLMenu::options() const
{
    // Colours are read from the pickers, not the hex boxes; a typed hex value reaches the options
    // only through hexEdited's setColor.
    MenuOptions o;
    o.mainBG = cpbMainBG->color();
    o.mainMOBG = cpbMainMOBG->color();
    o.mainFont = cpbMainFont->color();
    o.mainFontMO = cpbMainFontMO->color();
    o.mainBorder = cpbMainBorder->color();
    o.subBG = cpbSubBG->color();
    o.subMOBG = cpbSubMOBG->color();
    o.subFont = cpbSubFont->color();
    o.subFontMO = cpbSubFontMO->color();
    o.subBorder = cpbSubBorder->color();
    o.vertical = optMenuV->isChecked();
    // Alignments are kept as list indexes, which setOptions restores by index.
    o.textAlign = cboMenuTextAlign->currentIndex();
    o.horzAlign = cboAlignHorizontal->currentIndex();
    o.vertAlign = cboAlignVertical->currentIndex();
    o.menuTop = spinMenuTop->value();
    o.menuLeft = spinMenuLeft->value();
    o.leftPadding = spinLeftPadding->value();
    o.topPadding = spinTopPadding->value();
    o.borderWidth = spinBorderWidth->value();
    o.unfoldOnClick = optOnClick->isChecked();
    o.fontName = txtFontName->text();
    o.fontSize = spinFontSize->value();
    o.bold = chkBold->isChecked();
    o.italic = chkItalic->isChecked();
    // Light and None are tested first; any other state counts as dark arrows.
    o.arrows = optArrowLight->isChecked()  ? MenuOptions::LightArrows
               : optArrowNone->isChecked() ? MenuOptions::NoArrows
                                           : MenuOptions::DarkArrows;
    o.keepHighlighted = chkKeepHighlighted->isChecked();
    o.borderBetween = chkBorderBetween->isChecked();
    return o;
}

void TfrmDHTMLMenu::setOptions(const MenuOptions &o)
{
    // setColor emits no signal, which is why fillHexBoxes and repaintSample are called explicitly
    // afterwards.
    cpbMainBG->setColor(o.mainBG);
    cpbMainMOBG->setColor(o.mainMOBG);
    cpbMainFont->setColor(o.mainFont);
    cpbMainFontMO->setColor(o.mainFontMO);
    cpbMainBorder->setColor(o.mainBorder);
    cpbSubBG->setColor(o.subBG);
    cpbSubMOBG->setColor(o.subMOBG);
    cpbSubFont->setColor(o.subFont);
    cpbSubFontMO->setColor(o.subFontMO);
    cpbSubBorder->setColor(o.subBorder);
    fillHexBoxes();
    // repaintSample reads options() before the controls below are set, but the sample paints only
    // colour fields, and those were set just above.
    repaintSample();
    (o.vertical ? optMenuV : optMenuH)->setChecked(true);
    cboMenuTextAlign->setCurrentIndex(o.textAlign);
    cboAlignHorizontal->setCurrentIndex(o.horzAlign);
    cboAlignVertical->setCurrentIndex(o.vertAlign);
    // setValue clamps to each box's range, so a border width or font size above its maximum shows
    // as that maximum.
    spinMenuTop->setValue(o.menuTop);
    spinMenuLeft->setValue(o.menuLeft);
    spinLeftPadding->setValue(o.leftPadding);
    spinTopPadding->setValue(o.topPadding);
    spinBorderWidth->setValue(o.borderWidth);
    (o.unfoldOnClick ? optOnClick : optOnMouseOver)->setChecked(true);
    txtFontName->setText(o.fontName);
    spinFontSize->setValue(o.fontSize);
    chkBold->setChecked(o.bold);
    chkItalic->setChecked(o.italic);
    (o.arrows == MenuOptions::LightArrows ? optArrowLight
     : o.arrows == MenuOptions::NoArrows  ? optArrowNone
                                          : optArrowDark)
        ->setChecked(true);
    chkKeepHighlighted->setChecked(o.keepHighlighted);
    chkBorderBetween->setChecked(o.borderBetween);
}

// ---- The tree and the item controls ----------------------------------------

QTreeWidgetItem *TfrmDHTMLMenu::treeItem(const MenuNode *node) const
{
    // Depth-first linear search over every item; returns null when no item carries the node.
    for (QTreeWidgetItemIterator it(tvMenu); *it; ++it)
        if (nodeOf(*it) == node)
            return *it;
    return nullptr;
}

MenuNode *TfrmDHTMLMenu::selectedNode() const
{
    return nodeOf(tvMenu->currentItem());
}

void TfrmDHTMLMenu::addItem(MenuNode *node, bool scroll)
{
    // A null node means the model added nothing, so only the enabled states are refreshed.
    if (!node) {
        refreshItemControls();
        return;
    }
    auto *item = new QTreeWidgetItem(QStringList(node->text));
    // The record's address rides in UserRole so nodeOf can find it from the item.
    item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(node)));
    // A node whose parent has no tree item is added at the top level.
    if (QTreeWidgetItem *parent = node->parent ? treeItem(node->parent) : nullptr) {
        parent->addChild(item);
        // The parent is expanded so the new child is visible.
        parent->setExpanded(true);
    } else {
        tvMenu->addTopLevelItem(item);
    }
    if (scroll)
        tvMenu->scrollToItem(item);
    // Selecting the new item fires currentItemChanged, which loads its fields into the controls.
    tvMenu->setCurrentItem(item);
    refreshItemControls();
    // The caption is focused and selected so typing replaces the new item's text at once.
    txtCaption->setFocus();
    txtCaption->selectAll();
}

void TfrmDHTMLMenu::rebuildTree()
{
    // Clearing deletes every item, and with them every stored pointer, before the tree is rebuilt
    // from the model.
    tvMenu->clear();
    // Held in a std::function so the lambda can call itself for each level of children.
    std::function<void(const std::vector<std::unique_ptr<MenuNode>> &, QTreeWidgetItem *)> add =
        [&](const std::vector<std::unique_ptr<MenuNode>> &level, QTreeWidgetItem *parent) {
            for (const auto &node : level) {
                auto *item = new QTreeWidgetItem(QStringList(node->text));
                item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(node.get())));
                if (parent)
                    parent->addChild(item);
                else
                    tvMenu->addTopLevelItem(item);
                // Children are added right after their parent, so the tree follows the model's
                // order at every depth.
                add(node->children, item);
            }
        };
    add(m_model.roots(), nullptr);
    // The whole menu is shown expanded after open, and refreshItemControls adapts the controls to
    // the new current item.
    tvMenu->expandAll();
    refreshItemControls();
}

void TfrmDHTMLMenu::refreshItemControls()
{
    MenuNode *node = selectedNode();
    const bool selected = node != nullptr;
    btnAddSubItem->setEnabled(selected);
    btnAddSibling->setEnabled(selected);
    btnDeleteItem->setEnabled(selected);

    // While raised, the setText and setValue calls below do not write back into the record through
    // captionChanged, linkChanged or dimensionChanged.
    m_loading = true;
    // The model decides for each node whether height and width apply; when they do not, their
    // boxes, labels and Apply buttons are disabled.
    const bool height = selected && m_model.heightApplies(node);
    const bool width = selected && m_model.widthApplies(node);
    for (QWidget *w : {static_cast<QWidget *>(lblCaption), static_cast<QWidget *>(txtCaption),
                       static_cast<QWidget *>(lblLink), static_cast<QWidget *>(txtLink)})
        w->setEnabled(selected);
    for (QWidget *w : {static_cast<QWidget *>(lblHeight), static_cast<QWidget *>(spinHeight),
                       static_cast<QWidget *>(btnApplyToAllH)})
        w->setEnabled(height);
    for (QWidget *w :
         {static_cast<QWidget *>(lblWidth), static_cast<QWidget *>(spinWidth), static_cast<QWidget *>(btnApplyToAllW)})
        w->setEnabled(width);
    // With nothing selected, the controls keep their last text but stay disabled.
    if (selected) {
        txtCaption->setText(node->text);
        txtLink->setText(node->rec.link);
        // A dimension that does not apply shows 0; the record keeps its value.
        spinHeight->setValue(height ? node->rec.height : 0);
        spinWidth->setValue(width ? node->rec.width : 0);
    }
    m_loading = false;
}

void TfrmDHTMLMenu::captionChanged(const QString &text)
{
    MenuNode *node = selectedNode();
    if (m_loading || !node)
        return;
    // The record and the tree item change together as the user types; currentItem is non-null here
    // because selectedNode returned a node.
    node->text = text;
    tvMenu->currentItem()->setText(0, text);
}

void TfrmDHTMLMenu::linkChanged(const QString &text)
{
    MenuNode *node = selectedNode();
    if (m_loading || !node)
        return;
    node->rec.link = text;
}

void TfrmDHTMLMenu::dimensionChanged(bool height)
{
    MenuNode *node = selectedNode();
    QSpinBox *box = height ? spinHeight : spinWidth;
    // A disabled box shows 0 for a dimension that does not apply, and that 0 must never reach the
    // record.
    if (m_loading || !node || !box->isEnabled())
        return;
    (height ? node->rec.height : node->rec.width) = box->value();
}

void TfrmDHTMLMenu::deleteItem()
{
    MenuNode *node = selectedNode();
    if (!node)
        return;
    QTreeWidgetItem *item = tvMenu->currentItem();
    // The tree item goes first, so that nothing shown points at a released record.
    m_loading = true;
    delete item;
    m_loading = false;
    m_model.remove(node);
    // Reloads the controls for whatever item became current, or disables them if none remains.
    refreshItemControls();
}

// ---- Font and colours ------------------------------------------------------

void TfrmDHTMLMenu::browseFont()
{
    bool ok = false;
    // Starts from Tahoma, offers only scalable fonts, and uses Qt's own dialog rather than the
    // platform one.
    const QFont font = QFontDialog::getFont(&ok, QFont(QStringLiteral("Tahoma")), this, QStringLiteral("Font"),
                                            QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
    if (!ok)
        return;
    chkBold->setChecked(font.bold());
    chkItalic->setChecked(font.italic());
    txtFontName->setText(font.family());
    // pointSize() is -1 for a font sized in pixels; the size box then keeps its value.
    if (font.pointSize() > 0)
        spinFontSize->setValue(font.pointSize());
}

void TfrmDHTMLMenu::colorButtonChanged()
{
    // Called only for menu picks; the sample and all ten hex boxes then follow the new colour.
    repaintSample();
    fillHexBoxes();
}

void TfrmDHTMLMenu::hexEdited(QLineEdit *box, TColorPickerButton *button)
{
    // The other boxes and the sample wait until a colour button changes, so typing
    // is never interrupted.
    button->setColor(MenuColorFromHex(box->text()));
}

void TfrmDHTMLMenu::fillHexBoxes()
{
    // Each hex box paired with its picker, main colours first, then sub colours.
    const std::pair<QLineEdit *, TColorPickerButton *> pairs[] = {
        {txtMainBG, cpbMainBG},         {txtMainMOBG, cpbMainMOBG},     {txtMainFont, cpbMainFont},
        {txtMainFontMO, cpbMainFontMO}, {txtMainBorder, cpbMainBorder}, {txtSubBG, cpbSubBG},
        {txtSubMOBG, cpbSubMOBG},       {txtSubFont, cpbSubFont},       {txtSubFontMO, cpbSubFontMO},
        {txtSubBorder, cpbSubBorder},
    };
    for (const auto &[box, button] : pairs)
        box->setText(MenuColorHex(button->color()));
}

void TfrmDHTMLMenu::copyMain()
{
    // Copies the five main colours onto the sub pickers; setColor is silent, so the refreshes
    // below are explicit.
    cpbSubBG->setColor(cpbMainBG->color());
    cpbSubMOBG->setColor(cpbMainMOBG->color());
    cpbSubFont->setColor(cpbMainFont->color());
    cpbSubFontMO->setColor(cpbMainFontMO->color());
    cpbSubBorder->setColor(cpbMainBorder->color());
    repaintSample();
    fillHexBoxes();
}

void TfrmDHTMLMenu::repaintSample()
{
    pnlSample->setColors(options());
}

// ---- The buttons at the foot -----------------------------------------------

bool TfrmDHTMLMenu::fillTemplate(QString &text)
{
    // When the template cannot be loaded, the path is reported and false stops both OK and
    // Preview.
    const QString path = MenuTemplatePath();
    QString templateText;
    if (!LoadMenuTemplate(path, templateText)) {
        prompts().message(AppTitle, QStringLiteral("Data File not found\n\n") + path, PromptIcon::None,
                          PromptButtons::Ok, this);
        return false;
    }
    // The script is built from the template text, every menu record and the current options.
    text = FillMenuTemplate(templateText, m_model, options());
    return true;
}

void TfrmDHTMLMenu::okClicked()
{
    // Without the template there is no script: the design stays open rather than being
    // closed as a success with nothing to insert.
    QString script;
    if (!fillTemplate(script))
        return;
    // The notice shows until the user ticks "Don't show" and the setting is written to the
    // settings file.
    if (!SettingsKeys::PromptsDHTMLMenuNote.read(IniFileName)) {
        TfrmPromptChoice notice(this);
        notice.setWindowTitle(QStringLiteral("Please Note"));
        notice.setAccessibleName(QStringLiteral("Please Note"));
        notice.lblPrompt->setText(QStringLiteral("Be sure to remove all old code before inserting new code\n"
                                                 "if you are updating an existing menu."));
        notice.lblPrompt->setMinimumHeight(60);
        // The choice prompt is reused as a plain notice: both choice buttons are hidden and Cancel
        // becomes OK, so only the check box's state matters after exec.
        notice.btnOne->hide();
        notice.btnTwo->hide();
        notice.btnCancel->setText(QStringLiteral("OK"));
        notice.btnCancel->show();
        notice.btnCancel->setDefault(true);
        notice.chkDontShow->setText(QStringLiteral("Don't show this message again"));
        notice.chkDontShow->show();
        notice.exec();
        // A failed write is reported but does not stop the insert; the notice will simply show
        // again next time.
        if (notice.chkDontShow->isChecked() && !SettingsKeys::PromptsDHTMLMenuNote.write(IniFileName, true))
            prompts().message(AppTitle, QStringLiteral("The settings file could not be written:\n\n") + IniFileName,
                              PromptIcon::Warning, PromptButtons::Ok, this);
    }
    // The script is kept in m_result before the dialog accepts.
    m_result = script;
    accept();
}

void TfrmDHTMLMenu::previewClicked()
{
    // Preview needs at least one menu item.
    if (m_model.isEmpty()) {
        prompts().message(QStringLiteral("Error"),
                          QStringLiteral("You have not defined any menu items, please do so before previewing."),
                          PromptIcon::Information, PromptButtons::Ok, this);
        return;
    }
    QString script;
    if (!fillTemplate(script))
        return;
    QString error;
    // Writes a preview page into the temp folder; an empty path means failure, with the reason in
    // error.
    const QString page = WriteMenuPreview(AppPaths::tempFolder(), script, &error);
    if (page.isEmpty()) {
        prompts().message(AppTitle, QStringLiteral("The preview could not be written:\n\n") + error,
                          PromptIcon::Warning, PromptButtons::Ok, this);
        return;
    }
    // The written page is opened through ShellOpen.
    ShellOpen(page, this);
}

void TfrmDHTMLMenu::setMenuFile(const QString &path)
{
    m_menuFile = path;
    // The file path is appended to the fixed caption.
    setWindowTitle(kCaption + QStringLiteral(" - ") + path);
    // Called once the design was saved to the file or read from it.
    m_savedDesign = WriteMenuFile(m_model, options());
}

bool TfrmDHTMLMenu::hasUnsavedChanges() const
{
    // A menu without items cannot be saved, so there is nothing to ask about.
    return !m_model.isEmpty() && WriteMenuFile(m_model, options()) != m_savedDesign;
}

bool TfrmDHTMLMenu::confirmDiscard()
{
    // Hands DesignerChanges the unsaved-changes test and the save action; a true result means the
    // caller may go on.
    return DesignerChanges::confirmDiscard(
        this, [this] { return hasUnsavedChanges(); }, [this] { saveClicked(); });
}

// Cancel, Escape and closing the window all reach this override through QDialog, so each asks
// before discarding changes.
void TfrmDHTMLMenu::reject()
{
    if (confirmDiscard())
        QDialog::reject();
}

void TfrmDHTMLMenu::saveClicked()
{
    if (m_model.isEmpty()) {
        prompts().message(QStringLiteral("No Items to Save"),
                          QStringLiteral("You must have menus items specified before saving."), PromptIcon::Information,
                          PromptButtons::Ok, this);
        return;
    }
    const QString proposed =
        m_menuFile.isEmpty() ? CurrentWorkingFolder() + QStringLiteral("Untitled.mnu") : m_menuFile;
    const QString path =
        commandDialogs().saveFileName(this, QStringLiteral("Save Menu"), proposed, kFilter, {QStringLiteral("mnu")});
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    // The records carry the names the file gives them.
    m_model.assignNames();
    QString error;
    if (!SaveMenuFile(path, m_model, options(), &error)) {
        prompts().message(AppTitle,
                          QStringLiteral("The menu could not be saved:\n\n") + path + QStringLiteral("\n\n") + error,
                          PromptIcon::Warning, PromptButtons::Ok, this);
        return;
    }
    // Only after a successful write does the path become the menu file and the snapshot get
    // refreshed.
    setMenuFile(path);
}

void TfrmDHTMLMenu::openClicked()
{
    // Unsaved changes are settled before anything is replaced.
    if (!confirmDiscard())
        return;
    const QStringList chosen =
        commandDialogs().openFileNames(this, QStringLiteral("Open Menu"), CurrentWorkingFolder(), kFilter, false);
    if (chosen.isEmpty())
        return;
    // Only the first chosen path is used.
    const QString path = chosen.first();
    MenuFileRead read = LoadMenuFile(path);
    if (!read.ok) {
        prompts().message(
            AppTitle, QStringLiteral("The menu could not be opened:\n\n") + path + QStringLiteral("\n\n") + read.error,
            PromptIcon::Warning, PromptButtons::Ok, this);
        return;
    }
    // The tree's items point at the current records, which takeItemsFrom replaces, so the tree is
    // cleared first to leave no item pointing at a released record.
    tvMenu->clear();
    m_model.takeItemsFrom(read.design.model);
    // Options come before the tree rebuild, and setMenuFile comes last so its snapshot covers both
    // the loaded records and the loaded options.
    setOptions(read.design.options);
    rebuildTree();
    setMenuFile(path);
}

bool ExecuteDHTMLMenu(QString &text)
{
    QString result;
    // No setup is needed; the result is copied only in the second callback.
    const bool ok = DialogSupport::runDialog<TfrmDHTMLMenu>([](TfrmDHTMLMenu &) {},
                                                            [&](TfrmDHTMLMenu &form) { result = form.resultText(); });
    // text is assigned whatever the outcome; result keeps its empty starting value unless the
    // second callback ran.
    text = result;
    return ok;
}

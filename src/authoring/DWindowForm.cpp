/*
 * The DHTML window designer's main window. The left tabs hold one control per property, created
 * from the property table and found in m_controls by key, and values() and setValues convert
 * between these controls and a Values map. Each user change restarts a short single-shot timer
 * whose RefreshPreview rebuilds the script, shows it, writes it into a temporary preview folder
 * and reloads the preview. New and Open read a whole design before applyDesign loads it; saving
 * writes the design, its script and the shipped companion files. m_loading keeps programmatic
 * changes from refreshing, m_saved is the snapshot isChanged compares against, and a static list
 * tracks open designers for the entry points.
 */
#include "authoring/DWindowForm.h"

#include "authoring/ColorPanel.h"
#include "authoring/DWindowFontForm.h"
#include "authoring/DesignerChanges.h"
#include "authoring/EditTextForm.h"
#include "core/DocumentFiles.h"
#include "core/FileWrite.h"
#include "core/TextCodec.h"
#include "platform/AppPaths.h"
#include "platform/Prompts.h"
#include "shell/CommandDialogs.h"
#include "shell/GeneralUtils.h"
#include "shell/tsEditorConst.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QVBoxLayout>

using namespace DWindow;

namespace
{

const QString Caption = QStringLiteral("DHTML Window Designer");
const QString UntitledName = QStringLiteral("[Untitled]");
const QString DesignFilter = QStringLiteral("DHTML Window Designer Files (*.dwd)|*.dwd");
const QString ImageFilter =
    QStringLiteral("Image Files (*.bmp;*.gif;*.jpg;*.jpeg;*.png)|*.bmp;*.gif;*.jpg;*.jpeg;*.png");

// Open designers, held as QPointers, so an entry turns null once its window is deleted. The
// destructor also removes its own entry and any null ones.
QList<QPointer<TfrmDwindow>> &designers()
{
    static QList<QPointer<TfrmDwindow>> list;
    return list;
}

// Empty unless set. A designer built while it is empty has no preview widget, only the status
// line.
DWindowPreviewFactory &previewFactory()
{
    static DWindowPreviewFactory factory;
    return factory;
}

// CR LF is first folded to LF, so line breaks already in CR LF do not become CR CR LF. For example
// "a\r\nb\nc" gives "a\r\nb\r\nc".
QString crlf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

} // namespace

// The factory is read in buildRightPages, so only designers constructed afterwards use the new
// one.
void setDWindowPreviewFactory(DWindowPreviewFactory factory)
{
    previewFactory() = std::move(factory);
}

const DWindowPreviewFactory &dWindowPreviewFactory()
{
    return previewFactory();
}

// A top-level window with no parent, deleted when it closes. The owner only positions it: (320,
// 245) is half of 640×490, so the window is centred on the owner's frame.
TfrmDwindow::TfrmDwindow(QWidget *owner) : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("frmDwindow"));
    setAccessibleName(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(640, 490);
    resize(640, 490);
    if (owner) {
        const QRect area = owner->frameGeometry();
        move(area.center() - QPoint(320, 245));
    }
    // Debounce: every change restarts the timer. A burst of edits therefore gives one refresh, 500
    // ms after the last edit.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(500);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TfrmDwindow::RefreshPreview);

    buildMenus();
    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);
    pcProperties = new QTabWidget(splitter);
    pcProperties->setObjectName(QStringLiteral("pcProperties"));
    pcProperties->setAccessibleName(QStringLiteral("Properties"));
    pcProperties->setMinimumWidth(289);
    pcMain = new QTabWidget(splitter);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setAccessibleName(QStringLiteral("Design"));
    // Narrow tabs, so each row of page names fits its side of the 640-pixel window.
    for (QTabWidget *pages : {pcProperties, pcMain})
        pages->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    // Extra width goes to the right-hand design pages, and the property pages keep their minimum.
    splitter->setStretchFactor(1, 1);
    buildPages();
    buildRightPages();
    // 289 + 351 = 640, the window's starting width.
    splitter->setSizes({289, 351});

    // setValues fires the controls' change signals. With m_loading set, propertyChanged does not
    // start the timer for them.
    m_loading = true;
    setValues(defaultValues());
    m_loading = false;
    // The snapshot is taken from the loaded controls, so a fresh window reports no changes.
    m_saved = values();
    m_fileName = UntitledName;
    m_untitled = true;
    pcProperties->setCurrentIndex(0);
    updateCaption();
    updateHowTo();
    // A failure here only shows a message in the status line. Refreshes then still fill the script
    // page but write no preview files.
    preparePreviewFolder();
    designers().append(this);
}

// Deletion can follow closeEvent while the name box still emits editingFinished on losing focus,
// so its connections to this window are cut first.
TfrmDwindow::~TfrmDwindow()
{
    // The box loses the focus while the window goes: nothing of this window may answer then.
    if (QWidget *name = m_controls.value(QStringLiteral("aWindowName")))
        name->disconnect(this);
    designers().removeAll(this);
    designers().removeAll(nullptr);
}

// ---- Building the window ----------------------------------------------------------------

void TfrmDwindow::buildMenus()
{
    toolBar = addToolBar(QStringLiteral("Designer"));
    toolBar->setObjectName(QStringLiteral("tbDesigner"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    setContextMenuPolicy(Qt::NoContextMenu);

    // Each action gets an object name, so it can be found by name.
    auto make = [this](const QString &text, const char *name) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    actNew = make(QStringLiteral("&New"), "actNew");
    actOpen = make(QStringLiteral("&Open..."), "actOpen");
    actSave = make(QStringLiteral("&Save"), "actSave");
    actSaveAs = make(QStringLiteral("Save &As..."), "actSaveAs");
    actExit = make(QStringLiteral("E&xit"), "actExit");
    // actPreview gets its triggered handler in buildRightPages, where it switches to the Preview
    // page.
    actPreview = make(QStringLiteral("&Preview"), "actPreview");
    actRefreshPreview = make(QStringLiteral("&Refresh Preview"), "actRefreshPreview");
    actPreviewInBrowser = make(QStringLiteral("Preview In Default Browser..."), "actPreviewInBrowser");
    connect(actNew, &QAction::triggered, this, [this] { New(); });
    connect(actOpen, &QAction::triggered, this, [this] { Open(); });
    connect(actSave, &QAction::triggered, this, [this] { Save(); });
    connect(actSaveAs, &QAction::triggered, this, [this] { SaveAs(); });
    // close() goes through closeEvent, which asks about unsaved changes.
    connect(actExit, &QAction::triggered, this, &QWidget::close);
    connect(actRefreshPreview, &QAction::triggered, this, &TfrmDwindow::RefreshPreview);
    connect(actPreviewInBrowser, &QAction::triggered, this, &TfrmDwindow::PreviewInDefaultBrowser);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addActions({actNew, actOpen, actSave, actSaveAs});
    file->addSeparator();
    file->addAction(actExit);
    QMenu *preview = menuBar()->addMenu(QStringLiteral("&Preview"));
    preview->setObjectName(QStringLiteral("mnuPreview"));
    preview->addActions({actPreview, actRefreshPreview, actPreviewInBrowser});

    toolBar->addAction(actNew);
    toolBar->addSeparator();
    toolBar->addAction(actOpen);
    toolBar->addSeparator();
    toolBar->addActions({actSave, actSaveAs});
    toolBar->addSeparator();
    toolBar->addActions({actRefreshPreview, actPreviewInBrowser});
}

// The property's kind picks the widget class. values() and setValues later tell the controls apart
// only by that class. Every kind not listed, including ImagePath, Text and Html, becomes a line
// edit. The key doubles as the object name and the m_controls key.
QWidget *TfrmDwindow::createControl(const Property &property, QWidget *parent)
{
    QWidget *control = nullptr;
    switch (property.kind) {
    case Kind::Colour: {
        auto *panel = new TColorPanel(parent);
        connect(panel, &TColorPanel::OnChangeColor, this, &TfrmDwindow::propertyChanged);
        control = panel;
        break;
    }
    case Kind::Integer: {
        auto *spin = new QSpinBox(parent);
        spin->setRange(property.minimum, property.maximum);
        // Each control's change signal goes to propertyChanged, which only starts the refresh
        // timer.
        connect(spin, &QSpinBox::valueChanged, this, &TfrmDwindow::propertyChanged);
        control = spin;
        break;
    }
    case Kind::Check: {
        auto *check = new QCheckBox(parent);
        connect(check, &QCheckBox::toggled, this, &TfrmDwindow::propertyChanged);
        control = check;
        break;
    }
    case Kind::BorderStyle:
    case Kind::Align:
    case Kind::FontStyle:
    case Kind::Movement: {
        auto *list = new QComboBox(parent);
        list->addItems(entries(property.kind));
        connect(list, &QComboBox::currentIndexChanged, this, &TfrmDwindow::propertyChanged);
        control = list;
        break;
    }
    default: {
        auto *edit = new QLineEdit(parent);
        // The window name box alone gets a validator and its own handlers. Its text changes go to
        // windowNameChanged instead of propertyChanged.
        if (property.key == QLatin1String("aWindowName")) {
            // Only a name the script can call: letters, digits, "_" and "$", no digit first.
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*")), edit));
            connect(edit, &QLineEdit::textChanged, this, &TfrmDwindow::windowNameChanged);
            // Checked once the user is done with it, never while typing.
            connect(edit, &QLineEdit::editingFinished, this, [this] {
                // Closing the window takes the focus from the box and emits editingFinished.
                // m_closing keeps that from raising a warning prompt while the window goes.
                if (!m_closing)
                    checkWindowName();
            });
        } else {
            connect(edit, &QLineEdit::textChanged, this, &TfrmDwindow::propertyChanged);
        }
        control = edit;
        break;
    }
    }
    control->setObjectName(property.key);
    m_controls.insert(property.key, control);
    return control;
}

// The key must name a property of the table: findProperty's result is used without a check. The
// control is created first and moved into a wrapper widget only for the kinds that get a button or
// a link.
void TfrmDwindow::addRow(QWidget *page, QFormLayout *form, const QString &key, const QString &label)
{
    const Property *property = findProperty(key);
    QWidget *control = createControl(*property, page);
    control->setAccessibleName(label);
    // A check box carries its label as its own text and takes a whole row.
    if (property->kind == Kind::Check) {
        static_cast<QCheckBox *>(control)->setText(label);
        form->addRow(control);
        return;
    }
    QWidget *field = control;
    // HTML boxes, image paths, Top and Left get a row widget with the box stretched and a button
    // or link beside it.
    if (property->kind == Kind::Html || property->kind == Kind::ImagePath || key == QLatin1String("aTop") ||
        key == QLatin1String("aLeft")) {
        field = new QWidget(page);
        auto *row = new QHBoxLayout(field);
        row->setContentsMargins(0, 0, 0, 0);
        control->setParent(field);
        row->addWidget(control, 1);
        if (property->kind == Kind::Html) {
            // An Html-kind key ending in "HTML" gets "Edit HTML", any other one "Edit Text".
            // mid(1) drops the leading "a", so aTitleBarHTML gives the object name
            // btnEditTitleBarHTML.
            const bool html = key.endsWith(QLatin1String("HTML"));
            auto *button = new QPushButton(html ? QStringLiteral("Edit HTML") : QStringLiteral("Edit Text"), field);
            button->setObjectName(QStringLiteral("btnEdit") + key.mid(1));
            button->setAccessibleName(button->text() + QLatin1Char(' ') + key.mid(1));
            connect(button, &QPushButton::clicked, this, [this, key] { editText(key); });
            row->addWidget(button);
        } else if (property->kind == Kind::ImagePath) {
            auto *button = new QPushButton(QStringLiteral("..."), field);
            button->setObjectName(QStringLiteral("btnBrowse") + key.mid(1));
            button->setAccessibleName(QStringLiteral("Browse ") + key.mid(1));
            button->setMaximumWidth(30);
            connect(button, &QPushButton::clicked, this, [this, key] { browseImage(key); });
            row->addWidget(button);
        } else {
            // Only aTop and aLeft reach this branch. The link sets their spin box to -1, and a
            // spin box whose minimum lies above -1 clamps to that minimum instead.
            auto *link = new QLabel(QStringLiteral("<a href=\"#\" style=\"color:blue\">Centered</a>"), field);
            link->setObjectName(QStringLiteral("lnkCentered") + key.mid(1));
            link->setAccessibleName(QStringLiteral("Centered ") + label);
            connect(link, &QLabel::linkActivated, this,
                    [this, key] { static_cast<QSpinBox *>(m_controls.value(key))->setValue(-1); });
            row->addWidget(link);
        }
    }
    form->addRow(label, field);
}

// Builds the four keys from the prefix, e.g. "Title" gives aTitleFontSize, cboTitleFontStyle,
// aTitleFontColor and aTitleFontFamily. editFont looks up the same names. The controls exist only
// so values() and setValues carry these properties.
void TfrmDwindow::addFontButton(QWidget *page, QVBoxLayout *layout, const QString &prefix)
{
    // The font's four controls are kept but never shown: the Font dialog edits them.
    auto *hidden = new QGroupBox(QStringLiteral("Font"), page);
    hidden->setObjectName(QStringLiteral("grp") + prefix + QStringLiteral("Font"));
    auto *form = new QFormLayout(hidden);
    addRow(hidden, form, QLatin1Char('a') + prefix + QStringLiteral("FontSize"), QStringLiteral("Size"));
    addRow(hidden, form, QStringLiteral("cbo") + prefix + QStringLiteral("FontStyle"), QStringLiteral("Style"));
    addRow(hidden, form, QLatin1Char('a') + prefix + QStringLiteral("FontColor"), QStringLiteral("Color"));
    addRow(hidden, form, QLatin1Char('a') + prefix + QStringLiteral("FontFamily"), QStringLiteral("Family"));
    hidden->hide();
    auto *button = new QPushButton(QStringLiteral("Font"), page);
    button->setObjectName(QStringLiteral("btn") + prefix + QStringLiteral("Font"));
    button->setAccessibleName(QStringLiteral("Font"));
    connect(button, &QPushButton::clicked, this, [this, prefix] { editFont(prefix); });
    auto *row = new QHBoxLayout;
    row->addWidget(button);
    row->addStretch(1);
    layout->addLayout(row);
}

// Lays out every property control across five tabs in a fixed order. View menu indexes 0 to 4 rely
// on that order. Each key must be created once; the assertion at the end compares counts in debug
// builds only.
void TfrmDwindow::buildPages()
{
    struct Row {
        const char *key;
        const char *label;
    };
    auto newPage = [this](const QString &title, const char *name) {
        // Each page scrolls when the window is too low for all of its rows.
        auto *scroll = new QScrollArea(pcProperties);
        scroll->setObjectName(QString::fromLatin1(name) + QStringLiteral("Scroll"));
        scroll->setAccessibleName(title);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *page = new QWidget(scroll);
        page->setObjectName(QString::fromLatin1(name));
        page->setAccessibleName(title);
        auto *layout = new QVBoxLayout(page);
        scroll->setWidget(page);
        pcProperties->addTab(scroll, title);
        return std::make_pair(page, layout);
    };
    auto group = [this](QWidget *page, QVBoxLayout *layout, const QString &title, std::initializer_list<Row> rows) {
        QFormLayout *form = nullptr;
        if (title.isEmpty()) {
            form = new QFormLayout;
            layout->addLayout(form);
        } else {
            auto *box = new QGroupBox(title, page);
            box->setAccessibleName(title);
            form = new QFormLayout(box);
            layout->addWidget(box);
        }
        // Controls are parented to the group box when there is one, otherwise to the page. For a
        // form nested in the page's layout, parentWidget() already returns the page.
        for (const Row &row : rows)
            addRow(form->parentWidget() ? form->parentWidget() : page, form, QString::fromLatin1(row.key),
                   QString::fromLatin1(row.label));
    };

    {
        auto [page, layout] = newPage(QStringLiteral("Window"), "tsWindow");
        group(page, layout, QStringLiteral("Size and Position"),
              {{"aHeight", "Height"}, {"aWidth", "Width"}, {"aTop", "Top"}, {"aLeft", "Left"}});
        group(page, layout, QStringLiteral("Constraints"),
              {{"aMaxHeight", "Max Height"},
               {"aMinHeight", "Min Height"},
               {"aMaxWidth", "Max Width"},
               {"aMinWidth", "Min Width"}});
        group(page, layout, QString(),
              {{"chkShadow", "Include Shadow under Window"},
               {"aWindowName", "Name"},
               {"cboDragable", "Dragable"},
               {"cboResizable", "Resizable"}});
        layout->addStretch(1);
    }
    {
        auto [page, layout] = newPage(QStringLiteral("Title"), "tsTitle");
        group(page, layout, QString(),
              {{"aTitleBarHeight", "Height"},
               {"aTitleLeftMargin", "Text Left Margin"},
               {"aTitleBarAlign", "Align"},
               {"aTitleBarHTML", "HTML"},
               {"aTitleBarText", "Text"},
               {"aTitleColor", "Color"},
               {"aTitleInactiveColor", "Inactive Color"}});
        addFontButton(page, layout, QStringLiteral("Title"));
        group(page, layout, QStringLiteral("Close Box"),
              {{"aCloseBoxHeight", "Height"}, {"aCloseBoxWidth", "Width"}, {"aCloseBoxSrc", "Source"}});
        layout->addStretch(1);
    }
    {
        auto [page, layout] = newPage(QStringLiteral("Body"), "tsBody");
        addFontButton(page, layout, QStringLiteral("Content"));
        auto *borders = new QGroupBox(QStringLiteral("Borders"), page);
        borders->setAccessibleName(QStringLiteral("Borders"));
        auto *grid = new QGridLayout(borders);
        grid->addWidget(new QLabel(QStringLiteral("Width"), borders), 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Color"), borders), 0, 2);
        int line = 1;
        // The keys come from the side names, e.g. aContentBottomBorderWidth and
        // aContentBottomBorderColor. These controls go straight into the grid through
        // createControl and skip addRow.
        for (const char *side : {"Bottom", "Left", "Right", "Top"}) {
            const QString name = QString::fromLatin1(side);
            grid->addWidget(new QLabel(name, borders), line, 0);
            QWidget *width = createControl(*findProperty(QStringLiteral("aContent%1BorderWidth").arg(name)), borders);
            width->setAccessibleName(name + QStringLiteral(" Width"));
            QWidget *colour = createControl(*findProperty(QStringLiteral("aContent%1BorderColor").arg(name)), borders);
            colour->setAccessibleName(name + QStringLiteral(" Color"));
            width->setMaximumWidth(70);
            grid->addWidget(width, line, 1);
            grid->addWidget(colour, line, 2);
            ++line;
        }
        grid->setColumnStretch(2, 1);
        layout->addWidget(borders);
        group(page, layout, QString(),
              {{"chkContentNoWrap", "No Wrap"},
               {"aContentPadding", "Padding"},
               {"aContentHTML", "HTML"},
               {"aContentColor", "Background Color"},
               {"aContentInactiveColor", "Inactive Color"}});
        layout->addStretch(1);
    }
    {
        auto [page, layout] = newPage(QStringLiteral("Status Bar"), "tsStatusBar");
        group(page, layout, QStringLiteral("Resize Box"),
              {{"aResizeBoxHeight", "Height"}, {"aResizeBoxWidth", "Width"}, {"aResizeBoxSrc", "Source"}});
        group(page, layout, QString(),
              {{"aStatusBarHeight", "Height"},
               {"aStatusLeftMargin", "Text Left Margin"},
               {"aStatusBarAlign", "Align"},
               {"aStatusBarHTML", "HTML"},
               {"aStatusBarText", "Text"},
               {"aStatusColor", "Color"},
               {"aStatusInactiveColor", "Inactive Color"}});
        addFontButton(page, layout, QStringLiteral("Status"));
        layout->addStretch(1);
    }
    {
        auto [page, layout] = newPage(QStringLiteral("Border"), "tsBorder");
        group(page, layout, QStringLiteral("Window Border"),
              {{"aBorderWidth", "Width"}, {"aBorderColor", "Color"}, {"aBorderInactiveColor", "Inactive Color"}});
        group(page, layout, QStringLiteral("Inside Border"),
              {{"aInnerBorderWidth", "Width"}, {"aInnerBorderStyle", "Style"}, {"aInnerBorderColor", "Color"}});
        group(page, layout, QStringLiteral("Outside Border"),
              {{"aOuterBorderWidth", "Width"},
               {"aOuterBorderStyle", "Style"},
               {"aOuterBorderColor", "Color"},
               {"aOuterBorderInactiveColor", "Inactive Color"}});
        layout->addStretch(1);
    }
    // Every property in the table must have been given a control here, or values() would miss it.
    Q_ASSERT(m_controls.size() == properties().size());
}

void TfrmDwindow::buildRightPages()
{
    // Preview: the browser over the whole page, a sunken status line below.
    auto *previewPage = new QWidget(pcMain);
    previewPage->setObjectName(QStringLiteral("tsPreview"));
    previewPage->setAccessibleName(QStringLiteral("Preview"));
    auto *previewLayout = new QVBoxLayout(previewPage);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    // The status callback holds a QPointer, so a report arriving after the designer is gone is
    // dropped.
    if (const DWindowPreviewFactory &factory = dWindowPreviewFactory()) {
        QPointer<TfrmDwindow> self(this);
        m_preview = factory(previewPage, [self](const QString &text) {
            if (self)
                self->showPreviewStatus(text);
        });
    }
    // A factory may still return no widget; the page then keeps a stretch above the status line.
    if (m_preview.widget)
        previewLayout->addWidget(m_preview.widget, 1);
    else
        previewLayout->addStretch(1);
    pnlStatus = new QLabel(previewPage);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->setAccessibleName(QStringLiteral("Preview Status"));
    pnlStatus->setFrameShape(QFrame::Panel);
    pnlStatus->setFrameShadow(QFrame::Sunken);
    previewLayout->addWidget(pnlStatus);
    pcMain->addTab(previewPage, QStringLiteral("Preview"));

    memoScript = new QPlainTextEdit(pcMain);
    memoScript->setObjectName(QStringLiteral("memoScript"));
    memoScript->setAccessibleName(QStringLiteral("Script Code"));
    memoScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    pcMain->addTab(memoScript, QStringLiteral("Script Code"));

    auto *howToScroll = new QScrollArea(pcMain);
    howToScroll->setObjectName(QStringLiteral("tsHowToScroll"));
    howToScroll->setAccessibleName(QStringLiteral("How to Use on Your Webpage"));
    howToScroll->setWidgetResizable(true);
    howToScroll->setFrameShape(QFrame::NoFrame);
    howToScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *howTo = new QWidget(howToScroll);
    howTo->setObjectName(QStringLiteral("tsHowTo"));
    howTo->setAccessibleName(QStringLiteral("How to Use on Your Webpage"));
    auto *howLayout = new QVBoxLayout(howTo);
    // Headings are rich text in bold, while the step texts below are plain text, so markup in them
    // is shown as typed.
    auto heading = [howTo, howLayout](const QString &text) {
        auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(text), howTo);
        label->setAccessibleName(text);
        howLayout->addWidget(label);
    };
    auto wrapped = [howTo, howLayout](const char *name, const QString &accessible) {
        auto *label = new QLabel(howTo);
        label->setObjectName(QString::fromLatin1(name));
        label->setAccessibleName(accessible);
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        howLayout->addWidget(label);
        return label;
    };
    auto memo = [howTo, howLayout](const char *name, const QString &accessible) {
        auto *box = new QPlainTextEdit(howTo);
        box->setObjectName(QString::fromLatin1(name));
        box->setAccessibleName(accessible);
        box->setReadOnly(true);
        box->setMaximumHeight(70);
        howLayout->addWidget(box);
        return box;
    };
    heading(QStringLiteral("Step 1"));
    lblStep1 = wrapped("lblStep1", QStringLiteral("Step 1"));
    heading(QStringLiteral("Step 2"));
    lblStep2 = wrapped("lblStep2", QStringLiteral("Step 2"));
    heading(QStringLiteral("Step 3"));
    wrapped("lblStep3", QStringLiteral("Step 3"))->setText(QStringLiteral("Add the following code to your web page:"));
    memoStep3 = memo("memoStep3", QStringLiteral("Step 3 Code"));
    heading(QStringLiteral("Step 4"));
    wrapped("lblStep4", QStringLiteral("Step 4"))
        ->setText(QStringLiteral("Use one or more of the following ways to manipulate the window:"));
    cboHowTo = new QComboBox(howTo);
    cboHowTo->setObjectName(QStringLiteral("cboHowTo"));
    cboHowTo->setAccessibleName(QStringLiteral("Ways to Manipulate the Window"));
    cboHowTo->addItems(howToEntries());
    howLayout->addWidget(cboHowTo);
    memoHowTo = memo("memoHowTo", QStringLiteral("Step 4 Code"));
    howLayout->addStretch(1);
    // Changing the chosen way refills the snippet for the current window name.
    connect(cboHowTo, &QComboBox::currentIndexChanged, this, &TfrmDwindow::updateSnippet);
    howToScroll->setWidget(howTo);
    pcMain->addTab(howToScroll, QStringLiteral("How to Use on Your Webpage"));

    // The View menu and the last toolbar groups switch the pages; the right-hand ones also
    // refresh. Their buttons sit on a second row with short captions.
    QMenu *view = menuBar()->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    addToolBarBreak();
    pagesBar = addToolBar(QStringLiteral("Pages"));
    pagesBar->setObjectName(QStringLiteral("tbPages"));
    pagesBar->setMovable(false);
    pagesBar->setFloatable(false);
    pagesBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const char *const shortNames[] = {"Window", "Title Bar", "Body",        "Status Bar",
                                      "Border", "Preview",   "Script Code", "How to Use"};
    const char *const leftNames[] = {"&Window Properties", "&Title Bar Properties", "&Body Properties",
                                     "&Status Bar Properties", "&Border Properties"};
    // Indexes 0 to 4 match the tab order buildPages creates: Window, Title, Body, Status Bar,
    // Border. The first five short names are the toolbar captions.
    for (int index = 0; index < 5; ++index) {
        auto *action = view->addAction(QString::fromLatin1(leftNames[index]));
        action->setObjectName(QStringLiteral("actViewProperties%1").arg(index));
        action->setIconText(QString::fromLatin1(shortNames[index]));
        connect(action, &QAction::triggered, this, [this, index] { pcProperties->setCurrentIndex(index); });
        pagesBar->addAction(action);
    }
    pagesBar->addSeparator();
    view->addSeparator();
    const char *const rightNames[] = {"&Preview", "&Script Code", "&How to Use on Your Webpage"};
    // Index 0 reuses actPreview from buildMenus, which keeps its name and caption and is also
    // added to the View menu. Indexes 1 and 2 are new actions captioned "Script Code" and "How to
    // Use" from shortNames[6] and [7]. All three switch the right-hand page and start the refresh
    // timer.
    for (int index = 0; index < 3; ++index) {
        QAction *action = index == 0 ? actPreview : view->addAction(QString::fromLatin1(rightNames[index]));
        if (index == 0)
            view->addAction(actPreview);
        else
            action->setObjectName(QStringLiteral("actView%1").arg(index));
        if (index != 0)
            action->setIconText(QString::fromLatin1(shortNames[5 + index]));
        connect(action, &QAction::triggered, this, [this, index] {
            pcMain->setCurrentIndex(index);
            m_refreshTimer.start();
        });
        pagesBar->addAction(action);
    }
}

// ---- Values -----------------------------------------------------------------------------

Values TfrmDwindow::values() const
{
    // Reads every property in table order by the control's class. Colour and line edits give text,
    // a spin box its value, a check box 1 or 0, a list its index. A control of none of these
    // classes would be stored as an invalid QVariant.
    Values result;
    for (const Property &property : properties()) {
        QWidget *control = m_controls.value(property.key);
        QVariant value;
        if (auto *panel = qobject_cast<TColorPanel *>(control))
            value = panel->Text();
        else if (auto *spin = qobject_cast<QSpinBox *>(control))
            value = spin->value();
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            value = check->isChecked() ? 1 : 0;
        else if (auto *list = qobject_cast<QComboBox *>(control))
            value = list->currentIndex();
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            value = edit->text();
        result.insert(property.key, value);
    }
    return result;
}

void TfrmDwindow::setValues(const Values &values)
{
    // Goes through the given map in its own key order, not table order. A key without a control
    // gives a null pointer, and every cast of it fails, so the key is skipped. Each change can
    // fire its control's signal, so callers set m_loading around this.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QWidget *control = m_controls.value(it.key());
        if (auto *panel = qobject_cast<TColorPanel *>(control))
            panel->setText(it.value().toString());
        else if (auto *spin = qobject_cast<QSpinBox *>(control))
            spin->setValue(it.value().toInt());
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            check->setChecked(it.value().toInt() != 0);
        else if (auto *list = qobject_cast<QComboBox *>(control))
            list->setCurrentIndex(it.value().toInt());
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(it.value().toString());
    }
}

bool TfrmDwindow::isChanged() const
{
    // Compares every property with the snapshot, so undoing an edit by hand makes the design
    // unchanged again.
    return values() != m_saved;
}

void TfrmDwindow::propertyChanged()
{
    if (!m_loading)
        m_refreshTimer.start();
}

void TfrmDwindow::windowNameChanged()
{
    // Clearing the reported name means the next check warns again, even about a name that was
    // reported before this edit.
    m_reportedName.clear();
    // An emptied name refreshes too, which puts the default name back.
    if (!m_loading)
        m_refreshTimer.start();
    updateSnippet();
}

// Warns at most once for each distinct text. Leaving the box twice with "class" gives one prompt,
// but editing the text clears m_reportedName, so returning to "class" warns again. The result is
// false whenever the name is refused, prompt or not.
bool TfrmDwindow::checkWindowName()
{
    auto *name = static_cast<QLineEdit *>(m_controls.value(QStringLiteral("aWindowName")));
    const QString typed = name->text().trimmed();
    const QString problem = windowNameProblem(typed);
    if (problem.isEmpty())
        return true;
    if (typed != m_reportedName) {
        m_reportedName = typed;
        prompts().message(Caption, problem, PromptIcon::Warning, PromptButtons::Ok, this);
    }
    return false;
}

// ---- Refresh and preview ----------------------------------------------------------------

QString TfrmDwindow::previewFolder() const
{
    // Empty when no preview folder could be made. Refreshes then skip the files and the page load.
    return m_folder && m_folder->isValid() ? m_folder->path() : QString();
}

QString TfrmDwindow::previewPage() const
{
    const QString folder = previewFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/test.html");
}

// Each call replaces m_folder. The previous QTemporaryDir removes its folder when destroyed. The
// sample page, the library and two pictures are copied into the new folder.
bool TfrmDwindow::preparePreviewFolder()
{
    const QString temp = AppPaths::tempFolder();
    if (temp.isEmpty()) {
        showPreviewStatus(QStringLiteral("The preview folder could not be created."));
        return false;
    }
    m_folder = std::make_unique<QTemporaryDir>(temp + QStringLiteral("/dwindow-XXXXXX"));
    if (!m_folder->isValid()) {
        showPreviewStatus(QStringLiteral("The preview folder could not be created: ") + m_folder->errorString());
        m_folder.reset();
        return false;
    }
    const QString samples = AppPaths::dataFolder() + QStringLiteral("/Samples/");
    const QString target = m_folder->path() + QLatin1Char('/');
    // The img subfolder must exist before the two pictures can be copied into it.
    QDir().mkpath(target + QStringLiteral("img"));
    for (const char *name : {"test.html", "ROZizUze.js", "img/closebox.gif", "img/resize_blue.gif"}) {
        QString error;
        const QString file = QString::fromLatin1(name);
        // The copy stops at the first failure. m_folder is kept, so later refreshes still write
        // the script into the incomplete folder.
        if (!FileWrite::copyFile(samples + file, target + file, &error)) {
            showPreviewStatus(QStringLiteral("%1 could not be copied for the preview: %2").arg(file, error));
            return false;
        }
    }
    return true;
}

QString TfrmDwindow::memoScriptText() const
{
    // The script page holds LF line breaks; this gives them back as CR LF, as the script files are
    // written.
    return crlf(memoScript->toPlainText());
}

void TfrmDwindow::RefreshPreview()
{
    // Stops a pending timed refresh, so a direct call is not followed by a second identical one.
    m_refreshTimer.stop();
    if (m_loading)
        return;
    auto *name = static_cast<QLineEdit *>(m_controls.value(QStringLiteral("aWindowName")));
    // An emptied box gets the default name. m_loading stops that change from restarting the timer.
    if (name->text().trimmed().isEmpty()) {
        m_loading = true;
        name->setText(DefaultWindowName);
        m_loading = false;
        updateSnippet();
    }
    // A name the script cannot use stays in the box (it may be the start of a longer one);
    // the script keeps the last usable name until the box holds another.
    if (windowNameProblem(name->text().trimmed()).isEmpty())
        m_windowName = name->text();
    Values design = values();
    design.insert(QStringLiteral("aWindowName"), m_windowName);
    const QString script = BuildWindowScript(design);
    QString plain = script;
    // The script page gets LF line breaks. memoScriptText converts them back when the script is
    // written.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memoScript->setPlainText(plain);
    const QString folder = previewFolder();
    if (folder.isEmpty())
        return;
    QString error;
    // The script is written beside the copied test.html as myWindow.js before the page is loaded
    // afresh.
    if (!FileWrite::replaceFile(folder + QStringLiteral("/myWindow.js"), memoScriptText().toUtf8(), &error)) {
        showPreviewStatus(QStringLiteral("The preview script could not be written: ") + error);
        return;
    }
    if (m_preview.loadFresh)
        m_preview.loadFresh(QUrl::fromLocalFile(previewPage()));
}

void TfrmDwindow::showPreviewStatus(const QString &text)
{
    pnlStatus->setText(QStringLiteral("  ") + text);
}

void TfrmDwindow::PreviewInDefaultBrowser()
{
    // Refreshes first, so the browser reads the current script. Nothing is opened without a
    // preview folder.
    RefreshPreview();
    if (!previewPage().isEmpty())
        ShellOpen(previewPage(), this);
}

void TfrmDwindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Reset on every show, so a window that is shown again checks its name box once more.
    m_closing = false;
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // Only the first show schedules a refresh, 200 ms later. Later shows leave the preview as it
    // is.
    QTimer::singleShot(200, this, &TfrmDwindow::RefreshPreview);
}

// ---- Editing aids -----------------------------------------------------------------------

void TfrmDwindow::editText(const QString &key)
{
    auto *edit = static_cast<QLineEdit *>(m_controls.value(key));
    QString text = edit->text();
    // The box changes only when the edit dialog is confirmed, and its own textChanged handler then
    // starts the refresh.
    if (EditTextDialog(this, text))
        edit->setText(text);
}

QString TfrmDwindow::designDialogFolder() const
{
    // The user's own copy of the shipped samples (those are only read): a design saved there
    // sits beside the library and its sample page.
    AppPaths::seedDefaults({QStringLiteral("Samples")});
    const QString samples = AppPaths::programFolder() + QStringLiteral("/Samples");
    return QFileInfo(samples).isDir() ? samples : QDir::homePath();
}

void TfrmDwindow::browseImage(const QString &key)
{
    // Pictures may well be taken from the shipped samples, which are only read.
    const QStringList files = commandDialogs().openFileNames(
        this, QStringLiteral("Open"), AppPaths::dataFolder() + QStringLiteral("/Samples"), ImageFilter, false);
    // Of several chosen files only the first is used, and its full path goes into the box.
    if (!files.isEmpty())
        static_cast<QLineEdit *>(m_controls.value(key))->setText(files.first());
}

void TfrmDwindow::editFont(const QString &prefix)
{
    auto *colour =
        static_cast<TColorPanel *>(m_controls.value(QLatin1Char('a') + prefix + QStringLiteral("FontColor")));
    auto *family = static_cast<QLineEdit *>(m_controls.value(QLatin1Char('a') + prefix + QStringLiteral("FontFamily")));
    auto *size = static_cast<QSpinBox *>(m_controls.value(QLatin1Char('a') + prefix + QStringLiteral("FontSize")));
    auto *style =
        static_cast<QComboBox *>(m_controls.value(QStringLiteral("cbo") + prefix + QStringLiteral("FontStyle")));
    DWindowFontValues font{colour->Text(), family->text(), size->value(), style->currentIndex()};
    if (!DWindowFontDialog(this, font))
        return;
    // The four writes run with m_loading set, so none starts the timer. One immediate refresh
    // follows.
    m_loading = true;
    colour->setText(font.colour);
    family->setText(font.family);
    size->setValue(font.size);
    style->setCurrentIndex(font.styleIndex);
    m_loading = false;
    RefreshPreview();
}

// ---- How-to page --------------------------------------------------------------------------

void TfrmDwindow::updateCaption()
{
    setWindowTitle(Caption + QStringLiteral(" - ") + m_fileName);
}

void TfrmDwindow::updateHowTo()
{
    // An untitled design passes an empty script name and folder, which the how-to texts show as
    // "*.js" and no folder.
    const QString script = m_untitled ? QString() : scriptFileNameFor(m_fileName);
    lblStep1->setText(howToStep1());
    lblStep2->setText(howToStep2(script, m_untitled ? QString() : QFileInfo(m_fileName).absolutePath()));
    // The step-3 text comes with CR LF and is shown with LF breaks.
    memoStep3->setPlainText(QString(howToStep3(script)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    updateSnippet();
}

void TfrmDwindow::updateSnippet()
{
    auto *name = static_cast<QLineEdit *>(m_controls.value(QStringLiteral("aWindowName")));
    // Uses the name box's text, not m_windowName, so the snippet shows the name as typed even
    // before the script takes it.
    memoHowTo->setPlainText(howToSnippet(cboHowTo->currentIndex(), name->text()));
}

// ---- Files --------------------------------------------------------------------------------

void TfrmDwindow::applyDesign(const Values &design)
{
    // The old script is cleared before loading. If the refresh below writes nothing new, no
    // previous design's script is left showing.
    memoScript->clear();
    m_loading = true;
    setValues(design);
    m_loading = false;
    // The snapshot is read back from the controls after loading, so isChanged starts false for the
    // loaded design.
    m_saved = values();
    updateCaption();
    updateHowTo();
    RefreshPreview();
    // A design written elsewhere may hold a name its script cannot use.
    checkWindowName();
}

bool TfrmDwindow::askSaveChanges()
{
    // New, Open and closing go ahead only when this returns true. The helper is given isChanged to
    // test and Save to run.
    return DesignerChanges::confirmDiscard(
        this, [this] { return isChanged(); }, [this] { Save(); });
}

bool TfrmDwindow::New()
{
    if (!askSaveChanges())
        return false;
    // The built-in design is read on the same path as a file. If it fails to read, nothing changes
    // and New returns false.
    const ReadResult read = ReadWindowDesign(DefaultWindowDesign(), defaultValues());
    if (!read.values)
        return false;
    // The file name is set before applyDesign, so the caption and the how-to page show the new
    // one.
    m_fileName = UntitledName;
    m_untitled = true;
    applyDesign(*read.values);
    return true;
}

bool TfrmDwindow::Open()
{
    if (!askSaveChanges())
        return false;
    const QStringList files =
        commandDialogs().openFileNames(this, QStringLiteral("Open"), designDialogFolder(), DesignFilter, false);
    if (files.isEmpty())
        return false;
    return OpenFile(files.first());
}

bool TfrmDwindow::OpenFile(const QString &path)
{
    const TextCodec::ReadResult file = TextCodec::readFile(path);
    if (!file.ok) {
        prompts().message(Caption, QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.error),
                          PromptIcon::Error, PromptButtons::Ok, this);
        return false;
    }
    // The whole file is checked before anything is applied: a bad line leaves the design,
    // its name and its flags as they were. A key the file lacks takes its default, not the
    // value on screen.
    const ReadResult read = ReadWindowDesign(file.text, defaultValues());
    if (!read.values) {
        prompts().message(Caption, QStringLiteral("The design \"%1\" could not be read.\n\n%2").arg(path, read.error),
                          PromptIcon::Error, PromptButtons::Ok, this);
        return false;
    }
    // Only a design read in full changes the file name and the untitled flag.
    m_fileName = path;
    m_untitled = false;
    applyDesign(*read.values);
    return true;
}

bool TfrmDwindow::nameReadyToSave()
{
    // A design is saved with a name its script can use; the user is told before choosing a file.
    m_reportedName.clear();
    if (checkWindowName())
        return true;
    m_controls.value(QStringLiteral("aWindowName"))->setFocus();
    return false;
}

bool TfrmDwindow::Save()
{
    // Both ways check the window's name before anything else.
    if (m_untitled)
        return SaveAs();
    // A named design goes straight to the file, and SaveToFile makes the name check itself.
    return SaveToFile(m_fileName);
}

bool TfrmDwindow::SaveAs()
{
    if (!nameReadyToSave())
        return false;
    // An untitled design is proposed as Untitled.dwd in the samples folder, a titled one under its
    // current path.
    const QString proposed =
        m_untitled ? QDir(designDialogFolder()).filePath(QStringLiteral("Untitled.dwd")) : m_fileName;
    const QString path = commandDialogs().saveFileName(this, QStringLiteral("Save As"), proposed, DesignFilter);
    if (path.isEmpty())
        return false;
    return SaveToFile(path);
}

void TfrmDwindow::reportWriteError(const QString &path, const QString &reason)
{
    prompts().message(Caption, QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason), PromptIcon::Error,
                      PromptButtons::Ok, this);
}

bool TfrmDwindow::SaveToFile(const QString &path)
{
    if (!nameReadyToSave())
        return false;
    const QString scriptPath = scriptPathFor(path);
    // The design and its script would share one path, e.g. a design file named with the ".js"
    // extension. Saving would overwrite the design with the script, so it is refused.
    if (scriptPath == path) {
        prompts().message(Caption,
                          QStringLiteral("\"%1\" is the name of the design's script file, which is saved beside the "
                                         "design. Please save the design under another name, such as one ending in "
                                         "\".dwd\".")
                              .arg(path),
                          PromptIcon::Warning, PromptButtons::Ok, this);
        return false;
    }
    // The script saved beside the design must be the one of the design being saved.
    if (m_refreshTimer.isActive())
        RefreshPreview();
    QString error;
    // The design is written first. A failure stops here with the file name, snapshot and how-to
    // page unchanged.
    if (!FileWrite::replaceFile(path, WriteWindowDesign(values()).toUtf8(), &error)) {
        reportWriteError(path, error);
        return false;
    }
    // From here on the design counts as saved under the new path, even when the script or a
    // companion file then fails. The result is false in that case.
    m_fileName = path;
    m_untitled = false;
    m_saved = values();
    updateCaption();
    bool ok = true;
    if (!FileWrite::replaceFile(scriptPath, memoScriptText().toUtf8(), &error)) {
        reportWriteError(scriptPath, error);
        ok = false;
    }
    // saveCompanions is called first, so it runs even when the script could not be written.
    ok = saveCompanions(QFileInfo(path).absolutePath()) && ok;
    updateHowTo();
    return ok;
}

bool TfrmDwindow::saveCompanions(const QString &folder)
{
    // The library and the shipped pictures the design uses go beside the script, so that a
    // page in this folder shows the window. A different file of the same name is the user's:
    // it is replaced only when they say so.
    const QString samples = AppPaths::dataFolder() + QStringLiteral("/Samples/");
    bool ok = true;
    for (const QString &file : companionFiles(values())) {
        const QString target = folder + QLatin1Char('/') + file;
        const QString into = QFileInfo(target).absolutePath();
        QString error;
        // A failed mkpath counts as a failed copy and is reported with an empty reason.
        DocumentFiles::CopyOutcome outcome = QDir().mkpath(into)
                                                 ? DocumentFiles::CopyIntoFolder(samples + file, into, nullptr, &error)
                                                 : DocumentFiles::CopyOutcome::Failed;
        // Declining to replace skips the file without an error and leaves the result unchanged.
        // Agreeing copies again with overwrite allowed.
        if (outcome == DocumentFiles::CopyOutcome::OtherExists) {
            if (prompts().message(Caption,
                                  QStringLiteral("\"%1\" already exists and differs from the one the window needs."
                                                 "\n\nDo you want to replace it?")
                                      .arg(target),
                                  PromptIcon::Question, PromptButtons::YesNo, this) != PromptAnswer::Yes)
                continue;
            outcome = DocumentFiles::CopyIntoFolder(samples + file, into, nullptr, &error, true);
        }
        // Every outcome other than Copied is reported and makes the result false. The loop still
        // goes on with the remaining files.
        if (outcome != DocumentFiles::CopyOutcome::Copied) {
            reportWriteError(target, error);
            ok = false;
        }
    }
    return ok;
}

void TfrmDwindow::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open with its design as it was.
    if (!askSaveChanges()) {
        event->ignore();
        return;
    }
    // No timed refresh may run after the window has been accepted for closing.
    m_refreshTimer.stop();
    // A window going away says nothing more about its name box.
    m_closing = true;
    event->accept();
}

// ---- Entry points -------------------------------------------------------------------------

TfrmDwindow *ShowDHTMLWindowDesigner(QWidget *owner)
{
    // The window is not modal and deletes itself when closed. The owner only places it.
    auto *designer = new TfrmDwindow(owner);
    designer->show();
    return designer;
}

QList<TfrmDwindow *> openDHTMLWindowDesigners()
{
    QList<TfrmDwindow *> list;
    // Deleted and hidden designers are skipped.
    for (const QPointer<TfrmDwindow> &designer : designers())
        if (designer && designer->isVisible())
            list.append(designer);
    return list;
}

bool CloseDHTMLWindowDesigners()
{
    // Stops at the first designer that refuses to close. The ones before it are already closed.
    for (TfrmDwindow *designer : openDHTMLWindowDesigners()) {
        if (!designer->close())
            return false;
    }
    return true;
}

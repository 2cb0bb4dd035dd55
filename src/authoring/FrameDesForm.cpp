/*
 * Shows and edits a FrameModel through a dialog. TFramePreview paints the model's panel rectangles
 * and turns clicks into a frame number. TfrmFrameDes wires each control so that a user change goes
 * into the model's selected frame, while showFrame copies the selected frame back into the
 * controls. The m_loading flag is raised during that copy, so the change signals it triggers are
 * not written back into the model. Size changes go through the model's balancing setters, and a
 * refused change is undone by showing the model again.
 */
#include "authoring/FrameDesForm.h"

#include "authoring/DialogSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TFramePreview::TFramePreview(const FrameModel *model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("pnlMain"));
    setAccessibleName(QStringLiteral("Frame preview"));
    // The fixed 202 by 302 size matches the area that panelRects and frameAt assume by default.
    setFixedSize(202, 302);
}

void TFramePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const std::array<QRect, 4> rects = m_model->panelRects(size());
    for (int n = FrameModel::Top; n <= FrameModel::Bottom; ++n) {
        if (!m_model->frame(n).visible)
            continue;
        const QRect r = rects[size_t(n - 1)];
        painter.fillRect(r, palette().color(n == m_model->selected() ? QPalette::Highlight : QPalette::Button));
        painter.setPen(palette().color(QPalette::Dark));
        // Shrinking the rectangle by one pixel keeps the outline within the panel's own pixels.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TFramePreview::mousePressEvent(QMouseEvent *event)
{
    // frameAt gives 0 for a point in no shown panel, and no signal is sent then.
    if (const int frame = m_model->frameAt(event->position().toPoint(), size()))
        emit frameClicked(frame);
}

TfrmFrameDes::TfrmFrameDes(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFrameDes"));
    setWindowTitle(QStringLiteral("Frame Designer"));
    setAccessibleName(windowTitle());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *preview = new QGroupBox(QStringLiteral("Preview"), this);
    auto *previewLayout = new QVBoxLayout(preview);
    // The preview keeps a pointer to m_model and reads it on every paint, so after a change it
    // only needs update().
    pnlMain = new TFramePreview(&m_model, preview);
    previewLayout->addWidget(pnlMain);
    layout->addWidget(preview);

    auto *right = new QVBoxLayout;
    auto *styleRow = new QHBoxLayout;
    auto *styleLabel = new QLabel(QStringLiteral("Frame Style:"), this);
    cboFrameStyle = new QComboBox(this);
    cboFrameStyle->setObjectName(QStringLiteral("cboFrameStyle"));
    cboFrameStyle->setAccessibleName(QStringLiteral("Frame Style"));
    cboFrameStyle->addItems(FrameModel::styleNames());
    styleLabel->setBuddy(cboFrameStyle);
    styleRow->addWidget(styleLabel);
    styleRow->addWidget(cboFrameStyle, 1);
    right->addLayout(styleRow);

    auto *attributes = new QGroupBox(QStringLiteral("Selected Frame Attributes"), this);
    auto *grid = new QGridLayout(attributes);
    const auto addRow = [&](int row, const QString &caption, QWidget *control, const char *name) {
        auto *label = new QLabel(caption, attributes);
        label->setBuddy(control);
        control->setObjectName(QString::fromLatin1(name));
        // Accessible names are the captions without the colon, e.g. "Frame Width".
        control->setAccessibleName(QString(caption).remove(QLatin1Char(':')));
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
    };
    cboFrameWidth = new QComboBox(attributes);
    cboFrameHeight = new QComboBox(attributes);
    cboFrameScrolling = new QComboBox(attributes);
    // The item order Auto, Yes, No matches FrameRecord::scrolling values 0, 1 and 2, so the index
    // is stored as it is.
    cboFrameScrolling->addItems({QStringLiteral("Auto"), QStringLiteral("Yes"), QStringLiteral("No")});
    addRow(0, QStringLiteral("Frame Width:"), cboFrameWidth, "cboFrameWidth");
    addRow(1, QStringLiteral("Frame Height:"), cboFrameHeight, "cboFrameHeight");
    addRow(2, QStringLiteral("Frame Scrolling:"), cboFrameScrolling, "cboFrameScrolling");
    chkResize = new QCheckBox(QStringLiteral("Allow Frame Resize"), attributes);
    chkResize->setObjectName(QStringLiteral("chkResize"));
    grid->addWidget(chkResize, 3, 0, 1, 2);
    chkBorder = new QCheckBox(QStringLiteral("Frame Border"), attributes);
    chkBorder->setObjectName(QStringLiteral("chkBorder"));
    spnBorder = new QSpinBox(attributes);
    spnBorder->setObjectName(QStringLiteral("spnBorder"));
    spnBorder->setAccessibleName(QStringLiteral("Frame Border width"));
    spnBorder->setRange(0, 50);
    grid->addWidget(chkBorder, 4, 0);
    grid->addWidget(spnBorder, 4, 1);
    txtFrameName = new QLineEdit(attributes);
    addRow(5, QStringLiteral("Frame Name:"), txtFrameName, "txtFrameName");
    auto *urlLabel = new QLabel(QStringLiteral("Source URL: (Webpage to be in frame area)"), attributes);
    txtFrameURL = new QLineEdit(attributes);
    txtFrameURL->setObjectName(QStringLiteral("txtFrameURL"));
    txtFrameURL->setAccessibleName(QStringLiteral("Source URL"));
    urlLabel->setBuddy(txtFrameURL);
    grid->addWidget(urlLabel, 6, 0, 1, 2);
    grid->addWidget(txtFrameURL, 7, 0, 1, 2);
    right->addWidget(attributes);
    right->addStretch(1);
    const DialogSupport::DialogButtons buttons = DialogSupport::addDialogButtons(this, right);
    btnOK = buttons.btnOK;
    btnCancel = buttons.btnCancel;
    btnHelp = buttons.btnHelp;
    layout->addLayout(right, 1);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    DialogSupport::connectHelp(this, btnHelp, HelpTopic::FrameDesigner);
    connect(pnlMain, &TFramePreview::frameClicked, this, [this](int frame) { selectFrame(frame); });
    connect(cboFrameStyle, &QComboBox::currentIndexChanged, this, [this](int style) { styleChanged(style); });
    connect(cboFrameHeight, &QComboBox::currentIndexChanged, this, [this] { sizeChanged(true); });
    connect(cboFrameWidth, &QComboBox::currentIndexChanged, this, [this] { sizeChanged(false); });
    connect(cboFrameScrolling, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Nothing is stored while loading, and an index of -1 (no entry) is never stored.
        if (!m_loading && index >= 0)
            m_model.current().scrolling = index;
    });
    connect(chkResize, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            m_model.current().resize = on;
    });
    connect(chkBorder, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        m_model.current().border = on;
        // The spin box is set under m_loading, so its valueChanged handler does not write the
        // shown width back.
        m_loading = true;
        spnBorder->setValue(m_model.current().borderWidth);
        m_loading = false;
        spnBorder->setEnabled(on);
    });
    connect(spnBorder, &QSpinBox::valueChanged, this, [this](int value) {
        // A width is kept only while the frame has a border; with the border off the box is
        // disabled and its value is ignored.
        if (!m_loading && m_model.current().border)
            m_model.current().borderWidth = value;
    });
    // textEdited fires only for user typing, not for setText in showFrame, so these handlers need
    // no m_loading check.
    connect(txtFrameName, &QLineEdit::textEdited, this, [this](const QString &text) { m_model.current().name = text; });
    connect(txtFrameURL, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_model.current().source = text; });
    // The style box already sat at index 0 before its handler was connected, so the first layout
    // is loaded here explicitly.
    styleChanged(0);
}

void TfrmFrameDes::styleChanged(int style)
{
    // Changing the style resets every frame's attributes in the model, so the controls are
    // reloaded from it.
    m_model.setStyle(style);
    showFrame();
}

void TfrmFrameDes::selectFrame(int frame)
{
    // The model ignores a frame its layout does not show; the controls are reloaded either way.
    m_model.select(frame);
    showFrame();
}

void TfrmFrameDes::fillSizeList(QComboBox *list, int maximum, int value)
{
    // A maximum of 0 keeps the entries the list already has; otherwise the list is rebuilt in
    // steps of 10, e.g. 80 gives "10 %" to "80 %".
    if (maximum > 0) {
        list->clear();
        for (int n = 10; n <= maximum; n += 10)
            list->addItem(QString::number(n) + QStringLiteral(" %"));
    }
    // A value with no matching entry, such as 100 in a list ending at 90, leaves the list with no
    // current entry.
    list->setCurrentIndex(list->findText(QString::number(value) + QStringLiteral(" %")));
}

void TfrmFrameDes::showFrame()
{
    // Every setter below emits a change signal; with m_loading set, the handlers leave the model
    // alone.
    m_loading = true;
    const FrameRecord &f = m_model.current();
    cboFrameHeight->setEnabled(m_model.heightEnabled());
    cboFrameWidth->setEnabled(m_model.widthEnabled());
    cboFrameScrolling->setCurrentIndex(f.scrolling);
    chkBorder->setChecked(f.border);
    spnBorder->setValue(f.borderWidth);
    spnBorder->setEnabled(f.border);
    chkResize->setChecked(f.resize);
    txtFrameName->setText(f.name);
    txtFrameURL->setText(f.source);
    // The lists are refilled here because their largest entry depends on the style and on which
    // frame is selected.
    fillSizeList(cboFrameHeight, m_model.heightListMax(), f.height);
    fillSizeList(cboFrameWidth, m_model.widthListMax(), f.width);
    m_loading = false;
    pnlMain->update();
}

void TfrmFrameDes::sizeChanged(bool height)
{
    if (m_loading)
        return;
    QComboBox *list = height ? cboFrameHeight : cboFrameWidth;
    bool ok = false;
    // An entry "30 %" gives 30, the part before the first space; an empty text fails to parse and
    // nothing changes.
    const int value = list->currentText().trimmed().section(QLatin1Char(' '), 0, 0).toInt(&ok);
    if (!ok)
        return;
    const bool changed = height ? m_model.setHeight(value) : m_model.setWidth(value);
    if (!changed) {
        // A size the other frames cannot make room for: the list shows the frame's size again.
        showFrame();
        return;
    }
    // The lists show only the selected frame's sizes, so the partners' new sizes need only a
    // repaint.
    pnlMain->update();
}

bool ExecuteFrameDesigner(QString &html)
{
    return DialogSupport::runDialog<TfrmFrameDes>([](TfrmFrameDes &) {},
                                                  [&](TfrmFrameDes &form) { html = BuildFramesetHtml(form.model()); });
}

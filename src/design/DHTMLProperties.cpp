#include "design/DHTMLProperties.h"

#include "design/ProfDHTMLEditUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QValidator>

#include <algorithm>

#include <type_traits>

namespace
{

// The place a builder gave a control, kept for fitControls.
const char SlotProperty[] = "builderSlot";

// Drops every typed character a number box does not take. Control keys pass (Backspace,
// arrows, shortcuts), except Enter.
class NumberKeyFilter : public QObject
{
public:
    NumberKeyFilter(QObject *parent, bool decimals) : QObject(parent), m_decimals(decimals) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        for (const QChar c : text) {
            // Decimals are always written with "." whatever the locale: the value goes into markup.
            const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (m_decimals && c == QLatin1Char('.'));
            if (!ok)
                return true;
        }
        return false;
    }

private:
    bool m_decimals;
};

// Holds what reaches a number box by paste, drop or undo to the characters it takes: the
// characters a change inserts are checked, so a value the page wrote in another form (say
// "50%") can still be shortened or edited around.
class NumberValidator : public QValidator
{
public:
    NumberValidator(QLineEdit *edit, bool decimals) : QValidator(edit), m_decimals(decimals), m_last(edit->text())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_last = text; });
    }

    // The text a refresh is about to put into the box.
    void expect(const QString &text) { m_last = text; }

    State validate(QString &input, int &) const override
    {
        qsizetype head = 0;
        const qsizetype shorter = std::min(input.size(), m_last.size());
        while (head < shorter && input.at(head) == m_last.at(head))
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && input.at(input.size() - 1 - tail) == m_last.at(m_last.size() - 1 - tail))
            ++tail;
        for (qsizetype i = head; i < input.size() - tail; ++i) {
            const QChar c = input.at(i);
            if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (m_decimals && c == QLatin1Char('.'))))
                return Invalid;
        }
        return Acceptable;
    }

private:
    bool m_decimals;
    QString m_last;
};

template <typename W> W *place(TCustomDHTMLProp *panel, W *w, int top, int left, int height, int width)
{
    w->setParent(panel);
    w->setGeometry(left, top, width, height);
    w->setProperty(SlotProperty, QRect(left, top, width, height));
    QFont f = w->font();
    f.setPointSize(8);
    w->setFont(f);
    // The row positions were laid out for narrower fonts: a caption that does not fit
    // its slot grows to the right rather than being clipped.
    // (Push buttons are left alone: their size hint carries a style's minimum width, not the text's.)
    if constexpr (std::is_base_of_v<QCheckBox, W> || std::is_base_of_v<QRadioButton, W> ||
                  std::is_base_of_v<QLabel, W>) {
        if (w->sizeHint().width() > width)
            w->resize(w->sizeHint().width(), height);
    }
    w->setVisible(true);
    return w;
}

} // namespace

namespace
{

constexpr int RowGap = 2;
constexpr int SameRow = 10;

// The width a control needs to show its text whole.
int neededWidth(const QWidget *w)
{
    if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        // A push button's size hint carries a style's minimum width (80 pixels in some
        // styles), far more than "Up" or "..." need: the text and the button's margins.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        return button->fontMetrics().horizontalAdvance(button->text()) + 2 * (margin + frame);
    }
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w))
        return 0; // edit boxes scroll their text; their slots are the layout's
    return w->sizeHint().width();
}

// The height a control needs to show its text: a pixel above and below the text, or its
// size hint when that is less. (Size hints carry a style's margins, which the panel rows,
// laid out for small controls, leave out.)
int neededHeight(const QWidget *w)
{
    if (qobject_cast<const QPlainTextEdit *>(w))
        return 0;
    if (qobject_cast<const QLabel *>(w))
        return w->sizeHint().height();
    return std::min(w->sizeHint().height(), w->fontMetrics().height() + 2);
}

} // namespace

TCustomDHTMLProp::TCustomDHTMLProp(QWidget *parent) : QFrame(parent)
{
    setFixedHeight(54);
    setFrameShape(QFrame::NoFrame);
    ColorPicker = [](const QColor &initial, QWidget *owner) { return QColorDialog::getColor(initial, owner); };
}

void TCustomDHTMLProp::showEvent(QShowEvent *event)
{
    fitControls();
    QFrame::showEvent(event);
}

void TCustomDHTMLProp::fitControls()
{
    struct Item {
        QWidget *widget;
        QRect slot;
    };
    QList<Item> items;
    int bottom = 0;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w || w->isWindow())
            continue;
        QVariant slot = w->property(SlotProperty);
        if (!slot.isValid()) {
            slot = w->geometry();
            w->setProperty(SlotProperty, slot);
        }
        items.append({w, slot.toRect()});
        bottom = std::max(bottom, slot.toRect().bottom());
    }
    if (items.isEmpty())
        return;
    const int originalHeight = property(SlotProperty).isValid() ? property(SlotProperty).toInt() : height();
    setProperty(SlotProperty, originalHeight);

    // Columns: every distinct left edge; each moves right by what the columns before it grew.
    QList<int> lefts, tops;
    for (const Item &item : std::as_const(items)) {
        if (!lefts.contains(item.slot.left()))
            lefts.append(item.slot.left());
        if (!tops.contains(item.slot.top()))
            tops.append(item.slot.top());
    }
    std::sort(lefts.begin(), lefts.end());
    std::sort(tops.begin(), tops.end());
    QHash<int, int> newLeft, newTop;
    int shift = 0;
    for (const int left : std::as_const(lefts)) {
        newLeft.insert(left, left + shift);
        int growth = 0;
        for (const Item &item : std::as_const(items))
            if (item.slot.left() == left)
                growth = std::max(growth, neededWidth(item.widget) - item.slot.width());
        shift += growth;
    }
    // Rows: tops close together (a check box set a little lower) form one row. A row moves
    // down only when a control of the row above needs more height than the rows' spacing
    // leaves it; rows below move with it.
    QHash<int, int> rowOf; // a top -> the first top of its row
    QList<int> rowTops;
    for (const int top : std::as_const(tops)) {
        if (rowTops.isEmpty() || top - rowTops.last() >= SameRow)
            rowTops.append(top);
        rowOf.insert(top, rowTops.last());
    }
    QHash<int, int> rowShift;
    int previousTop = -1;
    int previousNeed = 0;
    int shiftSoFar = 0;
    for (const int rowTop : std::as_const(rowTops)) {
        int placed = rowTop + shiftSoFar;
        if (previousTop >= 0)
            placed = std::max(placed, previousTop + previousNeed + RowGap);
        shiftSoFar = placed - rowTop;
        rowShift.insert(rowTop, shiftSoFar);
        previousTop = placed;
        previousNeed = 0;
        for (const Item &item : std::as_const(items))
            if (rowOf.value(item.slot.top()) == rowTop)
                previousNeed = std::max(previousNeed, item.slot.top() - rowTop + neededHeight(item.widget));
    }
    for (const int top : std::as_const(tops))
        newTop.insert(top, top + rowShift.value(rowOf.value(top)));
    int newBottom = 0;
    for (const Item &item : std::as_const(items)) {
        const int width = std::max(item.slot.width(), neededWidth(item.widget));
        const int height = std::max(item.slot.height(), neededHeight(item.widget));
        const QRect placed(newLeft.value(item.slot.left()), newTop.value(item.slot.top()), width, height);
        if (item.widget->geometry() != placed)
            item.widget->setGeometry(placed);
        newBottom = std::max(newBottom, placed.bottom());
    }
    const int grownBy = newBottom - bottom;
    const int wanted = originalHeight + std::max(0, grownBy);
    if (height() != wanted)
        setFixedHeight(wanted);
}

void TCustomDHTMLProp::setDHTMLEdit(VisualEditor *editor)
{
    m_editor = editor;
    RefreshFromElement();
}

const VisualElement *TCustomDHTMLProp::selectedElement() const
{
    return GetSelectedElement(m_editor);
}

QString TCustomDHTMLProp::ColorToHtmlColor(const QColor &color)
{
    if (!color.isValid())
        return QString();
    const QColor rgb = color.toRgb();
    return QStringLiteral("#%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QColor TCustomDHTMLProp::HtmlColorToColor(const QString &text)
{
    if (text.isEmpty())
        return QColor();
    if (text.size() == 7 && text.at(0) == QLatin1Char('#')) {
        bool okR = false, okG = false, okB = false;
        const int r = text.mid(1, 2).toInt(&okR, 16);
        const int g = text.mid(3, 2).toInt(&okG, 16);
        const int b = text.mid(5, 2).toInt(&okB, 16);
        if (okR && okG && okB)
            return QColor(r, g, b);
        return QColor();
    }
    // Other colour text (a name, the short form) as far as a colour name is understood.
    return QColor::fromString(text.trimmed());
}

QLabel *TCustomDHTMLProp::AddLabel(const QString &caption, int top, int left, int height, int width)
{
    auto *label = place(this, new QLabel(caption), top, left, height, width);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QLineEdit *TCustomDHTMLProp::AddEdit(int top, int left, int height, int width)
{
    return place(this, new QLineEdit(), top, left, height, width);
}

QPlainTextEdit *TCustomDHTMLProp::AddMemo(int top, int left, int height, int width)
{
    auto *memo = place(this, new QPlainTextEdit(), top, left, height, width);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return memo;
}

QComboBox *TCustomDHTMLProp::AddComboBox(int top, int left, int height, int width, bool editable)
{
    auto *combo = place(this, new QComboBox(), top, left, height, width);
    combo->setEditable(editable);
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QPushButton *TCustomDHTMLProp::AddButton(const QString &caption, int top, int left, int height, int width)
{
    return place(this, new QPushButton(caption), top, left, height, width);
}

QCheckBox *TCustomDHTMLProp::AddCheckBox(const QString &caption, int top, int left, int height, int width)
{
    return place(this, new QCheckBox(caption), top, left, height, width);
}

QRadioButton *TCustomDHTMLProp::AddRadioButton(const QString &caption, int top, int left, int height, int width)
{
    // Radio buttons that share this panel as parent form one group.
    return place(this, new QRadioButton(caption), top, left, height, width);
}

QLineEdit *TCustomDHTMLProp::addNameBox(const QString &caption, QLabel **label)
{
    QLabel *first = AddLabel(caption, RowTop1, 4, RowHeight, 90);
    first->setObjectName(QStringLiteral("firstLabel"));
    if (label)
        *label = first;
    QLineEdit *name = AddEdit(RowTop2, 4, RowHeight, 90);
    name->setObjectName(QStringLiteral("nameBox"));
    connect(name, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_updating)
            SetElementAttribute(QStringLiteral("name"), text);
    });
    return name;
}

void TCustomDHTMLProp::showName(QLineEdit *nameBox)
{
    if (m_editor)
        showText(nameBox, m_editor->selectedElementName());
}

void TCustomDHTMLProp::makeNumberBox(QLineEdit *edit, bool decimals)
{
    edit->installEventFilter(new NumberKeyFilter(edit, decimals));
    edit->setValidator(new NumberValidator(edit, decimals));
}

bool TCustomDHTMLProp::beingEdited(const QWidget *box)
{
    // An editable list's text is edited in a line edit of its own.
    const QWidget *focus = QApplication::focusWidget();
    return box->hasFocus() || (focus && box->isAncestorOf(focus));
}

void TCustomDHTMLProp::showText(QLineEdit *edit, const QString &value)
{
    if (beingEdited(edit) || edit->text() == value)
        return;
    if (auto *numbers = dynamic_cast<NumberValidator *>(const_cast<QValidator *>(edit->validator())))
        numbers->expect(value);
    edit->setText(value);
}

void TCustomDHTMLProp::showText(QPlainTextEdit *memo, const QString &value)
{
    if (beingEdited(memo) || memo->toPlainText() == value)
        return;
    memo->setPlainText(value);
}

void TCustomDHTMLProp::showEditText(QComboBox *combo, const QString &value)
{
    if (beingEdited(combo) || combo->currentText() == value)
        return;
    combo->setEditText(value);
}

int TCustomDHTMLProp::chosenRow(const QComboBox *combo)
{
    const int row = combo->currentIndex();
    if (row < 0)
        return -1;
    if (combo->isEditable() && combo->currentText() != combo->itemText(row))
        return -1;
    return row;
}

void TCustomDHTMLProp::showListValue(QComboBox *combo, const QString &value)
{
    if (beingEdited(combo))
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString().compare(value, Qt::CaseInsensitive) == 0) {
            if (combo->currentIndex() != i)
                combo->setCurrentIndex(i);
            if (combo->isEditable() && combo->currentText() != combo->itemText(i))
                combo->setEditText(combo->itemText(i));
            return;
        }
    }
    if (combo->currentIndex() != -1)
        combo->setCurrentIndex(-1);
    if (combo->isEditable() && combo->currentText() != value)
        combo->setEditText(value);
}

void TCustomDHTMLProp::SetElementAttribute(const QString &name, const QString &value)
{
    UpdatingScope scope(this);
    QString written = value;
    bool handled = false;
    if (OnAttribChange)
        OnAttribChange(this, m_tagName, name, written, handled);
    if (!handled && m_editor)
        SetAttributeValue(m_editor, name, written);
}

void TCustomDHTMLProp::RemoveElementAttribute(const QString &name)
{
    UpdatingScope scope(this);
    QString ignored;
    bool handled = false;
    if (OnAttribChange)
        OnAttribChange(this, m_tagName, name, ignored, handled);
    if (!handled && m_editor && selectedElement())
        m_editor->removeAttribute(name);
}

void TCustomDHTMLProp::SetBooleanAttribute(const QString &name, bool on)
{
    UpdatingScope scope(this);
    if (!m_editor || !selectedElement())
        return;
    // Present or absent, as markup writes a Boolean attribute.
    if (on)
        m_editor->setAttribute(name, QString());
    else
        m_editor->removeAttribute(name);
}

void TCustomDHTMLProp::connectColorButtons(QPushButton *pick, QPushButton *clear, const QString &attribute)
{
    connect(pick, &QPushButton::clicked, this, [this, attribute]() { pickColor(attribute); });
    connect(clear, &QPushButton::clicked, this, [this, attribute]() {
        if (!Updating())
            RemoveElementAttribute(attribute);
    });
}

void TCustomDHTMLProp::pickColor(const QString &attribute)
{
    if (m_updating)
        return;
    const VisualElement *element = selectedElement();
    QColor initial = HtmlColorToColor(element ? element->attribute(attribute) : QString());
    if (!initial.isValid())
        initial = Qt::black;
    const QColor chosen = ColorPicker ? ColorPicker(initial, this) : QColor();
    if (chosen.isValid())
        SetElementAttribute(attribute, ColorToHtmlColor(chosen));
}

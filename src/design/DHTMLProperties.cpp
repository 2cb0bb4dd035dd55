#include "design/DHTMLProperties.h"

#include "design/ProfDHTMLEditUtils.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

namespace
{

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

template <typename W> W *place(TCustomDHTMLProp *panel, W *w, int top, int left, int height, int width)
{
    w->setParent(panel);
    w->setGeometry(left, top, width, height);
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

TCustomDHTMLProp::TCustomDHTMLProp(QWidget *parent) : QFrame(parent)
{
    setFixedHeight(54);
    setFrameShape(QFrame::NoFrame);
    ColorPicker = [](const QColor &initial, QWidget *owner) { return QColorDialog::getColor(initial, owner); };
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
        nameBox->setText(m_editor->selectedElementName());
}

void TCustomDHTMLProp::makeNumberBox(QLineEdit *edit, bool decimals)
{
    edit->installEventFilter(new NumberKeyFilter(edit, decimals));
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
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i).toString().compare(value, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            if (combo->isEditable())
                combo->setEditText(combo->itemText(i));
            return;
        }
    }
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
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

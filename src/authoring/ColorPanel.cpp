/*
 * A text box for a CSS colour with two tool buttons, placed by hand in layOut rather than by a Qt
 * layout and placed again on every resize. Each change to the box's text emits OnChangeColor
 * through the textChanged connection, whether it was typed or written by setText. "X" writes
 * "transparent". "..." opens the shared colour dialog, starting from the current text, and writes
 * the choice back as HTML colour text.
 */
#include "authoring/ColorPanel.h"

#include "authoring/HTMLUtils.h"
#include "shell/ColorValue.h"
#include "shell/CommandDialogs.h"

#include <QLineEdit>
#include <QSizePolicy>

#include <QToolButton>
#include <algorithm>

TColorPanel::TColorPanel(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(QStringLiteral("transparent"), this)), m_browse(new QToolButton(this)),
      m_clear(new QToolButton(this))
{
    resize(130, 21);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_edit->setObjectName(QStringLiteral("edit"));
    m_edit->setAccessibleName(QStringLiteral("Colour"));
    m_browse->setObjectName(QStringLiteral("btnBrowse"));
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Browse For Color"));
    m_browse->setAccessibleName(QStringLiteral("Browse For Color"));
    m_clear->setObjectName(QStringLiteral("btnTransparent"));
    m_clear->setText(QStringLiteral("X"));
    m_clear->setToolTip(QStringLiteral("Use Transparent"));
    m_clear->setAccessibleName(QStringLiteral("Use Transparent"));
    // Both buttons change the text only through setText, so this one connection also reports their
    // changes.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { emit OnChangeColor(this); });
    connect(m_clear, &QToolButton::clicked, this, [this] { setText(QStringLiteral("transparent")); });
    connect(m_browse, &QToolButton::clicked, this, &TColorPanel::browse);
    // Until the first resize event, this placement uses the 130 by 21 size set above.
    layOut();
}

QString TColorPanel::Text() const
{
    return m_edit->text();
}

void TColorPanel::setText(const QString &text)
{
    m_edit->setText(text);
}

void TColorPanel::browse()
{
    // Text that QColor cannot parse, such as an empty box, makes the dialog start from white.
    QColor initial(m_edit->text().trimmed());
    const std::optional<QColor> chosen =
        commandDialogs().pickColor(this, initial.isValid() ? initial : QColor(Qt::white));
    // A cancelled dialog or an invalid colour leaves the text, and so the signal, untouched.
    if (chosen && chosen->isValid())
        setText(ColorToHTML(QColorToColorValue(*chosen)));
}

void TColorPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// The buttons are 14 and 21 pixels wide, or as wide as the style needs to show their text.
static int clearWidth(const QToolButton *button)
{
    return qMax(14, button->sizeHint().width());
}

static int browseWidth(const QToolButton *button)
{
    return qMax(21, button->sizeHint().width());
}

QSize TColorPanel::sizeHint() const
{
    // Tallest button plus 4 for the 2-pixel gaps above and below that layOut leaves, never under
    // 21 or the box's own height.
    const int buttons = qMax(m_clear->sizeHint().height(), m_browse->sizeHint().height()) + 4;
    return QSize(130, std::max({21, m_edit->sizeHint().height(), buttons}));
}

QSize TColorPanel::minimumSizeHint() const
{
    // Both buttons, the two 4-pixel gaps and 20 pixels of box: with the smallest buttons 14 + 21 +
    // 8 + 20 = 63.
    return QSize(qMax(60, clearWidth(m_clear) + browseWidth(m_browse) + 8 + 20), sizeHint().height());
}

void TColorPanel::layOut()
{
    // The buttons sit at the right edge, 2 pixels in from top and bottom, "..." 4 pixels left
    // of "X"; the box fills the rest up to 4 pixels before "...".
    const int buttonHeight = qMax(1, height() - 4);
    const int clear = clearWidth(m_clear);
    const int browse = browseWidth(m_browse);
    m_clear->setGeometry(width() - clear, 2, clear, buttonHeight);
    m_browse->setGeometry(m_clear->x() - 4 - browse, 2, browse, buttonHeight);
    m_edit->setGeometry(0, 0, qMax(1, m_browse->x() - 4), height());
}

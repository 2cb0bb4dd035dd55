/*
 * Shows the selected comment's inner HTML in one read-only line; nothing in this panel writes back
 * to the page.
 */
#include "design/DHTMLPropComment.h"

#include <QLineEdit>

TDHTMLPropComment::TDHTMLPropComment(QWidget *parent) : TCustomDHTMLProp(parent)
{
    m_tagName = QStringLiteral("comment");
    AddLabel(QStringLiteral("Comment: "), RowTop1, 4, RowHeight, 180);
    m_comment = AddEdit(RowTop2, 4, RowHeight, 180);
    m_comment->setObjectName(QStringLiteral("commentBox"));
    m_comment->setReadOnly(true);
}

void TDHTMLPropComment::RefreshFromElement()
{
    if (!canRefresh())
        return;
    UpdatingScope updating(this);
    // With no element selected the box keeps whatever text it last showed.
    if (const VisualElement *e = selectedElement())
        showText(m_comment, e->innerHtml);
}

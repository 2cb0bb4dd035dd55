/*
 * Packs a panel drag's page and text into the panel MIME format and unpacks them again, and
 * watches a list's viewport for a left-button drag. PanelDragSource filters mouse events on the
 * viewport. A press records its point, and a move past the start distance asks the payload
 * function and runs a copy drag. A release, or the start of a drag, clears the pressed flag, so
 * one press starts at most one drag.
 */
#include "shell/PanelDrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QIODevice>
#include <QMimeData>
#include <QMouseEvent>

QMimeData *PanelDragMimeData(const PanelDragPayload &payload)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The page is written before the text, and PanelDragPayloadOf reads them back in this same
    // order.
    out << payload.page << payload.text;
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(PanelItemMimeType), bytes);
    return data;
}

bool PanelDragPayloadOf(const QMimeData *data, PanelDragPayload *payload)
{
    if (!data || !data->hasFormat(QString::fromLatin1(PanelItemMimeType)))
        return false;
    const QByteArray bytes = data->data(QString::fromLatin1(PanelItemMimeType));
    QDataStream in(bytes);
    PanelDragPayload read;
    in >> read.page >> read.text;
    // A truncated stream or a payload with no page counts as no payload, and *payload is then left
    // as it was.
    if (in.status() != QDataStream::Ok || read.page.isEmpty())
        return false;
    *payload = read;
    return true;
}

PanelDragSource::PanelDragSource(QAbstractItemView *view, std::function<PanelDragPayload()> payload)
    : QObject(view), m_view(view), m_payload(std::move(payload))
{
    view->viewport()->installEventFilter(this);
}

bool PanelDragSource::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressed = mouse->button() == Qt::LeftButton;
        m_pressPoint = mouse->position().toPoint();
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton) || !m_view ||
            (mouse->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            break;
        // Cleared before the drag, so further moves of the same press cannot start a second drag.
        m_pressed = false;
        const PanelDragPayload payload = m_payload ? m_payload() : PanelDragPayload{};
        // Returning true keeps the move from reaching the view even when no drag starts.
        if (payload.page.isEmpty())
            return true;
        auto *drag = new QDrag(m_view);
        drag->setMimeData(PanelDragMimeData(payload));
        drag->exec(Qt::CopyAction);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

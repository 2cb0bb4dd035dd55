#pragma once
// Drags from the side panel's lists. A drag carries our own MIME type with the page it
// came from and, for tags, snippets and characters, its text; it carries no text/plain,
// so the code editor's own text drop adds no second copy and other programs ignore it.
// A drop never names a file: it acts on the selected item of the page it names.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractItemView;
class QMimeData;

inline constexpr char PanelItemMimeType[] = "application/x-tessaline-panel-item";

struct PanelDragPayload {
    QString page; // the side page's object name, e.g. "tsSnippet"
    QString text;
    bool operator==(const PanelDragPayload &) const = default;
};

QMimeData *PanelDragMimeData(const PanelDragPayload &payload);
// False when the data holds no (or a damaged) panel payload.
bool PanelDragPayloadOf(const QMimeData *data, PanelDragPayload *payload);

// Starts a panel drag from a list when the left button is dragged past the usual
// distance. payload is asked at the start; a payload with an empty page starts nothing.
class PanelDragSource : public QObject
{
    Q_OBJECT

public:
    PanelDragSource(QAbstractItemView *view, std::function<PanelDragPayload()> payload);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QAbstractItemView> m_view;
    std::function<PanelDragPayload()> m_payload;
    QPoint m_pressPoint;
    bool m_pressed = false;
};

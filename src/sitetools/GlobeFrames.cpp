/*
 * Paints the busy globe's frames by hand with QPainter: a shaded disc, fixed parallels, meridians
 * whose widths shift from frame to frame, and a green patch whose place follows a cosine of the
 * frame number. Each of the FrameCount pixmaps is painted from scratch, so frames share no state.
 */
#include "sitetools/GlobeFrames.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace GlobeFrames
{

QList<QPixmap> frames(int size)
{
    QList<QPixmap> result;
    // The 1.5-pixel inset keeps the 1-pixel outline inside the pixmap; at size 32, r is 14.5
    // around (16, 16).
    const qreal r = size / 2.0 - 1.5;
    const QPointF centre(size / 2.0, size / 2.0);
    for (int frame = 0; frame < FrameCount; ++frame) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient sea(centre - QPointF(r / 3, r / 3), r * 1.4);
        sea.setColorAt(0, QColor(120, 180, 240));
        sea.setColorAt(1, QColor(20, 70, 150));
        p.setBrush(sea);
        p.setPen(QPen(QColor(10, 40, 90), 1));
        p.drawEllipse(centre, r, r);

        QPainterPath disc;
        disc.addEllipse(centre, r, r);
        p.setClipPath(disc);
        p.setPen(QPen(QColor(230, 240, 255, 170), 0.8));
        p.setBrush(Qt::NoBrush);
        // Parallels stay put; meridians move across the face as the globe turns.
        for (int lat = -60; lat <= 60; lat += 30) {
            const qreal y = centre.y() - r * qSin(qDegreesToRadians(qreal(lat)));
            const qreal half = r * qCos(qDegreesToRadians(qreal(lat)));
            p.drawLine(QPointF(centre.x() - half, y), QPointF(centre.x() + half, y));
        }
        // Each frame turns the meridians about 10.9 degrees (360 / 11 / 3), and a meridian's width
        // is r·|cos(lon + turn)|.
        const qreal turn = 360.0 / FrameCount / 3.0 * frame;
        for (int lon = 0; lon < 180; lon += 30) {
            const qreal angle = qDegreesToRadians(lon + turn);
            const qreal width = r * qAbs(qCos(angle));
            p.drawEllipse(centre, width, r);
        }
        // A land mass that travels with the meridians.
        const qreal landX = centre.x() + r * qCos(qDegreesToRadians(180.0 * frame / (FrameCount - 1) - 90.0 + 180.0));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 160, 70));
        // landX is centre + r·cos(18·frame + 90 degrees): frames 0 and 10 put the patch at the
        // centre, and frame 5 puts it at the left rim, since cos 180° is -1.
        p.drawEllipse(QPointF(landX, centre.y() - r / 4), r / 3, r / 2);
        p.end();
        result.append(pixmap);
    }
    return result;
}

} // namespace GlobeFrames

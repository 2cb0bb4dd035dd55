#pragma once
// The frame designer's model: eight fixed frameset layouts of up to four frames (1 top,
// 2 left, 3 right, 4 bottom), the selected frame, which size lists apply to it, and the
// size rules that keep the frames adding up to 100 percent. The dialog only mirrors it,
// and BuildFramesetHtml writes the markup from it.

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

struct FrameRecord {
    int width = 0;     // percent
    int height = 0;    // percent
    int scrolling = 0; // 0 auto, 1 yes, 2 no
    bool border = false;
    int borderWidth = 0;
    bool resize = true;
    QString name;
    QString source;
    bool visible = false;
};

class FrameModel
{
public:
    enum Frame { Top = 1, Left = 2, Right = 3, Bottom = 4 };
    static constexpr int StyleCount = 8;

    FrameModel();

    // The layout names, styles 0 to 7.
    static QStringList styleNames();

    int style() const { return m_style; }
    // Lays out the style: every frame's attributes reset, the style's frames shown with
    // its sizes (frames it does not use keep theirs), its first frame selected.
    void setStyle(int style);

    int selected() const { return m_selected; }
    // Selects a frame the layout shows; others are ignored.
    void select(int frame);

    const FrameRecord &frame(int n) const { return m_frames[size_t(n - 1)]; }
    FrameRecord &frame(int n) { return m_frames[size_t(n - 1)]; }
    const FrameRecord &current() const { return frame(m_selected); }
    FrameRecord &current() { return frame(m_selected); }

    // Which size lists apply to the selected frame.
    bool heightEnabled() const;
    bool widthEnabled() const;
    // The largest entry each list offers for the selected frame ("10 %" up to it), or 0
    // when that list keeps the entries it had.
    int heightListMax() const;
    int widthListMax() const;
    // The height limits of the current style.
    int lowerLimit() const { return 10; }
    int upperLimit() const { return m_style == 0 ? 80 : 90; }

    // A new height (width) for the selected frame; the partner frames give way in steps
    // of 10 so that the heights (widths) add up to 100, each staying within the style's
    // limits. A change that cannot be balanced is refused and nothing changes.
    bool setHeight(int value);
    bool setWidth(int value);

    // Where each shown frame's panel lies in a preview of the given size: a top or
    // bottom panel is height x 3 pixels high, a left panel width x 2 pixels wide, and the
    // style's fill panel takes the rest. Empty for frames not shown.
    std::array<QRect, 4> panelRects(const QSize &area = QSize(202, 302)) const;
    // The frame whose panel holds a point of the preview, or 0.
    int frameAt(const QPoint &point, const QSize &area = QSize(202, 302)) const;

private:
    struct Partners {
        int first = 0;
        int second = 0;
        int mirror = 0;
    };
    Partners heightPartners(int frame) const;

    int m_style = 0;
    int m_selected = Top;
    std::array<FrameRecord, 4> m_frames;
};

// The frameset markup of the model's layout.
QString BuildFramesetHtml(const FrameModel &model);

// Where a frameset goes in a page (QString indices): a body with nothing but blanks in it is
// replaced by the frameset, tags included; otherwise the frameset goes before the body's
// start tag (length 0). found is false when the page has no body start tag.
struct FramesetPlace {
    bool found = false;
    bool replacesBody = false;
    qsizetype position = 0;
    qsizetype length = 0;
    bool operator==(const FramesetPlace &) const = default;
};
FramesetPlace PlaceFrameset(const QString &page);

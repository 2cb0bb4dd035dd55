/*
 * Holds the frame designer's rules as data plus the routines over it. kLayouts gives, for each of
 * the eight styles, every frame's placement, its starting sizes and the frame selected first.
 * setStyle loads one row of that table, the height and width setters rebalance partner frames so
 * the sizes keep adding up, and panelRects draws the preview from placements and current sizes.
 * BuildFramesetHtml writes nested frameset markup for three groups of styles (0-1, 2-4, 5-7), and
 * PlaceFrameset scans a page's tokens to find where that markup goes.
 */
#include "authoring/FrameDesigner.h"

#include "core/HtmlTokenizer.h"
#include "core/MarkupEscape.h"

namespace
{

constexpr int kUnused = -1;
constexpr int kFill = 0;
constexpr int kPlaced = 1;

// Cells are in frame order, so frame n uses cells[n - 1].
struct Layout {
    // For each frame (top, left, right, bottom): unused, placed at its side, or filling
    // the rest; with its width and height.
    struct Cell {
        int placement;
        int width;
        int height;
    } cells[4];
    int firstSelected;
};

// In style 0, for example, top and bottom are 10 high, left is 10 wide and 80 high, and right
// fills the rest at 90 by 80; the heights 10 + 80 + 10 make 100.
constexpr Layout kLayouts[FrameModel::StyleCount] = {
    {{{kPlaced, 100, 10}, {kPlaced, 10, 80}, {kFill, 90, 80}, {kPlaced, 100, 10}}, FrameModel::Top},
    {{{kPlaced, 100, 10}, {kPlaced, 10, 90}, {kFill, 90, 90}, {kUnused, 0, 0}}, FrameModel::Top},
    {{{kPlaced, 50, 50}, {kUnused, 0, 0}, {kUnused, 0, 0}, {kFill, 50, 50}}, FrameModel::Top},
    {{{kPlaced, 100, 10}, {kUnused, 0, 0}, {kUnused, 0, 0}, {kFill, 100, 90}}, FrameModel::Top},
    {{{kFill, 100, 90}, {kUnused, 0, 0}, {kUnused, 0, 0}, {kPlaced, 100, 10}}, FrameModel::Top},
    {{{kUnused, 0, 0}, {kPlaced, 50, 50}, {kFill, 50, 50}, {kUnused, 0, 0}}, FrameModel::Left},
    {{{kUnused, 0, 0}, {kPlaced, 10, 100}, {kFill, 90, 100}, {kUnused, 0, 0}}, FrameModel::Left},
    {{{kUnused, 0, 0}, {kPlaced, 90, 100}, {kFill, 10, 100}, {kUnused, 0, 0}}, FrameModel::Left},
};

bool isTopOrBottom(int frame)
{
    return frame == FrameModel::Top || frame == FrameModel::Bottom;
}

QString frameLine(const FrameRecord &f, int indent)
{
    static const char *const scrolling[] = {"scrolling=\"auto\" ", "scrolling=\"yes\" ", "scrolling=\"no\" "};
    QString line = QString(indent, QLatin1Char(' '));
    line += QStringLiteral("<frame") + AttributeText(QStringLiteral("name"), f.name) +
            AttributeText(QStringLiteral("src"), f.source) + QStringLiteral(" marginwidth=\"10\" marginheight=\"10\" ");
    // A scrolling value outside 0 to 2 is clamped to the nearer end.
    line += QString::fromLatin1(scrolling[qBound(0, f.scrolling, 2)]);
    // With a border on, its width is written, e.g. frameborder="3"; with it off, frameborder="0"
    // is written whatever the stored width.
    line += f.border ? QStringLiteral("frameborder=\"") + QString::number(f.borderWidth) + QLatin1Char('"')
                     : QStringLiteral("frameborder=\"0\"");
    line += f.resize ? QStringLiteral(">\r\n") : QStringLiteral(" noresize>\r\n");
    return line;
}

} // namespace

FrameModel::FrameModel()
{
    setStyle(0);
}

QStringList FrameModel::styleNames()
{
    return {QStringLiteral("Standard Four Frame"),  QStringLiteral("Standard Three Frame"),
            QStringLiteral("Top/Bottom Two Frame"), QStringLiteral("Header Two Frame"),
            QStringLiteral("Footer Two Frame"),     QStringLiteral("Left/Right Two Frame"),
            QStringLiteral("Left Two Frame"),       QStringLiteral("Right Two Frame")};
}

void FrameModel::setStyle(int style)
{
    m_style = qBound(0, style, StyleCount - 1);
    const Layout &layout = kLayouts[m_style];
    for (int i = 0; i < 4; ++i) {
        FrameRecord &f = m_frames[size_t(i)];
        f.scrolling = 0;
        f.border = false;
        f.borderWidth = 0;
        f.resize = true;
        f.name.clear();
        f.source.clear();
        const Layout::Cell &cell = layout.cells[i];
        f.visible = cell.placement != kUnused;
        if (f.visible) {
            f.width = cell.width;
            f.height = cell.height;
        }
    }
    m_selected = layout.firstSelected;
}

void FrameModel::select(int frame)
{
    if (frame >= Top && frame <= Bottom && this->frame(frame).visible)
        m_selected = frame;
}

bool FrameModel::heightEnabled() const
{
    // Side frames have heights only in styles up to 4, and of those only styles 0 and 1 show them.
    return isTopOrBottom(m_selected) || m_style <= 4;
}

bool FrameModel::widthEnabled() const
{
    return !isTopOrBottom(m_selected) && (m_style <= 1 || m_style >= 5);
}

int FrameModel::heightListMax() const
{
    if (isTopOrBottom(m_selected))
        return m_style == 0 ? 80 : 90;
    if (m_style == 0)
        return 80;
    // Side frames get a height list only in styles 0 and 1; a result of 0 leaves the list as it
    // was.
    return m_style == 1 ? 90 : 0;
}

int FrameModel::widthListMax() const
{
    return isTopOrBottom(m_selected) ? 0 : 90;
}

FrameModel::Partners FrameModel::heightPartners(int frame) const
{
    switch (m_style) {
    case 0:
        switch (frame) {
        case Top:
            return {Left, Bottom, Right};
        case Left:
            return {Bottom, Top, Right};
        case Right:
            return {Bottom, Top, Left};
        default:
            return {Left, Top, Right};
        }
    case 1:
        switch (frame) {
        case Top:
            return {Left, 0, Right};
        case Left:
            return {Top, 0, Right};
        case Right:
            return {Top, 0, Left};
        default:
            return {};
        }
    case 2:
    case 3:
    case 4:
        if (frame == Top)
            return {Bottom, 0, Bottom};
        if (frame == Bottom)
            return {Top, 0, Top};
        return {};
    default:
        return {};
    }
}

bool FrameModel::setHeight(int value)
{
    const Partners p = heightPartners(m_selected);
    // Refused at once when there is no partner, as in styles 5 to 7, or when the value lies
    // outside the style's limits.
    if (!p.first || value < lowerLimit() || value > upperLimit())
        return false;
    // The partners' heights are worked on in locals and written only once they balance, so a
    // refusal leaves the model unchanged.
    int first = frame(p.first).height;
    int second = p.second ? frame(p.second).height : 0;
    // Each step moves 10 percent, so a bounded number of steps settles any change.
    for (int step = 0; step < 40; ++step) {
        // Style 0, Top set to 30 with Left at 80 and Bottom at 10: c is -20, Left drops to 70 and
        // then 60, and c reaches 0.
        const int c = 100 - value - first - second;
        if (c == 0) {
            frame(p.first).height = first;
            if (p.second)
                frame(p.second).height = second;
            // When a top or bottom frame moves, the mirror copies the first partner; when a side
            // frame moves, the other side copies the new value.
            frame(p.mirror).height = isTopOrBottom(m_selected) ? first : value;
            current().height = value;
            return true;
        }
        const int move = c < 0 ? -10 : 10;
        const auto fits = [&](int height) { return height + move >= lowerLimit() && height + move <= upperLimit(); };
        // The first partner moves while it stays within the limits; only then does the second
        // move, and if neither can, the change is refused.
        if (fits(first))
            first += move;
        else if (p.second && fits(second))
            second += move;
        else
            return false;
    }
    return false;
}

bool FrameModel::setWidth(int value)
{
    if (isTopOrBottom(m_selected) || value < 10 || value > 90)
        return false;
    // The two side frames share the width, e.g. Left set to 30 with Right at 90: Right goes to 80,
    // then 70, and c reaches 0.
    const int partner = m_selected == Left ? Right : Left;
    int other = frame(partner).width;
    for (int step = 0; step < 12; ++step) {
        const int c = 100 - value - other;
        if (c == 0) {
            frame(partner).width = other;
            current().width = value;
            return true;
        }
        other += c < 0 ? -10 : 10;
    }
    return false;
}

std::array<QRect, 4> FrameModel::panelRects(const QSize &area) const
{
    std::array<QRect, 4> rects;
    const Layout &layout = kLayouts[m_style];
    int top = 0;
    int bottom = area.height();
    int left = 0;
    const auto placed = [&](int n) { return layout.cells[n - 1].placement == kPlaced; };
    if (placed(Top)) {
        // Top and bottom panels are 3 pixels per percent high and the left panel is 2 pixels per
        // percent wide. In style 0 at 202 by 302, the top panel covers rows 0 to 29, so top
        // becomes 30.
        rects[0] = QRect(0, 0, area.width(), frame(Top).height * 3);
        top = rects[0].bottom() + 1;
    }
    if (placed(Bottom)) {
        const int h = frame(Bottom).height * 3;
        rects[3] = QRect(0, area.height() - h, area.width(), h);
        bottom = rects[3].top();
    }
    if (placed(Left)) {
        rects[1] = QRect(0, top, frame(Left).width * 2, bottom - top);
        left = rects[1].right() + 1;
    }
    for (int n = Top; n <= Bottom; ++n)
        if (layout.cells[n - 1].placement == kFill)
            rects[size_t(n - 1)] = QRect(left, top, area.width() - left, bottom - top);
    return rects;
}

int FrameModel::frameAt(const QPoint &point, const QSize &area) const
{
    const std::array<QRect, 4> rects = panelRects(area);
    for (int n = Top; n <= Bottom; ++n)
        if (frame(n).visible && rects[size_t(n - 1)].contains(point))
            return n;
    return 0;
}

QString BuildFramesetHtml(const FrameModel &model)
{
    using F = FrameModel;
    const QString endLine = QStringLiteral("\r\n");
    QString html;
    const QString top = QString::number(model.frame(F::Top).height);
    const QString left = QString::number(model.frame(F::Left).width);
    // The inner rows share what the top frame leaves, so they are given as relative sizes:
    // percentages there would be shares of that rest, not of the page.
    const QString innerRows = QString::number(model.frame(F::Left).height) + QStringLiteral("*,") +
                              QString::number(model.frame(F::Bottom).height) + QLatin1Char('*');
    const int style = model.style();
    // Styles 0 and 1 nest the side frames' columns inside rows under the top frame; style 0 adds a
    // middle level of rows that also holds the bottom frame.
    if (style <= 1) {
        html += QStringLiteral("<frameset rows=\"") + top + QStringLiteral("%,*\" border=\"0\">") + endLine;
        html += frameLine(model.frame(F::Top), 4);
        if (style == 1) {
            html +=
                QStringLiteral("        <frameset cols=\"") + left + QStringLiteral("%,*\" border=\"0\">") + endLine;
            html += frameLine(model.frame(F::Left), 8);
            html += frameLine(model.frame(F::Right), 8);
        } else {
            html += QStringLiteral("    <frameset rows=\"") + innerRows + QStringLiteral("\" border=\"0\">") + endLine;
            html +=
                QStringLiteral("        <frameset cols=\"") + left + QStringLiteral("%,*\" border=\"0\">") + endLine;
            html += frameLine(model.frame(F::Left), 12);
            html += frameLine(model.frame(F::Right), 12);
            html += QStringLiteral("        </frameset>") + endLine;
            html += frameLine(model.frame(F::Bottom), 8);
        }
        html += QStringLiteral("    </frameset>\r\n</frameset>\r\n");
    } else if (style <= 4) {
        // Styles 2 to 4 are two rows sized by the top frame's height, e.g. the footer style's 90
        // gives rows="90%,*".
        html += QStringLiteral("<frameset rows=\"") + top + QStringLiteral("%,*\" border=\"0\">") + endLine;
        html += frameLine(model.frame(F::Top), 4);
        html += frameLine(model.frame(F::Bottom), 4);
        html += QStringLiteral("</frameset>") + endLine;
    } else {
        html += QStringLiteral("<frameset cols=\"") + left + QStringLiteral("%,*\" border=\"0\">") + endLine;
        html += frameLine(model.frame(F::Left), 4);
        html += frameLine(model.frame(F::Right), 4);
        html += QStringLiteral("</frameset>") + endLine;
    }
    return html;
}

FramesetPlace PlaceFrameset(const QString &page)
{
    FramesetPlace place;
    HtmlTokenizer tokenizer(page);
    HtmlToken token;
    bool inBody = false;
    while (tokenizer.next(token)) {
        if (!inBody) {
            if (token.type == HtmlToken::StartTag && token.name == QLatin1String("body")) {
                inBody = true;
                place.found = true;
                // Until an empty body is confirmed, the frameset goes in front of the body start
                // tag, with length 0.
                place.position = token.start;
            }
            continue;
        }
        // A body of nothing but blanks is replaced by the frameset, its tags included.
        if (token.type == HtmlToken::EndTag && token.name == QLatin1String("body")) {
            // The length runs from the start tag's start to the end tag's end, covering both tags.
            place.length = token.end - place.position;
            place.replacesBody = true;
            break;
        }
        // Any token other than text, or text that is not all blanks, ends the scan and leaves the
        // insert-before place.
        if (token.type != HtmlToken::Text || !QStringView(page).mid(token.start, token.length()).trimmed().isEmpty())
            break;
    }
    return place;
}

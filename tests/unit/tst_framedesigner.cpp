// The frame designer's model: each layout, which size lists apply, the size rules that
// keep the frames adding up to 100 within the limits, the preview's panels, the
// frameset markup and where it goes in a page.

#include "authoring/FrameDesigner.h"

#include <QTest>

// Qt data-driven test: each slot ending in _data adds named rows of columns, and QtTest runs the
// slot of the same name once per row, reading the columns back with QFETCH.
class TestFrameDesigner : public QObject
{
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void sizeLists_data();
    void sizeLists();
    void knownSizeChanges_data();
    void knownSizeChanges();
    void everyHeightBalancesWithinLimits();
    void everyWidthBalances();
    void styleChangeResetsAttributesNotHiddenSizes();
    void panels_data();
    void panels();
    void framesetMarkup_data();
    void framesetMarkup();
    void framesetPlace_data();
    void framesetPlace();
};

void TestFrameDesigner::layouts_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<bool>>("visible");
    QTest::addColumn<QList<int>>("sizes"); // width, height of each shown frame in order
    QTest::addColumn<int>("selected");
    using F = FrameModel;
    // In these rows frame 1 is the top, 2 the left, 3 the right and 4 the bottom. For example,
    // style 0 gives top 100x10, left 10x80, right 90x80 and bottom 100x10, so the heights 10+80+10
    // and the widths 10+90 each make 100.
    QTest::newRow("0 four") << 0 << QList<bool>{true, true, true, true} << QList<int>{100, 10, 10, 80, 90, 80, 100, 10}
                            << int(F::Top);
    QTest::newRow("1 three") << 1 << QList<bool>{true, true, true, false} << QList<int>{100, 10, 10, 90, 90, 90}
                             << int(F::Top);
    QTest::newRow("2 top/bottom") << 2 << QList<bool>{true, false, false, true} << QList<int>{50, 50, 50, 50}
                                  << int(F::Top);
    QTest::newRow("3 header") << 3 << QList<bool>{true, false, false, true} << QList<int>{100, 10, 100, 90}
                              << int(F::Top);
    QTest::newRow("4 footer") << 4 << QList<bool>{true, false, false, true} << QList<int>{100, 90, 100, 10}
                              << int(F::Top);
    // With no top frame shown in styles 5 to 7, the left frame is the one selected at first.
    QTest::newRow("5 left/right") << 5 << QList<bool>{false, true, true, false} << QList<int>{50, 50, 50, 50}
                                  << int(F::Left);
    QTest::newRow("6 left") << 6 << QList<bool>{false, true, true, false} << QList<int>{10, 100, 90, 100}
                            << int(F::Left);
    QTest::newRow("7 right") << 7 << QList<bool>{false, true, true, false} << QList<int>{90, 100, 10, 100}
                             << int(F::Left);
}

// Shown frames contribute their width and height in frame order, so a row's sizes list is as long
// as twice its number of true entries.
void TestFrameDesigner::layouts()
{
    QFETCH(int, style);
    QFETCH(QList<bool>, visible);
    QFETCH(QList<int>, sizes);
    QFETCH(int, selected);
    FrameModel model;
    model.setStyle(style);
    QCOMPARE(model.style(), style);
    QCOMPARE(model.selected(), selected);
    QList<int> shown;
    for (int n = 1; n <= 4; ++n) {
        QCOMPARE(model.frame(n).visible, visible.at(n - 1));
        if (visible.at(n - 1))
            shown << model.frame(n).width << model.frame(n).height;
    }
    QCOMPARE(shown, sizes);
    // Every style needs a name, so the name list must be exactly as long as the style count.
    QCOMPARE(FrameModel::styleNames().size(), FrameModel::StyleCount);
}

void TestFrameDesigner::sizeLists_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("heightOn");
    QTest::addColumn<bool>("widthOn");
    QTest::addColumn<int>("heightMax");
    QTest::addColumn<int>("widthMax");
    using F = FrameModel;
    // The maxima are 100 less 10 for each other row or column: 100-10-10 = 80 where style 0 stacks
    // three rows, and 100-10 = 90 where two rows or two columns share the space.
    QTest::newRow("0 top") << 0 << int(F::Top) << true << false << 80 << 0;
    // The left frame of style 0 sits in the middle row, so it has a height list for that row and
    // also a width list against the right frame.
    QTest::newRow("0 left") << 0 << int(F::Left) << true << true << 80 << 90;
    QTest::newRow("0 bottom") << 0 << int(F::Bottom) << true << false << 80 << 0;
    QTest::newRow("1 top") << 1 << int(F::Top) << true << false << 90 << 0;
    QTest::newRow("1 right") << 1 << int(F::Right) << true << true << 90 << 90;
    QTest::newRow("3 bottom") << 3 << int(F::Bottom) << true << false << 90 << 0;
    // Styles 6 and 7 split only by columns, so there is no height list and its maximum reads 0.
    QTest::newRow("6 left") << 6 << int(F::Left) << false << true << 0 << 90;
    QTest::newRow("7 right") << 7 << int(F::Right) << false << true << 0 << 90;
}

void TestFrameDesigner::sizeLists()
{
    QFETCH(int, style);
    QFETCH(int, frame);
    QFETCH(bool, heightOn);
    QFETCH(bool, widthOn);
    QFETCH(int, heightMax);
    QFETCH(int, widthMax);
    FrameModel model;
    model.setStyle(style);
    // Selection comes first because the enabled lists and their maxima belong to the selected
    // frame.
    model.select(frame);
    QCOMPARE(model.selected(), frame);
    QCOMPARE(model.heightEnabled(), heightOn);
    QCOMPARE(model.widthEnabled(), widthOn);
    QCOMPARE(model.heightListMax(), heightMax);
    QCOMPARE(model.widthListMax(), widthMax);
}

void TestFrameDesigner::knownSizeChanges_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("height");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QList<int>>("widths");
    using F = FrameModel;
    // Top 10 to 30 with the bottom kept at 10 leaves 100-30-10 = 60 for the middle row, which the
    // left and right frames share. Widths do not move.
    QTest::newRow("0 top 30") << 0 << int(F::Top) << true << 30 << QList<int>{30, 60, 60, 10}
                              << QList<int>{100, 10, 90, 100};
    QTest::newRow("0 bottom 50") << 0 << int(F::Bottom) << true << 50 << QList<int>{10, 40, 40, 50}
                                 << QList<int>{100, 10, 90, 100};
    // In style 2 the bottom takes what the top leaves, 100-70 = 30. The hidden frames stay at the
    // 0 the test gives them.
    QTest::newRow("2 top 70") << 2 << int(F::Top) << true << 70 << QList<int>{70, 0, 0, 30} << QList<int>{50, 0, 0, 50};
    // In style 1 a new middle-row height moves the top instead: 100-60 = 40, and the right frame
    // follows the left to 60.
    QTest::newRow("1 left 60") << 1 << int(F::Left) << true << 60 << QList<int>{40, 60, 60, 0}
                               << QList<int>{100, 10, 90, 0};
    // A width change on one column gives the other the rest: left 40 makes right 60, and in the
    // next row right 20 makes left 80.
    QTest::newRow("6 left 40") << 6 << int(F::Left) << false << 40 << QList<int>{0, 100, 100, 0}
                               << QList<int>{0, 40, 60, 0};
    QTest::newRow("5 right 20") << 5 << int(F::Right) << false << 20 << QList<int>{0, 50, 50, 0}
                                << QList<int>{0, 80, 20, 0};
}

void TestFrameDesigner::knownSizeChanges()
{
    QFETCH(int, style);
    QFETCH(int, frame);
    QFETCH(bool, height);
    QFETCH(int, value);
    QFETCH(QList<int>, heights);
    QFETCH(QList<int>, widths);
    FrameModel model;
    model.setStyle(style);
    // Frames a style never used start at 0 in a fresh model.
    for (int n = 1; n <= 4; ++n)
        if (!model.frame(n).visible)
            model.frame(n).width = model.frame(n).height = 0;
    model.select(frame);
    // A true return means the value was accepted and the other frames were rebalanced.
    QVERIFY(height ? model.setHeight(value) : model.setWidth(value));
    QList<int> h, w;
    for (int n = 1; n <= 4; ++n) {
        h << model.frame(n).height;
        w << model.frame(n).width;
    }
    QCOMPARE(h, heights);
    QCOMPARE(w, widths);
}

// Styles 0 to 4 are the ones with rows. Every value on the selected frame's height list is tried.
void TestFrameDesigner::everyHeightBalancesWithinLimits()
{
    for (int style = 0; style <= 4; ++style) {
        for (int frame = 1; frame <= 4; ++frame) {
            FrameModel start;
            start.setStyle(style);
            start.select(frame);
            // Selecting a frame the layout hides leaves the selection where it was, so those
            // frames, and frames without a height list, are skipped.
            if (start.selected() != frame || !start.heightEnabled())
                continue;
            for (int value = 10; value <= start.heightListMax(); value += 10) {
                // Each value starts from a copy of the fresh layout, so one change never feeds
                // into the next.
                FrameModel model = start;
                const QString where = QStringLiteral("style %1 frame %2 value %3").arg(style).arg(frame).arg(value);
                const bool changed = model.setHeight(value);
                // Every value the list offers can be balanced in these layouts.
                QVERIFY2(changed, qPrintable(where));
                int total = 0;
                // What must add up to 100 depends on the layout: style 0 has three rows, with the
                // left frame standing for the middle row; style 1 has a top and a middle row;
                // styles 2 to 4 have a top and a bottom.
                if (style == 0) {
                    total = model.frame(1).height + model.frame(2).height + model.frame(4).height;
                    QCOMPARE(model.frame(2).height, model.frame(3).height);
                } else if (style == 1) {
                    total = model.frame(1).height + model.frame(2).height;
                    QCOMPARE(model.frame(2).height, model.frame(3).height);
                } else {
                    total = model.frame(1).height + model.frame(4).height;
                }
                QVERIFY2(total == 100, qPrintable(where));
                for (int n = 1; n <= 4; ++n)
                    if (model.frame(n).visible)
                        QVERIFY2(model.frame(n).height >= model.lowerLimit() &&
                                     model.frame(n).height <= model.upperLimit(),
                                 qPrintable(where));
                // current() is the selected frame's record, and it must keep the value asked for,
                // not a rebalanced one.
                QCOMPARE(model.current().height, value);
            }
        }
    }
}

void TestFrameDesigner::everyWidthBalances()
{
    // Every style with a left and right frame is tried at each width on the list, 10 to 90.
    for (int style : {0, 1, 5, 6, 7})
        for (int frame : {int(FrameModel::Left), int(FrameModel::Right)})
            for (int value = 10; value <= 90; value += 10) {
                FrameModel model;
                model.setStyle(style);
                model.select(frame);
                QVERIFY(model.setWidth(value));
                // Frames 2 and 3, the left and right, must always fill the full width between
                // them.
                QCOMPARE(model.frame(2).width + model.frame(3).width, 100);
            }
}

void TestFrameDesigner::styleChangeResetsAttributesNotHiddenSizes()
{
    FrameModel model;
    // The fresh model's style shows the bottom frame with a height list, so this change succeeds
    // before any setStyle call.
    model.select(FrameModel::Bottom);
    QVERIFY(model.setHeight(30));
    model.current().name = QStringLiteral("foot");
    model.current().border = true;
    // Switching layout clears per-frame attributes such as name and border, but the size the
    // hidden bottom frame had is kept.
    model.setStyle(6); // the bottom frame is not used
    QCOMPARE(model.frame(FrameModel::Bottom).height, 30);
    QVERIFY(model.frame(FrameModel::Bottom).name.isEmpty());
    QVERIFY(!model.frame(FrameModel::Bottom).border);
    // A frame the layout does not show cannot be selected; values outside the list are refused.
    model.select(FrameModel::Top);
    // Style 6 selects the left frame, and the refused selection of the top frame leaves it there.
    QCOMPARE(model.selected(), int(FrameModel::Left));
    QVERIFY(!model.setHeight(50)); // no height list in this style
    // 95 is between the list's steps of 10, so it is refused and the width stays at style 6's
    // starting 10.
    QVERIFY(!model.setWidth(95));
    QCOMPARE(model.frame(FrameModel::Left).width, 10);
}

void TestFrameDesigner::panels_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<QRect>>("rects");
    // Each layout covers a 202 by 302 preview with panels that touch and do not overlap; in style
    // 0 the middle row is 302-30-30 = 242 high and the right panel 202-20 = 182 wide.
    QTest::newRow("0") << 0
                       << QList<QRect>{QRect(0, 0, 202, 30), QRect(0, 30, 20, 242), QRect(20, 30, 182, 242),
                                       QRect(0, 272, 202, 30)};
    // Frames the layout hides get a null QRect.
    QTest::newRow("4 footer") << 4 << QList<QRect>{QRect(0, 0, 202, 272), QRect(), QRect(), QRect(0, 272, 202, 30)};
    QTest::newRow("7 right") << 7 << QList<QRect>{QRect(), QRect(0, 0, 180, 302), QRect(180, 0, 22, 302), QRect()};
}

void TestFrameDesigner::panels()
{
    QFETCH(int, style);
    QFETCH(QList<QRect>, rects);
    FrameModel model;
    model.setStyle(style);
    // The array is indexed by frame number minus one.
    const std::array<QRect, 4> got = model.panelRects();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(got[size_t(i)], rects.at(i));
    // Hit testing must map the centre of each shown panel back to its frame number. Null rects are
    // not valid, so hidden frames are skipped.
    for (int n = 1; n <= 4; ++n)
        if (rects.at(n - 1).isValid())
            QCOMPARE(model.frameAt(rects.at(n - 1).center()), n);
}

void TestFrameDesigner::framesetMarkup_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("variants");
    QTest::addColumn<QList<int>>("heights"); // frame, height: set before the markup is made
    QTest::addColumn<QString>("html");
    using F = FrameModel;
    // line() builds an indented line of the expected markup: the indent grows by four spaces for
    // each nested frameset.
    const auto line = [](int indent, const QString &rest) { return QString(indent, QLatin1Char(' ')) + rest; };
    // A frame with default attributes: empty name and source, margins of 10, automatic scrolling
    // and no border, ended by CR LF.
    const QString plain = QStringLiteral("<frame name=\"\" src=\"\" marginwidth=\"10\" marginheight=\"10\" "
                                         "scrolling=\"auto\" frameborder=\"0\">\r\n");
    // The outer rows give the top its percentage and the rest with "*"; the inner rows weigh the
    // middle row against the bottom, 80 to 10.
    QTest::newRow("0 as opened") << 0 << false << QList<int>()
                                 << "<frameset rows=\"10%,*\" border=\"0\">\r\n" + line(4, plain) +
                                        "    <frameset rows=\"80*,10*\" border=\"0\">\r\n"
                                        "        <frameset cols=\"10%,*\" border=\"0\">\r\n" +
                                        line(12, plain) + line(12, plain) + "        </frameset>\r\n" + line(8, plain) +
                                        "    </frameset>\r\n</frameset>\r\n";
    // The inner rows share what the top leaves in the ratio of the left and bottom frames.
    const auto fourFrames = [&](const QString &rows, const QString &innerRows) {
        return "<frameset rows=\"" + rows + "\" border=\"0\">\r\n" + line(4, plain) + "    <frameset rows=\"" +
               innerRows + "\" border=\"0\">\r\n        <frameset cols=\"10%,*\" border=\"0\">\r\n" + line(12, plain) +
               line(12, plain) + "        </frameset>\r\n" + line(8, plain) + "    </frameset>\r\n</frameset>\r\n";
    };
    // Top at 30 leaves middle 60 and bottom 10, so only the outer percentage and the first inner
    // weight change.
    QTest::newRow("0 with the top at 30") << 0 << false << QList<int>{F::Top, 30} << fourFrames("30%,*", "60*,10*");
    QTest::newRow("0 with the bottom at 50")
        << 0 << false << QList<int>{F::Bottom, 50} << fourFrames("10%,*", "40*,50*");
    // Style 1 has no bottom frame, so the columns sit directly inside the outer frameset, with no
    // inner rows frameset.
    QTest::newRow("1") << 1 << false << QList<int>()
                       << "<frameset rows=\"10%,*\" border=\"0\">\r\n" + line(4, plain) +
                              "        <frameset cols=\"10%,*\" border=\"0\">\r\n" + line(8, plain) + line(8, plain) +
                              "    </frameset>\r\n</frameset>\r\n";
    QTest::newRow("3") << 3 << false << QList<int>()
                       << "<frameset rows=\"10%,*\" border=\"0\">\r\n" + line(4, plain) + line(4, plain) +
                              "</frameset>\r\n";
    // Scrolling 2 writes "no" and 1 writes "yes"; a border with width 3 writes frameborder="3"; no
    // resize adds noresize; the source's space is written as it stands.
    QTest::newRow("6 with border, scrolling and no resize")
        << 6 << true << QList<int>()
        << "<frameset cols=\"10%,*\" border=\"0\">\r\n" +
               line(4, "<frame name=\"menu\" src=\"a b.html\" marginwidth=\"10\" marginheight=\"10\" "
                       "scrolling=\"no\" frameborder=\"3\" noresize>\r\n") +
               line(4, "<frame name=\"\" src=\"\" marginwidth=\"10\" marginheight=\"10\" scrolling=\"yes\" "
                       "frameborder=\"0\">\r\n") +
               "</frameset>\r\n";
}

void TestFrameDesigner::framesetMarkup()
{
    QFETCH(int, style);
    QFETCH(bool, variants);
    QFETCH(QList<int>, heights);
    QFETCH(QString, html);
    FrameModel model;
    model.setStyle(style);
    // heights holds frame and height pairs; the bound n + 1 < size stops before a lone trailing
    // entry.
    for (qsizetype n = 0; n + 1 < heights.size(); n += 2) {
        model.select(heights[n]);
        QVERIFY(model.setHeight(heights[n + 1]));
    }
    if (variants) {
        FrameRecord &left = model.frame(FrameModel::Left);
        left.name = QStringLiteral("menu");
        left.source = QStringLiteral("a b.html");
        left.scrolling = 2;
        left.border = true;
        left.borderWidth = 3;
        left.resize = false;
        model.frame(FrameModel::Right).scrolling = 1;
    }
    QCOMPARE(BuildFramesetHtml(model), html);
}

void TestFrameDesigner::framesetPlace_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("placed"); // the page with the frameset in its place, shown as [F]
    const QString head = QStringLiteral("<html>\r\n<head><title>t</title></head>\r\n");
    // A body holding only whitespace is replaced from its start tag through its end tag; what
    // follows the end tag stays.
    QTest::newRow("empty body is replaced") << head + "<body>\r\n</body>\r\n</html>" << head + "[F]\r\n</html>";
    // Tag names match in any case, and attributes, spaces and tabs still count as an empty body.
    QTest::newRow("empty body with attributes, upper case")
        << head + "<BODY bgcolor=\"#fff\">  \r\n\t</BODY>\r\n</html>" << head + "[F]\r\n</html>";
    // A body with content keeps it: the frameset goes just before the body start tag.
    QTest::newRow("body with text: before it") << head + "<body>\r\n<p>Hello</p>\r\n</body>\r\n</html>"
                                               << head + "[F]<body>\r\n<p>Hello</p>\r\n</body>\r\n</html>";
    // A comment alone counts as content, so this body is kept too.
    QTest::newRow("body with only a comment: before it")
        << head + "<body><!-- keep --></body></html>" << head + "[F]<body><!-- keep --></body></html>";
    QTest::newRow("body without its end tag: before it") << head + "<body>\r\n" << head + "[F]<body>\r\n";
    // Body tags inside a comment or a script string are passed over; only the real body, which is
    // empty, is replaced.
    QTest::newRow("body tag in a comment or script is not the body")
        << "<!-- <body> --><script>var s = '<body></body>';</script><body></body>"
        << "<!-- <body> --><script>var s = '<body></body>';</script>[F]";
    // With no body tag nothing is found and the page stays as it is.
    QTest::newRow("no body") << "<p>fragment</p>"
                             << "<p>fragment</p>";
}

void TestFrameDesigner::framesetPlace()
{
    QFETCH(QString, page);
    QFETCH(QString, placed);
    const FramesetPlace place = PlaceFrameset(page);
    // When nothing is found, the expected page must equal the input and contain no marker.
    if (!place.found) {
        QCOMPARE(page, placed);
        QVERIFY(!placed.contains(QStringLiteral("[F]")));
        return;
    }
    // A length of 0 means an insertion at position; a positive length means the empty body is
    // replaced.
    QCOMPARE(place.replacesBody, place.length > 0);
    // QString::replace changes the string in place, so it works on a copy, with the marker
    // standing for the frameset.
    QCOMPARE(QString(page).replace(place.position, place.length, QStringLiteral("[F]")), placed);
}

// Builds main with a core application and no GUI, enough since the tests only use model values and
// QRect geometry.
QTEST_GUILESS_MAIN(TestFrameDesigner)
#include "tst_framedesigner.moc"

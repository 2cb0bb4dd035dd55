// The frame designer's framesets as the browser engine lays them out: each frame takes the
// share of the page its size list says.

#include "TestSupport.h"
#include "WebProbes.h"
#include "authoring/FrameDesigner.h"

#include <QSignalSpy>
#include <QWebEngineView>
#include <QtTest/QtTest>

class TestFramesetWeb : public QObject
{
    Q_OBJECT

private slots:
    void framesTakeTheirShares_data();
    void framesTakeTheirShares();
};

void TestFramesetWeb::framesTakeTheirShares_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("heights"); // frame, height: set in the designer's model first
    QTest::addColumn<QList<int>>("shares");  // percent of the page's height, frames in document order
    using F = FrameModel;
    // Four frames, in document order top, left, right, bottom.
    QTest::newRow("four frames as opened") << 0 << QList<int>() << QList<int>{10, 80, 80, 10};
    QTest::newRow("four frames, top at 30") << 0 << QList<int>{F::Top, 30} << QList<int>{30, 60, 60, 10};
    QTest::newRow("four frames, bottom at 50") << 0 << QList<int>{F::Bottom, 50} << QList<int>{10, 40, 40, 50};
    QTest::newRow("three frames") << 1 << QList<int>() << QList<int>{10, 90, 90};
    QTest::newRow("header") << 3 << QList<int>{F::Top, 20} << QList<int>{20, 80};
}

void TestFramesetWeb::framesTakeTheirShares()
{
    QFETCH(int, style);
    QFETCH(QList<int>, heights);
    QFETCH(QList<int>, shares);
    FrameModel model;
    model.setStyle(style);
    for (qsizetype n = 0; n + 1 < heights.size(); n += 2) {
        model.select(heights[n]);
        QVERIFY(model.setHeight(heights[n + 1]));
    }
    QWebEngineView view;
    view.resize(800, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setHtml(QStringLiteral("<html>\r\n<head><title>frames</title></head>\r\n") + BuildFramesetHtml(model) +
                 QStringLiteral("</html>"));
    QVERIFY(loaded.wait(30000));
    QVERIFY(loaded.first().first().toBool());
    const QString probe = QStringLiteral("(function(){var f=document.querySelectorAll('frame');var out=[];"
                                         "for(var i=0;i<f.length;i++)"
                                         "out.push(Math.round(100*f[i].getBoundingClientRect().height/"
                                         "window.innerHeight));return out.join(',');})()");
    QStringList expected;
    for (int share : shares)
        expected << QString::number(share);
    QTRY_COMPARE(WebProbes::evaluate(&view, probe).toString(), expected.join(QLatin1Char(',')));
}

TESSALINE_TEST_MAIN(TestFramesetWeb, QApplication)
#include "tst_framesetweb.moc"

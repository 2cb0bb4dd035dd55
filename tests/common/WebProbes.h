#pragma once
// Questions a test asks of a page shown in a web view, each waiting (bounded) for the
// page's answer.

#include "design/WebVisualEditor.h"

#include <QObject>
#include <QPointer>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest/QtTest>

namespace WebProbes
{

// The colour the test pages' style sheet gives their heading.
inline const QString headingColour = QStringLiteral("rgb(51, 102, 153)");

// Runs a script in the page's main world; an empty answer after ten seconds.
inline QVariant evaluate(QWebEngineView *view, const QString &script)
{
    QVariant result;
    bool done = false;
    QObject context;
    QPointer<QObject> guard(&context);
    view->page()->runJavaScript(script, [&, guard](const QVariant &v) {
        if (!guard)
            return;
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&]() { return done; }, 10000))
        return QVariant();
    return result;
}

// Runs a script in the visual editor's own world.
inline QVariant evaluateInEditor(WebVisualEditor *editor, const QString &script)
{
    QVariant result;
    bool done = false;
    QObject context;
    editor->runInEditorWorld(script, &context, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&]() { return done; }, 10000))
        return QVariant();
    return result;
}

inline const QString pictureAndStyleProbe =
    QStringLiteral("(function(){var i=document.images[0]; var h=document.querySelector('h1');"
                   "return (i && i.complete ? i.naturalWidth : 0) + '|' +"
                   " (h ? getComputedStyle(h).color : '');})()");

inline bool pictureAndStyleState(const QString &state)
{
    const QStringList parts = state.split(QLatin1Char('|'));
    return parts.size() == 2 && parts[0].toInt() > 0 && parts[1] == headingColour;
}

// The page's first picture has arrived and the style sheet's heading colour applies.
inline bool pictureAndStyleShown(QWebEngineView *view)
{
    return view && pictureAndStyleState(evaluate(view, pictureAndStyleProbe).toString());
}

// The same for the visual editor, asked in its own world (the page's scripts are off there).
inline bool pictureAndStyleShown(WebVisualEditor *editor)
{
    return editor && pictureAndStyleState(evaluateInEditor(editor, pictureAndStyleProbe).toString());
}

// The visual editor's page as source text; "<no source>" when it gave none in ten seconds.
inline QString editorSource(WebVisualEditor *editor)
{
    QString text;
    bool ok = false;
    bool done = false;
    QObject context;
    editor->requestSource(&context, [&](bool success, const QString &s) {
        ok = success;
        text = s;
        done = true;
    });
    if (!QTest::qWaitFor([&]() { return done; }, 10000) || !ok)
        return QStringLiteral("<no source>");
    return text;
}

// Loads a page into the visual editor and waits until its bridge answers.
inline bool loadInEditor(WebVisualEditor *editor, const QString &html, const QString &base)
{
    QSignalSpy finished(editor, &VisualEditor::loadFinished);
    editor->loadSource(html, base);
    if (!finished.wait(30000) || !finished.first().first().toBool())
        return false;
    return QTest::qWaitFor([&]() { return evaluateInEditor(editor, QStringLiteral("!!window.__tessaline")).toBool(); },
                           10000);
}

// A page of one line of about 1.1 MB: the web engine takes a while to begin loading it, and
// seconds to load it.
inline QString longLinePage(const QString &title)
{
    QString page = QStringLiteral("<html><head><title>%1</title></head><body><p>").arg(title);
    while (page.size() < 1100 * 1024)
        page += QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa ");
    return page + QStringLiteral("</p></body></html>");
}

inline QString bodyText(QWebEngineView *view)
{
    return view ? evaluate(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString() : QString();
}

} // namespace WebProbes

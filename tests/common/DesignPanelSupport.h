#pragma once
// A property panel over the in-memory visual editor, with the element already selected.

#include "FakeVisualEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QtTest>

template <typename Panel> struct PanelOver {
    FakeVisualEditor editor;
    Panel panel;

    PanelOver(const QString &html, const QString &tag, int index = 0)
    {
        editor.loadSource(html, QStringLiteral("/site"));
        if (!tag.isEmpty() && !editor.select(tag, index))
            qWarning("no <%s> number %d in the page", qPrintable(tag), index);
        panel.setDHTMLEdit(&editor);
    }

    template <typename W = QLineEdit> W *child(const char *name)
    {
        W *w = panel.template findChild<W *>(QLatin1String(name));
        if (!w)
            qWarning("panel has no control %s", name);
        return w;
    }

    // Chooses a row of a list as the user does.
    void choose(const char *combo, const QString &caption)
    {
        QComboBox *c = child<QComboBox>(combo);
        const int row = c->findText(caption);
        QVERIFY2(row >= 0, qPrintable(caption));
        c->setCurrentIndex(row);
    }

    // Replaces a box's text as typing would (select all, then the keys).
    void type(const char *box, const QString &text)
    {
        QLineEdit *e = child<QLineEdit>(box);
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, text);
    }

    QString attr(const QString &name) const
    {
        const VisualElement *e = editor.selectedElement();
        return e ? e->attribute(name) : QStringLiteral("<no element>");
    }
    bool has(const QString &name) const
    {
        const VisualElement *e = editor.selectedElement();
        return e && e->hasAttribute(name);
    }
};

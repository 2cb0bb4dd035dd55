/*
 * Checks the prompt service in two ways. With ScriptedPrompts installed through ScopedPrompts,
 * prompts() takes answers from queues in order, falls back to the default button (else the first)
 * once nothing is queued, and records every request; scopes nest and restore whatever they
 * replaced. With WidgetPrompts, real modal QMessageBox and QInputDialog windows are shown, read
 * and closed from a zero-delay timer that is queued before the blocking call, because that call
 * returns only once the dialog closes.
 */
#include "TestSupport.h"

#include "platform/Prompts.h"
#include "shell/WidgetPrompts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class TestPrompts : public QObject
{
    Q_OBJECT

private:
    // Runs once the modal box is up: checks it through `check`, then presses.
    template <typename Check> static void whenModalShown(Check check)
    {
        // The zero-delay timer fires only once the blocking call has entered the dialog's own
        // event loop; QTRY_VERIFY then waits until the box is the active modal widget, and if it
        // never appears the lambda returns before check is called.
        QTimer::singleShot(0, [check] {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            check(QApplication::activeModalWidget());
        });
    }

private slots:
    void scriptedAnswersInOrderAndRecords()
    {
        ScriptedPrompts scripted;
        ScopedPrompts scope(&scripted);
        // The queued No is taken by the first message and the queued input by the input call
        // further down; the two messages in between find no message answer left, and
        // pendingAnswers at the end shows both were used.
        scripted.queueAnswer(PromptAnswer::No);
        scripted.queueInput(true, "typed");
        QCOMPARE(prompts().message("Confirm", "Sure?", PromptIcon::Question, PromptButtons::YesNoCancel),
                 PromptAnswer::No);
        // An empty queue answers as Enter would: the default button, else the first.
        MessageRequest r;
        r.caption = "C";
        r.buttons = PromptButtons::YesNo;
        r.defaultButton = PromptAnswer::No;
        // With YesNo and default No the answer is No; the next call names no default, so
        // RetryCancel answers with its first button, Retry.
        QCOMPARE(prompts().messageBox(r), PromptAnswer::No);
        QCOMPARE(prompts().message("C", "T", PromptIcon::None, PromptButtons::RetryCancel), PromptAnswer::Retry);
        const InputAnswer in = prompts().input("Save Scheme As", "Enter the Name of the Scheme to be Saved");
        QVERIFY(in.accepted);
        QCOMPARE(in.text, QString("typed"));
        // The MessageRequest call is recorded like the others, which makes three messages; inputs
        // are recorded with their prompt text.
        QCOMPARE(scripted.messages().size(), 3);
        QCOMPARE(scripted.messages().at(0).caption, QString("Confirm"));
        QCOMPARE(scripted.messages().at(0).text, QString("Sure?"));
        QCOMPARE(scripted.messages().at(0).icon, PromptIcon::Question);
        QCOMPARE(scripted.inputs().at(0).prompt, QString("Enter the Name of the Scheme to be Saved"));
        QCOMPARE(scripted.pendingAnswers(), 0);
    }

    void scopedRestoresPrevious()
    {
        ScriptedPrompts outer;
        ScopedPrompts outerScope(&outer);
        {
            ScriptedPrompts inner;
            // The inner scope installs its own service, and leaving the block restores outer, so
            // the later message reaches only outer.
            ScopedPrompts innerScope(&inner);
            prompts().message("inner", "x", PromptIcon::None);
            QCOMPARE(inner.messages().size(), 1);
        }
        prompts().message("outer", "x", PromptIcon::None);
        QCOMPARE(outer.messages().size(), 1);
        QCOMPARE(outer.messages().at(0).caption, QString("outer"));
    }

    void widgetMessageBoxShowsTextsAndMapsAnswer()
    {
        WidgetPrompts real;
        QString seenCaption, seenText;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        int buttonCount = 0;
        // The check runs inside the modal loop, so it copies what it sees into locals and clicks
        // No; the comparisons run after message has returned.
        whenModalShown([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            seenCaption = box->windowTitle();
            seenText = box->text();
            seenIcon = box->icon();
            buttonCount = int(box->buttons().size());
            box->button(QMessageBox::No)->click();
        });
        const PromptAnswer a = real.message("Save Document", "Save <b>now</b>?", PromptIcon::Question,
                                            PromptButtons::YesNoCancel);
        QCOMPARE(a, PromptAnswer::No);
        QCOMPARE(seenCaption, QString("Save Document"));
        // The text comes back unchanged, markup included.
        QCOMPARE(seenText, QString("Save <b>now</b>?"));
        QCOMPARE(seenIcon, QMessageBox::Question);
        // YesNoCancel gives three buttons.
        QCOMPARE(buttonCount, 3);
    }

    // A server's reply in a message is text: a link or a picture in it is neither shown
    // nor fetched.
    void widgetMessageBoxShowsMarkupAsText()
    {
        WidgetPrompts real;
        const QString text = QStringLiteral("550 <a href=\"http://example.com/\">Sign in here</a> "
                                            "<img src=\"http://example.com/x.png\">");
        QVERIFY(Qt::mightBeRichText(text)); // a label left to guess would render it
        // Both start as RichText, so a box that never reported its format would fail the PlainText
        // comparisons.
        Qt::TextFormat boxFormat = Qt::RichText, labelFormat = Qt::RichText;
        QString labelText;
        whenModalShown([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            boxFormat = box->textFormat();
            // qt_msgbox_label is the object name QMessageBox gives its text label; the label's
            // format is checked as well as the box's.
            auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            labelFormat = label->textFormat();
            labelText = label->text();
            box->button(QMessageBox::Ok)->click();
        });
        // With no buttons argument the only button is Ok.
        QCOMPARE(real.message("Upload File To Server", text, PromptIcon::Warning), PromptAnswer::Ok);
        QCOMPARE(boxFormat, Qt::PlainText);
        QCOMPARE(labelFormat, Qt::PlainText);
        QCOMPARE(labelText, text);
    }

    void widgetMessageBoxEscapeIsCancel()
    {
        WidgetPrompts real;
        whenModalShown([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(real.message("Confirm", "x", PromptIcon::Question, PromptButtons::YesNoCancel),
                 PromptAnswer::Cancel);
        whenModalShown([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        // Without a Cancel button, Escape is answered as No.
        QCOMPARE(real.message("Confirm", "x", PromptIcon::Question, PromptButtons::YesNo), PromptAnswer::No);
    }

    void widgetInputBox()
    {
        WidgetPrompts real;
        QString seenLabel;
        whenModalShown([&](QWidget *w) {
            auto *dlg = qobject_cast<QInputDialog *>(w);
            QVERIFY(dlg);
            seenLabel = dlg->labelText();
            // The third argument to input fills the field in advance.
            QCOMPARE(dlg->textValue(), QString("old"));
            dlg->setTextValue("new name");
            dlg->accept();
        });
        InputAnswer a = real.input("Rename Toolbar", "Type a new name for the Toolbar.", "old");
        QVERIFY(a.accepted);
        QCOMPARE(a.text, QString("new name"));
        QCOMPARE(seenLabel, QString("Type a new name for the Toolbar."));

        // Rejecting the dialog gives accepted false; the text is not checked in that case.
        whenModalShown([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
        a = real.input("Rename Toolbar", "Type a new name for the Toolbar.", "old");
        QVERIFY(!a.accepted);
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output is included right after it.
TESSALINE_TEST_MAIN(TestPrompts, QApplication)
#include "tst_prompts.moc"

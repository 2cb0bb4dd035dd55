// Random malformed markup must never break the tokenizer or the document
// text routines: tokens cover the text exactly, planned edits stay inside
// it, and applying them keeps everything outside the edited ranges.

#include "core/DocumentText.h"
#include "core/HtmlTokenizer.h"
#include "core/TextCodec.h"

#include "TestSupport.h"

#include <QRandomGenerator>

namespace
{

QString randomMarkup(QRandomGenerator &rng, int length)
{
    static const QStringList pieces = {"<",       ">",   "/",    "=",     "\"",   "'",    " ",      "\r\n",
                                       "\n",      "\r",  "a",    "body",  "head", "html", "BODY",   "<!--",
                                       "-->",     "<!",  "<?",   "?>",    "<%",   "%>",   "script", "</",
                                       "file://", "src", "link", "vlink", "é",    "\t",   "<head",  "</head>"};
    QString out;
    while (out.size() < length)
        out += pieces.at(rng.bounded(int(pieces.size())));
    return out;
}

} // namespace

class TestMarkupInvariants : public QObject
{
    Q_OBJECT

private slots:
    void randomInput();
};

void TestMarkupInvariants::randomInput()
{
    QRandomGenerator rng(20261212); // fixed seed: a failure can be replayed
    for (int round = 0; round < 3000; ++round) {
        const QString text = randomMarkup(rng, int(rng.bounded(1, 120)));

        qsizetype pos = 0;
        for (const HtmlToken &t : HtmlTokenizer::tokenize(text)) {
            QCOMPARE(t.start, pos);
            QVERIFY2(t.end > t.start && t.end <= text.size(), qPrintable(text));
            for (const HtmlAttribute &a : t.attributes) {
                QVERIFY(a.nameStart >= t.start && a.nameStart + a.nameLength <= t.end);
                QVERIFY(!a.hasValue || (a.valueStart >= t.start && a.valueStart + a.valueLength <= t.end));
                QVERIFY(a.end <= t.end);
            }
            pos = t.end;
        }
        QCOMPARE(pos, text.size());

        const DocumentText::TagPair pair = DocumentText::FindTagPair(text, "<head>", "</head>", true);
        if (pair.found) {
            QVERIFY(pair.closePosition >= 1 && pair.closePosition <= text.size());
            QVERIFY(pair.afterOpenPosition >= 1 && pair.afterOpenPosition <= text.size() + 1);
        }

        const DocumentText::HeadInsertion head =
            DocumentText::PlanInsertInHead(text, rng.bounded(0, int(text.size()) + 5), "<x>", round % 2 == 0);
        QVERIFY(head.position >= 0 && head.position <= text.size());
        const QString withItem = DocumentText::applyEdits(text, {{head.position, 0, head.insertText}});
        QCOMPARE(withItem.left(head.position), text.left(head.position));
        QCOMPARE(withItem.mid(head.position + head.insertText.size()), text.mid(head.position));

        const DocumentText::BodyAttributeChange body = DocumentText::PlanSetBodyAttribute(text, "link", "#00F");
        if (body.found) {
            QVERIFY(body.edit.position >= 0 && body.edit.position + body.edit.length <= text.size());
            QVERIFY(body.edit.text.contains(" link=\"#00F\""));
        }

        const QList<DocumentText::TextEdit> links =
            DocumentText::FindFileLinkEdits(text, [](const QString &url) { return url.mid(7); });
        qsizetype last = 0;
        for (const DocumentText::TextEdit &e : links) {
            QVERIFY(e.position >= last && e.position + e.length <= text.size());
            QCOMPARE(text.mid(e.position, 7), QString("file://"));
            QCOMPARE(text.at(e.position + e.length), QChar('"')); // ends at its own closing quote
            QVERIFY(!text.mid(e.position, e.length).contains('\n'));
            last = e.position + e.length;
        }

        const qsizetype caret = DocumentText::CaretToBodyPosition(text);
        QVERIFY(caret >= -1 && caret <= text.size());

        // Any text survives the round trip through every encoding that can hold it.
        QString back;
        const TextCodec::TextFile file = TextCodec::TextFile::fromBytes(text.toUtf8(), &back);
        QCOMPARE(back, text);
        QCOMPARE(file.encode(back), text.toUtf8());
    }
}

TESSALINE_TEST_MAIN(TestMarkupInvariants, QCoreApplication)
#include "tst_markupinvariants.moc"

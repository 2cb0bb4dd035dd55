// Snippets: a snippet saved under a name (the input's first line) is found by
// that name and reads back as the text it was saved with (the rest). A snippet
// file from elsewhere (the whole input as its bytes) that is UTF-8 reads as the
// text those bytes hold, a byte-order mark at the start aside.

#include "FuzzSupport.h"

#include "core/TextCodec.h"
#include "shell/Snippets.h"

#include <QDir>
#include <QTreeWidgetItem>

namespace
{

void checkOutsideFile(const QByteArray &bytes)
{
    const QString folder = QDir(Fuzz::homeFolder()).filePath(QStringLiteral("outside"));
    FUZZ_CHECK(QDir().mkpath(folder), folder);
    const QString path = QDir(folder).filePath(QStringLiteral("dropped.snp"));
    Fuzz::writeFile(path, bytes);
    QTreeWidgetItem node;
    node.setData(0, Qt::UserRole, path);
    const QString text = ReadSnippet(&node);
    if (!TextCodec::isValidUtf8(bytes))
        return;
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    FUZZ_CHECK(text.toUtf8() == body, QStringLiteral("a UTF-8 snippet file reads as another text"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);
    checkOutsideFile(input);
    const qsizetype newline = input.indexOf('\n');
    const QString name = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QString text = newline < 0 ? QString() : QString::fromUtf8(input.mid(newline + 1));
    // Names the save dialog refuses.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) ||
        name.startsWith(QLatin1Char('.')) || name.toUtf8().size() > 150)
        return 0;

    const QString folder = QDir(Fuzz::homeFolder()).filePath(QStringLiteral("snippets"));
    QDir(folder).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(folder), folder);
    const QString path = SnippetPathFor(folder, name);
    QString error;
    FUZZ_CHECK(TextCodec::saveFileAtomic(path, SnippetFileBytes(text), &error), error);
    const QString listed = name.endsWith(QLatin1String(".snp")) ? name.chopped(4) : name;
    const QString found = SnippetFileNamed(folder, listed);
    FUZZ_CHECK(!found.isEmpty(), QStringLiteral("snippet \"%1\" not found").arg(listed));
    QTreeWidgetItem node;
    node.setData(0, Qt::UserRole, found);
    FUZZ_CHECK(ReadSnippet(&node) == text, QStringLiteral("snippet text changed"));
    return 0;
}

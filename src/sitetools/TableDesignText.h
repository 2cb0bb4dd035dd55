#pragma once
// The designer's paragraphs on a rich-text editing surface and back: runs become character
// formats, pictures image formats named by their file URL (the picture is loaded into the
// document's resources), "Centered" paragraphs centred blocks. The editors are only views:
// what they hold is read back into paragraphs after every change.

#include "sitetools/TableDesign.h"

#include <QList>
#include <QTextCharFormat>

class QTextDocument;
class QTextCursor;

namespace TableDesignText
{

QTextCharFormat charFormat(const TableDesigns::TextStyle &style);
TableDesigns::TextStyle textStyle(const QTextCharFormat &format);

// Replaces the document's content by the paragraphs.
void fill(QTextDocument *document, const QList<TableDesigns::Paragraph> &paragraphs);
// Inserts the paragraphs at the cursor (the first joins the cursor's paragraph).
void insert(QTextCursor &cursor, const QList<TableDesigns::Paragraph> &paragraphs);
// The document's content as paragraphs (neighbouring runs of one style joined).
QList<TableDesigns::Paragraph> paragraphs(const QTextDocument *document);
// The selected part of the cursor's document as paragraphs.
QList<TableDesigns::Paragraph> selectedParagraphs(const QTextCursor &cursor);

// The plain text of paragraphs, one line each.
QString plainText(const QList<TableDesigns::Paragraph> &paragraphs);

} // namespace TableDesignText

#pragma once
// Charset labels, as pages and servers write them, to the encoding they mean.
// The labels and names are the Encoding Standard's (the table browsers use), so
// a page reads here as it reads in a browser: every Latin-1 and ASCII label
// means windows-1252, "gb2312" means GBK, "tis-620" windows-874, and so on.

#include <QString>

namespace EncodingLabels
{

// The encoding's name for a label ("ISO-8859-2" for " Latin2 "); empty for a
// label the table does not hold, and for the labels it lists as "replacement"
// and "x-user-defined", which no text is written in here. `listed` tells the
// two apart.
QString standardName(const QString &label, bool *listed = nullptr);
// The label with ASCII white space trimmed and ASCII letters lower-cased, the form
// labels are compared in (other characters are kept: no label has them).
QString normalizedLabel(const QString &label);

} // namespace EncodingLabels

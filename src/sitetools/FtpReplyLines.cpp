#include "sitetools/FtpReplyLines.h"

namespace
{

// Enough of a line for what a message shows of it, in UTF-8 at its longest.
constexpr qsizetype MaxKeptLineBytes = FtpReplyLines::MaxShownLength * 4 + 4;

// The reply code a line starts with ("150 Opening", "150-Opening", "150"), or -1 when it
// starts with none (a line of a multi-line reply's text, "1500 bytes").
int replyCodeOf(QByteArrayView line)
{
    if (line.size() < 3)
        return -1;
    for (qsizetype i = 0; i < 3; ++i) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
    }
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-' && line[3] != '\r' && line[3] != '\n')
        return -1;
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

// The text a message shows: one line, no control characters, bounded; "cut" says that
// the line went on beyond these bytes.
QString shownReplyText(QByteArrayView line, bool cut)
{
    QString text = QString::fromUtf8(line);
    for (QChar &c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
    }
    text = text.trimmed();
    if (text.isEmpty())
        return text;
    if (cut || text.size() > FtpReplyLines::MaxShownLength) {
        qsizetype length = qMin(text.size(), FtpReplyLines::MaxShownLength);
        if (text.at(length - 1).isHighSurrogate())
            --length; // never half a character
        text = text.left(length).trimmed() + QChar(0x2026);
    }
    return text;
}

} // namespace

void FtpReplyLines::commandSent(QByteArrayView bytes, bool encrypted)
{
    m_exchanged = true;
    m_encrypted = m_encrypted || encrypted;
    // libcurl hands each command over once, from its start (what it could not send at
    // once follows unseen), so each call begins a command.
    m_awaitingStoreReply = bytes.startsWith("STOR ");
}

void FtpReplyLines::replyReceived(QByteArrayView bytes, bool encrypted)
{
    m_exchanged = true;
    m_encrypted = m_encrypted || encrypted;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end + 1);
        bytes = bytes.sliced(piece.size());
        // Only the head of an overlong line is kept; one byte beyond says it was cut.
        const qsizetype room = MaxKeptLineBytes + 1 - m_pending.size();
        if (room > 0)
            m_pending.append(piece.first(qMin(room, piece.size())));
        if (end < 0)
            break;
        replyLine(m_pending);
        m_pending.clear();
    }
}

void FtpReplyLines::replyLine(QByteArrayView line)
{
    const bool cut = line.size() > MaxKeptLineBytes;
    if (cut)
        line = line.first(MaxKeptLineBytes);
    const QString shown = shownReplyText(line, cut);
    if (!shown.isEmpty())
        m_lastReply = shown;
    if (line.trimmed().isEmpty())
        return;
    // "451 Failure" ends a reply, "451-Failure" goes on.
    const int code = replyCodeOf(line);
    if (code >= 0 && (line.size() == 3 || line[3] != '-')) {
        m_lastReplyCode = code;
        ++m_replyCount;
    }
    // Only the first line of the reply to a STOR tells whether the server took it: a
    // "150" or "125" elsewhere (a greeting's text, a late reply) opened nothing.
    if (m_awaitingStoreReply) {
        m_storeOpened = m_storeOpened || code == 150 || code == 125;
        m_awaitingStoreReply = false;
    }
}

#pragma once
// The control connection of an FTP transfer as libcurl's debug callback hands it over:
// each command we send in one piece, the server's replies in pieces of any size. Keeps
// the server's last reply line for the messages and notes whether the server opened the
// remote file of a STOR. Whether the lines went over TLS is the caller's to say, from the
// connection libcurl holds: a reply line can claim anything.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class FtpReplyLines
{
public:
    // A command line we sent.
    void commandSent(QByteArrayView bytes, bool encrypted);
    // Bytes of the server's replies; a line counts once its line feed has come.
    void replyReceived(QByteArrayView bytes, bool encrypted);

    // The server's last non-empty reply line, as one line of plain text.
    const QString &lastReply() const { return m_lastReply; }
    // The code of the server's last complete reply (its final line), 0 before any.
    int lastReplyCode() const { return m_lastReplyCode; }
    // How many complete replies came.
    int replyCount() const { return m_replyCount; }
    // The server answered the last STOR with 150 or 125: it has opened (created) the file.
    bool storeOpened() const { return m_storeOpened; }
    // A command or reply line passed ...
    bool exchanged() const { return m_exchanged; }
    // ... and one of them went over TLS.
    bool encrypted() const { return m_encrypted; }

    // What lastReply() shows of a line at most, in characters; a longer one is cut and
    // ends in an ellipsis. Control characters and line separators show as blanks.
    static constexpr qsizetype MaxShownLength = 256;

private:
    void replyLine(QByteArrayView line);

    // The head of a reply line whose line feed has not come yet; a longer line keeps
    // only what can be shown of it.
    QByteArray m_pending;
    QString m_lastReply;
    int m_lastReplyCode = 0;
    int m_replyCount = 0;
    bool m_awaitingStoreReply = false;
    bool m_storeOpened = false;
    bool m_exchanged = false;
    bool m_encrypted = false;
};

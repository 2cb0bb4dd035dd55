#pragma once
// The history of web addresses offered by the link dialog, kept in an ini
// file (section "Links": LinkCount and URL1..URLn).

#include <QObject>
#include <QString>
#include <QStringList>

class TURLLinks : public QObject
{
    Q_OBJECT

public:
    explicit TURLLinks(QObject *owner = nullptr);
    // Saves the list to its file.
    ~TURLLinks() override;

    // The one entry of a list loaded from a file that holds no links.
    QString DefaultWebsite() const { return m_defaultWebsite; }
    void setDefaultWebsite(const QString &address) { m_defaultWebsite = address; }

    // Full path of the links file; setting it loads the list.
    QString IniFile() const { return m_iniFile; }
    void setIniFile(const QString &fileName);

    const QStringList &Links() const { return m_links; }

    // Appends the address unless it is empty or already listed (ignoring case).
    void AddLink(const QString &address);

    void LoadLinks();
    // Nothing without a file name. False when the file could not be written.
    bool SaveLinks();

private:
    QString m_defaultWebsite;
    QString m_iniFile;
    QString m_section;
    QStringList m_links;
};

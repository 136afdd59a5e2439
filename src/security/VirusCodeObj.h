#pragma once

#include <QByteArray>
#include <QString>

// One byte-pattern signature: the pattern must stand at `start` in a file.
class VirusCodeObj
{
public:
    QString virus_name() const { return m_virusName; }
    void setVirus_name(const QString &name) { m_virusName = name; }

    QByteArray virus_code() const { return m_virusCode; }
    void setVirus_code(const QByteArray &code) { m_virusCode = code; }

    qint64 start() const { return m_start; }
    void setStart(qint64 start) { m_start = start; }

    // The length the record states; matching uses the pattern's own byte count.
    qint64 length() const { return m_length; }
    void setLength(qint64 length) { m_length = length; }

private:
    QString m_virusName;
    QByteArray m_virusCode;
    qint64 m_start = 0;
    qint64 m_length = 0;
};

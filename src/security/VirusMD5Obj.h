#pragma once

#include <QString>

// One whole-file digest signature. The name says MD5 for history's sake: the
// digest is SHA-256 as 64 lowercase hexadecimal characters.
class VirusMD5Obj
{
public:
    QString virus_name() const { return m_virusName; }
    void setVirus_name(const QString &name) { m_virusName = name; }

    QString virus_code() const { return m_virusCode; }
    void setVirus_code(const QString &code) { m_virusCode = code; }

private:
    QString m_virusName;
    QString m_virusCode;
};

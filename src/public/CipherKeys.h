#pragma once

#include <QString>

// The key pairs of the enciphered resources. They are a setting shipped with
// the resources (":/cipher/keys.conf"), not part of the code. Pair 1 serves
// "CV.data" and "CV3.data", pair 2 "adware.plist".
class CipherKeys
{
public:
    struct Pair
    {
        QString key;
        QString iv;
        bool isValid() const { return !key.isEmpty() && !iv.isEmpty(); }
    };

    static QString defaultConfigPath();
    // An invalid pair when the number is unknown or the file lacks it.
    static Pair pair(int number);
    static Pair pairFromFile(const QString &configPath, int number);
};

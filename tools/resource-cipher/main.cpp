// Build step: turns a plain property list kept in the repository into an
// enciphered resource (keyed archive, then AES-128-CBC with a pair from the
// key configuration).
//
//   moravel-resource-cipher <keys.conf> <pair> <source.plist> <output>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

#include "platform/KeyedArchive.h"
#include "platform/PlistCodec.h"
#include "public/CipherKeys.h"
#include "public/DataAES.h"

namespace {

// Gives back the exit status 1, so main can report a problem and end in one return statement.
int fail(const QString &message)
{
    std::fprintf(stderr, "moravel-resource-cipher: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Five counts the program name plus the four arguments.
    if (args.size() != 5)
        return fail(QStringLiteral("usage: moravel-resource-cipher <keys.conf> <pair> <source.plist> <output>"));

    const QString keysPath = args.at(1);
    bool numberOk = false;
    const int pairNumber = args.at(2).toInt(&numberOk);
    // A pair argument that is not a number, such as "x", is looked up as pair 0; the message below
    // still quotes it as typed.
    const CipherKeys::Pair pair = CipherKeys::pairFromFile(keysPath, numberOk ? pairNumber : 0);
    if (!pair.isValid())
        return fail(QStringLiteral("no key pair %1 in %2").arg(args.at(2), keysPath));

    const QVariant source = PlistCodec::fromFile(args.at(3));
    if (!source.isValid())
        return fail(QStringLiteral("%1 is not a property list").arg(args.at(3)));
    const QByteArray archive = KeyedArchive::encode(source);
    if (archive.isEmpty())
        return fail(QStringLiteral("%1 holds a value that cannot be archived").arg(args.at(3)));
    const QByteArray enciphered = DataAES::AES128Operation(archive, DataAES::Encrypt, pair.key, pair.iv);
    // Tests for null, where the archive check above tests for empty: an empty but non-null result
    // would pass here.
    if (enciphered.isNull())
        return fail(QStringLiteral("enciphering %1 failed").arg(args.at(3)));

    QSaveFile out(args.at(4));
    // The order matters: commit() runs only after a full write and moves the temporary file over
    // the output. On an earlier failure QSaveFile discards that file, so an existing output stays
    // as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(enciphered) != enciphered.size() || !out.commit())
        return fail(QStringLiteral("cannot write %1").arg(args.at(4)));
    return 0;
}

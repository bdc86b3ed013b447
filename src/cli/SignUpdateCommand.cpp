/*
 * Implements update-keys and sign-update, which both parse their arguments with readArguments and
 * so need exactly one --secret-key. update-keys makes a key pair, stores the secret key in a new
 * file and prints the public key. sign-update reads the secret key back, signs one package with
 * SignPackage and prints the signature. Usage problems return 2 through usage(), other failures
 * return 1 through failure(), and printLine turns a failed write to standard output into such a
 * failure.
 */
#include "SignUpdateCommand.h"

#include "platform/notify/BidiText.h"
#include "update/PackageSignature.h"
#include "update/UpdateError.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int usage(const QString &message)
{
    std::fprintf(stderr, "cheque-cli: %s\nTry 'cheque-cli --help'.\n", message.toUtf8().constData());
    return kExitUsage;
}

int failure(const QString &message)
{
    std::fprintf(stderr, "error: %s\n", message.toUtf8().constData());
    return kExitFailed;
}

// Checks the write, the newline and the flush, so a closed or full standard output is reported
// instead of lost.
int printLine(const QByteArray &line)
{
    if (std::fwrite(line.constData(), 1, size_t(line.size()), stdout) != size_t(line.size())
        || std::fputc('\n', stdout) == EOF || std::fflush(stdout) != 0)
        return failure(u"خروجي استاندارد نوشته نشد."_qs);
    return 0;
}

// "--secret-key FILE" and the remaining operands; false on bad usage.
bool readArguments(QStringList args, QString &keyFile, QStringList &operands)
{
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == u"--secret-key" && !args.isEmpty() && keyFile.isEmpty())
            keyFile = args.takeFirst();
        else if (arg.startsWith(u"--"))
            return false;
        else
            operands.append(arg);
    }
    // Having no --secret-key at all is also bad usage.
    return !keyFile.isEmpty();
}

} // namespace

int runUpdateKeys(const QStringList &args)
{
    QString keyFile;
    QStringList operands;
    if (!readArguments(args, keyFile, operands) || !operands.isEmpty())
        return usage(u"usage: cheque-cli update-keys --secret-key FILE"_qs);

    const UpdateKeyPair pair = NewUpdateKeyPair();
    const QByteArray path = QFile::encodeName(keyFile);
    // O_EXCL refuses an existing file and O_NOFOLLOW a symbolic link at the path, so nothing
    // already there is overwritten.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return failure(
            QStringLiteral(
                "فايل کليد خصوصي «%1» ساخته نشد (فايلي که هست بازنويسي نمي‌شود): "
                "%2")
                .arg(Isolated(keyFile), Isolated(QString::fromLocal8Bit(std::strerror(errno)))));
    const QByteArray bytes = pair.secretKey + '\n';
    // fchmod sets the mode to exactly 0600 whatever the umask left; fsync makes the key durable
    // before the public key is printed.
    const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size()
        && ::fsync(fd) == 0;
    // On any failure the new file is removed, so no unusable key file is left at the path.
    if (::close(fd) != 0 || !written) {
        ::unlink(path.constData());
        return failure(QStringLiteral("فايل کليد خصوصي «%1» نوشته نشد.").arg(Isolated(keyFile)));
    }
    // The public key is printed only after its secret key is on disk.
    return printLine(pair.publicKey);
}

int runSignUpdate(const QStringList &args)
{
    QString keyFile;
    QStringList operands;
    if (!readArguments(args, keyFile, operands) || operands.size() != 1)
        return usage(u"usage: cheque-cli sign-update --secret-key FILE PACKAGE"_qs);

    QFile key(keyFile);
    if (!key.open(QIODevice::ReadOnly))
        return failure(
            QStringLiteral("فايل کليد خصوصي «%1» خوانده نشد: %2").arg(Isolated(keyFile), Isolated(key.errorString())));
    // At most 4096 bytes are read, and trimming drops the newline that update-keys appends.
    const QByteArray secret = key.read(4096).trimmed();
    try {
        return printLine(SignPackage(operands.first(), secret));
    } catch (const UpdateError &error) {
        return failure(error.message());
    }
}

QString signUpdateUsage()
{
    return u"\n"
           u"  update-keys --secret-key FILE             new key pair for signing updates: the secret key\n"
           u"                                            to FILE (mode 0600, never overwritten), the public\n"
           u"                                            key (base64) on standard output\n"
           u"  sign-update --secret-key FILE PACKAGE     base64 Ed25519 signature of PACKAGE for the\n"
           u"                                            version file's software_signature\n"_qs;
}

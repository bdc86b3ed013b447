/*
 * Seals and opens small secrets with libsodium's secretbox under a per-user key file. readKey
 * decides whether the file on disk can be trusted, and createKey makes a fresh key by writing a
 * private temporary file and then linking or renaming it into place. seal uses a trusted key or
 * makes one, replacing an untrusted file; open and keyState only read. Key buffers are wiped when
 * they leave scope, and libsodium is initialised before seal, open and renewKey do their key work.
 */
#include "SealedSecret.h"

#include "CredentialError.h"

#include "platform/notify/BidiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void initialiseSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw CredentialError(u"کتابخانه رمزنگاري "_qs + Isolated(u"libsodium"_qs) + u" آماده نشد."_qs);
}

// Wipes the key when it goes out of scope.
struct Key
{
    unsigned char bytes[crypto_secretbox_KEYBYTES];
    // Set only once every key byte has been read or written; readKey and createKey report success
    // through it.
    bool valid = false;
    ~Key() { sodium_memzero(bytes, sizeof bytes); }
};

bool readAll(int fd, unsigned char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        // A call interrupted by a signal is retried. Any other error, or end of file before `size`
        // bytes, returns false.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool writeAll(int fd, const unsigned char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Reads the key file if it is trusted (see the header).
SealedSecret::KeyState readKey(const QByteArray &path, Key &key)
{
    // O_NOFOLLOW makes open fail on a symbolic link instead of reading its target, and that
    // failure is reported as Untrusted.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            struct stat link
            {
            };
            // A dangling link is no key, but something stands in its place.
            return ::lstat(path.constData(), &link) == 0 ? SealedSecret::KeyState::Untrusted
                                                         : SealedSecret::KeyState::Missing;
        }
        return SealedSecret::KeyState::Untrusted;
    }
    struct stat info
    {
    };
    // fstat examines the file already opened, so the checks apply to the very file that is read.
    // The size must equal the key length exactly: a 31- or 33-byte file is Untrusted.
    const bool trusted = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 && info.st_size == off_t(sizeof key.bytes);
    key.valid = trusted && readAll(fd, key.bytes, sizeof key.bytes);
    ::close(fd);
    return key.valid ? SealedSecret::KeyState::Trusted : SealedSecret::KeyState::Untrusted;
}

QString describe(const QString &path)
{
    // Must run while errno still holds the failing call's error, which is why callers restore
    // errno before calling it.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    return Isolated(path) + u" ("_qs + Isolated(reason) + u')';
}

// Makes a new key file atomically: the key is written to a private temporary
// file that is then linked under the final name, so two programs starting
// together end up with the same key. With `replace` the temporary file is
// renamed over whatever holds the name instead.
void createKey(const QString &path, Key &key, bool replace)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw CredentialError(u"پوشه کليد رمز ساخته نشد: "_qs + Isolated(folder));

    QByteArray temporary = QFile::encodeName(folder + u"/.cheque-key-XXXXXX"_qs);
    // mkostemp rewrites the trailing XXXXXX of `temporary` in place, so `temporary` then names the
    // created file.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC); // mode 0600
    if (fd < 0)
        throw CredentialError(u"فايل کليد رمز ساخته نشد: "_qs + describe(folder));
    randombytes_buf(key.bytes, sizeof key.bytes);
    // fsync makes the key durable before it becomes visible under the final name.
    const bool written = writeAll(fd, key.bytes, sizeof key.bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.constData());
        throw CredentialError(u"فايل کليد رمز نوشته نشد: "_qs + describe(path));
    }
    const QByteArray finalName = QFile::encodeName(path);
    if (replace) {
        // rename replaces whatever file or link holds the final name, without following it.
        if (::rename(temporary.constData(), finalName.constData()) == 0) {
            key.valid = true;
            return;
        }
        // errno is saved because unlink may overwrite it before describe reads it.
        const int renameError = errno;
        ::unlink(temporary.constData());
        errno = renameError;
        throw CredentialError(u"فايل کليد رمز ساخته نشد: "_qs + describe(path));
    }
    // link fails with EEXIST instead of overwriting, so of two programs creating the key at once
    // only one key wins. The temporary name is removed in either case.
    const bool linked = ::link(temporary.constData(), finalName.constData()) == 0;
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked) {
        key.valid = true;
        return;
    }
    // On EEXIST the winner's key is read into `key`. If that key is not Trusted, the original link
    // error is thrown.
    if (linkError == EEXIST) {
        // Another program made the key first: use that one.
        if (readKey(finalName, key) == SealedSecret::KeyState::Trusted)
            return;
    }
    errno = linkError;
    throw CredentialError(u"فايل کليد رمز ساخته نشد: "_qs + describe(path));
}

} // namespace

SealedSecret::SealedSecret(QString keyFilePath)
    : m_keyFilePath(std::move(keyFilePath))
{
}

QByteArray SealedSecret::seal(const QByteArray &plain) const
{
    initialiseSodium();
    Key key;
    const KeyState state = readKey(QFile::encodeName(m_keyFilePath), key);
    // A Missing key is linked into place without replacing anything; an Untrusted one is renamed
    // over.
    if (state != KeyState::Trusted)
        createKey(m_keyFilePath, key, state == KeyState::Untrusted);

    // The layout is the nonce, then the MAC and the ciphertext. For example, a 10-byte secret
    // seals to 24 + 16 + 10 = 50 bytes.
    QByteArray sealed(qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
    auto *out = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh random nonce for each seal means sealing the same bytes twice gives different
    // output.
    randombytes_buf(out, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(plain.constData()),
                          size_t(plain.size()), out, key.bytes);
    return sealed;
}

SealedSecret::KeyState SealedSecret::keyState() const
{
    Key key;
    return readKey(QFile::encodeName(m_keyFilePath), key);
}

void SealedSecret::renewKey() const
{
    initialiseSodium();
    Key key;
    // Always renames over the current name, whatever stands there.
    createKey(m_keyFilePath, key, true);
}

std::optional<QByteArray> SealedSecret::open(const QByteArray &sealed) const
{
    initialiseSodium();
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than the nonce plus the MAC cannot hold a box and is refused before the key
    // is read.
    if (sealed.size() < overhead)
        return std::nullopt;
    Key key;
    if (readKey(QFile::encodeName(m_keyFilePath), key) != KeyState::Trusted)
        return std::nullopt;

    QByteArray plain(sealed.size() - overhead, '\0');
    const auto *in = reinterpret_cast<const unsigned char *>(sealed.constData());
    // The box starts after the nonce and its length includes the MAC, which
    // crypto_secretbox_open_easy checks.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), in + crypto_secretbox_NONCEBYTES,
                                   size_t(sealed.size()) - crypto_secretbox_NONCEBYTES, in, key.bytes)
        != 0)
        return std::nullopt;
    return plain;
}

/*
 * Verifies and produces Ed25519 detached signatures over a whole update package file using
 * libsodium. Each public entry first calls initSodium and decodes its base64 inputs with
 * decodeBase64 into byte arrays of an exact size. It then maps the package through PackageBytes,
 * so the signing or verifying call sees the file as one buffer. VerifyPackage wraps checkSignature
 * so that any UpdateError it raises also deletes the package before rethrowing.
 * CheckSignatureReadable shares decodedSignature with verification, so a signature it accepts is
 * one that verification will at least decode.
 */
#include "PackageSignature.h"

#include "UpdateError.h"
#include "platform/notify/BidiText.h"

#include <QFile>

#include <sodium.h>

namespace {

void initSodium()
{
    // The static makes sodium_init run once per process. Its result 0 (first success) and 1
    // (already initialised) are both accepted; -1 is kept, so every later call throws again
    // without retrying.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw UpdateError(u"کتابخانه رمزنگاري آماده نشد."_qs);
}

// Strict base64: anything else than exactly `size` bytes is refused.
bool decodeBase64(const QByteArray &text, qsizetype size, QByteArray &bytes)
{
    // Surrounding whitespace, such as a trailing newline from the version file, is trimmed first.
    // AbortOnBase64DecodingErrors makes any stray character fail instead of being skipped. For
    // example, a 64-byte signature must arrive as exactly 88 characters.
    const auto result = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.size() != size)
        return false;
    bytes = result.decoded;
    return true;
}

// The package mapped into memory (it is signed as a whole).
class PackageBytes
{
public:
    explicit PackageBytes(const QString &path)
        : m_file(path)
    {
        if (!m_file.open(QIODevice::ReadOnly))
            throw UpdateError(QStringLiteral("بسته بروز رساني «%1» خوانده نشد: %2")
                                  .arg(Isolated(path), Isolated(m_file.errorString())));
        // An empty file is not mapped, so m_data stays null and data() supplies the pointer
        // instead.
        if (m_file.size() > 0) {
            m_data = m_file.map(0, m_file.size());
            if (!m_data)
                throw UpdateError(QStringLiteral("بسته بروز رساني «%1» خوانده نشد: %2")
                                      .arg(Isolated(path), Isolated(m_file.errorString())));
        }
    }

    // libsodium takes a message pointer even when the length is zero, so an empty package gets the
    // address of a constant empty string rather than null.
    const unsigned char *data() const { return m_data ? m_data : reinterpret_cast<const unsigned char *>(""); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_file.size()); }

private:
    // The mapping belongs to this open QFile and ends when it closes, so the object must outlive
    // every use of data().
    QFile m_file;
    uchar *m_data = nullptr;
};

QByteArray decodedSignature(const QByteArray &signatureBase64)
{
    if (signatureBase64.trimmed().isEmpty())
        throw UpdateError(u"فايل نسخه سايت امضاي بسته بروز رساني را ندارد؛ بسته پذيرفته نشد."_qs);
    QByteArray signature;
    if (!decodeBase64(signatureBase64, crypto_sign_BYTES, signature))
        throw UpdateError(u"امضاي بسته بروز رساني در فايل نسخه سايت خوانا نيست؛ بسته پذيرفته نشد."_qs);
    return signature;
}

void checkSignature(const QString &packagePath, const QByteArray &signatureBase64, const QByteArray &publicKey)
{
    initSodium();
    QByteArray key;
    // A key of exactly 32 raw bytes is used as it is; anything else must be base64 for 32 bytes,
    // which is 44 characters. The two forms cannot be confused because of their lengths.
    if (publicKey.size() == crypto_sign_PUBLICKEYBYTES)
        key = publicKey;
    else if (!decodeBase64(publicKey, crypto_sign_PUBLICKEYBYTES, key))
        throw UpdateError(u"کليد عمومي بروز رساني در تنظيمات برنامه خوانا نيست؛ بسته بروز رساني پذيرفته نشد."_qs);
    const QByteArray signature = decodedSignature(signatureBase64);

    // The package is opened only after the key and signature have decoded, so bad inputs fail
    // without reading the file.
    const PackageBytes package(packagePath);
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()), package.data(),
                                    package.size(), reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        throw UpdateError(u"امضاي بسته بروز رساني درست نيست: بسته از سازنده برنامه نيست يا در راه تغيير کرده است. "
                          u"بسته پاک شد و چيزي تغيير نکرد."_qs);
}

} // namespace

void CheckSignatureReadable(const QByteArray &signatureBase64)
{
    decodedSignature(signatureBase64);
}

void VerifyPackage(const QString &packagePath, const QByteArray &signatureBase64, const QByteArray &publicKey)
{
    try {
        checkSignature(packagePath, signatureBase64, publicKey);
    } catch (const UpdateError &) {
        // Only UpdateError leads to removal; the package is deleted and the same error rethrown,
        // so a package that did not verify is not left behind for later use.
        QFile::remove(packagePath);
        throw;
    }
}

UpdateKeyPair NewUpdateKeyPair()
{
    initSodium();
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    UpdateKeyPair pair{QByteArray(reinterpret_cast<const char *>(publicKey), sizeof publicKey).toBase64(),
                       QByteArray(reinterpret_cast<const char *>(secretKey), sizeof secretKey).toBase64()};
    // Wipes the stack copy of the secret key; the base64 copy in the returned pair is the caller's
    // to handle.
    sodium_memzero(secretKey, sizeof secretKey);
    return pair;
}

QByteArray SignPackage(const QString &packagePath, const QByteArray &secretKeyBase64)
{
    initSodium();
    QByteArray secretKey;
    if (!decodeBase64(secretKeyBase64, crypto_sign_SECRETKEYBYTES, secretKey))
        throw UpdateError(u"کليد خصوصي بروز رساني خوانا نيست."_qs);
    const PackageBytes package(packagePath);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, package.data(), package.size(),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    // Overwrites the decoded secret key once the signature is made; the caller's base64 text is
    // not touched.
    sodium_memzero(secretKey.data(), size_t(secretKey.size()));
    return QByteArray(reinterpret_cast<const char *>(signature), sizeof signature).toBase64();
}

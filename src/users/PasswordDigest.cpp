/*
 * Produces the two forms of a password kept in users: the unsalted Tiger digest through libgcrypt
 * and the salted Argon2id text through libsodium. Both are computed over the code page 1256 bytes
 * of the password. Each library is initialised once, through a function-local static, before its
 * first use.
 */
#include "PasswordDigest.h"

#include "platform/db/Cp1256Codec.h"
#include "platform/notify/UserError.h"

#include <gcrypt.h>
#include <sodium.h>

#include <array>

namespace {

void initialiseGcrypt()
{
    // The lambda runs only once. A version mismatch aborts through qFatal, and secure memory is
    // disabled before initialisation is declared finished.
    static const bool initialised = [] {
        if (!gcry_check_version(GCRYPT_VERSION))
            qFatal("libgcrypt does not match the version the program was built with");
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    Q_UNUSED(initialised);
}

} // namespace

QString PasswordDigest(const QString &password)
{
    initialiseGcrypt();
    const QByteArray bytes = Cp1256::encode(password);
    std::array<unsigned char, 24> digest{};
    gcry_md_hash_buffer(GCRY_MD_TIGER1, digest.data(), bytes.constData(), size_t(bytes.size()));
    // The 24 digest bytes become 48 upper-case hexadecimal digits; for example, a leading byte
    // 0x0a becomes "0A".
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest.data()), int(digest.size())).toHex().toUpper());
}

namespace {

void requireSodium()
{
    // A failed sodium_init is remembered, so every later call throws again without retrying.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw UserError(u"کتابخانه رمزنگاري libsodium آماده نشد."_qs);
}

} // namespace

QString PasswordHash(const QString &password)
{
    requireSodium();
    const QByteArray bytes = Cp1256::encode(password);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw UserError(u"براي نگه داشتن رمز ورود حافظه کافي نيست."_qs);
    return QString::fromLatin1(hash);
}

bool PasswordHashMatches(const QString &hash, const QString &password)
{
    requireSodium();
    const QByteArray text = hash.toLatin1();
    // crypto_pwhash_str_verify needs a NUL-terminated text shorter than crypto_pwhash_STRBYTES, so
    // an empty or over-long text is rejected before the call.
    if (text.isEmpty() || text.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = Cp1256::encode(password);
    return crypto_pwhash_str_verify(text.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size()))
        == 0;
}

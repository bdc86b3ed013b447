#include "PasswordDigest.h"

#include "platform/db/Cp1256Codec.h"

#include <gcrypt.h>

#include <array>

namespace {

void initialiseGcrypt()
{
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
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(digest.data()), int(digest.size())).toHex().toUpper());
}

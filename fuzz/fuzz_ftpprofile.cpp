// FTP server profiles, read from the registry file's bytes: every profile that
// reads is saved and read again to the same profile, and an old scrambled password
// in it decodes without harm. Scrambling and Base64 give back what they got.

#include "FuzzSupport.h"

#include "platform/RegistryStore.h"
#include "sitetools/ServerProfiles.h"

using ServerProfiles::ServerProfile;

namespace
{

bool sameProfile(const ServerProfile &a, const ServerProfile &b)
{
    return a.name == b.name && a.userName == b.userName && a.host == b.host && a.port == b.port &&
           a.passive == b.passive && a.allowPlain == b.allowPlain && a.folders == b.folders;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);

    FUZZ_CHECK(ServerProfiles::UnscramblePassword(ServerProfiles::ScramblePassword(input)) == input,
               QStringLiteral("scrambling lost bytes"));
    FUZZ_CHECK(ServerProfiles::DecodeBase64(ServerProfiles::EncodeBase64(input)) == input,
               QStringLiteral("Base64 lost bytes"));
    ServerProfiles::DecodeBase64(QString::fromLatin1(input));

    // The registry file's content in memory, read and written by the same code as the file.
    const RegistryText registry(input);
    const QStringList names = ServerProfiles::profileNames(registry);
    for (const QString &name : names.mid(0, 8)) {
        const QString legacy = ServerProfiles::ReadProfileValue(registry, name, QStringLiteral("Password"));
        ServerProfiles::UnscramblePassword(ServerProfiles::DecodeBase64(legacy));
        const ServerProfile profile = ServerProfiles::LoadProfile(registry, name);
        // A profile with many folders is written as one with a few (a value per folder),
        // but each value added re-indexes the whole text: a thousand of them take a tenth
        // of a second, which would spend the run on a few such inputs.
        if (!ServerProfiles::isValidNickname(name) || profile.folders.size() > 64)
            continue;
        RegistryText saved = registry;
        QString error;
        if (!ServerProfiles::SaveProfile(saved, profile, &error))
            continue; // a registry file that cannot take the write (bad names, line breaks) stays as it was
        const ServerProfile again = ServerProfiles::LoadProfile(RegistryText(saved.bytes()), name);
        FUZZ_CHECK(sameProfile(profile, again), QStringLiteral("profile %1 changed on save").arg(name));
    }
    return 0;
}

// Site-map profiles and the site map's settings: what reads is written and
// read again to the same profile.

#include "FuzzSupport.h"

#include "sitetools/MapProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    const QByteArray input = Fuzz::bytes(data, size);

    TMapProfile profile;
    // A stream that reads is written, read into a fresh profile and written again; equal written
    // bytes show that every field the writer keeps survives, with no field-by-field comparison.
    if (ReadMapProfileStream(input, profile)) {
        const QByteArray written = WriteMapProfileStream(profile);
        TMapProfile again;
        QString reason;
        FUZZ_CHECK(ReadMapProfileStream(written, again, &reason),
                   QStringLiteral("a written profile does not read: ") + reason);
        FUZZ_CHECK(WriteMapProfileStream(again) == written, QStringLiteral("the profile changed on the way"));
    } else {
        // A refused stream must leave the profile as a default one writes, so a read that fails
        // partway leaves no field half set.
        FUZZ_CHECK(WriteMapProfileStream(profile) == WriteMapProfileStream(TMapProfile()),
                   QStringLiteral("a refused stream changed the profile"));
    }

    TSiteMapSettings settings;
    if (ReadSiteMapSettingsStream(input, settings)) {
        const QByteArray written = WriteSiteMapSettingsStream(settings);
        TSiteMapSettings again;
        QString reason;
        FUZZ_CHECK(ReadSiteMapSettingsStream(written, again, &reason),
                   QStringLiteral("written settings do not read: ") + reason);
        // The settings are compared by their LastFile and LoadLast fields, not by their written
        // bytes.
        FUZZ_CHECK(again.LastFile == settings.LastFile && again.LoadLast == settings.LoadLast,
                   QStringLiteral("the settings changed on the way"));
    }
    return 0;
}

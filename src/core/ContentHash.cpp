#include "core/ContentHash.h"

#define XXH_STATIC_LINKING_ONLY // the state's layout, so that it lives in this object
#include <xxhash.h>

struct ContentHash::State {
    XXH3_state_t xxh;
};

ContentHash::ContentHash() : m_state(std::make_unique<State>())
{
    // Without the hash nothing could tell an edited text from a saved one; no page
    // is worth risking for that.
    if (XXH3_128bits_reset(&m_state->xxh) != XXH_OK)
        qFatal("the content hash could not start");
}

ContentHash::~ContentHash() = default;

void ContentHash::addData(QByteArrayView bytes)
{
    if (!bytes.isEmpty() && XXH3_128bits_update(&m_state->xxh, bytes.data(), size_t(bytes.size())) != XXH_OK)
        qFatal("the content hash could not take data");
}

QByteArray ContentHash::result()
{
    XXH128_canonical_t canonical;
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(&m_state->xxh));
    return QByteArray(reinterpret_cast<const char *>(canonical.digest), qsizetype(sizeof(canonical.digest)));
}

QByteArray ContentHash::of(QByteArrayView bytes)
{
    ContentHash hash;
    hash.addData(bytes);
    return hash.result();
}

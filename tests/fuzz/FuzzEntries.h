// The entry functions of the fuzz targets: each hands one input to a reader exactly as the app
// receives such bytes. libFuzzer's targets call them (tests/fuzz/targets, `./lumi.sh fuzz`), and
// the test suite runs every committed corpus and crash input through them. Each returns 0; a
// broken invariant aborts.
#pragma once
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A scene or prefab file: the scene check and the load's reader.
int SceneReader(const uint8_t* data, size_t size);
// A package manifest from the content server or the cache; what it accepts writes back the same.
int ManifestReader(const uint8_t* data, size_t size);
// A reply body of the backend API: the envelope and the reply as it goes to the log.
int ReplyReader(const uint8_t* data, size_t size);

}  // namespace fuzz

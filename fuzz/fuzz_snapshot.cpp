// libFuzzer target: raw reply bytes -> JSON -> snapshot mapping.
// Only CustomException may leave the mapping; anything else aborts as a finding.

#include "snapshot_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    snapshot_harness::run(data, size);
    return 0;
}

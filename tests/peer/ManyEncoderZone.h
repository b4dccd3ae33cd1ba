#pragma once
// A zone of many encoders for the large-zone tests and benchmarks: its device list
// and its zone list replaced by `count` online encoders, the first at
// `firstAddress` and the others at `otherAddress` (an address where nothing listens
// is enough to start their previews). The encoder at `offlineIndex` is offline;
// -1 for none.
#include "tests/peer/PeerZone.h"

#include <string>

void ServeManyEncoders(PeerZone& zone, int count, const std::string& firstAddress, const std::string& otherAddress,
                       int offlineIndex = -1);

// The trueName of the encoder at `index`: "Enc1" for the first, "Big<index>" after.
std::string ManyEncoderName(int index);

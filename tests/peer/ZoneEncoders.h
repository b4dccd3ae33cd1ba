#pragma once
// The test encoders a zone names, each an EncoderServer on its own address,
// playing until destroyed.
#include "tests/peer/EncoderServer.h"
#include "tests/peer/PeerZone.h"

#include <memory>
#include <vector>

class ZoneEncoders {
public:
    // Throws std::runtime_error when an encoder's address cannot be bound.
    explicit ZoneEncoders(const PeerZone& zone);

    size_t Count() const { return m_encoders.size(); }
    EncoderServer& At(size_t index) { return *m_encoders.at(index); }
    // Every encoder has a stream open and has sent at least `parts` pictures on
    // it.
    bool AllStreaming(long parts = 1) const;
    // Every encoder plays one picture from now on (-1: all in turn again).
    void HoldPicture(int index);
    // Every encoder has sent at least `parts` pictures since the last HoldPicture.
    bool AllHeldFor(long parts) const;

private:
    std::vector<std::unique_ptr<EncoderServer>> m_encoders;
    std::vector<long> m_sentAtHold;
};

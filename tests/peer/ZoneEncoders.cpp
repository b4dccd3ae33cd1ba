#include "tests/peer/ZoneEncoders.h"

ZoneEncoders::ZoneEncoders(const PeerZone& zone)
{
    for (const PeerEncoder& encoder : zone.encoders) {
        EncoderOptions options;
        options.address = encoder.address;
        m_encoders.push_back(std::make_unique<EncoderServer>(options));
    }
}

bool ZoneEncoders::AllStreaming(long parts) const
{
    for (const auto& encoder : m_encoders)
        if (encoder->StreamConnections() == 0 || encoder->PartsSent() < parts)
            return false;
    return true;
}

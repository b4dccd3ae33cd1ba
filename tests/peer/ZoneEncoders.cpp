#include "tests/peer/ZoneEncoders.h"

ZoneEncoders::ZoneEncoders(const PeerZone& zone)
{
    for (const PeerEncoder& encoder : zone.encoders) {
        EncoderOptions options;
        options.address = encoder.address;
        // A second's worth of pictures: the band sweeps the bars once a second, so
        // any two moments less than a second apart show different pictures.
        options.frameCount = options.framesPerSecond;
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

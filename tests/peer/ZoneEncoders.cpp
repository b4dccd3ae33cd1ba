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

void ZoneEncoders::HoldPicture(int index)
{
    m_sentAtHold.clear();
    for (const auto& encoder : m_encoders) {
        encoder->HoldPicture(index);
        m_sentAtHold.push_back(encoder->PartsSent());
    }
}

bool ZoneEncoders::AllHeldFor(long parts) const
{
    for (size_t i = 0; i < m_encoders.size(); ++i)
        if (i >= m_sentAtHold.size() || m_encoders[i]->PartsSent() < m_sentAtHold[i] + parts)
            return false;
    return true;
}

bool ZoneEncoders::AllStreaming(long parts) const
{
    for (const auto& encoder : m_encoders)
        if (encoder->StreamConnections() == 0 || encoder->PartsSent() < parts)
            return false;
    return true;
}

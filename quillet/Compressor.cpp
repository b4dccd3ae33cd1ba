// The exported compressor: reads the list and hands it to the encoder of the type.
#include "quillet/quillet.h"

#include "quillet/Encoders.h"
#include "quillet/InputList.h"

using namespace quillet;

namespace {

constexpr int32_t kTwoPairsType = 1;
constexpr int32_t kPairTableType = 2;
constexpr int32_t kTwoValuesDefaultTolerance = 50;
constexpr int32_t kPairDefaultTolerance = 30;

} // namespace

extern "C" int32_t quilletCompress(int32_t type, uint8_t* output, int32_t outputSize, int32_t tolerance,
                                   QuilletReader reader, const void* source, int32_t sourceLength)
{
    // An output size of 0 passes here and is left to the encoder.
    if (!output || !source || outputSize < 0)
        return -1;
    const bool pairs = type == kTwoPairsType || type == kPairTableType;
    // The tolerance is a percentage. A value outside 0 to 100 selects the default of the type, so
    // -1 gives 30 for the two pair types and 50 otherwise, while 0 is kept as given.
    if (tolerance < 0 || tolerance > 100)
        tolerance = pairs ? kPairDefaultTolerance : kTwoValuesDefaultTolerance;
    const InputList list(reader, source, sourceLength);
    if (type == kTwoPairsType)
        return EncodeTwoPairs(list, tolerance, output, outputSize);
    if (type == kPairTableType)
        return EncodePairTable(list, tolerance, output, outputSize);
    // Every type other than 1 and 2 ends here, unknown numbers included.
    return EncodeTwoValues(list, tolerance, output, outputSize);
}

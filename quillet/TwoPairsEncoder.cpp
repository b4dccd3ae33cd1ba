/*
 * Compresses the list around three pairs: a leader, written literally wherever it matches, and
 * pairs A and B, written as one-bit indexes into the header. A first pass averages the centers, a
 * second writes the body against the settled centers, and the two header slots are patched last.
 * Both passes count the values since the last leader and have to apply the same reach.
 */
#include "quillet/BodyWriter.h"
#include "quillet/Clustering.h"
#include "quillet/Encoders.h"

namespace quillet {

namespace {

// Past this many values without a leader pair, every pair is written as it is.
constexpr int32_t kLeaderReach = 64;
// Centers follow their members' means only from this position on.
constexpr int32_t kFirstAveragedPosition = 4;
constexpr int32_t kPairAOffset = 4;
constexpr int32_t kPairBOffset = 9;

struct PairCluster {
    int32_t count = 0;
    int32_t firstCenter = 0;
    int32_t secondCenter = 0;
    int64_t firstSum = 0;
    int64_t secondSum = 0;

    bool Matches(int32_t first, int32_t second, int32_t tolerance) const
    {
        return PairMatches(firstCenter, secondCenter, first, second, tolerance);
    }

    // Count and sums take in each added pair even when average is false, so early pairs weigh in
    // later means without moving the center yet.
    void Add(int32_t first, int32_t second, bool average)
    {
        ++count;
        firstSum += first;
        secondSum += second;
        if (average) {
            firstCenter = RoundedMean(firstSum, count);
            secondCenter = RoundedMean(secondSum, count);
        }
    }
};

} // namespace

int32_t EncodeTwoPairs(const InputList& list, int32_t tolerance, uint8_t* output, int32_t capacity)
{
    const int32_t n = list.Count();
    PairCluster leader;
    leader.firstCenter = list.At(0);
    leader.secondCenter = list.At(1);
    PairCluster pairA;
    pairA.firstCenter = list.At(2);
    pairA.secondCenter = list.At(3);
    PairCluster pairB;
    bool pairBStarted = false;

    int32_t sinceLeader = 0;
    for (int32_t p = 0; p < n - 1; p += 2) {
        const int32_t first = list.At(p);
        const int32_t second = list.At(p + 1);
        const bool average = p >= kFirstAveragedPosition;
        if (leader.Matches(first, second, tolerance)) {
            leader.Add(first, second, average);
            sinceLeader = 0;
            continue;
        }
        // sinceLeader grows by 2 per pair, so 32 pairs after a leader are considered; the 33rd
        // finds it at 64 and is skipped.
        if (sinceLeader < kLeaderReach) {
            if (pairA.Matches(first, second, tolerance)) {
                pairA.Add(first, second, average);
            } else if (!pairBStarted) {
                // Pair B starts with its seed counted. The leader and pair A start at count 0,
                // because the loop still passes over their seeds at positions 0 and 2.
                pairB = PairCluster{1, first, second, first, second};
                pairBStarted = true;
            } else if (pairB.Matches(first, second, tolerance)) {
                pairB.Add(first, second, true);
            }
        }
        sinceLeader += 2;
    }

    BodyWriter writer(output, capacity, 1);
    writer.PutZeros(1);
    writer.PutByte(1);
    writer.PutZeros(2);
    // Reserves two literal pairs of five bytes each, at offsets 4 and 9, for the patches after the
    // body.
    writer.PutZeros(10);
    // The first pass leaves its own count behind; without this reset the opening pairs could be
    // taken as out of reach.
    sinceLeader = 0;
    for (int32_t p = 0; p < n; p += 2) {
        const int32_t first = list.At(p);
        const int32_t second = list.At(p + 1);
        if (leader.Matches(first, second, tolerance)) {
            // Writes the center, not the measured pair, so all matching repeats come out
            // identical.
            writer.PutLiteralPair(leader.firstCenter, leader.secondCenter);
            sinceLeader = 0;
            continue;
        }
        if (sinceLeader < kLeaderReach && pairA.Matches(first, second, tolerance))
            writer.AppendRunItem(0);
        else if (sinceLeader < kLeaderReach && pairB.Matches(first, second, tolerance))
            writer.AppendRunItem(1);
        else
            writer.PutLiteralPair(first, second);
        sinceLeader += 2;
    }
    writer.PatchLiteralPair(kPairAOffset, pairA.firstCenter, pairA.secondCenter);
    writer.PatchLiteralPair(kPairBOffset, pairB.firstCenter, pairB.secondCenter);
    return writer.Finish(n);
}

} // namespace quillet

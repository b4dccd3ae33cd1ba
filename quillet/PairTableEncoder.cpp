/*
 * Compresses the list as indexes into a table of representative pairs. A first pass groups the
 * pairs into clusters whose centers follow the mean of their members. The clusters are then sorted
 * by count, an index width is chosen by estimated cost, and the leading clusters become the table.
 * A second pass writes each pair as a table index or literally. Sorting has to come before the
 * width choice and the table, because a cluster's place in the array is the index written for it.
 */
#include "quillet/BodyWriter.h"
#include "quillet/Clustering.h"
#include "quillet/Encoders.h"

namespace quillet {

namespace {

// Equals 1 << kMaxBitsPerIndex, so more clusters could not be indexed even at the widest setting.
constexpr int32_t kMaxPairClusters = 256;
// The table size is written in one byte.
constexpr int32_t kMaxTableEntries = 255;
constexpr int kMaxBitsPerIndex = 8;

struct PairCluster {
    int32_t count = 0;
    int32_t firstCenter = 0;
    int32_t secondCenter = 0;
    int64_t firstSum = 0;
    int64_t secondSum = 0;
};

int32_t Min(int32_t a, int32_t b)
{
    return a < b ? a : b;
}

// Largest count first; equal counts keep their order of creation. An
// insertion sort needs no working memory beyond the table itself.
void SortByCount(PairCluster* clusters, int32_t count)
{
    for (int32_t i = 1; i < count; ++i) {
        const PairCluster moving = clusters[i];
        int32_t j = i;
        for (; j > 0 && clusters[j - 1].count < moving.count; --j)
            clusters[j] = clusters[j - 1];
        clusters[j] = moving;
    }
}

// Estimated size of the data for w bits per index: the table, the items of the
// clusters with an index and the literal pairs of the others.
int32_t EstimatedCost(const PairCluster* clusters, int32_t clusterCount, int bits)
{
    const int32_t tableSize = 1 << bits;
    int32_t cost = 5 * Min(clusterCount, tableSize);
    for (int32_t j = 0; j < clusterCount; ++j) {
        if (j < tableSize) {
            const int32_t itemBits = bits * clusters[j].count;
            // For 100 pairs at 3 bits: 300 bits give 37 + 2 * 1 + 2 = 41 bytes, against 500 as
            // literal pairs.
            cost += itemBits / 8 + 2 * (itemBits / 256) + 2;
        } else {
            cost += 5 * clusters[j].count;
        }
    }
    return cost;
}

int ChooseBitsPerIndex(const PairCluster* clusters, int32_t clusterCount)
{
    if (clusterCount == 0)
        return kMaxBitsPerIndex;
    int best = 1;
    int32_t bestCost = EstimatedCost(clusters, clusterCount, 1);
    for (int bits = 2; bits <= kMaxBitsPerIndex; ++bits) {
        const int32_t cost = EstimatedCost(clusters, clusterCount, bits);
        // The strict comparison keeps the narrower width when two widths cost the same.
        if (cost < bestCost) {
            bestCost = cost;
            best = bits;
        }
    }
    return best;
}

} // namespace

int32_t EncodePairTable(const InputList& list, int32_t tolerance, uint8_t* output, int32_t capacity)
{
    const int32_t n = list.Count();
    PairCluster clusters[kMaxPairClusters];
    int32_t clusterCount = 0;
    // Stops before a trailing single value, which forms no cluster; the writing loop below does
    // reach it and pairs it with 0.
    for (int32_t p = 0; p < n - 1; p += 2) {
        const int32_t first = list.At(p);
        const int32_t second = list.At(p + 1);
        bool joined = false;
        for (int32_t c = 0; c < clusterCount && !joined; ++c) {
            PairCluster& cluster = clusters[c];
            // The first cluster within tolerance takes the pair, even if a later one lies closer.
            if (PairMatches(cluster.firstCenter, cluster.secondCenter, first, second, tolerance)) {
                ++cluster.count;
                cluster.firstSum += first;
                cluster.secondSum += second;
                cluster.firstCenter = RoundedMean(cluster.firstSum, cluster.count);
                cluster.secondCenter = RoundedMean(cluster.secondSum, cluster.count);
                joined = true;
            }
        }
        // Once the array is full, an unmatched pair is left out of the clustering but still gets
        // written below.
        if (!joined && clusterCount < kMaxPairClusters)
            clusters[clusterCount++] = PairCluster{1, first, second, first, second};
    }
    SortByCount(clusters, clusterCount);

    const int bits = ChooseBitsPerIndex(clusters, clusterCount);
    // With 40 clusters and 5 bits, 32 get a row; 256 clusters at 8 bits are cut to 255.
    const int32_t tableSize = Min(Min(clusterCount, 1 << bits), kMaxTableEntries);

    BodyWriter writer(output, capacity, bits);
    writer.PutZeros(1);
    // The index width goes into the high nibble and format 2 into the low one: 3 bits give 50, or
    // 0x32.
    writer.PutByte(bits * 16 + 2);
    writer.PutZeros(2);
    writer.PutByte(tableSize);
    for (int32_t j = 0; j < tableSize; ++j)
        writer.PutLiteralPair(clusters[j].firstCenter, clusters[j].secondCenter);
    for (int32_t p = 0; p < n; p += 2) {
        const int32_t first = list.At(p);
        const int32_t second = list.At(p + 1);
        int32_t match = -1;
        // Matches afresh instead of reusing the first pass, since centers moved after pairs had
        // joined and the sort changed the positions.
        for (int32_t j = 0; j < tableSize && match < 0; ++j) {
            if (PairMatches(clusters[j].firstCenter, clusters[j].secondCenter, first, second, tolerance))
                match = j;
        }
        if (match >= 0)
            writer.AppendRunItem(static_cast<uint32_t>(match));
        else
            writer.PutLiteralPair(first, second);
    }
    return writer.Finish(n);
}

} // namespace quillet

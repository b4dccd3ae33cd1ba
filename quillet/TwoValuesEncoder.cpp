/*
 * Compresses the list as one-bit choices between two representative values. A first pass clusters
 * the values around running means, the two clusters with the highest counts are picked, and a
 * second pass writes each value as index 0, index 1 or a literal.
 */
#include "quillet/BodyWriter.h"
#include "quillet/Clustering.h"
#include "quillet/Encoders.h"

namespace quillet {

namespace {

constexpr int32_t kMaxValueClusters = 32;

struct ValueCluster {
    int32_t count = 0;
    int32_t center = 0;
    int64_t sum = 0;
};

} // namespace

int32_t EncodeTwoValues(const InputList& list, int32_t tolerance, uint8_t* output, int32_t capacity)
{
    ValueCluster clusters[kMaxValueClusters];
    int32_t clusterCount = 0;
    // The last value is left out of the clustering.
    for (int32_t i = 0; i + 1 < list.Count(); ++i) {
        const int32_t value = list.At(i);
        bool joined = false;
        for (int32_t c = 0; c < clusterCount && !joined; ++c) {
            ValueCluster& cluster = clusters[c];
            if (WithinTolerance(cluster.center, value, tolerance)) {
                ++cluster.count;
                cluster.sum += value;
                cluster.center = RoundedMean(cluster.sum, cluster.count);
                joined = true;
            }
        }
        // Values that find all 32 clusters taken are ignored here but still written below.
        if (!joined && clusterCount < kMaxValueClusters)
            clusters[clusterCount++] = ValueCluster{1, value, value};
    }
    // Fails before anything is written. A list of two values always ends here, since only its
    // first is clustered.
    if (clusterCount < 2)
        return -1;

    int32_t a = 0;
    int32_t b = 1;
    for (int32_t c = 2; c < clusterCount; ++c) {
        if (clusters[c].count > clusters[a].count || clusters[c].count > clusters[b].count) {
            // Replaces the smaller of the two: with counts 5 and 3, a newcomer of 4 takes the
            // place of b.
            if (clusters[a].count < clusters[b].count)
                a = c;
            else
                b = c;
        }
    }
    const int32_t centerA = RoundedMean(clusters[a].sum, clusters[a].count);
    const int32_t centerB = RoundedMean(clusters[b].sum, clusters[b].count);

    BodyWriter writer(output, capacity, 1);
    // The second of these zeros is the format byte, where the other encoders put a nonzero value.
    writer.PutZeros(4);
    writer.PutLiteralValue(centerA);
    writer.PutLiteralValue(centerB);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t value = list.At(i);
        // Center A is tried first, so a value within reach of both gets index 0.
        if (WithinTolerance(centerA, value, tolerance))
            writer.AppendRunItem(0);
        else if (WithinTolerance(centerB, value, tolerance))
            writer.AppendRunItem(1);
        else
            writer.PutLiteralValue(value);
    }
    return writer.Finish(list.Count());
}

} // namespace quillet

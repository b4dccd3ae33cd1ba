#pragma once

#include "quillet/quillet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet_test {

using Bytes = std::vector<uint8_t>;
using Values = std::vector<int32_t>;

// A source for the compressor's reader function: the values in order, then -1.
struct ValueSource {
    Values values;
    size_t next = 0;
    int calls = 0;
};

inline int32_t ReadNextValue(const void* source, int32_t)
{
    auto* state = static_cast<ValueSource*>(const_cast<void*>(source));
    ++state->calls;
    return state->next < state->values.size() ? state->values[state->next++] : -1;
}

// Compresses through the reader into a buffer large enough for every type; empty on failure.
inline Bytes Compress(int32_t type, const Values& values, int32_t tolerance)
{
    ValueSource source{values};
    Bytes out(4096);
    const int32_t length = quilletCompress(type, out.data(), static_cast<int32_t>(out.size()), tolerance,
                                           ReadNextValue, &source, 0);
    if (length < 0)
        return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

// The text is passed without a terminating character, in a heap block of exactly its size.
inline Bytes CompressText(int32_t type, const std::string& text, int32_t tolerance)
{
    std::vector<char> exact(text.begin(), text.end());
    exact.shrink_to_fit();
    char empty = 0;
    Bytes out(4096);
    const int32_t length = quilletCompress(type, out.data(), static_cast<int32_t>(out.size()), tolerance, nullptr,
                                           exact.empty() ? &empty : exact.data(), static_cast<int32_t>(exact.size()));
    if (length < 0)
        return {};
    out.resize(static_cast<size_t>(length));
    return out;
}

// Sets the check byte of hand-made data.
inline Bytes Sealed(Bytes bytes)
{
    uint8_t sum = 0;
    for (size_t i = 1; i < bytes.size(); ++i)
        sum ^= bytes[i];
    bytes[0] = sum;
    return bytes;
}

// A library-allocated context, closed at the end of the scope.
class Context {
public:
    Context() : context_(quilletOpen(nullptr, nullptr, 0)) {}
    ~Context() { quilletClose(context_); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    QuilletContext* get() const { return context_; }

    // Decompresses from a heap copy of exactly the data's size, so reads past it are caught.
    int32_t Decompress(const Bytes& data, uint32_t flags = 0)
    {
        std::vector<uint8_t> exact(data);
        exact.shrink_to_fit();
        return quilletDecompress(context_, flags, exact.empty() ? nullptr : exact.data(),
                                 static_cast<int32_t>(exact.size()));
    }

    Values ReadAll() const
    {
        Values values;
        const int32_t count = quilletRead(context_, -1);
        for (int32_t i = 0; i < count; ++i)
            values.push_back(quilletRead(context_, i));
        return values;
    }

private:
    QuilletContext* context_;
};

inline Values Decode(const Bytes& data, uint32_t flags = 0)
{
    Context context;
    if (context.Decompress(data, flags) < 0)
        return {-1};
    return context.ReadAll();
}

} // namespace quillet_test

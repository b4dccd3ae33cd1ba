#pragma once
// An ordered set of group or location names, each with the sequence it was first
// listed with. Names are UTF-8 and compared byte-wise, case included.
#include <climits>
#include <map>
#include <string>

class CGather {
public:
    // The sequence of groups and locations that came without a name.
    static constexpr int kOthersSequence = INT_MAX;

    virtual ~CGather() = default;

    // A name that is present keeps its first sequence.
    void Insert(const std::string& name, int sequence);
    bool Contains(const char* name) const;

    std::map<std::string, int> Items;
};

/*
 * Fills and searches a name map, where emplace never overwrites entries.
 */
#include "lumora/dataop/Gather.h"

void CGather::Insert(const std::string& name, int sequence)
{
    Items.emplace(name, sequence);
}

bool CGather::Contains(const char* name) const
{
    return name != nullptr && Items.find(name) != Items.end();
}

#pragma once
// The ordered list of display records from which the main window builds its wall
// panes, and the multiview record of a stored custom layout. The list holds the
// model's shared records (or copies), so a family that the receive thread
// replaces never frees what a handler still walks.
#include "lumora/dataop/DisplayDev.h"
#include "lumora/foundation/CustomLayoutItem.h"

#include <memory>
#include <vector>

class CMSceneInfo;

using WallBuildList = std::vector<std::shared_ptr<const CDisplayDev>>;

// Before the first record of greater sequence, or of equal sequence when both are
// scenes and its layoutseq is greater; else at the end.
void InsertOrderedRecord(WallBuildList& list, std::shared_ptr<const CDisplayDev> record);

// A custom overlay layout of `record`'s device from a stored "group||device||name"
// item, its windows from the item's tokens; null when either is missing or the
// name does not split into exactly three parts.
std::shared_ptr<CMSceneInfo> BuildCustomLayoutRecord(const CMSceneInfo* record, const CustomLayoutItem* item);

// `text` split at every occurrence of `separator`, empty parts kept.
std::vector<std::string> SplitText(const std::string& text, const std::string& separator);

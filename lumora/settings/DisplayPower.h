#pragma once
// The receivers and multiview devices whose displays the power buttons switch: what
// the side panels of the wall-pane row show at the moment of the press.
#include <string>
#include <vector>

class CJsonDataManager;
class CTVWallInfoDlg;

// Every shown receiver and multiview device's trueName followed by one blank, in
// panel order and, within a wall, row by row. A receiver is named once (names
// compared trimmed, letter case ignored); a multiview device is named each time a
// panel shows it. Records are read under their family's lock.
std::string CollectDisplayPowerNames(const std::vector<CTVWallInfoDlg*>& panels, CJsonDataManager& model);

// The whole line for `names` as CollectDisplayPowerNames gives them, without CR LF.
std::string DisplayPowerLine(bool on, const std::string& names);

/*
 * Gives a layout record its start values, its partial copy and its layout name.
 */
#include "lumora/dataop/MSceneInfo.h"

CMSceneInfo::CMSceneInfo()
{
    // Both fields come from the base class, so a member initializer list here could not set them.
    sequence = -1;
    kind = -1;
}

CMSceneInfo::CMSceneInfo(const CMSceneInfo& source)
    : CDisplayDev(source),
      deviceName(source.deviceName),
      aliasName(source.aliasName),
      layoutName(source.layoutName),
      mode(source.mode),
      hsize(source.hsize),
      vsize(source.vsize),
      overlayMaxWins(source.overlayMaxWins),
      tileMaxWins(source.tileMaxWins),
      layoutseq(source.layoutseq),
      IsCustom(source.IsCustom),
      CustomLayout(source.CustomLayout),
      Locked(source.Locked)
{
}

void CMSceneInfo::SetLayoutName(const std::string& name)
{
    layoutName = name;
}

#include "lumora/dataop/LMDevice.h"

CLMDevice::CLMDevice(const CLMDevice& other)
    : CDisplayDev(other),
      trueName(other.trueName),
      aliasName(other.aliasName),
      ip(other.ip),
      online(other.online.load()),
      previewurl(other.previewurl),
      nameoverlap(other.nameoverlap),
      locations(other.locations),
      groups(other.groups),
      show(other.show),
      txinfo(other.txinfo)
{
}

CLMDevice& CLMDevice::operator=(const CLMDevice& other)
{
    if (this == &other)
        return *this;
    CDisplayDev::operator=(other);
    trueName = other.trueName;
    aliasName = other.aliasName;
    ip = other.ip;
    online = other.online.load();
    previewurl = other.previewurl;
    nameoverlap = other.nameoverlap;
    locations = other.locations;
    groups = other.groups;
    show = other.show;
    txinfo = other.txinfo;
    return *this;
}
